/*
 * Runs the progress window of long work that holds the user-interface thread. The working loop
 * calls carryOn with its count of finished steps, and each call shows the count, lets waiting
 * events run and answers whether to go on. The Stop button and the input lock's callback set the
 * same flag, which carryOn reads only after those events have run.
 */
#include "core/ui/stopprogress.h"

#include "core/ui/programending.h"
#include "core/ui/workinputlock.h"
#include "platform/desktop/eventpump.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vl {

StopProgress::StopProgress(QWidget *owner, const QString &title, qint32 total) : QDialog(owner), m_total(total)
{
    setObjectName(QStringLiteral("frmStopProgress"));
    setWindowTitle(title);
    if (total < ShownFrom)
        return;
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblProgress"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    m_bar->setRange(0, total);
    m_bar->setTextVisible(false);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setAutoDefault(false);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopAsked = true; });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_text->setText(QStringLiteral("%L1 of %L2").arg(0).arg(total));
    adjustSize();
    if (owner) {
        const QWidget *over = owner->window();
        move(over->geometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    // Made last: the lock moves the focus to the first widget of this list, so the button leads
    // it.
    m_lock = std::make_unique<WorkInputLock>(QList<QWidget *>{m_stop, m_bar, m_text}, [this] { m_stopAsked = true; });
}

StopProgress::~StopProgress()
{
    // Everything the lock held comes back before this window goes, so the focus returns where it was.
    m_lock.reset();
}

bool StopProgress::carryOn(qint32 done)
{
    // With a total of 99 the constructor returned early, so m_bar and m_text are null too and must
    // not be reached.
    if (!m_lock) {
        LetEventsRun();
        return !ProgramEnding::instance().asked();
    }
    m_bar->setValue(done);
    m_text->setText(QStringLiteral("%L1 of %L2").arg(done).arg(m_total));
    LetEventsRun(QEventLoop::AllEvents);
    // The first window reported is kept for as long as it exists.
    if (!m_closeAsked)
        m_closeAsked = m_lock->closeAsked();
    // The program's end (a logout) stops the work too; the end closes the main window once it has returned.
    return !m_stopAsked && !ProgramEnding::instance().asked();
}

} // namespace vl
