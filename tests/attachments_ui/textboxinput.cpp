/*
 * Drives a text box through its window: keys, clicks and drag events go to the window's handle,
 * and Qt routes them to the box as it does real input. select() sets the cursor directly instead.
 * Clicks and drops get their window coordinates from point(), which may scroll the box first.
 */
#include "textboxinput.h"

#include <QApplication>
#include <QDropEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>

namespace vl::test {

QWindow *TextBoxInput::handle() const
{
    return window->windowHandle();
}

// Keys sent to the window reach the widget that has the focus, so this comes before key(), keys()
// and type().
void TextBoxInput::focus() const
{
    QApplication::setActiveWindow(window);
    box->setFocus();
}

void TextBoxInput::key(Qt::Key k, Qt::KeyboardModifiers mods) const
{
    QTest::keyClick(handle(), k, mods);
}

void TextBoxInput::keys(QKeySequence::StandardKey k) const
{
    QTest::keySequence(handle(), QKeySequence(k));
}

// toLatin1() gives 0 for a character outside Latin-1, so the text must keep to that range.
void TextBoxInput::type(const QString &text) const
{
    for (QChar ch : text)
        QTest::keyClick(handle(), ch.toLatin1());
}

void TextBoxInput::select(int anchor, int position) const
{
    QTextCursor c(&doc());
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

QPoint TextBoxInput::point(int position) const
{
    QTextCursor at(&doc());
    at.setPosition(position);
    QRect r = box->cursorRect(at);
    // Brings the place to about mid-height: with a viewport 300 high and a centre at y 500, the
    // bar moves by 350, within its range. The rectangle is relative to the viewport, so it is read
    // again afterwards.
    if (!box->viewport()->rect().contains(r)) {
        QScrollBar *bar = box->verticalScrollBar();
        bar->setValue(bar->value() + r.center().y() - box->viewport()->height() / 2);
        r = box->cursorRect(at);
    }
    return box->viewport()->mapTo(window, r.center());
}

int TextBoxInput::dropPosition(int position) const
{
    return box->cursorForPosition(box->viewport()->mapFrom(window, point(position))).position();
}

void TextBoxInput::tripleClick(int position) const
{
    const QPoint at = point(position);
    // Qt takes a press soon after a double click at the same place as a triple click, which
    // selects the paragraph.
    QTest::mouseDClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
}

Qt::DropAction TextBoxInput::drop(const QMimeData &data, int position) const
{
    const QPoint at = point(position);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(), &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(), &move);
    // A drag lets go with a drop only where its last move was taken; elsewhere it leaves with no action, which
    // also ends the window's drag (a drag left open would be ended by the next one's moves, at a box that may be
    // gone by then).
    if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle(), &leave);
        return Qt::IgnoreAction;
    }
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace vl::test
