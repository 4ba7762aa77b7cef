#include "core/ui/modalcloser.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace vl {

namespace {
// Often enough that a logout is not kept waiting, seldom enough not to spin while a window finishes its work.
constexpr int RetryMs = 10;
} // namespace

ModalCloser::ModalCloser(QWidget &window)
    : QObject(&window), m_window(window), m_loopLevel(QThread::currentThread()->loopLevel())
{}

ModalCloser *ModalCloser::of(QWidget &window)
{
    return window.findChild<ModalCloser *>(QString(), Qt::FindDirectChildrenOnly);
}

void ModalCloser::cancel(QWidget &modal)
{
    // Not done(Rejected): that skips reject(), where a window asks about its changes or clears its answer.
    if (auto *dialog = qobject_cast<QDialog *>(&modal))
        dialog->reject();
    else
        modal.close();
}

bool ModalCloser::loopsRunning() const
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || QThread::currentThread()->loopLevel() > m_loopLevel;
}

bool ModalCloser::mustWait()
{
    if (!loopsRunning())
        return false;
    if (!m_waiting) {
        m_waiting = true;
        scheduleNext();
    }
    return true;
}

void ModalCloser::endAsked()
{
    m_endAsked = true;
    if (!m_ownClose) {
        m_window.close();
        return;
    }
    if (!m_waiting) {
        m_waiting = true;
        scheduleNext();
    }
}

void ModalCloser::scheduleNext()
{
    QTimer::singleShot(RetryMs, this, [this] {
        if (m_ownClose) {
            // The close under way ends by itself; an end asked meanwhile closes what opens there (the exit
            // question, a message of the exit work) until it is over.
            if (!m_endAsked) {
                m_waiting = false;
                return;
            }
        } else if (!loopsRunning()) {
            m_waiting = false;
            m_window.close();
            return;
        }
        closeInnermost();
        scheduleNext();
    });
}

void ModalCloser::closeInnermost()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    m_kept.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    QWidget *modal = QApplication::activeModalWidget();
    // A loop without a window of its own (a short wait) ends by itself; a kept window ends when the person
    // closes it.
    if (!modal || !m_kept.isEmpty())
        return;
    const QPointer<QWidget> guard(modal);
    m_inClose = true;
    m_askedInClose = false;
    // Runs only when the window's close runs a loop of its own: a question, which the person answers.
    QTimer::singleShot(0, this, [this] { m_askedInClose = m_askedInClose || m_inClose; });
    cancel(*modal);
    m_inClose = false;
    if (guard && guard->isVisible() && m_askedInClose)
        m_kept << guard;
}

} // namespace vl
