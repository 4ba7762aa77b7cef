#include "core/ui/programending.h"

#include "core/globals.h"
#include "platform/desktop/eventpump.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QWidget>

namespace vl {

namespace {
// Often enough that a logout is not kept waiting, seldom enough not to spin while a window finishes its work.
constexpr int RetryMs = 10;
} // namespace

ProgramEnding::ProgramEnding() : QObject(qApp)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ProgramEnding::tick);
}

ProgramEnding &ProgramEnding::instance()
{
    // Owned by the application object, so it never outlives the event loop's machinery.
    static QPointer<ProgramEnding> one;
    if (!one)
        one = new ProgramEnding;
    return *one;
}

void ProgramEnding::cancel(QWidget &modal)
{
    // Not done(Rejected): that skips reject(), where a window asks about its changes or clears its answer.
    if (auto *dialog = qobject_cast<QDialog *>(&modal))
        dialog->reject();
    else
        modal.close();
}

void ProgramEnding::ask()
{
    ExitWithoutPrompt = true;
    if (m_asked)
        return;
    m_asked = true;
    m_closeDue = true;
    // At the next turn of the event loop; work with a Stop takes asked() as its stop, and the close waits for
    // whatever work is still on the stack.
    if (!m_cancelling)
        m_timer.start(0);
}

void ProgramEnding::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
    m_loopLevel = QThread::currentThread()->loopLevel();
    // Asked to end before it existed: it closes as soon as it is open.
    if (window && m_asked && !m_cancelling)
        m_timer.start(0);
}

bool ProgramEnding::loopsRunning() const
{
    // Work that lets events run is on the stack under this call: closing the catalogue now would pull it away
    // under the work's next statement.
    return QApplication::activeModalWidget() || QApplication::activePopupWidget()
        || (m_mainWindow && QThread::currentThread()->loopLevel() > m_loopLevel) || WorkLetsEventsRun();
}

bool ProgramEnding::mustWait()
{
    if (!loopsRunning())
        return false;
    m_closeDue = true;
    if (!m_timer.isActive() && !m_cancelling)
        m_timer.start(RetryMs);
    return true;
}

void ProgramEnding::keep()
{
    if (m_closing && !m_kept.contains(m_closing))
        m_kept << m_closing;
}

void ProgramEnding::reset()
{
    m_timer.stop();
    m_mainWindow.clear();
    m_asked = m_closeDue = m_ownClose = false;
    m_closing.clear();
    m_kept.clear();
}

void ProgramEnding::tick()
{
    m_kept.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    if (!m_kept.isEmpty()) {
        // The person works on in a kept window: its menus, lists and the windows it opens are theirs.
        m_timer.start(RetryMs);
        return;
    }
    if (m_ownClose) {
        // The close under way ends by itself; an end asked closes what its question and its work show.
        if (m_asked) {
            closeInnermost();
            m_timer.start(RetryMs);
        }
        return;
    }
    if (loopsRunning()) {
        // A close not asked from outside waits for the work under way and leaves what it asks to the person.
        if (m_asked || !WorkLetsEventsRun())
            closeInnermost();
        m_timer.start(RetryMs);
        return;
    }
    if (!m_mainWindow) {
        // Start-up: the main window closes as soon as it opens.
        if (m_asked)
            m_timer.start(RetryMs);
        return;
    }
    if (std::exchange(m_closeDue, false)) {
        // Armed first: the close runs the exit's question and work, whose windows open in loops of their own
        // inside this call.
        if (m_asked)
            m_timer.start(RetryMs);
        m_mainWindow->close();
        return;
    }
    if (m_asked)
        m_timer.start(RetryMs);
}

void ProgramEnding::closeInnermost()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // A loop without a window of its own (a short wait) ends by itself.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    m_closing = modal;
    m_cancelling = true;
    cancel(*modal);
    m_cancelling = false;
    m_closing.clear();
    // A window that closed ends a loop: the main window's close is due again once every loop is over.
    m_closeDue = true;
}

} // namespace vl
