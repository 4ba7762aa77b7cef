#include "core/ui/workinputlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vl {

WorkInputLock::WorkInputLock(const QList<QWidget *> &keep, std::function<void()> stop) : m_stop(std::move(stop))
{
    for (QWidget *k : keep)
        if (k)
            m_keep << k;
    if (m_keep.isEmpty())
        return;
    QWidget *first = m_keep.first();
    m_window = first->window();
    // The way runs on past the kept controls' window to its owners: disabling an owner would disable the
    // window it owns, and Stop with it.
    for (const QPointer<QWidget> &k : std::as_const(m_keep))
        for (QWidget *w = k; w; w = w->parentWidget())
            if (!m_way.contains(w))
                m_way << w;
    m_focus = QApplication::focusWidget();
    // Before anything is disabled, so that the focus does not wander to a control outside the work's window.
    first->setFocus(Qt::OtherFocusReason);

    for (const QPointer<QWidget> &w : std::as_const(m_way)) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            continue;
        for (QObject *o : parent->children()) {
            auto *s = qobject_cast<QWidget *>(o);
            if (s && !onWay(s))
                disable(s);
        }
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (!onWay(top))
            disable(top);
    // Watched on the whole application for windows that open or turn active meanwhile and for close boxes;
    // input itself is never held back here, so it reaches the kept controls as the window system sends it.
    qApp->installEventFilter(this);
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), first, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (m_stop)
            m_stop();
    });
}

WorkInputLock::~WorkInputLock()
{
    delete m_escape;
    qApp->removeEventFilter(this);
    for (auto it = m_disabled.crbegin(); it != m_disabled.crend(); ++it)
        if (*it)
            (*it)->setEnabled(true);
    if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
        m_focus->setFocus(Qt::OtherFocusReason);
}

bool WorkInputLock::onWay(const QObject *o) const
{
    for (const QPointer<QWidget> &w : m_way)
        if (w == o)
            return true;
    return false;
}

bool WorkInputLock::isQuestion(const QObject *o) const
{
    for (const QPointer<QWidget> &w : m_questions)
        if (w && (w == o || (o->isWidgetType() && w->isAncestorOf(static_cast<const QWidget *>(o)))))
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

void WorkInputLock::windowShown(QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || onWay(window) || isQuestion(window) || m_disabled.contains(window))
        return;
    if (window->isModal()) {
        // Only the work itself opens a modal window now: its question is answered as any other. Under a
        // disabled owner it would be disabled too.
        m_questions << window;
        if (!window->isEnabled())
            window->setEnabled(true);
        return;
    }
    disable(window);
    takeBackActivation();
}

void WorkInputLock::takeBackActivation()
{
    // After the window system has made the other window active.
    if (m_takingBack || !m_window)
        return;
    m_takingBack = true;
    QTimer::singleShot(0, this, [this] {
        m_takingBack = false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (!m_window || (modal && isQuestion(modal)))
            return;
        m_window->raise();
        m_window->activateWindow();
        if (!m_keep.isEmpty() && m_keep.first() && m_keep.first()->isVisible())
            m_keep.first()->setFocus(Qt::OtherFocusReason);
    });
}

bool WorkInputLock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            windowShown(static_cast<QWidget *>(watched));
        break;
    case QEvent::WindowActivate:
        if (watched->isWidgetType() && watched != m_window && static_cast<QWidget *>(watched)->isWindow()
            && !isQuestion(watched))
            takeBackActivation();
        break;
    case QEvent::Close: {
        // A close box reaches the window system's window first; the program's own closes (a deleted item's
        // card, the clean-up command's close of the main window) go to the widget alone.
        QWidget *closing = nullptr;
        if (watched->isWindowType()) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (static_cast<QObject *>(top->windowHandle()) == watched)
                    closing = top;
        } else if (watched->isWidgetType()) {
            closing = static_cast<QWidget *>(watched);
        }
        if (!closing || isQuestion(closing))
            break;
        if (onWay(closing)) {
            // Closing a window on the way asks for the stop; the window stays until the work has ended.
            m_closeAsked = closing;
            if (m_stop)
                m_stop();
            event->ignore();
            return true;
        }
        if (watched->isWindowType()) {
            // Another window's close box waits.
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (button && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_keep.contains(button)) {
            button->click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vl
