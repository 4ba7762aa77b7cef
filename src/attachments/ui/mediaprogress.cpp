/*
 * Ties the progress bar and the wait cursor to an object's lifetime: construction shows them, step
 * moves the bar, and finish or the destructor takes them down. The main window and its bar may
 * each be null; the cursor changes regardless.
 */
#include "attachments/ui/mediaprogress.h"

#include "core/imainwindow.h"
#include "platform/desktop/eventpump.h"
#include "platform/values/vbhelpers.h"

#include <QApplication>
#include <QCoreApplication>

namespace vl {

MediaProgress::MediaProgress(qint32 maximum)
{
    if (IMainWindow *mw = mainWindow()) {
        if (IProgressBar *bar = mw->mainProgressBar()) {
            bar->setMin(0);
            bar->setMax(maximum);
            bar->setValue(0);
        }
        mw->setProgressHolderVisible(true);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

MediaProgress::~MediaProgress()
{
    finish();
}

void MediaProgress::step(qint32 value)
{
    if (IMainWindow *mw = mainWindow()) {
        if (IProgressBar *bar = mw->mainProgressBar()) {
            bar->setValue(value);
            bar->setText(QStringLiteral("Progress: %1%").arg(qint64(vb::RoundHalfEven(bar->percent()))));
        }
    }
    // Lets the bar repaint; the user's input waits until the command ends.
    LetEventsRun();
}

void MediaProgress::finish()
{
    if (m_done)
        return;
    // Set before the undoing, so the destructor after an explicit finish does not pop a second
    // cursor off Qt's override stack.
    m_done = true;
    QApplication::restoreOverrideCursor();
    if (IMainWindow *mw = mainWindow())
        mw->setProgressHolderVisible(false);
}

} // namespace vl
