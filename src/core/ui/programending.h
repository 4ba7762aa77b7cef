#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace vl {

// The one owner of the program's end. Two kinds of close meet here:
// - An end asked from outside (a logout, a shutdown, Ctrl+C): from then on every menu, message and question
//   that opens is closed as its Esc would close it (a message as its OK, a question with the answer that
//   changes nothing), the exit work's included, and the main window is closed; the end goes on without a
//   person. A window that asks about unsaved work asks; when the person keeps it (Cancel), it tells the end
//   (keep()), which then leaves that window, its menus and whatever it opens alone until it closes.
// - A close of the main window asked while a modal window or a menu runs a loop of its own: closing the main
//   window under that loop would delete the dialogs it owns under their own exec(). The close waits; the
//   loops are closed the same way, innermost first, and the main window is closed again once none is left.
// - Either close while the program's own work lets events run (LetEventsRun) waits until that work has returned
//   to the event loop: the catalogue stays open under it. Work that offers a Stop takes an end as its stop
//   (asked()).
// Everything runs from the event loop, every RetryMs, never from a signal handler.
class ProgramEnding : public QObject
{
    Q_OBJECT
public:
    static ProgramEnding &instance();

    // An end is asked from outside. Asking again changes nothing.
    void ask();
    bool asked() const { return m_asked; }

    // The window whose close is the end, made in the loop it runs in. Before it exists, what start-up shows is
    // closed, and the main window closes as soon as it is there.
    void setMainWindow(QWidget *window);

    // From the main window's close: true when it must wait for running loops or for work that lets events run
    // (the caller ignores the close event); the close comes back once they are over.
    bool mustWait();

    // The main window is inside its own close (its exit question, its exit work), which a second close cannot
    // reach: while an end is asked, what opens there is closed.
    void setInOwnClose(bool on) { m_ownClose = on; }

    // Said by a window that asked the person about unsaved work and was kept: if the end was closing it, the
    // end now waits until the person closes it.
    void keep();

    // The run is over (the program may be started again in this process, as the tests do).
    void reset();

    // Ends a modal window the way Esc and its close box do: a dialog by its reject(), where each window keeps
    // what it does on the way out (its question about unsaved work, an answer that becomes "cancelled").
    static void cancel(QWidget &modal);

private:
    ProgramEnding();
    bool loopsRunning() const;
    void tick();
    void closeInnermost();

    QTimer m_timer;
    QPointer<QWidget> m_mainWindow;
    int m_loopLevel = 0; // the loop the main window runs in
    bool m_asked = false;
    bool m_closeDue = false; // the main window is to be closed once no loop is left
    bool m_ownClose = false;
    bool m_cancelling = false;
    QPointer<QWidget> m_closing;     // the modal window being closed now
    QList<QPointer<QWidget>> m_kept; // windows the person kept
};

} // namespace vl
