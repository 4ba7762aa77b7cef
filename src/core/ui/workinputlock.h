#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QShortcut;
class QWidget;

namespace vl {

// For as long as it lives, a person's input reaches only the controls that end a piece of work run on the
// user-interface thread (Stop, Cancel), with Qt's own means, wherever they sit: in a window of their own, in
// a dialog owned by another window, or in a child window of the main window's area. Every control beside the
// way from the kept controls up to their window and on through its owners is disabled, and so is every other
// window; the windows on the way stay enabled, so the window system's events still travel their whole road
// to the kept controls. The first kept control takes the focus. Esc in its window, Enter on a kept button and
// a close box on the way ask for the stop (Space and the click are the buttons' own); a close box elsewhere
// waits. A window that opens meanwhile is locked too and gives the activation back to the kept controls'
// window, unless it is modal: that is the work's own question and is answered as usual.
class WorkInputLock : public QObject
{
public:
    WorkInputLock(const QList<QWidget *> &keep, std::function<void()> stop);
    ~WorkInputLock() override;
    WorkInputLock(const WorkInputLock &) = delete;
    WorkInputLock &operator=(const WorkInputLock &) = delete;

    // The window on the way whose close box (or whose close by the program) asked for the stop; null when none
    // did. Its close waited for the work: the caller closes it again when that is still wanted. The program's
    // end does not close windows while work runs: the work sees it as ProgramEnding::asked().
    QWidget *closeAsked() const { return m_closeAsked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onWay(const QObject *o) const;
    bool isQuestion(const QObject *o) const;
    void disable(QWidget *w);
    void windowShown(QWidget *window);
    void takeBackActivation();

    QList<QPointer<QWidget>> m_keep;
    QList<QPointer<QWidget>> m_way; // the kept controls and their parents, up through their window's owners
    QList<QPointer<QWidget>> m_disabled;
    QList<QPointer<QWidget>> m_questions; // modal windows the work opened meanwhile
    QPointer<QWidget> m_window;           // the first kept control's window
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_closeAsked;
    QPointer<QShortcut> m_escape;
    std::function<void()> m_stop;
    bool m_takingBack = false;
};

} // namespace vl
