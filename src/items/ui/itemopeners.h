#pragma once

#include "items/iitemeditors.h"

class QWidget;

namespace vl {

// The item editors of this library, each modal over owner; the program's window factory calls them.
EditorResult openCpsPfrEditor(QWidget *owner, qint32 id, const QString &tipo, bool showCheck);
EditorResult openUserDefEditor(QWidget *owner, qint32 id, bool showCheck);
EditorResult openLabelEditor(QWidget *owner, qint32 id);
// Closes a loaded card or work window.
void closeFormWindow(IFormWindow *window);

} // namespace vl
