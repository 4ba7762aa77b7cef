#pragma once

#include "core/iwindowfactory.h"

class QWidget;

namespace vl {

// The windows of the application core, each opened modal over owner; the program's window factory calls them.
QString openInputBox(QWidget *owner, const InputBoxArgs &args);
void openCharMap(QWidget *owner);

} // namespace vl
