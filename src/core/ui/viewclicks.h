#pragma once

#include <QPoint>

#include <functional>

class QAbstractScrollArea;
class QObject;

namespace vl {

// Qt hands a press soon after another on the same spot over as a double click. On the view's viewport the right
// button's double click becomes the press it is to a person: the view, the filters on its viewport and a popup
// opened on the press take a second right click as they took the first, and no row opens (a double click opens
// one with the left button only). Once per view; every item list has it from the start.
void RightDoubleClickIsAPress(QAbstractScrollArea &view);

// The view's popup on its context-menu request (the right button, or the keyboard), at the point in the
// viewport, while the owner and the view live; the right double click is taken as a press. The popup opens once
// the click's events are through: opened at the press, it would take the double click that follows as a click
// beside it and close.
void OpenPopupOnRequest(QAbstractScrollArea &view, QObject &owner, std::function<void(const QPoint &)> open);

} // namespace vl
