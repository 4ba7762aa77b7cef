#include "core/ui/savechangesquestion.h"

#include "core/ui/programending.h"

namespace vl {

bool AskToSaveChanges(const QString &text, const QString &title, MsgIcon icon, const std::function<bool()> &save)
{
    MessageRequest question;
    question.text = text;
    question.title = title;
    question.icon = icon;
    question.buttons = MsgButtons::YesNoCancel;
    switch (interactive().message(question)) {
    case MsgResult::No:
        return true;
    case MsgResult::Yes:
        if (save())
            return true;
        break;
    default:
        break;
    }
    // The person keeps the window (or their save was refused): an end under way waits until they close it.
    ProgramEnding::instance().keep();
    return false;
}

} // namespace vl
