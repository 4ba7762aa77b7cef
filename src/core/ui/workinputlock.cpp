#include "core/ui/workinputlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace vl {

WorkInputLock::WorkInputLock(const QList<QWidget *> &keep, std::function<void()> stop) : m_stop(std::move(stop))
{
    for (QWidget *k : keep)
        if (k)
            m_keep << k;
    if (m_keep.isEmpty())
        return;
    QWidget *first = m_keep.first();
    m_focus = QApplication::focusWidget();
    // Before anything is disabled, so that the focus does not wander to a control outside the work's window.
    first->setFocus(Qt::OtherFocusReason);

    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (onWay(top))
            continue;
        disable(top);
        if (top->isVisible()) {
            top->installEventFilter(this);
            m_watched << top;
        }
    }
    for (const QPointer<QWidget> &k : std::as_const(m_keep)) {
        for (QWidget *w = k; w; w = w->parentWidget()) {
            w->installEventFilter(this);
            m_watched << w;
            if (w->isWindow())
                break;
            const QObjectList siblings = w->parentWidget()->children();
            for (QObject *o : siblings) {
                auto *s = qobject_cast<QWidget *>(o);
                if (s && !s->isWindow() && !onWay(s))
                    disable(s);
            }
        }
    }
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), first, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_stop)
            m_stop();
    });
}

WorkInputLock::~WorkInputLock()
{
    delete m_escape;
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    for (auto it = m_disabled.crbegin(); it != m_disabled.crend(); ++it)
        if (*it)
            (*it)->setEnabled(true);
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
        m_focus->setFocus(Qt::OtherFocusReason);
}

bool WorkInputLock::onWay(const QWidget *w) const
{
    for (const QPointer<QWidget> &k : m_keep)
        if (k && (k == w || w->isAncestorOf(k)))
            return true;
    return false;
}

void WorkInputLock::disable(QWidget *w)
{
    // A control disabled by its window stays so afterwards; only what this lock disabled comes back.
    if (w->testAttribute(Qt::WA_Disabled))
        return;
    w->setEnabled(false);
    m_disabled << w;
}

bool WorkInputLock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        // Closing the work's window asks for the stop; the window stays until the work has ended.
        if (onWay(static_cast<QWidget *>(watched)) && m_stop)
            m_stop();
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_keep.contains(button)) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace vl
