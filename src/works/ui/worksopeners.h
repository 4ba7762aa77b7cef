#pragma once

#include "works/iworkeditors.h"

class QWidget;

namespace vl {

// The work editor, modal over owner; the program's window factory calls it.
WorkEditorResult openWorkEditor(QWidget *owner, qint32 cpsId, qint32 workId);

} // namespace vl
