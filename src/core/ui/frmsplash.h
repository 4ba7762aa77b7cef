#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QTimer;

namespace vl {

// The splash window at start-up and, with SplashAsAbout set before it loads, the About box.
class frmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    // Called on the timer's second tick (start-up mode); start-up wires EndSplash here.
    std::function<void()> onEndSplash;

    QLabel *imgLogo = nullptr;
    QList<QLabel *> lbl; // 0 program name, 1 suite name, 2 version, 3 status
    QLabel *Label2 = nullptr;
    QTimer *Timer1 = nullptr;

    // The start-up mode: topmost, shown, the timer running and its first tick taken.
    void startUp();
    void Timer1_Timer();
    // While held, a due end waits; releasing ends the splash at the next turn of the event loop when it
    // was due meanwhile. Start-up holds it for as long as it runs, whatever it waits for.
    void holdEnd(bool hold);
    bool aboutMode() const { return m_about; }

    // "Version " major "." minor (two digits) "." revision (four digits).
    static QString VersionText(int major, int minor, int revision);

    // Escape: the About box closes as a click closes it; at start-up only the timer ends the splash.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void clicked();

    bool m_about = false;
    bool m_firstTick = false;
    bool m_held = false;
    bool m_endDue = false;
};

} // namespace vl
