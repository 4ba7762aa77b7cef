#pragma once

#include "platform/desktop/iinteractive.h"

#include <QString>

#include <functional>

namespace vl {

// The question a window that holds changes not saved asks on its way out, Yes, No and Cancel, in the window's
// own text, title (empty: the program's) and icon. True when the window may go on: No, or Yes and save stored
// the changes. Cancel, or a Yes whose save did not happen, keeps the window.
bool AskToSaveChanges(const QString &text, const QString &title, MsgIcon icon, const std::function<bool()> &save);

} // namespace vl
