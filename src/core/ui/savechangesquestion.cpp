#include "core/ui/savechangesquestion.h"
#include "core/ui/programending.h"

#include "platform/iinteractive.h"

namespace vl {

bool LetChangesGo(bool changed, const std::function<void()> &save)
{
    if (!changed)
        return true;
    const MsgResult answer =
        msgBox(QStringLiteral("Do you want to save the changes?"), MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgResult::Cancel)
        ProgramEnding::instance().keep();
    if (answer == MsgResult::Yes)
        save();
    return answer == MsgResult::No;
}

} // namespace vl
