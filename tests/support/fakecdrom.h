#pragma once

#include "platform/devices/icdrom.h"

#include <QMap>
#include <QStringList>

namespace vl::test {

// Optical drives for tests: discs keyed by the drive text the program asks for. Installed while it lives.
class FakeCdRom final : public ICdRom
{
public:
    FakeCdRom() { setCdRom(this); }
    ~FakeCdRom() override { setCdRom(nullptr); }
    FakeCdRom(const FakeCdRom &) = delete;
    FakeCdRom &operator=(const FakeCdRom &) = delete;

    QList<CdRomDrive> driveList;
    QMap<QString, CdToc> discs;
    int failNextReads = 0; // the next reads fail as an unreadable disc does
    QStringList asked;     // drive texts of every read, in order

    QList<CdRomDrive> drives() override { return driveList; }
    std::optional<CdToc> readToc(const QString &drive) override
    {
        asked.append(drive);
        if (failNextReads > 0) {
            --failNextReads;
            return std::nullopt;
        }
        const auto it = discs.constFind(drive);
        if (it == discs.constEnd())
            return std::nullopt;
        return *it;
    }

    static CdToc toc(QList<int> starts, int leadOut, int firstTrack = 1)
    {
        CdToc t;
        t.firstTrack = firstTrack;
        t.lastTrack = firstTrack + int(starts.size()) - 1;
        t.trackStarts = std::move(starts);
        t.leadOut = leadOut;
        return t;
    }
};

} // namespace vl::test
