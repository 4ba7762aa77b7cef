#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// A stored track.
struct TrackRow
{
    qint64 trackId = 0;
    qint32 disc = 0;
    qint32 trackNbr = 0;
    QString name;
    QString length;
};

// A row of a disc's track list as the editor holds it: its number text, title and length, and whether it
// carries a marker (a stored or set row; a row added and never set has none and is not written).
struct TrackEntry
{
    QString number;
    QString name;
    QString length;
    bool marked = true;
};

// The tracks and disc identifiers of a recording, and the works made from track titles. Writers run inside
// the caller's transaction and throw DbError.
class RecTracksData
{
public:
    // Every track of the recording, by disc and number.
    static QList<TrackRow> Load(Connection &cn, qint32 recId);
    // DiscNbr -> DiscId (the first row of a disc when a damaged catalogue holds several).
    static QMap<qint32, QString> LoadDiscIds(Connection &cn, qint32 recId);
    // Writes one disc's list: stored rows whose number no marked row holds go, marked rows are written over
    // the stored row of the same number or added. Titles and lengths are cut to their columns.
    static void SaveDisc(Connection &cn, qint32 recId, qint32 disc, const QList<TrackEntry> &rows);
    // The identifier of one disc, in its row or a new one; an empty text is stored as empty.
    static void SaveDiscId(Connection &cn, qint32 recId, qint32 disc, const QString &discId);
    // The highest disc number that holds tracks; 0 when none does.
    static qint32 HighestDiscWithTracks(Connection &cn, qint32 recId);
    // Adds one work of the composer per title (cut to its column); returns how many were added.
    static int AddWorks(Connection &cn, qint32 cpsId, const QStringList &titles);
};

} // namespace vl
