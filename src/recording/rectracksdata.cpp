/*
 * Loads and stores the tracks and disc identifiers of a recording, and adds works from a list of
 * titles. A track is addressed by recording, disc and track number, not by its TrackID, when a
 * disc's list is saved. SaveDisc and SaveDiscId try an UPDATE first and insert when it touched no
 * row, so a row that is kept also keeps its own id.
 */
#include "recording/rectracksdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/vbhelpers.h"

#include <QSet>

namespace vl {

namespace {
constexpr int TrackNameWidth = 250;
constexpr int TrackLenWidth = 5;
constexpr int DiscIdWidth = 12;
constexpr int CompTitleWidth = 250;

// The number passes through a floating value and is rounded, so 2.6 counts as track 3. SaveDisc
// uses this both to find the numbers to keep and to write them, so the two steps agree on the key.
qint64 trackNumber(const QString &text)
{
    return qRound64(vb::Val(text));
}
} // namespace

QList<TrackRow> RecTracksData::Load(Connection &cn, qint32 recId)
{
    QList<TrackRow> rows;
    Recordset rs = cn.query(QStringLiteral("SELECT TrackID, Disc, TrackNbr, TrackName, TrackLen FROM Tracks "
                                           "WHERE RecID = ? ORDER BY Disc, TrackNbr"),
                            {recId});
    while (rs.next())
        rows.append(TrackRow{rs.integer(0), qint32(rs.integer(1)), qint32(rs.integer(2)), rs.text(3), rs.text(4)});
    return rows;
}

QMap<qint32, QString> RecTracksData::LoadDiscIds(Connection &cn, qint32 recId)
{
    QMap<qint32, QString> ids;
    Recordset rs = cn.query(
        QStringLiteral("SELECT DiscNbr, DiscId FROM DiscIds WHERE RecID = ? ORDER BY DiscNbr, DiscIdID"), {recId});
    while (rs.next()) {
        const auto disc = qint32(rs.integer(0));
        // Rows of one disc come by rising DiscIdID, and QMap::insert would replace the value, so
        // this test is what makes the first row win.
        if (!ids.contains(disc))
            ids.insert(disc, rs.text(1));
    }
    return ids;
}

void RecTracksData::SaveDisc(Connection &cn, qint32 recId, qint32 disc, const QList<TrackEntry> &rows)
{
    // Only rows that are written keep their stored row: the trailing row of the add mode, never set, must not
    // keep alive a stored track of its number that was removed.
    QSet<qint64> listed;
    for (const TrackEntry &r : rows)
        if (r.marked)
            listed.insert(trackNumber(r.number));
    // The ids are collected first and deleted after the recordset's block has ended, so no row is
    // removed while the query is still being read. With tracks 1, 2 and 3 stored and 1 and 3
    // marked, only track 2 goes.
    QList<qint64> gone;
    {
        Recordset rs = cn.query(QStringLiteral("SELECT TrackID, TrackNbr FROM Tracks WHERE RecID = ? AND Disc = ?"),
                                {recId, disc});
        while (rs.next())
            if (!listed.contains(rs.integer(1)))
                gone << rs.integer(0);
    }
    for (qint64 id : gone)
        cn.exec(QStringLiteral("DELETE FROM Tracks WHERE TrackID = ?"), {id});
    for (const TrackEntry &r : rows) {
        if (!r.marked)
            continue;
        const qint64 k = trackNumber(r.number);
        const QString name = r.name.left(TrackNameWidth);
        const QString len = r.length.left(TrackLenWidth);
        // Of two marked rows with the same number, the later one wins: its UPDATE finds the row
        // that the earlier one wrote.
        const int n = cn.exec(QStringLiteral("UPDATE Tracks SET TrackName = ?, TrackLen = ? "
                                             "WHERE RecID = ? AND Disc = ? AND TrackNbr = ?"),
                              {name, len, recId, disc, k});
        if (n == 0)
            cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {recId, disc, k, name, len});
    }
}

void RecTracksData::SaveDiscId(Connection &cn, qint32 recId, qint32 disc, const QString &discId)
{
    const QString id = discId.left(DiscIdWidth);
    // When a disc has several rows they all get the new identifier, so LoadDiscIds returns it
    // whichever row comes first.
    const int n =
        cn.exec(QStringLiteral("UPDATE DiscIds SET DiscId = ? WHERE RecID = ? AND DiscNbr = ?"), {id, recId, disc});
    if (n == 0)
        cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (?, ?, ?)"), {recId, disc, id});
}

qint32 RecTracksData::HighestDiscWithTracks(Connection &cn, qint32 recId)
{
    // MAX over no rows is NULL, which toLongLong turns into 0.
    return qint32(cn.scalar(QStringLiteral("SELECT MAX(Disc) FROM Tracks WHERE RecID = ?"), {recId}).toLongLong());
}

int RecTracksData::AddWorks(Connection &cn, qint32 cpsId, const QStringList &titles)
{
    // Each title gets its own INSERT without a lookup for an existing work, so the count returned
    // is the size of the list; an empty list writes nothing and gives 0.
    for (const QString &t : titles)
        cn.exec(QStringLiteral("INSERT INTO Compositions (CpsID, CompTitle) VALUES (?, ?)"),
                {cpsId, t.left(CompTitleWidth)});
    return int(titles.size());
}

} // namespace vl
