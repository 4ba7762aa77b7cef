#pragma once

#include <QList>
#include <QMap>
#include <QSize>

namespace vl {

class Connection;

// The writes of the Artists tab. Each runs inside the caller's transaction and throws on a failure.
class RecArtistsData
{
public:
    // Makes the recording's composers the listed ones. A composer who leaves takes its works on the recording
    // with it (their performer links too, the in-collection flag cleared for works then on no recording);
    // the remaining works are numbered 1 to n in their order. True when works left the recording.
    static bool SaveComposers(Connection &cn, qint32 recId, const QList<qint32> &cpsIds);
    // Makes the recording's performers the listed ones with Pos 1 to n in list order. A performer who leaves
    // loses its links to this recording's works; a new one is linked to every work of the recording.
    static void SavePerformers(Connection &cn, qint32 recId, const QList<qint32> &pfrIds);
    // The recording's works (CompOnRecID) that the performer plays.
    static QList<qint64> PerformerWorks(Connection &cn, qint32 recId, qint32 pfrId);
    // Ticked works get a link (none added where one exists), unticked ones lose every link of the performer.
    static void SavePerformerWorks(Connection &cn, qint32 pfrId, const QMap<qint64, bool> &ticks);
    // The first picture file of a card: its ImageID, 0 when it has none.
    static qint32 FirstImageId(Connection &cn, qint32 id, const QString &kind);
    // The preview's size in twips: a picture up to 1200 x 1200 keeps its size, a larger one shrinks into that
    // square with its proportions.
    static QSize FitPicturePreview(QSize twips);
};

} // namespace vl
