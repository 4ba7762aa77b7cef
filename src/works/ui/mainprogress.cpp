/*
 * Shows a long loop's progress in the main window, looking the bar up again at each use, so that
 * it copes with a window that is not there.
 */
#include "works/ui/mainprogress.h"

#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "platform/desktop/eventpump.h"

#include <QCoreApplication>

namespace vl {

namespace {
IProgressBar *bar()
{
    IMainWindow *mw = mainWindow();
    return mw ? mw->mainProgressBar() : nullptr;
}
} // namespace

MainProgress::MainProgress(const QString &status, int total) : m_status(status), m_total(total)
{
    if (IProgressBar *b = bar()) {
        b->setMin(0);
        b->setMax(qMax(1, total));
        b->setValue(0);
        b->setText(QString());
        mainWindow()->setProgressHolderVisible(true);
        mainWindow()->setStatusText(status);
    }
}

MainProgress::~MainProgress()
{
    if (IProgressBar *b = bar()) {
        mainWindow()->setProgressHolderVisible(false);
        b->setValue(0);
        b->setText(QString());
        mainWindow()->setStatusText(QString());
    }
}

void MainProgress::step(int done)
{
    // The product is taken in 64 bits, since done * 100 overflows an int above 21,474,836. With a
    // total of 200, done 2 and 3 both give 1, so the second redraws nothing.
    const int percent = m_total > 0 ? int(qint64(done) * 100 / m_total) : 100;
    if (percent == m_shown)
        return;
    m_shown = percent;
    if (IProgressBar *b = bar()) {
        b->setValue(done);
        b->setText(m_status + QString::number(percent) + QLatin1Char('%'));
        LetEventsRun();
    }
}

} // namespace vl
