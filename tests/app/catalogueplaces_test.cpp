// Where the program finds its catalogue and data folders, started as a user starts it: two catalogues, a
// copied or moved folder, a catalogue that is gone.
#include "catalogueplacestest.h"

#include "core/datafolderowner.h"

#include <QLineEdit>
#include <QTabBar>

namespace vl::test {
namespace {

// Runs the real start-up and main window over a program folder in a temporary directory, then
// checks the messages shown, the settings in vrc.cfg and the picture files on disk. Each test
// installs a folder, starts the program on it, and stops it before changing vrc.cfg or the folder
// for the next start. An empty result from start() means the program is running, a number is its
// exit code. Because start() clears the recorded messages first, the checks after it see only what
// that start produced.
TEST_F(CataloguePlacesTest, ASecondCatalogueNeverReplacesTheFirstOnesPictures)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    // The row number is also the file name in the pictures folder, so the first picture of any
    // other catalogue sharing that folder would want file "1" too.
    const qint64 bach = addPicture(u"Bach"_s, Qt::red);
    ASSERT_EQ(bach, 1);
    const QString bachsPicture = folder + u"/Velloran_Images/1"_s;
    const QByteArray bachsBytes = bytesOf(bachsPicture);
    // bytesOf() returns nothing for a file it cannot open, so without this check the later
    // comparisons could pass on two failed reads.
    ASSERT_FALSE(bachsBytes.isEmpty());
    stop();

    // The recipe as it was: another catalogue file, the data folders left shared.
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Second.vlb"_s));
    set(folder, "Database", folder + u"/Second.vlb"_s);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    // The blank line straight after Velloran_Labels pins the list to three folders; Velloran_Media
    // is not reported.
    EXPECT_TRUE(ui.messages().first().startsWith(u"These data folders belong to another catalogue, "_s + folder
                                                 + u"/Velloran.vlb:\n"_s + folder + u"/Velloran_Images\n"_s + folder
                                                 + u"/Velloran_Docs\n"_s + folder + u"/Velloran_Labels\n\n"_s))
        << ui.messages().first();
    // Drops the start's message, so the count of one below covers only the refused picture.
    ui.clear();
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().contains(u"belongs to another catalogue"_s))
        << ui.messages().first().toStdString();
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
    // QDir::Files without QDir::Hidden skips dot files, so a .velloran-catalogue marker in the
    // folder does not upset this comparison.
    EXPECT_EQ(QDir(folder + u"/Velloran_Images"_s).entryList(QDir::Files), QStringList{u"1"_s});
    stop();

    // The recipe as it is now: the second catalogue gets data folders of its own, named as the folders must be.
    for (const auto &[key, name] : {std::pair{"Images", "Velloran_Images"}, std::pair{"Documents", "Velloran_Docs"},
                                    std::pair{"Labels", "Velloran_Labels"}, std::pair{"Media", "Velloran_Media"}}) {
        ASSERT_TRUE(QDir().mkpath(folder + u"/Second/"_s + QLatin1String(name)));
        set(folder, key, folder + u"/Second/"_s + QLatin1String(name));
    }
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    // Settings > Folders will not take the first catalogue's pictures folder back for the second, nor one whose
    // marker cannot be read.
    const QString unclear = folder + u"/Unclear/Velloran_Images"_s;
    // A directory in the marker's place cannot be read as a file, whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir().mkpath(unclear + u'/' + DataFolderOwner::markerName()));
    // The script and both folder answers are set up before the action is triggered, as the dialog
    // is worked while trigger() runs. The first click gets the first catalogue's folder and is
    // refused outright; the second gets the unclear one, which raises the question answered No.
    modals->on(u"frmSettings"_s, [this, &folder](QDialog &d) {
        d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
        WindowInput::clickButton(d, u"cmdFolder(0)"_s);
        ui.answerMessage(MsgResult::No); // "... use it for this catalogue?"
        WindowInput::clickButton(d, u"cmdFolder(0)"_s);
        // Neither refused folder may reach the text box, otherwise cmdOk would save it; the
        // setting is checked again once the dialog has closed.
        EXPECT_EQ(d.findChild<QLineEdit *>(u"txtFolder(0)"_s)->text(), folder + u"/Second/Velloran_Images"_s);
        WindowInput::clickButton(d, u"cmdOk"_s);
    });
    ui.answerFolder(folder + u"/Velloran_Images"_s);
    ui.answerFolder(unclear);
    frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    const QString what = u".\nThis catalogue cannot keep its files there: choose or create another "
                         "\"Velloran_Images\" folder."_s;
    EXPECT_EQ(ui.messages(),
              QStringList({u"The folder "_s + folder + u"/Velloran_Images belongs to another catalogue ("_s + folder
                               + u"/Velloran.vlb)"_s + what,
                           u"The folder "_s + unclear
                               + u" may belong to another catalogue: its marker .velloran-catalogue cannot be "
                                 "read.\n\nYes: this catalogue keeps its files there. Files named by its "
                                 "numbers may be replaced or deleted, and Tools > Utility > Align files / records "
                                 "lists every other file there as an orphan file, which its Remove deletes. No: choose "
                                 "or create another "
                                 "\"Velloran_Images\" folder.\n\nUse it for this catalogue?"_s}));
    // Answering No must leave the unreadable marker as it was, not put a marker file in its place.
    EXPECT_TRUE(QFileInfo(unclear + u'/' + DataFolderOwner::markerName()).isDir());
    EXPECT_EQ(setting(folder, "Images"), folder + u"/Second/Velloran_Images"_s);
    ui.clear();
    const qint64 mozart = addPicture(u"Mozart"_s, Qt::blue);
    // Number 1 again: the refused attempt used up no picture number in the second catalogue, and
    // both catalogues now hold a "1", each in its own folder.
    EXPECT_EQ(mozart, 1);
    EXPECT_TRUE(QFileInfo(folder + u"/Second/Velloran_Images/1"_s).size() > 0);
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
    stop();

    // Back to the first catalogue: its folders are its own, its picture as it was.
    for (const auto &[key, name] : {std::pair{"Images", "Velloran_Images"}, std::pair{"Documents", "Velloran_Docs"},
                                    std::pair{"Labels", "Velloran_Labels"}, std::pair{"Media", "Velloran_Media"}})
        set(folder, key, folder + u'/' + QLatin1String(name));
    set(folder, "Database", folder + u"/Velloran.vlb"_s);
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
}

// A copy or a move of the program folder works on the catalogue and data folders inside it.
class CopiedProgramFolderTest : public CataloguePlacesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(CopiedProgramFolderTest, OpensItsOwnCatalogueAndDataFolders)
{
    const bool copied = GetParam();
    const QString original = root.filePath(u"Velloran"_s);
    install(original);
    // install() brings no vrc.cfg, so this first start is what leaves one holding the original's
    // absolute paths, which the copy or move then carries along.
    ASSERT_FALSE(start(original));
    EXPECT_EQ(frame->windowTitle(), u"  Velloran - "_s + original + u"/Velloran.vlb"_s);
    stop();
    // A setting the user pointed elsewhere stays as set.
    const QString site = root.filePath(u"site"_s);
    // The site folder lies outside the program folder, so its path must survive the copy or move
    // unchanged.
    ASSERT_TRUE(IniFile(original + u"/vrc.cfg"_s).writeString(u"Reports"_s, u"OutputDir"_s, site));

    const QString other = root.filePath(u"copy"_s);
    if (copied)
        copyFolder(original, other);
    else
        ASSERT_TRUE(QDir().rename(original, other));
    ASSERT_FALSE(start(other));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    // After a copy the old catalogue still exists and would open without complaint, so a quiet
    // start proves nothing until the path is checked.
    EXPECT_EQ(Cn->path(), other + u"/Velloran.vlb"_s);
    EXPECT_EQ(DataFolders.Images, other + u"/Velloran_Images"_s);
    EXPECT_EQ(DataFolders.Documents, other + u"/Velloran_Docs"_s);
    EXPECT_EQ(DataFolders.Labels, other + u"/Velloran_Labels"_s);
    EXPECT_EQ(DataFolders.Media, other + u"/Velloran_Media"_s);
    EXPECT_EQ(ReportSettings.OutputDir, site);
    EXPECT_EQ(frame->windowTitle(), u"  Velloran - "_s + other + u"/Velloran.vlb"_s);
    EXPECT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    EXPECT_TRUE(QFileInfo(other + u"/Velloran_Images/1"_s).size() > 0);
    stop();
    // After a move there is no original left to look at.
    if (copied) {
        EXPECT_EQ(setting(original, "Database"), original + u"/Velloran.vlb"_s) << "the original keeps its own";
        EXPECT_FALSE(QFileInfo::exists(original + u"/Velloran_Images/1"_s));
    }
}

// Bool() yields false and then true, giving the tests the suffixes "moved" and "copied".
INSTANTIATE_TEST_SUITE_P(Folders, CopiedProgramFolderTest, ::testing::Bool(),
                         [](const auto &testInfo) { return std::string(testInfo.param ? "copied" : "moved"); });

TEST_F(CataloguePlacesTest, ACatalogueThatIsGoneIsAskedForAtTheStart)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    stop();
    // Neither this file nor its Catalogues folder is ever created, while the Velloran.vlb in the
    // program folder is still there and must not be opened instead.
    const QString gone = root.filePath(u"Catalogues/Mine.vlb"_s);
    set(folder, "Database", gone);

    EXPECT_EQ(start(folder), 1);
    // The message names Velloran.vlb although the setting points to Mine.vlb.
    EXPECT_EQ(ui.messages(),
              QStringList{u"Unable to locate Velloran.vlb!\nPlease correct the problem. Velloran cannot start."_s});
    // No file answer was queued, so the program asks once and then ends with exit code 1.
    EXPECT_EQ(ui.fileRequests().size(), 1);
}

} // namespace
} // namespace vl::test
