#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vl {

class WorkInputLock;

// The progress of work on the user-interface thread that a person may end, in a small window over its owner
// with a bar and Stop. While it is open only Stop (a click, Space, Enter), Esc and the close boxes on the way
// to it take input (WorkInputLock), and each of them asks for the stop. Work of fewer steps than ShownFrom is
// over before a person could reach Stop: it opens no window and events run without input meanwhile.
class StopProgress : public QDialog
{
    Q_OBJECT
public:
    static constexpr qint32 ShownFrom = 100;

    StopProgress(QWidget *owner, const QString &title, qint32 total);
    ~StopProgress() override;

    // Shows how many steps are done and lets events run; false once a stop or the program's end was asked.
    bool carryOn(qint32 done);
    bool stopAsked() const { return m_stopAsked; }
    // The window on the way whose close box asked for the stop (the owner's), to be closed again once the work
    // has ended; null when none did.
    QWidget *closeAsked() const { return m_closeAsked; }

private:
    qint32 m_total;
    QLabel *m_text = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_stop = nullptr;
    std::unique_ptr<WorkInputLock> m_lock;
    QPointer<QWidget> m_closeAsked;
    bool m_stopAsked = false;
};

} // namespace vl
