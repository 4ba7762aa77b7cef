#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace vl {

// One disc a search found (rsDiscs). Tag is what the disc list keeps for the row: the ItemID once the disc
// has its identifier, 0 while it has none.
struct DiscRow
{
    qint64 ItemID = 0;
    QString Title;
    QString DiscId;
    qint64 Tag = 0;
};

// One track of a disc found (rsDiscTracks); TrackLen is minutes "." seconds, two digits each.
struct DiscTrackRow
{
    qint64 ItemID = 0;
    qint64 TrackNbr = 0;
    QString TrackName;
    QString TrackLen;
};

// What one search leaves: the discs and tracks in the order found, and the line that tells its outcome.
struct DiscResults
{
    QList<DiscRow> rsDiscs;
    QList<DiscTrackRow> rsDiscTracks;
    QString status;
    bool cancelled = false;
    // CD scan: the identifier the search box takes; empty when the lookup gave no disc.
    QString scannedId;

    QList<DiscTrackRow> tracksOf(qint64 itemId) const;
    const DiscRow *discOf(qint64 itemId) const;
};

// How a running search tells the window its progress: percent and the text on the bar. Called on the
// search's own thread.
using SearchProgressSink = std::function<void(int percent, const QString &text)>;

} // namespace vl
