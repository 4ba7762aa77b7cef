#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QAction;
class QWidget;
class QWindow;

namespace vl::test {

// Input as the window system gives it: every click and key goes to the control's top-level window, which
// hands it on, so whatever watches the window's events sees it first. The window is shown (and so gets its
// native window) when it is not yet. Works under the offscreen platform.
class WindowInput
{
public:
    // At the control's centre unless a point of the control is given.
    static void click(QWidget *control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {},
                      QPoint at = QPoint(-1, -1));
    static void doubleClick(QWidget *control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {},
                            QPoint at = QPoint(-1, -1));
    // To the control with the keyboard focus of `control`'s window, after giving `control` the focus.
    static void key(QWidget *control, Qt::Key key, Qt::KeyboardModifiers mods = {});
    static void type(QWidget *control, const QString &text);
    // To whatever control has the focus of the window, as a key pressed with no pointer near it.
    static void keyToWindow(QWidget *anyInWindow, Qt::Key key, Qt::KeyboardModifiers mods = {});
    // The named button of a window, and the named box's text replaced as a person types it (select all, then
    // the new text or Delete).
    static void clickButton(QWidget &window, const QString &name);
    static void typeInto(QWidget &window, const QString &name, const QString &text);
    // The close box of the control's top-level window, as the window manager reports it.
    static void closeBox(QWidget *anyInWindow);
    // The top-level window, shown and active, so window shortcuts (Esc, menus' keys) reach it.
    static QWindow *windowOf(QWidget *control);
    // What opening the menus down to the action does first (their aboutToShow, the outermost first), so that
    // the action stands as a person finds it.
    static void openMenusOf(QAction *action);
};

} // namespace vl::test
