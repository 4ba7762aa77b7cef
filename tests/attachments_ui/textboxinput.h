#pragma once

#include <QPoint>
#include <QTextEdit>

class QMimeData;
class QTextDocument;
class QWidget;
class QWindow;

namespace vl::test {

// One text box in its top-level window, given input as the window system gives it: keys and clicks to the
// window, and drops as a drag from outside the box delivers them (the offscreen platform runs no real drag).
struct TextBoxInput
{
    QWidget *window;
    QTextEdit *box;

    QWindow *handle() const;
    QTextDocument &doc() const { return *box->document(); }
    void focus() const;
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) const;
    void keys(QKeySequence::StandardKey k) const;
    void type(const QString &text) const;
    void select(int anchor, int position) const;
    // The place of a position in the window, scrolled into sight; the caret stays where it is, as it does while
    // the mouse drags something over the text.
    QPoint point(int position) const;
    // The position Qt's drop finds at that place.
    int dropPosition(int position) const;
    void tripleClick(int position) const;
    // A drag passing over that place and let go there, as the window system delivers it; what the source of the
    // drag is told (no action when the box refused the drag).
    Qt::DropAction drop(const QMimeData &data, int position) const;
};

} // namespace vl::test
