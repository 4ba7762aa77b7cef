/*
 * Watches a box for lost focus and, while its text is refused, brings the focus back from the
 * event loop once the move has finished. The event filter starts this and takeBack ends it;
 * m_pending marks the time between, when keeps() can hold although the box has no focus.
 */
#include "platform/ui/focuskeeper.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace vl {

namespace {

// The focus a keeper takes back passes through the control it went to, which may be another keeping box: that
// is no leave of that box, and its own check would then refuse the very move that brings the focus home.
bool takingBack = false;

} // namespace

FocusKeeper::FocusKeeper(QWidget *box, std::function<bool()> lets, std::function<void()> left,
                         std::function<void()> refused)
    : QObject(box), m_box(box), m_lets(std::move(lets)), m_left(std::move(left)), m_refused(std::move(refused))
{
    box->installEventFilter(this);
}

bool FocusKeeper::keeps() const
{
    return m_box && !m_lets() && (m_pending || m_box->hasFocus());
}

void FocusKeeper::keepPageOf(QTabWidget *tabs)
{
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int shown) {
        if (!keeps())
            return;
        for (int i = 0; i < tabs->count(); ++i)
            if (i != shown && tabs->widget(i)->isAncestorOf(m_box)) {
                // This emits currentChanged again, now with the box's own page shown; no other
                // page holds the box, so the second call changes nothing.
                tabs->setCurrentIndex(i);
                return;
            }
    });
}

bool FocusKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::FocusOut || takingBack || !m_box->window()->isVisible())
        return false;
    const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
    if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
        return false;
    if (m_lets()) {
        if (m_left)
            m_left();
        return false;
    }
    if (m_refused)
        m_refused();
    // Several refused moves before the timer fires lead to a single return.
    if (!m_pending) {
        m_pending = true;
        QTimer::singleShot(0, this, [this] { takeBack(); });
    }
    return false;
}

void FocusKeeper::takeBack()
{
    m_pending = false;
    QWidget *box = m_box;
    QWidget *now = box ? box->window()->focusWidget() : nullptr;
    // Things may have changed since the move: a box by now hidden, disabled or holding a text that
    // lets go gives up its claim.
    if (!now || now == box || !box->isVisible() || !box->isEnabled() || now->window() != box->window() || m_lets())
        return;
    if (auto *held = qobject_cast<QAbstractButton *>(now); held && held->isDown()) {
        // Pending again, so that keeps() still counts the box as holding the focus while the
        // button is down.
        m_pending = true;
        // A button emits released before clicked, so the further timer lets the click's work run
        // first.
        connect(
            held, &QAbstractButton::released, this, [this] { QTimer::singleShot(0, this, [this] { takeBack(); }); },
            Qt::SingleShotConnection);
        return;
    }
    takingBack = true;
    box->setFocus(Qt::OtherFocusReason);
    takingBack = false;
}

} // namespace vl
