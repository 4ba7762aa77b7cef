#include "platform/ui/qtfileprogress.h"

namespace vl {

QtFileProgress::~QtFileProgress()
{
    delete m_dialog;
}

void QtFileProgress::begin(const QString &title, qint64 total)
{
    delete m_dialog;
    m_total = total;
    m_dialog = new QProgressDialog(title, QStringLiteral("Cancel"), 0, 1000, m_owner);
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
    // Setting the value lets the window appear and handles the Cancel button.
    m_dialog->setValue(m_total > 0 ? static_cast<int>(std::min<qint64>(1000, done * 1000 / m_total)) : 0);
    return !m_dialog->wasCanceled();
}

void QtFileProgress::end()
{
    delete m_dialog;
}

} // namespace vl
