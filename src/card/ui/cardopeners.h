#pragma once

#include <QString>

class QMdiArea;

namespace vl {

// Opens a new card window of the item in the main window's child area (a window of its own without one)
// and shows it; the card loads as it shows. False when no card can be made.
bool openCardWindow(QMdiArea *area, qint32 id, const QString &kind);

} // namespace vl
