#pragma once

#include "items/iitemeditors.h"

class QWidget;

namespace vl {

// The recording editor, modal over owner, for a recording (0: a new one); the program's window factory
// calls it for the item services.
EditorResult openRecEditor(QWidget *owner, qint32 id, bool showCheck);

} // namespace vl
