#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What the import wizard's frame and steps share.
namespace vl::importwiz {

// A push button that is never the default one: Enter in the grid or a list must not press it.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &tip = {});

} // namespace vl::importwiz
