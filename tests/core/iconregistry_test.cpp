#include "core/iconregistry.h"

#include "support/qtprinters.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// Keys the windows ask for: the dialogs' header icons in list order, and the 16-pixel pictures of menus,
// toolbars, lists, trees and supports.
const QStringList il32Keys = {"Genre",
                              "Save",
                              "WebBuilder",
                              "Folders",
                              "Colors",
                              "Maintenance",
                              "Misc",
                              "Proxy",
                              "Relations",
                              "Manage",
                              "Sort",
                              "p",
                              "c",
                              "User",
                              "Recordings",
                              "Report",
                              "Doc",
                              "File1Column",
                              "File2Column",
                              "FileFull",
                              "DocList",
                              "Label",
                              "Support",
                              "Card",
                              "Work",
                              "Source",
                              "Settings",
                              "Images",
                              "WebDoc",
                              "Catalog",
                              "Class",
                              "Web",
                              "Database",
                              "Align",
                              "Assign",
                              "Media",
                              "Pers",
                              "Descr",
                              "BatchCps",
                              "BatchPfr",
                              "BatchRec",
                              "Artists",
                              "Import",
                              "Track",
                              "Preview",
                              "Info",
                              "TrackToWork",
                              "ShareCatalog",
                              "DownloadCatalog",
                              "UploadCatalog",
                              "Cleanup",
                              "MissedRec",
                              "Rename",
                              "Path",
                              "FreeDB"};

const QStringList il16Keys = {"Charmap",
                              "User",
                              "ChUp",
                              "ChDown",
                              "Save",
                              "c",
                              "p",
                              "Recordings",
                              "Exit",
                              "GoToCard",
                              "Refresh",
                              "Add",
                              "Edit",
                              "Delete",
                              "AU",
                              "Doc",
                              "Comp",
                              "Web",
                              "Media",
                              "Relations",
                              "RecContents",
                              "Images",
                              "Back",
                              "Forward",
                              "Open",
                              "Paste",
                              "Rename",
                              "Sort",
                              "Copy",
                              "DocList",
                              "Report",
                              "Catalog",
                              "Manage",
                              "Browser",
                              "Explore",
                              "Properties",
                              "Path",
                              "Run",
                              "Genre",
                              "Label",
                              "Support",
                              "Source",
                              "Quick",
                              "Class",
                              "cp",
                              "BatchCps",
                              "BatchPfr",
                              "Table",
                              "UploadCatalog",
                              "DownloadCatalog",
                              "WebImport",
                              "FreeDB",
                              "Import",
                              "WebBuilder",
                              "Google",
                              "GoogleGeneric",
                              "GoogleImages",
                              "Amazon",
                              "Stat",
                              "ZoomMenu",
                              "ZoomInMenu",
                              "ZoomOutMenu",
                              "ZoomIn",
                              "ZoomOut",
                              "Pointer",
                              "Volume",
                              "Notepad",
                              "rtf",
                              "Utility",
                              "MissedRec",
                              "Align",
                              "Cleanup",
                              "Settings",
                              "FitCard",
                              "CloseCard",
                              "CloseAllPic",
                              "CloseAllCards",
                              "CloseAll",
                              "TileH",
                              "TileV",
                              "Cascade",
                              "Help",
                              "Violin",
                              "Assign",
                              "Unassign",
                              "Toolbox",
                              "Filter",
                              "NoFilter",
                              "TvClass",
                              "TvSubClass",
                              "Unknown",
                              "CD",
                              "Cassette",
                              "DAT",
                              "DVD",
                              "VHS",
                              "Vinyl",
                              "PCM",
                              "Minidisc",
                              "Sacd",
                              "BluRay",
                              "HdDvd"};

void expectPictures(ImageList list, const QStringList &keys, int size)
{
    for (const QString &k : keys) {
        const QPixmap p = IconRegistry::picture(list, k);
        ASSERT_FALSE(p.isNull()) << k;
        EXPECT_EQ(p.size(), QSize(size, size)) << k;
        // A real picture: some pixels are not transparent.
        const QImage img = p.toImage();
        bool drawn = false;
        for (int y = 0; y < img.height() && !drawn; ++y)
            for (int x = 0; x < img.width() && !drawn; ++x)
                drawn = qAlpha(img.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << k;
    }
}

TEST(IconRegistry, HeaderIconsAre32PixelsInListOrder)
{
    EXPECT_EQ(IconRegistry::keys(ImageList::IL32), il32Keys);
    expectPictures(ImageList::IL32, il32Keys, 32);
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Genre")), 1);
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Path")), 54);
}

TEST(IconRegistry, SmallIconsAre16Pixels)
{
    expectPictures(ImageList::IL16, il16Keys, 16);
}

TEST(IconRegistry, MediaListStartsWithTheSevenDrivePictures)
{
    const QStringList fixed = {"Dummy", "Fixed", "Unrecognized", "Cd-Rom", "Ram-disk", "Network", "Removable"};
    EXPECT_EQ(IconRegistry::keys(ImageList::ILMedia), fixed);
    expectPictures(ImageList::ILMedia, fixed.mid(1), 16);
    const QPixmap dummy = IconRegistry::picture(ImageList::ILMedia, QStringLiteral("Dummy"));
    ASSERT_FALSE(dummy.isNull());
    EXPECT_EQ(dummy.size(), QSize(16, 16));
}

TEST(IconRegistry, UnknownKeysGiveNoPicture)
{
    // Keys compare exactly.
    for (const char *k : {"dat", "charmap", "", "Nothing"}) {
        EXPECT_TRUE(IconRegistry::picture(ImageList::IL16, QString::fromLatin1(k)).isNull()) << k;
        EXPECT_TRUE(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(k)).isNull()) << k;
    }
    EXPECT_EQ(IconRegistry::index(ImageList::IL32, QStringLiteral("Charmap")), 0);
}

} // namespace
