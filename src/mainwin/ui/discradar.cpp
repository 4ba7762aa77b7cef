#include "mainwin/ui/discradar.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "mainwin/cdradar.h"
#include "platform/desktop/eventpump.h"

#include <QAction>
#include <QApplication>
#include <QThread>
#include <QTimer>

namespace vl {

namespace {

void openRecordingOfDisc(const QString &discId)
{
    if (!Cn)
        return;
    try {
        if (const qint32 rec = RecordingOfDisc(*Cn, discId); rec > 0)
            OpenCard(rec, QStringLiteral("Rec"));
    } catch (const std::exception &) {
        // a failing query opens no card
    }
}

} // namespace

DiscRadar::DiscRadar(QObject *parent, QAction *button)
    : QObject(parent), m_radarButton(button), m_radar(std::make_unique<RadarMemory>())
{
    // The timers, off until the button is pressed.
    m_timerRadar = new QTimer(this);
    m_timerRadar->setObjectName(QStringLiteral("TimerRadar"));
    m_timerRadar->setInterval(500);
    connect(m_timerRadar, &QTimer::timeout, this, &DiscRadar::radarAnimationTick);
    m_timerIds = new QTimer(this);
    m_timerIds->setObjectName(QStringLiteral("TimerIds"));
    m_timerIds->setInterval(5000);
    connect(m_timerIds, &QTimer::timeout, this, &DiscRadar::radarPollTick);

    if (m_radarButton) {
        // What the pointer over the released switch reads.
        m_radarButton->setToolTip(QStringLiteral("Enable RADAR"));
        connect(m_radarButton, &QAction::triggered, this, &DiscRadar::setRadarOn);
    }
}

DiscRadar::~DiscRadar()
{
    if (m_radarThread) {
        m_radarThread->wait();
        delete m_radarThread;
    }
}

void DiscRadar::setRadarOn(bool on)
{
    if (m_radarButton && m_radarButton->isChecked() != on)
        m_radarButton->setChecked(on);
    if (on) {
        m_radarOn = true;
        m_timerIds->start();
        m_timerRadar->start();
        return;
    }
    m_radar->forgetAtNextPoll();
    m_radarOn = false;
    m_timerIds->stop();
    m_timerRadar->stop();
    if (m_radarButton) {
        m_radarButton->setIcon(IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar1")));
        m_radarButton->setToolTip(QStringLiteral("Enable RADAR"));
    }
}

void DiscRadar::radarAnimationTick()
{
    if (m_radarFrame == 0)
        m_radarFrame = 1;
    if (m_radarButton)
        m_radarButton->setIcon(IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar%1").arg(m_radarFrame)));
    if (++m_radarFrame == 5)
        m_radarFrame = 1;
}

void DiscRadar::radarPollTick()
{
    // A table of contents can take seconds to read: the drives are read off this thread, one poll at a time.
    if (!m_radarOn || m_radarThread)
        return;
    auto found = std::make_shared<std::optional<QStringList>>();
    m_radarThread = QThread::create([found] {
        try {
            *found = ReadAudioDiscIds();
        } catch (const std::exception &) {
            *found = QStringList();
        }
    });
    connect(m_radarThread, &QThread::finished, this, [this, found] {
        m_radarThread->deleteLater();
        m_radarThread = nullptr;
        radarPollFinished(*found);
    });
    m_radarThread->start();
}

void DiscRadar::radarPollFinished(const std::optional<QStringList> &found)
{
    // A poll that ends after the radar was switched off opens nothing; the next one starts afresh.
    if (m_radarOn) {
        for (const QString &id : m_radar->newDiscs(found)) {
            openRecordingOfDisc(id);
            LetEventsRun();
        }
    }
    emit radarPollDone();
}

} // namespace vl
