#include "core/ui/waitcursor.h"

#include <QApplication>

namespace vl {

WaitCursorGuard::WaitCursorGuard()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

namespace {
// The control of the window that has the focus. A window of its own that does not have it yet (being shown, or
// becoming active, which is when a dialog may refill itself) has the control it will give it to.
QWidget *focusIn(QWidget &window)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && window.isAncestorOf(focus))
        return focus;
    return window.isWindow() ? window.focusWidget() : nullptr;
}
} // namespace

WaitCursorGuard::WaitCursorGuard(QWidget &window) : m_window(&window), m_focus(focusIn(window))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window.setEnabled(false);
}

WaitCursorGuard::~WaitCursorGuard()
{
    if (m_window) {
        m_window->setEnabled(true);
        if (m_focus && m_window->isAncestorOf(m_focus))
            m_focus->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

} // namespace vl
