/*
 * Finds the audio CDs in the drives, turns each into a disc id and tells which ids are new since
 * the last poll. A missing drive and an empty drive are kept apart all the way, because
 * RadarMemory treats them differently.
 */
#include "mainwin/cdradar.h"

#include "cdlookup/clsfreedb.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/devices/icdrom.h"

namespace vl {

QString GetDiscIdOfDrive(const QString &drive)
{
    clsFreeDb db;
    const QString toc = db.GetMediaTOC(drive);
    if (toc.isEmpty())
        return {};
    // GetMediaID reads what this call leaves in db, so the order matters.
    db.LookupMediaByToc(toc, true);
    return db.GetMediaID();
}

std::optional<QStringList> ReadAudioDiscIds()
{
    const QList<CdRomDrive> drives = cdRom().drives();
    if (drives.isEmpty())
        return std::nullopt;
    QStringList ids;
    for (const CdRomDrive &d : drives) {
        if (!d.label.contains(QLatin1String("Audio CD"), Qt::CaseInsensitive))
            continue;
        const QString id = GetDiscIdOfDrive(d.device);
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

qint32 RecordingOfDisc(Connection &cn, const QString &discId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT RecID FROM DiscIds WHERE DiscId = ? ORDER BY DiscIdID"), {discId});
    return rs.next() ? qint32(rs.integer(0)) : 0;
}

QStringList RadarMemory::newDiscs(const std::optional<QStringList> &found)
{
    // Done before the test for a drive, so a pending forget takes effect even without one.
    if (m_forget) {
        m_known.clear();
        m_forget = false;
    }
    if (!found)
        return {};
    QStringList fresh;
    for (const QString &id : *found)
        if (!m_known.contains(id))
            fresh << id;
    // Replaced, not extended: a disc taken out at one poll is new again when it returns.
    m_known = *found;
    return fresh;
}

} // namespace vl
