#pragma once

#include "items/iitemeditors.h"

class QWidget;

namespace vl {

// The recording editor, modal over owner, for a recording (0: a new one); the program's window factory
// calls it for the item services.
EditorResult openRecEditor(QWidget *owner, qint32 id, bool showCheck);
// The recordings of a work, modal over owner; the chosen RecID, 0 for none.
qint32 openRecList(QWidget *owner, qint32 workId, const QString &workTitle);
// The incomplete recordings check, modal over owner.
void openRecCheck(QWidget *owner);

} // namespace vl
