/*
 * Checks how window geometry, splitter positions and last used folders are remembered, and how
 * missing data paths are reported. A placement test gives a plain widget an object name, and the
 * ini key derived from that name joins what is stored in ConfigFile to the widget it is restored
 * to. Such tests either save and read the ini text back, or write the text themselves and look at
 * the widget. The folder tests work on the globals RuntimeSettings and DataFolders instead.
 */
#include "core/windowplacement.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/settingstest.h"
#include "platform/files/programfolder.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// A window with the splitter property the routines look for.
class SplitterStub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int SplitterPos MEMBER pos)
public:
    // MEMBER ties the property straight to this field, so a test can change the value without
    // going through the meta-object.
    int pos = 55;
};

class WindowPlacementTest : public SettingsTest
{
protected:
    // The object name is the input for the ini key. No parent is set, so the caller alone owns the
    // widget.
    std::unique_ptr<QWidget> window(const char *name)
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    QString forms(const char *key) const
    {
        return ReadIni(QStringLiteral("Forms"), QString::fromLatin1(key), ConfigFile);
    }
};

TEST_F(WindowPlacementTest, KeysDropTheFirstThreeCharactersButMdi)
{
    // The same cut would leave nothing of the three letters MDI, so that name is kept whole.
    EXPECT_EQ(FormKey(window("frmItem").get()), QStringLiteral("Item"));
    EXPECT_EQ(FormKey(window("MDI").get()), QStringLiteral("MDI"));
}

TEST_F(WindowPlacementTest, TheCardClosedLastDecidesWhereTheNextOpens)
{
    // Both windows carry the same name and so share the key Item: the second save overwrites the
    // first.
    auto a = window("frmItem");
    auto b = window("frmItem");
    a->move(10, 20);
    a->resize(300, 200);
    b->move(40, 60);
    b->resize(500, 400);
    SaveFormPlacement(a.get());
    SaveFormPlacement(b.get());
    // Left, top, width and height in twips, 15 to the pixel: 40 * 15 = 600, 60 * 15 = 900, 500 *
    // 15 = 7500, 400 * 15 = 6000.
    EXPECT_EQ(forms("Item"), QStringLiteral("600;900;7500;6000"));

    auto next = window("frmItem");
    ASSERT_TRUE(LoadFormPlacement(next.get(), false));
    EXPECT_EQ(next->pos(), QPoint(40, 60));
    EXPECT_EQ(next->size(), QSize(500, 400));
}

struct PlacementCase
{
    // Becomes the last part of the test name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char *name;
    const char *stored;
    // When true, two stored numbers are enough and the size is left alone.
    bool positionOnly;
    bool restored;
    QPoint pos;
    QSize size;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// output would be the raw bytes of the struct.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

// The base fixture already brings in testing::Test, so just the parameter interface is added;
// TestWithParam would bring a second Test base.
class StoredPlacementTest : public WindowPlacementTest, public ::testing::WithParamInterface<PlacementCase>
{};

TEST_P(StoredPlacementTest, RestoresOnlyWhatIsUsable)
{
    ASSERT_TRUE(WriteIni(QStringLiteral("Forms"), QStringLiteral("Dialog"), QString::fromLatin1(GetParam().stored),
                         ConfigFile));
    auto w = window("frmDialog");
    // A start geometry unlike the stored one tells restored from untouched: the failing rows must
    // still end at (1, 2) and 100 x 50.
    w->move(1, 2);
    w->resize(100, 50);
    EXPECT_EQ(LoadFormPlacement(w.get(), GetParam().positionOnly), GetParam().restored);
    EXPECT_EQ(w->pos(), GetParam().pos);
    EXPECT_EQ(w->size(), GetParam().size);
}

// Divided by 15, 1500;3000;4500;6000 gives position (100, 200) and size 300 x 400. A bad entry
// fails as a whole: in NotANumber the first value is valid, yet the window does not move to x =
// 100.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredPlacementTest,
    ::testing::Values(PlacementCase{"AllFour", "1500;3000;4500;6000", false, true, {100, 200}, {300, 400}},
                      PlacementCase{"PositionOnlyKeepsSize", "1500;3000;4500;6000", true, true, {100, 200}, {100, 50}},
                      PlacementCase{"TwoNumbersFixedDialog", "1500;3000", true, true, {100, 200}, {100, 50}},
                      PlacementCase{"TwoNumbersSizableWindow", "1500;3000", false, false, {1, 2}, {100, 50}},
                      PlacementCase{"NotANumber", "1500;abc;4500;6000", false, false, {1, 2}, {100, 50}},
                      PlacementCase{"Empty", "", true, false, {1, 2}, {100, 50}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(WindowPlacementTest, SplitterPositions)
{
    auto w = window("frmQuery");
    auto *splitter = new SplitterStub;
    splitter->setObjectName(QStringLiteral("picToSplit"));
    // As a child of w the stub can be reached from the window, and w deletes it.
    splitter->setParent(w.get());

    EXPECT_FALSE(LoadSplitters(w.get())); // nothing stored
    SaveSplitters(w.get());
    EXPECT_EQ(ReadIni(QStringLiteral("Splitters"), QStringLiteral("Query"), ConfigFile), QStringLiteral("55"));
    // Changed after saving, so the 55 below can only come from the ini file.
    splitter->pos = 10;
    EXPECT_TRUE(LoadSplitters(w.get()));
    EXPECT_EQ(splitter->pos, 55);

    // A stored 0 is not applied, yet counts as restored.
    WriteIni(QStringLiteral("Splitters"), QStringLiteral("Query"), QStringLiteral("0"), ConfigFile);
    EXPECT_TRUE(LoadSplitters(w.get()));
    EXPECT_EQ(splitter->pos, 55);
    WriteIni(QStringLiteral("Splitters"), QStringLiteral("Query"), QStringLiteral("wide"), ConfigFile);
    EXPECT_FALSE(LoadSplitters(w.get()));
}

TEST_F(WindowPlacementTest, LastUsedFolders)
{
    const QString images = programFile(QStringLiteral("pictures"));
    // GetLastDir falls back to the program folder once the remembered folder is gone, so this one
    // has to exist first.
    ASSERT_TRUE(QDir().mkpath(images));
    EXPECT_EQ(GetLastDir(QStringLiteral("Image")), ProgramFolder::path()); // never used
    // A file path goes in and its folder is kept.
    SetLastDir(QStringLiteral("Image"), images + QStringLiteral("/cover.jpg"));
    EXPECT_EQ(GetLastDir(QStringLiteral("Image")), images);
    EXPECT_EQ(RuntimeSettings.LastDirImages, images);
    SetLastDir(QStringLiteral("Media"), images + QStringLiteral("/a.flac"));
    EXPECT_EQ(GetLastDir(QStringLiteral("Media")), images);

    // Kinds are exact; unknown ones are ignored and open in the program folder.
    SetLastDir(QStringLiteral("image"), programFile(QStringLiteral("x.jpg")));
    EXPECT_EQ(GetLastDir(QStringLiteral("image")), ProgramFolder::path());
    EXPECT_EQ(RuntimeSettings.LastDirImages, images);

    // A folder deleted since is remembered as empty.
    ASSERT_TRUE(QDir(images).removeRecursively());
    EXPECT_EQ(GetLastDir(QStringLiteral("Image")), ProgramFolder::path());
    SetLastDir(QStringLiteral("Doc"), images + QStringLiteral("/a.rtf"));
    EXPECT_EQ(RuntimeSettings.LastDirDocs, QString());
}

TEST_F(WindowPlacementTest, DataFolderCheckTellsOfEachMissingPath)
{
    DataFolders.Images = programFile(QStringLiteral("Velloran_Images"));
    DataFolders.Documents = programFile(QStringLiteral("Velloran_Docs"));
    DataFolders.Labels = programFile(QStringLiteral("Velloran_Labels"));
    DataFolders.Database = programFile(QStringLiteral("WKeys.dat"));
    // The result does not simply say whether paths are missing: three are reported here with
    // false, four below with true.
    EXPECT_FALSE(CheckDataFolders());
    EXPECT_EQ(
        ui.messages(),
        (QStringList{
            QStringLiteral("Unable to locate ") + DataFolders.Images + QStringLiteral("\nPlease fix the problem"),
            QStringLiteral("Unable to locate ") + DataFolders.Documents + QStringLiteral("\nPlease fix the problem"),
            QStringLiteral("Unable to locate ") + DataFolders.Labels + QStringLiteral("\nPlease fix the problem"),
        }));
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
    DataFolders.Database = programFile(QStringLiteral("Velloran.vlb"));
    EXPECT_TRUE(CheckDataFolders());
    // The messages add up over both calls: three from the first and four from the second.
    EXPECT_EQ(ui.messages().size(), 7);

    // A setting the configuration file lacks is told by name, never as a blank.
    ui.clear();
    DataFolders = {};
    EXPECT_TRUE(CheckDataFolders());
    EXPECT_EQ(ui.messages(), (QStringList{
                                 QStringLiteral("Unable to locate Velloran_Images\nPlease fix the problem"),
                                 QStringLiteral("Unable to locate Velloran_Docs\nPlease fix the problem"),
                                 QStringLiteral("Unable to locate Velloran_Labels\nPlease fix the problem"),
                                 QStringLiteral("Unable to locate Velloran.vlb\nPlease fix the problem"),
                             }));
}

} // namespace
} // namespace vl::test

#include "windowplacement_test.moc"
