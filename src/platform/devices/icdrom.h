#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vl {

// Table of contents of a disc as the drive reports it, in absolute frames (75 to a second) counted from
// the start of the disc, so track 1 of a normal disc starts at 150.
struct CdToc
{
    int firstTrack = 1;
    int lastTrack = 0;
    QList<int> trackStarts; // one per track, firstTrack..lastTrack
    int leadOut = 0;        // the real lead-out, not derived from a track length
};

struct CdRomDrive
{
    QString device;     // /dev/sr0
    QString mountPoint; // empty when the disc is not mounted (always so for an audio CD)
    QString label;      // "Audio CD" for an audio disc, the volume label of a mounted data disc, else empty
};

// The optical drives of the machine. The program talks to the Linux drives; tests install a fake.
class ICdRom
{
public:
    virtual ~ICdRom() = default;

    virtual QList<CdRomDrive> drives() = 0;
    // `drive` names the drive as the user picked it: a device (/dev/sr0), a mount point, or either
    // followed by " (label)". Data tracks of a mixed disc are listed like the audio ones. No drive, no
    // disc, a disc without audio tracks or an unreadable disc gives nothing.
    virtual std::optional<CdToc> readToc(const QString &drive) = 0;
};

// The installed drives; the Linux ones until a test installs its own.
ICdRom &cdRom();
void setCdRom(ICdRom *drives); // nullptr: back to the Linux drives

} // namespace vl
