#pragma once

#include <functional>

namespace vl {

// The question an editor asks when it is closed other than by its Cancel (its close box, Esc, a logout) while
// it holds changes not saved: "Do you want to save the changes?". True when the editor may go on closing as
// cancelled: nothing was changed, or the answer was No. Yes runs save, which closes the editor itself when
// the changes could be saved; Cancel keeps the editor open.
bool LetChangesGo(bool changed, const std::function<void()> &save);

} // namespace vl
