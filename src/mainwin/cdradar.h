#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

class Connection;

// The disc id of the audio CD in a drive, computed from its table of contents without asking a server;
// empty when the drive gives no readable table. Blocks while the drive reads.
QString GetDiscIdOfDrive(const QString &drive);
// The ids of the audio CDs in the drives (labels containing "Audio CD"), in drive order; nothing when the
// machine has no drive at all. Blocks while the drives read.
std::optional<QStringList> ReadAudioDiscIds();
// The recording that carries the disc id (the first row when several do); 0 when none.
qint32 RecordingOfDisc(Connection &cn, const QString &discId);

// What the radar remembers between polls: the ids seen at the last one.
class RadarMemory
{
public:
    // The radar was switched off: the next poll starts from an empty memory.
    void forgetAtNextPoll() { m_forget = true; }
    // The ids found now that were not there at the last poll; found is nothing when there is no drive.
    QStringList newDiscs(const std::optional<QStringList> &found);
    const QStringList &known() const { return m_known; }

private:
    QStringList m_known;
    bool m_forget = false;
};

} // namespace vl
