/*
 * Checks the icon registry by looking up pictures by list and key and inspecting what comes back.
 * Two key tables hold the names that must resolve, and expectPictures() walks a table, testing
 * each picture for presence, size and visible content. The 32-pixel and media lists are also
 * compared key by key with their expected order, because positions in them are meaningful. The
 * last test covers the other side: a key that a list does not hold gives a null picture, a null
 * icon and index 0. QPixmap needs a running QGuiApplication, so the program that runs these tests
 * has to create one.
 */
#include "core/iconregistry.h"

#include "support/qtprinters.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Keys the windows ask for: the dialogs' header icons in list order, and the 16-pixel pictures of menus,
// toolbars, lists, trees and supports.
const QStringList il32Keys = {u"Genre"_s,
                              u"Save"_s,
                              u"WebBuilder"_s,
                              u"Folders"_s,
                              u"Colors"_s,
                              u"Maintenance"_s,
                              u"Misc"_s,
                              u"Proxy"_s,
                              u"Relations"_s,
                              u"Manage"_s,
                              u"Sort"_s,
                              u"p"_s,
                              u"c"_s,
                              u"User"_s,
                              u"Recordings"_s,
                              u"Report"_s,
                              u"Doc"_s,
                              u"File1Column"_s,
                              u"File2Column"_s,
                              u"FileFull"_s,
                              u"DocList"_s,
                              u"Label"_s,
                              u"Support"_s,
                              u"Card"_s,
                              u"Work"_s,
                              u"Source"_s,
                              u"Settings"_s,
                              u"Images"_s,
                              u"WebDoc"_s,
                              u"Catalog"_s,
                              u"Class"_s,
                              u"Web"_s,
                              u"Database"_s,
                              u"Align"_s,
                              u"Assign"_s,
                              u"Media"_s,
                              u"Pers"_s,
                              u"Descr"_s,
                              u"BatchCps"_s,
                              u"BatchPfr"_s,
                              u"BatchRec"_s,
                              u"Artists"_s,
                              u"Import"_s,
                              u"Track"_s,
                              u"Preview"_s,
                              u"Info"_s,
                              u"TrackToWork"_s,
                              u"ShareCatalog"_s,
                              u"DownloadCatalog"_s,
                              u"UploadCatalog"_s,
                              u"Cleanup"_s,
                              u"MissedRec"_s,
                              u"Rename"_s,
                              u"Path"_s,
                              u"FreeDB"_s};

// The order here is free: the test only looks each key up and never compares this table with the
// registry's own list. A key the registry holds beyond these goes unnoticed, while one that is
// listed here and cannot be found fails the test. Some names also occur in the 32-pixel table,
// such as "Save" and "Genre"; the list passed along with the key decides which size is returned.
const QStringList il16Keys = {u"Charmap"_s,
                              u"User"_s,
                              u"ChUp"_s,
                              u"ChDown"_s,
                              u"Save"_s,
                              u"c"_s,
                              u"p"_s,
                              u"Recordings"_s,
                              u"Exit"_s,
                              u"GoToCard"_s,
                              u"Refresh"_s,
                              u"Add"_s,
                              u"Edit"_s,
                              u"Delete"_s,
                              u"AU"_s,
                              u"Doc"_s,
                              u"Comp"_s,
                              u"Web"_s,
                              u"Media"_s,
                              u"Relations"_s,
                              u"RecContents"_s,
                              u"Images"_s,
                              u"Back"_s,
                              u"Forward"_s,
                              u"Open"_s,
                              u"Paste"_s,
                              u"Rename"_s,
                              u"Sort"_s,
                              u"Copy"_s,
                              u"DocList"_s,
                              u"Report"_s,
                              u"Catalog"_s,
                              u"Manage"_s,
                              u"Browser"_s,
                              u"Explore"_s,
                              u"Properties"_s,
                              u"Path"_s,
                              u"Run"_s,
                              u"Genre"_s,
                              u"Label"_s,
                              u"Support"_s,
                              u"Source"_s,
                              u"Quick"_s,
                              u"Class"_s,
                              u"cp"_s,
                              u"BatchCps"_s,
                              u"BatchPfr"_s,
                              u"Table"_s,
                              u"UploadCatalog"_s,
                              u"DownloadCatalog"_s,
                              u"WebImport"_s,
                              u"FreeDB"_s,
                              u"Import"_s,
                              u"WebBuilder"_s,
                              u"Google"_s,
                              u"GoogleGeneric"_s,
                              u"GoogleImages"_s,
                              u"Amazon"_s,
                              u"Stat"_s,
                              u"ZoomMenu"_s,
                              u"ZoomInMenu"_s,
                              u"ZoomOutMenu"_s,
                              u"ZoomIn"_s,
                              u"ZoomOut"_s,
                              u"Pointer"_s,
                              u"Volume"_s,
                              u"Notepad"_s,
                              u"rtf"_s,
                              u"Utility"_s,
                              u"MissedRec"_s,
                              u"Align"_s,
                              u"Cleanup"_s,
                              u"Settings"_s,
                              u"FitCard"_s,
                              u"CloseCard"_s,
                              u"CloseAllPic"_s,
                              u"CloseAllCards"_s,
                              u"CloseAll"_s,
                              u"TileH"_s,
                              u"TileV"_s,
                              u"Cascade"_s,
                              u"Help"_s,
                              u"Violin"_s,
                              u"Assign"_s,
                              u"Unassign"_s,
                              u"Toolbox"_s,
                              u"Filter"_s,
                              u"NoFilter"_s,
                              u"TvClass"_s,
                              u"TvSubClass"_s,
                              u"Unknown"_s,
                              u"CD"_s,
                              u"Cassette"_s,
                              u"DAT"_s,
                              u"DVD"_s,
                              u"VHS"_s,
                              u"Vinyl"_s,
                              u"PCM"_s,
                              u"Minidisc"_s,
                              u"Sacd"_s,
                              u"BluRay"_s,
                              u"HdDvd"_s};

// Returns void because the ASSERT macros leave the function with a plain return. A failed ASSERT
// ends only this helper, not the test that called it, so the caller's later checks still run.
void expectPictures(ImageList list, const QStringList &keys, int size)
{
    for (const QString &k : keys) {
        const QPixmap p = IconRegistry::picture(list, k);
        // A null pixmap has no size or pixels worth checking, so the walk stops at the first
        // missing key. A wrong size or a blank picture is only recorded, and the loop goes on to
        // the next key.
        ASSERT_FALSE(p.isNull()) << k;
        EXPECT_EQ(p.size(), QSize(size, size)) << k;
        // A real picture: some pixels are not transparent.
        const QImage img = p.toImage();
        // Both loop conditions test drawn, so the scan ends at the first pixel with an alpha above
        // 0. A fully transparent 16 by 16 picture is read to the end, all 256 pixels, and leaves
        // drawn false. An image without an alpha channel reads as opaque and passes at its first
        // pixel.
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << k;
    }
}

TEST(IconRegistry, HeaderIconsAre32PixelsInListOrder)
{
    // Compares the whole list, so a key that is added, dropped or moved in the registry needs the
    // same change in il32Keys.
    EXPECT_EQ(IconRegistry::keys(ImageList::IL32), il32Keys);
    expectPictures(ImageList::IL32, il32Keys, 32);
    // Indexes count from 1, which leaves 0 free to mean "not found". "Genre" is element 0 of
    // il32Keys and has index 1; "Path" is element 53 and has index 54, with only "FreeDB" after
    // it. Inserting a key anywhere before "Path" shifts its index and fails the next check.
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Genre")), 1);
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Path")), 54);
}

TEST(IconRegistry, SmallIconsAre16Pixels)
{
    expectPictures(ImageList::IL16, il16Keys, 16);
}

TEST(IconRegistry, MediaListStartsWithTheSevenDrivePictures)
{
    const QStringList fixed = {u"Dummy"_s,    u"Fixed"_s,   u"Unrecognized"_s, u"Cd-Rom"_s,
                               u"Ram-disk"_s, u"Network"_s, u"Removable"_s};
    // The equality covers the complete list, so an eighth entry would fail here as well as a
    // changed order.
    EXPECT_EQ(IconRegistry::keys(ImageList::ILMedia), fixed);
    // mid(1) leaves out "Dummy", which is checked separately below for presence and size only. It
    // is not required to have a visible pixel, which expectPictures() would demand.
    expectPictures(ImageList::ILMedia, fixed.mid(1), 16);
    const QPixmap dummy = IconRegistry::picture(ImageList::ILMedia, QStringLiteral("Dummy"));
    ASSERT_FALSE(dummy.isNull());
    EXPECT_EQ(dummy.size(), QSize(16, 16));
}

TEST(IconRegistry, UnknownKeysGiveNoPicture)
{
    // Keys compare exactly.
    for (const char *k : {"dat", "charmap", "", "Nothing"}) {
        // "dat" and "charmap" differ from the existing keys "DAT" and "Charmap" only in case, so a
        // lookup that ignored case would find a picture and fail here. Both picture() and icon()
        // have to come back null.
        EXPECT_TRUE(IconRegistry::picture(ImageList::IL16, QString::fromLatin1(k)).isNull()) << k;
        EXPECT_TRUE(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(k)).isNull()) << k;
    }
    // "Charmap" is a key of the 16-pixel list but not of the 32-pixel one. Getting 0 shows that a
    // lookup stays within the list it was given and does not fall back to another.
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Charmap")), 0);
}

} // namespace
