/*
 * Checks how a drive's table of contents becomes the text that the disc lookup takes: the start
 * frame of each track, then the lead-out, separated by spaces. FakeCdRom stands in for the drive
 * and is set up first; cMCI reads from it directly, and clsFreeDb::GetMediaTOC gives the same text
 * in one call.
 */
#include "cdlookup/clsfreedb.h"
#include "cdlookup/cmci.h"
#include "support/fakecdrom.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace vl;
using vl::test::FakeCdRom;

namespace {

const QString kDrive = QStringLiteral("/dev/sr0 (Audio CD)");

TEST(MediaToc, TrackStartsThenTheRealLeadOut)
{
    FakeCdRom drive;
    // 901 is one frame more than 12 full seconds (900), so a lead-out rounded to seconds would
    // show up here.
    drive.discs.insert(kDrive, FakeCdRom::toc({150}, 901));
    cMCI one;
    ASSERT_TRUE(one.InitMediaToc(kDrive));
    EXPECT_EQ(one.GetTOC(), QStringLiteral("150 901"));

    drive.discs.insert(kDrive, FakeCdRom::toc({150, 17358, 31203}, 52275));
    cMCI three;
    ASSERT_TRUE(three.InitMediaToc(kDrive));
    EXPECT_EQ(three.GetTOC(), QStringLiteral("150 17358 31203 52275"));
    // The drive text reaches the drive unchanged.
    EXPECT_EQ(drive.asked, QStringList({kDrive, kDrive}));
}

TEST(MediaToc, NinetyNineTracksGiveOneHundredNumbers)
{
    FakeCdRom drive;
    QList<int> starts;
    for (int i = 0; i < 99; ++i)
        starts.append(150 + i * 3000);
    drive.discs.insert(kDrive, FakeCdRom::toc(starts, 297300));
    clsFreeDb db;
    const QStringList numbers = db.GetMediaTOC(kDrive).split(u' ');
    ASSERT_EQ(numbers.size(), 100);
    EXPECT_EQ(numbers.first(), QStringLiteral("150"));
    // Index 98 is track 99: 150 + 98 * 3000 = 294150. The lead-out follows as the hundredth
    // number.
    EXPECT_EQ(numbers[98], QStringLiteral("294150"));
    EXPECT_EQ(numbers.last(), QStringLiteral("297300"));
}

TEST(MediaToc, FailedReadGivesNothingAndTheNextReadStartsAfresh)
{
    FakeCdRom drive;
    drive.discs.insert(kDrive, FakeCdRom::toc({150, 17358, 31203}, 52275));
    // Used up by the read just below, so the later read of the same drive succeeds.
    drive.failNextReads = 1;

    cMCI failed;
    EXPECT_FALSE(failed.InitMediaToc(kDrive));
    EXPECT_EQ(failed.GetTOC(), QString());

    clsFreeDb db;
    EXPECT_EQ(db.GetMediaTOC(QStringLiteral("/dev/sr9")), QString()); // no such drive
    EXPECT_EQ(db.GetMediaTOC(kDrive), QStringLiteral("150 17358 31203 52275"));
}

} // namespace
