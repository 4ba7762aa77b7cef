#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QShortcut;
class QWidget;

namespace vl {

// For as long as it lives, a person's input reaches only the controls that end a piece of work run on the
// user-interface thread (Stop, Cancel), with Qt's own means: every other control on the way to them and every
// other window is disabled, so the window system's events still travel their whole road to the kept controls.
// The first kept control takes the focus. Esc in its window, Enter on a kept button and a close box on the
// way to it ask for the stop (Space and the click are the buttons' own); a close box elsewhere waits.
class WorkInputLock : public QObject
{
public:
    WorkInputLock(const QList<QWidget *> &keep, std::function<void()> stop);
    ~WorkInputLock() override;
    WorkInputLock(const WorkInputLock &) = delete;
    WorkInputLock &operator=(const WorkInputLock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onWay(const QWidget *w) const;
    void disable(QWidget *w);

    QList<QPointer<QWidget>> m_keep;
    QList<QPointer<QWidget>> m_disabled;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_focus;
    QPointer<QShortcut> m_escape;
    std::function<void()> m_stop;
};

} // namespace vl
