#pragma once

#include <QPointer>
#include <QWidget>

namespace vl {

// The wait cursor for as long as it lives. Given a window, that window is also disabled for as long, and the
// control of it that had the focus gets it back afterwards (disabling takes it away); a window of its own that
// is not yet active keeps the control it will give the focus to.
class WaitCursorGuard
{
public:
    WaitCursorGuard();
    explicit WaitCursorGuard(QWidget &window);
    ~WaitCursorGuard();
    WaitCursorGuard(const WaitCursorGuard &) = delete;
    WaitCursorGuard &operator=(const WaitCursorGuard &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace vl
