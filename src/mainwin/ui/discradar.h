#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QThread;
class QTimer;

namespace vl {

class RadarMemory;

// The CD radar of the main window: while its button is pressed it polls the drives and opens the recording
// card of each audio CD that appears, animating the button as it runs.
class DiscRadar : public QObject
{
    Q_OBJECT
public:
    // Wires the radar's button of the main window's toolbar.
    DiscRadar(QObject *parent, QAction *button);
    ~DiscRadar() override;

    // The radar, as its button switches it; the ticks are those of its two timers.
    void setRadarOn(bool on);
    bool radarOn() const { return m_radarOn; }
    void radarAnimationTick();
    void radarPollTick();
    bool radarPolling() const { return m_radarThread != nullptr; }
    QTimer *radarTimer() const { return m_timerRadar; }
    QTimer *discTimer() const { return m_timerIds; }

signals:
    // A poll of the drives has ended and its cards are open.
    void radarPollDone();

private:
    void radarPollFinished(const std::optional<QStringList> &found);

    QTimer *m_timerRadar = nullptr;
    QTimer *m_timerIds = nullptr;
    QAction *m_radarButton = nullptr;
    std::unique_ptr<RadarMemory> m_radar;
    QThread *m_radarThread = nullptr;
    bool m_radarOn = false;
    int m_radarFrame = 0;
};

} // namespace vl
