#pragma once

class QWidget;

namespace vl {

// The windows of the classification, opened over owner: "Manage classifications".
void openClass(QWidget *owner);

} // namespace vl
