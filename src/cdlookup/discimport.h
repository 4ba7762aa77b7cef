#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// A disc of the CD lookup window going into the catalogue: the title, the target recording (0 for a new
// one), its place in the set, its identifier and its tracks in display order (title and length cells).
struct DiscImport
{
    QString title;
    qint32 recId = 0;
    qint32 discNbr = 0;
    qint32 discTot = 0;
    QString discId;
    struct Track
    {
        QString title;
        QString length;
    };
    QList<Track> tracks;
};

// Each writer runs in the caller's transaction and throws DbError; texts are cut to their columns.
// The recording row with its tracks and identifier; returns the new RecID.
qint32 NewDiscRecording(Connection &cn, const DiscImport &disc);
// False, with nothing written, when the recording does not exist.
bool UpdateDiscRecording(Connection &cn, const DiscImport &disc);
// Replaces the tracks of the disc; the recording's other discs keep theirs.
void SaveDiscTracks(Connection &cn, const DiscImport &disc, qint32 recId);
// Adds the identifier row of the disc unless the disc has one already, which is kept.
void SaveDiscId(Connection &cn, const DiscImport &disc, qint32 recId);

struct DiscImportOutcome
{
    bool ok = false;
    qint32 recId = 0; // the recording written
    QString error;    // why nothing was written
};

// The whole import in one transaction: all of it or nothing. action 0 a new recording, 1 the recording
// disc.recId.
DiscImportOutcome ImportDisc(Connection &cn, int action, const DiscImport &disc);

} // namespace vl
