#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vl {

// Lets a window close only from the event loop it runs in. A close asked while a modal window or a menu runs
// a loop of its own (a logout while a dialog is open) would delete the window, and the dialogs it owns, under
// that loop: a dialog made on the stack is then freed twice. Such a close waits instead: the menus close, each
// modal window is closed as its Cancel would close it (the innermost first, then any that opens meanwhile),
// and once every such loop has ended, the window is closed again. A question a window asks on its way out
// (unsaved changes) waits for the person; if they keep that window, the close waits until they close it.
class ModalCloser : public QObject
{
    Q_OBJECT
public:
    explicit ModalCloser(QWidget &window);

    // True when the close must wait (the caller ignores the close event); the close comes back later.
    bool mustWait();

    // The program is asked to end (a logout, Ctrl+C). The window is closed; while it is inside its own close
    // (its exit question, its exit work), which a second close cannot reach, the modal windows that open there
    // are closed instead until that close is over.
    void endAsked();
    // The closer of the window, if it has one.
    static ModalCloser *of(QWidget &window);

    // Ends a modal window the way Esc and its close box do: a dialog by its reject(), where each window keeps
    // what it does on the way out (its question about unsaved changes, an answer that becomes "cancelled").
    static void cancel(QWidget &modal);

    // Marks the window's own close (its exit question and exit work), where a close from outside is lost.
    void setInOwnClose(bool on) { m_ownClose = on; }

private:
    bool loopsRunning() const;
    void closeInnermost();
    void scheduleNext();

    QWidget &m_window;
    int m_loopLevel; // the loop the window runs in
    bool m_waiting = false;
    bool m_inClose = false;
    bool m_askedInClose = false;
    bool m_ownClose = false;
    bool m_endAsked = false;
    QList<QPointer<QWidget>> m_kept; // windows the person kept when asked
};

} // namespace vl
