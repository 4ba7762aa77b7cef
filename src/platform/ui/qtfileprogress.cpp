#include "platform/ui/qtfileprogress.h"

#include "platform/desktop/eventpump.h"

#include <QProgressBar>

namespace vl {

QtFileProgress::~QtFileProgress()
{
    delete m_dialog;
}

void QtFileProgress::begin(const QString &title, qint64 total)
{
    delete m_dialog;
    m_total = total;
    m_shown = false;
    m_dialog = new QProgressDialog(title, QStringLiteral("Cancel"), 0, 1000, m_owner);
    m_bar = new QProgressBar(m_dialog);
    m_dialog->setBar(m_bar);
    m_dialog->setRange(0, 1000);
    m_dialog->setObjectName(QStringLiteral("frmFileProgress"));
    m_dialog->setWindowTitle(QStringLiteral(" ") + title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(700);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

bool QtFileProgress::step(qint64 done)
{
    if (!m_dialog)
        return true;
    const int value = m_total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / m_total)) : 0;
    // Until the window shows, the dialog's setValue only decides when it appears. Once shown, that setValue
    // would let events run itself, unseen by the program's end: the bar is set directly instead and events
    // (the Cancel button among them) run through the one pump.
    m_shown = m_shown || m_dialog->isVisible();
    if (!m_shown) {
        m_dialog->setValue(value);
        m_shown = m_dialog->isVisible();
    } else {
        m_bar->setValue(value);
    }
    if (m_shown)
        LetEventsRun(QEventLoop::AllEvents);
    return !m_dialog->wasCanceled();
}

void QtFileProgress::end()
{
    delete m_dialog;
}

} // namespace vl
