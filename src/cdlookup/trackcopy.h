#pragma once

#include <QList>
#include <QString>

namespace vl {

// One row of the track list as shown: its "Track", "Title" and "Length" cells.
struct ShownTrack
{
    QString track;
    QString title;
    QString length;
};

// The tabs after a title so that the lengths line up: (longest - length of title) / 6 rounded half to
// even, plus one.
QString TabPad(qint16 longest, const QString &title);

// The text Copy puts on the clipboard: the disc's title and "TRACKLIST:" heading when a disc is chosen,
// then one line a track, CR LF ends. Empty for no rows.
QString CopyTracksText(const QString &discTitle, bool discChosen, const QList<ShownTrack> &rows);

} // namespace vl
