#include "core/ui/savechangesquestion.h"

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
        return save();
    default:
        return false;
    }
}

} // namespace vl
