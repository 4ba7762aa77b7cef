#pragma once

#include <QString>

class QWidget;

namespace vl {

// The windows of the main window's subsystem, opened over owner: the shared-lists manager.
void openManageFull(QWidget *owner, const QString &listKind);

} // namespace vl
