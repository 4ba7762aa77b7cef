#include "core/ui/waitcursor.h"

#include <QApplication>

namespace vl {

WaitCursorGuard::WaitCursorGuard()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursorGuard::WaitCursorGuard(QWidget &window) : m_window(&window), m_focus(QApplication::focusWidget())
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
