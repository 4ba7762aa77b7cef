// What a kill in the middle of an add leaves in the data folders never blocks a later add or stays for good, in the
// assembled program: a picture or document killed before its commit or at its placement, a folder's marker killed at
// its rename.
#include "interruptedwritestest.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace vl::test {
namespace {

// Run by the test below only: a picture added to Bach's card, killed once its file is placed and before its row is
// committed.
TEST_F(InterruptedWritesTest, AddKilledBeforeItsCommit)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    ASSERT_FALSE(start(folder));
    static bool pictureRow = false;
    sqlite3_update_hook(
        Cn->handle(),
        [](void *, int op, const char *, const char *table, sqlite3_int64) {
            pictureRow = pictureRow || (op == SQLITE_INSERT && std::strcmp(table, "Images") == 0);
        },
        nullptr);
    sqlite3_commit_hook(
        Cn->handle(),
        [](void *) {
            if (pictureRow)
                tellReadyAndWaitForTheKill();
            return 0;
        },
        nullptr);
    addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::blue);
    FAIL() << "the add was not killed";
}

// A kill between a picture's placement and its commit: the next start adds a picture to the same card, under the
// number the killed add had taken, and after the exit the pictures folder holds the card's pictures and its marker
// alone.
TEST_F(InterruptedWritesTest, AKilledAddBlocksNoLaterAdd)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    exitProgram();

    runAndKill("AddKilledBeforeItsCommit", folder);
    ASSERT_EQ(namesIn(images).size(), 3) << "the killed add left no file: " << namesIn(images).join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::green), 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(images), (QStringList{DataFolderOwner::markerName(), u"1"_s, u"2"_s}));
    QImage second;
    ASSERT_TRUE(second.load(images + u"/2"_s));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::green));
}

// Run by the test below only: the second picture or document added to Bach's card on a file system without renames
// that refuse a taken name and without links, killed once its row is committed and its number claimed, at the
// rename onto that claim.
TEST_F(InterruptedWritesTest, AddKilledAtItsPlacement)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    ASSERT_FALSE(start(folder));
    const bool picture = qEnvironmentVariable(ActionVariable) == u"picture"_s;
    const auto killing = killedAtARenameInto(
        picture ? DataFolders.Images : DataFolders.Documents, [](const QString &name) { return name == u"2"_s; },
        RenameNoReplaceMissing::Links::Missing);
    if (picture) {
        addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::blue);
    } else {
        QTextDocument text(u"More notes on Bach"_s);
        QString why;
        DocStore(*Cn, DataFolders.Documents).add(composerId(u"Bach"_s), u"Cps"_s, u"More"_s, text, &why);
    }
    FAIL() << "the add was not killed";
}

// On that file system, a kill between the claim of a committed picture's or document's number and its rename, or
// before the claim's check was written (the claim left empty): the next start there puts the content under its
// number, the claim and the held file are gone, and the card has both. Where the row was taken back after the kill
// (as a caller's transaction around the add is), the claim goes with the held file and the next add takes the
// number.
struct KilledPlacementCase
{
    const char *name;
    bool picture;
    bool checkWritten;
    bool rowTakenBack = false;
    friend void PrintTo(const KilledPlacementCase &c, std::ostream *os) { *os << c.name; }
};

class KilledPlacementTest : public InterruptedWritesTest, public ::testing::WithParamInterface<KilledPlacementCase>
{};

TEST_P(KilledPlacementTest, TheNextStartPutsTheContentUnderItsNumber)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const KilledPlacementCase &c = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    addBachWithDocumentAndPicture();
    const QString data = c.picture ? DataFolders.Images : DataFolders.Documents;
    exitProgram();

    runAndKill("AddKilledAtItsPlacement", folder, false,
               {{ActionVariable, c.picture ? u"picture"_s : u"document"_s}, {LinksVariable, u"1"_s}});
    const QStringList killed = namesIn(data);
    ASSERT_TRUE(killed.contains(u"2"_s) && killed.filter(u".adding"_s).size() == 1) << killed.join(u' ').toStdString();
    if (!c.checkWritten) {
        // As the claim is between its making and its check.
        QFile claim(data + u"/2"_s);
        ASSERT_TRUE(claim.open(QIODevice::ReadWrite) && claim.resize(0));
    }
    if (c.rowTakenBack) {
        Connection cn;
        cn.open(folder + u"/Velloran.vlb"_s);
        cn.exec(u"DELETE FROM Images WHERE ImageID = 2"_s);
        cn.exec(u"UPDATE sqlite_sequence SET seq = 1 WHERE name = 'Images'"_s);
    }

    {
        const RenameNoReplaceMissing renames(EINVAL, RenameNoReplaceMissing::Links::Missing);
        ASSERT_FALSE(start(folder));
        if (c.rowTakenBack) {
            EXPECT_EQ(namesIn(data), (QStringList{DataFolderOwner::markerName(), u"1"_s}));
            EXPECT_EQ(addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::blue), 2);
        }
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(data), (QStringList{DataFolderOwner::markerName(), u"1"_s, u"2"_s}));
    if (c.picture) {
        QImage second;
        ASSERT_TRUE(second.load(data + u"/2"_s));
        EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::blue));
    } else {
        EXPECT_TRUE(bytesOf(data + u"/2"_s).contains("More notes on Bach"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Adds, KilledPlacementTest,
    ::testing::Values(KilledPlacementCase{"Picture", true, true}, KilledPlacementCase{"Document", false, true},
                      KilledPlacementCase{"PictureBeforeTheClaimsCheck", true, false},
                      KilledPlacementCase{"DocumentBeforeTheClaimsCheck", false, false},
                      KilledPlacementCase{"PictureWhoseRowWasTakenBack", true, true, true},
                      KilledPlacementCase{"PictureWhoseRowWasTakenBackBeforeTheClaimsCheck", true, false, true}),
    [](const auto &row) { return std::string(row.param.name); });

// Run by the tests below only: a start on a file system without renames that refuse a taken name and without links,
// and a picture added to a new card where the test asks, killed once a new folder or file of the run claimed the
// name the test names, at the rename onto that claim.
TEST_F(InterruptedWritesTest, StartKilledAtARename)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    const QFileInfo target(qEnvironmentVariable(TargetVariable));
    const auto killing = killedAtARenameInto(
        target.absolutePath(), [name = target.fileName()](const QString &given) { return given == name; },
        RenameNoReplaceMissing::Links::Missing);
    if (!start(folder) && qEnvironmentVariable(ActionVariable) == u"add"_s) {
        // Found empty and unmarked at the add, as a folder emptied while the program runs: the add marks it first.
        ASSERT_TRUE(QFile::remove(DataFolders.Images + u'/' + DataFolderOwner::markerName()));
        addPicture(u"Bach"_s, Qt::blue);
    }
    FAIL() << "the run was not killed: " << ui.messages().join(u'|').toStdString();
}

// There, a picture added into the pictures' folder found empty and unmarked, killed at the rename of the folder's
// new marker onto its claim: the next start puts that marker in place, and a picture goes into the folder.
TEST_F(InterruptedWritesTest, AMarkerKilledAtItsRenameIsPlacedByTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    runAndKill("StartKilledAtARename", folder, false,
               {{TargetVariable, images + u'/' + DataFolderOwner::markerName()}, {ActionVariable, u"add"_s}});
    ASSERT_EQ(namesIn(images).size(), 2) << namesIn(images).join(u' ').toStdString();
    const QByteArray claim = bytesOf(images + u'/' + DataFolderOwner::markerName());
    ASSERT_TRUE(claim.startsWith("Velloran claim ")) << claim.toStdString();

    {
        const RenameNoReplaceMissing renames(EINVAL, RenameNoReplaceMissing::Links::Missing);
        ASSERT_FALSE(start(folder));
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(namesIn(images), QStringList{DataFolderOwner::markerName()});
    EXPECT_TRUE(bytesOf(images + u'/' + DataFolderOwner::markerName()).contains("id="));
    EXPECT_EQ(addPicture(u"Brahms"_s, Qt::red), 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(images), (QStringList{DataFolderOwner::markerName(), u"1"_s}));
}

// Run by the test below only: the first start of a copied catalogue, killed at the file event the test counts to (a
// flush of a file, a folder or a file system, a rename, in the copy's folder), or told whole where its start ended
// before that event.
TEST_F(InterruptedWritesTest, CopyStartKilledAtAFileEvent)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    const int at = qEnvironmentVariableIntValue(EventVariable);
    const QStringList within{QFileInfo(folder).canonicalFilePath() + u'/', QFileInfo(folder).absoluteFilePath() + u'/'};
    std::atomic<int> seen{0};
    const auto event = [&](const QString &path) {
        if ((path.startsWith(within.first()) || path.startsWith(within.last())) && ++seen == at)
            tellReadyAndWaitForTheKill();
    };
    const DiskFlushLog flushes(event, event, event);
    const RenameExchangeMissing renames(event);
    ASSERT_FALSE(start(folder)) << ui.messages().join(u'|').toStdString();
    QFile whole(qEnvironmentVariable(ReadyVariable) + u".whole"_s);
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.close();
    tellReadyAndWaitForTheKill();
}

// cp -a of a program folder, the original there still: its first start killed at each of its file events in turn
// until one start runs whole. After each kill, the next start finds the copy's data folders its own (their markers
// name its identity), names no folder as another catalogue's, and the original's folders are as they were.
TEST_F(InterruptedWritesTest, ACopysFirstStartKilledAnywhereLeavesItsFoldersItsOwn)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString original = root.filePath(u"Velloran"_s);
    install(original);
    ASSERT_FALSE(start(original));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    const QString originalId = DataFolderOwner::catalogueId(*Cn, false);
    exitProgram();
    const QStringList names{u"Velloran_Images"_s, u"Velloran_Docs"_s, u"Velloran_Labels"_s};
    QStringList originals;
    for (const QString &name : names)
        originals << original + u'/' + name;
    const auto before = contentsOf(originals);
    const QString whole = root.filePath(u"ready.whole"_s);

    bool ranWhole = false;
    for (int at = 1; !ranWhole && at < 400; ++at) {
        const QString copy = root.filePath(u"copy"_s);
        ASSERT_TRUE(QDir(copy).removeRecursively());
        copyFolder(original, copy);
        QFile::remove(whole);
        runAndKill("CopyStartKilledAtAFileEvent", copy, false, {{EventVariable, QString::number(at)}});
        ranWhole = QFileInfo::exists(whole);

        ASSERT_FALSE(start(copy)) << "killed at file event " << at;
        EXPECT_TRUE(ui.messages().isEmpty())
            << "killed at file event " << at << ": " << ui.messages().join(u'|').toStdString();
        const QString copyId = DataFolderOwner::catalogueId(*Cn, false);
        EXPECT_NE(copyId, originalId);
        const QByteArray named = "\nid=" + copyId.toUtf8() + '\n';
        for (const QString &name : names)
            EXPECT_TRUE(bytesOf(copy + u'/' + name + u'/' + DataFolderOwner::markerName()).contains(named))
                << "killed at file event " << at << ": " << name.toStdString() << " is not the copy's";
        stop();
        ASSERT_EQ(contentsOf(originals), before) << "killed at file event " << at;
    }
    EXPECT_TRUE(ranWhole) << "no start of the copy ran whole";
}

} // namespace
} // namespace vl::test
