#pragma once

#include "platform/ui/linedropguard.h"

#include <QColor>
#include <QSize>

class QLabel;
class QLineEdit;
class QPainter;
class QWidget;

namespace vl {

// Centres a window over its owner's window while that is shown, otherwise in the available area of the screen
// that holds its owner (the primary screen for a window without one); either way kept inside that area.
void CenterForm(QWidget &window);
// Moves a child window to the top-left corner of the main window's client area and gives it that area's size.
void FitFormToMdi(QWidget &window);
void SetTopMost(QWidget &window, bool onTop);
// A flat frame around a control, drawn by a label that lies behind it: width pixels (1 when 0) in colour
// (the application-workspace colour when colour is invalid or black).
void DrawFlatBorder(QWidget &control, QLabel &frameLabel, const QColor &colour = {}, int width = 1);
// A raised 3-D edge just inside an area of the given size; call from the widget's paint handler.
void Draw3DBorder(QPainter &painter, const QSize &inner, int width);
// True (drop the key, with a beep) for anything but digits, Enter, Tab and Backspace.
bool NumericKeyOnly(int keyCode);
// For a box whose key filter is NumericKeyOnly: a text pasted or dropped into it is taken only when it is all
// digits, as typing could put it in (Enter, Tab and Backspace pass the filter but act rather than go in), and
// otherwise refused whole; the context menu's Paste too unless told otherwise.
void TakesAsNumericKeys(QLineEdit *box, MenuPaste menu = MenuPaste::Ruled);

} // namespace vl
