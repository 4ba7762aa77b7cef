#pragma once

#include <QString>

class QWidget;

namespace vl {

// The wizard in the main window's child area (a window of its own without one).
void openImportWizard(QWidget *area);
// The reference-list browser of "Cps" or "Pfr", modal over owner.
void openSearchAllCps(QWidget *owner, const QString &tipo);

} // namespace vl
