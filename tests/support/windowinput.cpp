#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace vl::test {

namespace {

QPoint inWindow(QWidget *control, QPoint at)
{
    const QPoint local = at.x() < 0 ? control->rect().center() : at;
    return control->mapTo(control->window(), local);
}

} // namespace

QWindow *WindowInput::windowOf(QWidget *control)
{
    EXPECT_NE(control, nullptr);
    if (!control)
        return nullptr;
    QWidget *top = control->window();
    if (!top->isVisible())
        top->show();
    QWindow *handle = top->windowHandle();
    EXPECT_NE(handle, nullptr) << "no native window for " << top->objectName().toStdString();
    // Window shortcuts and the keyboard focus follow the active window, as on a desktop. The window asks for the keys
    // and the test waits until it has them: QWindow::isActive() is also true while the window's owner or one of
    // its dialogs has them, and making it Qt's active window before the window system gave it the keys leaves Qt
    // with no active window once the keys come to the window they were with.
    if (handle && QGuiApplication::focusWindow() != handle) {
        top->activateWindow();
        // A window manager on a busy machine may take seconds to give it the keys.
        if (!QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; }, 10000)) {
            qWarning("window %s did not get the keys", qPrintable(top->objectName()));
            QApplication::setActiveWindow(top);
        }
    }
    return handle;
}

void WindowInput::click(QWidget *control, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
{
    QWindow *w = windowOf(control);
    if (!w)
        return;
    EXPECT_TRUE(control->isVisible()) << "a click on a control that is not shown: "
                                      << control->objectName().toStdString();
    QTest::mouseClick(w, button, mods, inWindow(control, at));
}

void WindowInput::doubleClick(QWidget *control, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
{
    // Two clicks at once; the window system reports the second press as a double click.
    if (QWindow *w = windowOf(control))
        QTest::mouseDClick(w, button, mods, inWindow(control, at));
}

void WindowInput::key(QWidget *control, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (QWindow *w = windowOf(control)) {
        control->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, key, mods);
    }
}

void WindowInput::type(QWidget *control, const QString &text)
{
    if (QWindow *w = windowOf(control)) {
        control->setFocus(Qt::OtherFocusReason);
        for (const QChar c : text) {
            const char16_t u = c.toUpper().unicode();
            const Qt::Key code = u < 0x7f ? Qt::Key(u) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, w, code, QString(c), {});
        }
    }
}

void WindowInput::keyToWindow(QWidget *anyInWindow, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (QWindow *w = windowOf(anyInWindow))
        QTest::keyClick(w, key, mods);
}

void WindowInput::clickButton(QWidget &window, const QString &name)
{
    auto *b = window.findChild<QPushButton *>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    if (b)
        click(b);
}

void WindowInput::typeInto(QWidget &window, const QString &name, const QString &text)
{
    auto *b = window.findChild<QLineEdit *>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    if (!b)
        return;
    key(b, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        key(b, Qt::Key_Delete);
    else
        type(b, text);
}

void WindowInput::closeBox(QWidget *anyInWindow)
{
    // QWindow::close goes through the platform window, which reports it as the window system's close.
    if (QWindow *w = windowOf(anyInWindow))
        w->close();
    QCoreApplication::processEvents();
}

void WindowInput::openMenusOf(QAction *action)
{
    QList<QMenu *> menus;
    for (QObject *o : action->associatedObjects())
        for (auto *m = qobject_cast<QMenu *>(o); m;) {
            menus.prepend(m);
            QMenu *parent = nullptr;
            for (QObject *up : m->menuAction()->associatedObjects())
                if ((parent = qobject_cast<QMenu *>(up)))
                    break;
            m = parent;
        }
    for (QMenu *m : menus)
        emit m->aboutToShow();
}

} // namespace vl::test
