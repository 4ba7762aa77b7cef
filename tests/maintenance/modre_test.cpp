/*
 * Tests the work done on the catalogue file when the program exits: compacting it, recopying it,
 * and copying it with its backup file into a backup folder. RunExitMaintenance takes the
 * connection, the path and the settings, and the copying into the backup folder comes after the
 * steps in place. The fixture hooks in a recording progress window and a test user interface, so
 * each test can read which copies were begun and which messages were shown. The results are judged
 * on disk: a new inode means that a file was replaced, and ten composers mean that the content is
 * current.
 */
#include "maintenance/modre.h"

#include "core/catalogueidentity.h"
#include "core/datafolderowner.h"
#include "core/exitworkfiles.h"
#include "core/globals.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/desktop/ifileprogress.h"
#include "platform/files/savefile.h"
#include "support/diskflushfailure.h"
#include "support/exclusiveholder.h"
#include "support/filesizelimit.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/testnames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// Identifies the file behind a path, following links. A file replaced by a rename has another
// inode afterwards, while one that was left alone keeps it. A missing file gives 0, so a file that
// appears counts as changed too.
ino_t inodeOf(const QString &path)
{
    // The word struct is needed because stat is also the name of a function.
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Records the copies shown in the progress window; cancels the one numbered cancelAt (from 1).
class RecordingProgress final : public IFileProgress
{
public:
    // With 0 no copy is cancelled, since begin has already added a title when a step arrives.
    int cancelAt = 0;
    QStringList titles;
    // Counts the steps of all copies together.
    int steps = 0;
    // Called during a copy, which lets a test look at the folder while the work file exists.
    std::function<void()> onStep;

    void begin(const QString &title, qint64) override { titles << title; }
    bool step(qint64) override
    {
        ++steps;
        if (onStep)
            onStep();
        // The number of titles is the number of the running copy. With cancelAt 2 the first copy
        // sees 1 and goes on, and the second sees 2 and stops at its first step.
        return titles.size() != cancelAt;
    }
    void end() override {}
};

// Provides a catalogue with ten composers and much free space inside the file, and the helpers
// that create and examine files beside it.
class ExitMaintenanceTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        // The user interface and the progress window are reached through global pointers, so
        // TearDown has to take them back before the objects go.
        setInteractive(ui.get());
        setFileProgress(&progress);
        db = cataloguePath();
        // The order is Compact, Backup, CopyDb, DestFolder. Backup switches the recopy in place,
        // and CopyDb the copying into the backup folder.
        settings = {1, 1, 0, QString()};
        // Something worth keeping, and room to reclaim.
        Transaction tx(cn);
        // The 400 rows of over 500 characters each make the file larger than 200,000 bytes, which
        // also puts it above the size limit used by the full disk test. One transaction spares a
        // commit for each row.
        for (int i = 0; i < 400; ++i)
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)"),
                    {QStringLiteral("Composer %1").arg(i), QString(500, QLatin1Char('x'))});
        tx.commit();
        // Leaves the composers 1 to 10. SQLite keeps the pages of the 390 deleted rows in the file
        // until it is compacted.
        cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID > 10"));
    }
    void TearDown() override
    {
        setFileProgress(nullptr);
        setInteractive(nullptr);
        FreshCatalogueTest::TearDown();
    }

    // Counts the seeded composers through a connection of its own, so it reads what is really in
    // the file at that path.
    qint64 composers(const QString &path)
    {
        Connection c;
        c.open(path);
        return c.scalar(QStringLiteral("SELECT count(*) FROM Cps WHERE CpsLname LIKE 'Composer %'")).toLongLong();
    }
    // Returns bare names sorted by name, so that two listings can be compared directly.
    QStringList files(const QString &folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The path has no separator at its end; tests that need one add it.
    QString makeFolder(const char *name) const
    {
        QString p = programFile(QString::fromLatin1(name));
        QDir().mkpath(p);
        return p;
    }
    // A failed ASSERT here ends this helper and marks the test as failed, but the calling test
    // goes on.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that is missing or cannot be opened gives an empty array, the same as an empty file.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The backup file beside the catalogue: a catalogue too, which must pass SQLite's check to be copied.
    QByteArray putBackupFile()
    {
        const QString path = programFile(QStringLiteral("Velloran.bak"));
        // Needs the connection open. VACUUM INTO writes a complete catalogue and refuses a target
        // that already has content.
        cn.exec(QStringLiteral("VACUUM INTO ?"), {path});
        return bytes(path);
    }
    // An older backup copy of this catalogue: the same identity, one composer fewer.
    void putOlderCopy(const QString &path)
    {
        // The identity has to be in the catalogue before the copy is made, or the copy would not
        // carry it.
        ASSERT_FALSE(DataFolderOwner::catalogueId(cn, true).isEmpty());
        cn.exec(QStringLiteral("VACUUM INTO ?"), {path});
        Connection older;
        older.open(path);
        // Nine composers instead of ten tell this copy from a renewed one.
        older.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = 1"));
        // Closed before the bytes are read, so that the file is in its final state.
        older.close();
        olderCopy = bytes(path);
    }

    RecordingProgress progress;
    QString db;
    MaintenanceSettingsRec settings;
    // Content written by putOlderCopy, for the tests in which that file has to survive unchanged.
    QByteArray olderCopy;
};

TEST_F(ExitMaintenanceTest, DefaultSettingsCompactAndRecopyInPlaceOnly)
{
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal")); // kept only while the catalogue is open
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_FALSE(cn.isOpen());
    // The same names as before, so no work file is left behind.
    EXPECT_EQ(files(programFolder()), before);
    // The space of the deleted composers has been given back.
    EXPECT_LT(QFileInfo(cataloguePath()).size(), sizeBefore);
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(ExitMaintenanceTest, WithoutADatabasePathNothingIsTouched)
{
    const QString dest = makeFolder("backup");
    settings = {1, 1, 1, dest + QLatin1Char('/')};
    db.clear();
    const QString cwd = QDir::currentPath();
    // A file name built from an empty path would be relative and land in the current folder.
    // Making this the program folder lets the listings below reveal it.
    ASSERT_TRUE(QDir::setCurrent(programFolder()));
    const QStringList before = files(programFolder());
    EXPECT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_EQ(files(programFolder()), before);
    EXPECT_TRUE(files(dest).isEmpty());
    // The current folder belongs to the whole process, so it has to be restored for the other
    // tests.
    QDir::setCurrent(cwd);
}

TEST_F(ExitMaintenanceTest, AFailedCompactionLeavesTheFileAsItWas)
{
    cn.close();
    // Begins with the text of a SQLite header and goes on with filler, so that compacting it has
    // to fail.
    const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4096, '\x5A');
    put(cataloguePath(), damaged);
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal"));
    EXPECT_FALSE(CompactDb(&cn, cataloguePath()));
    EXPECT_EQ(bytes(cataloguePath()), damaged);
    EXPECT_EQ(files(programFolder()), before);
    ASSERT_EQ(ui->messages().size(), 1);
    // The error number and the description come from the database library, so just the fixed parts
    // of the message are compared.
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("Error in line #0; Error#: ")));
    EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("\nDescription: ")));
}

TEST_F(ExitMaintenanceTest, OnlyTheValueZeroSwitchesAStepOff)
{
    // CopyDb is already 0 from the set-up, so no step is left and the file has to keep its inode.
    settings.Compact = 0;
    settings.Backup = 0;
    const ino_t inode = inodeOf(cataloguePath());
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_EQ(inodeOf(cataloguePath()), inode);

    // The recopy alone, switched on by a hand-edited value, closes the connection and puts a new file in place.
    settings.Backup = -1;
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_FALSE(cn.isOpen());
    EXPECT_NE(inodeOf(cataloguePath()), inode);
    EXPECT_EQ(composers(cataloguePath()), 10);
}

// Files of the names the maintenance works under belong to the user until the program made them.
TEST_F(ExitMaintenanceTest, WorkFilesNeverTakeTheNameOfAFileAlreadyThere)
{
    const QString dest = makeFolder("backup");
    // With a backup file present the exit makes two copies in the folder, and each needs a work
    // file of its own.
    putBackupFile();
    const QStringList users = {programFile(QStringLiteral("Temp.vlb")), cataloguePath() + QStringLiteral(".tmp"),
                               dest + QStringLiteral("/Velloran.vlb.part"),
                               dest + QStringLiteral("/Velloran.bak.part")};
    // Occupies names that a work file could take, beside the catalogue and in the backup folder.
    for (const QString &path : users)
        put(path, "a file of the user's");
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal"));
    settings = {1, 1, 1, dest + QLatin1Char('/')};

    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    for (const QString &path : users)
        EXPECT_EQ(bytes(path), QByteArray("a file of the user's")) << path.toStdString();
    EXPECT_EQ(files(programFolder()), before);
    // The two new copies lie beside the two files of the user, and no further work file remains.
    EXPECT_EQ(files(dest), (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.bak.part"),
                                        QStringLiteral("Velloran.vlb"), QStringLiteral("Velloran.vlb.part")}));
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// The start-up removes a work file a killed exit left by its name alone, so the maintenance works only under
// names the start-up knows as the program's.
TEST_F(ExitMaintenanceTest, TheRecopyWorksUnderANameTheStartUpKnowsAsItsOwn)
{
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal"));
    QStringList during;
    // The work file is gone when the exit returns, so its name can be caught only during a copy.
    // Each new name is noted once, and the journal is left out because it belongs to the open
    // connection.
    progress.onStep = [&] {
        for (const QString &name : files(programFolder()))
            if (!before.contains(name) && !during.contains(name) && name != QLatin1String("Velloran.vlb-journal"))
                during << name;
    };
    // With the recopy as the single step, the new names come from it.
    settings = {0, 1, 0, QString()};
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    // Without a name collected, the loop below would pass without checking anything.
    ASSERT_FALSE(during.isEmpty());
    for (const QString &name : during)
        EXPECT_TRUE(IsExitWorkFile(name, QStringLiteral("Velloran.vlb"))) << name.toStdString();
    EXPECT_EQ(files(programFolder()), before);
}

// Every copy of the exit shows in the progress window; a cancel there stops that copy and leaves what it
// would have replaced. A cancelled backup copy ends the copying, as any failure there does.
struct CancelCase
{
    const char *name;
    int cancelAt; // 1: recopy, 2: backup file, 3: database copy
    int copies;   // copies begun
    bool recopied;
    bool backupRenewed; // else the older backup copy stays
    bool copyRenewed;   // else the older copy stays
};

class CancelledCopyTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<CancelCase>
{};

TEST_P(CancelledCopyTest, LeavesWhatItWouldHaveReplaced)
{
    const CancelCase &c = GetParam();
    const QString dest = makeFolder("backup");
    const QByteArray theBackup = putBackupFile();
    // This is plain text and no catalogue, and a renewed backup replaces it all the same.
    put(dest + QStringLiteral("/Velloran.bak"), "older backup");
    putOlderCopy(dest + QStringLiteral("/Velloran.vlb"));
    // Compaction is off, so a changed inode of the catalogue can come only from the recopy.
    settings = {0, 1, 1, dest + QLatin1Char('/')};
    progress.cancelAt = c.cancelAt;
    const ino_t inode = inodeOf(cataloguePath());

    // A cancel is the user's choice: the exit still reports success and shows no message.
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_EQ(progress.titles, QStringList(c.copies, QStringLiteral("Copying...")));
    EXPECT_GT(progress.steps, 0);
    EXPECT_EQ(inodeOf(cataloguePath()) != inode, c.recopied);
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.bak")), c.backupRenewed ? theBackup : QByteArray("older backup"));
    if (c.copyRenewed) {
        EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
    } else {
        EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.vlb")), olderCopy);
    }
    EXPECT_FALSE(QFileInfo::exists(cataloguePath() + QStringLiteral(".tmp")));
    EXPECT_EQ(files(dest), (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.vlb")}));
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Cancelling the recopy does not keep the two backup copies from following, hence three copies
// begun. Cancelling the backup file ends the copying, so the database copy is not begun and the
// count is two.
INSTANTIATE_TEST_SUITE_P(Copies, CancelledCopyTest,
                         ::testing::Values(CancelCase{"recopy", 1, 3, false, true, true},
                                           CancelCase{"backup file", 2, 2, true, false, false},
                                           CancelCase{"database copy", 3, 3, true, true, false}),
                         [](const auto &testInfo) { return testName(testInfo.param.name); });

// A copy of the exit that cannot be written says so, and what it would have replaced stays.
struct FullDiskCase
{
    const char *name;
    MaintenanceSettingsRec settings; // the folder is set by the test
    // %1 stands for the path of the catalogue and %2 for the backup folder.
    const char *said;                // the start of the message
};

class FullDiskTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<FullDiskCase>
{};

TEST_P(FullDiskTest, AFailedCopySaysSoAndKeepsWhatItWouldHaveReplaced)
{
    const FullDiskCase &c = GetParam();
    const QString dest = makeFolder("backup");
    putOlderCopy(dest + QStringLiteral("/Velloran.vlb"));
    settings = c.settings;
    if (settings.CopyDb)
        settings.DestFolder = dest;
    // The connection is closed first, so that the bytes and the listing taken next are not
    // affected by an open catalogue.
    cn.close();
    const QByteArray catalogue = bytes(cataloguePath());
    // A catalogue below the limit would be copied without trouble and the test would prove
    // nothing.
    ASSERT_GT(catalogue.size(), 64 * 1024);
    const QStringList before = files(programFolder());
    {
        // Limits the size of files to 64 KiB for this block, so the write fails partway with "File
        // too large". The block ends before the results are examined.
        FileSizeLimit full(64 * 1024);
        // A copy that fails does not make the exit itself fail; the message is the sign of it.
        ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    }
    const QString said = QString::fromLatin1(c.said).arg(cataloguePath(), dest);
    ASSERT_EQ(ui->messages().size(), 1) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(ui->messages().first().startsWith(said + QStringLiteral(" could not be copied: File too large.\n")))
        << ui->messages().first().toStdString();
    EXPECT_EQ(bytes(cataloguePath()), catalogue);
    EXPECT_EQ(files(programFolder()), before);
    // The partly written file has been removed again.
    EXPECT_EQ(files(dest), QStringList{QStringLiteral("Velloran.vlb")});
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.vlb")), olderCopy);
}

INSTANTIATE_TEST_SUITE_P(Copies, FullDiskTest,
                         ::testing::Values(FullDiskCase{"recopy", {0, 1, 0, QString()}, "The database %1"},
                                           FullDiskCase{
                                               "copy into the backup folder", {0, 0, 1, QString()}, "%1 to %2"}),
                         [](const auto &testInfo) { return testName(testInfo.param.name); });

// Each file the exit puts in place is followed by a flush of its folder, so that the rename survives a crash; a
// folder that cannot be flushed is said as such, with the new file in place: never as a copy that was not made.
struct FolderFlushCase
{
    const char *name;
    MaintenanceSettingsRec settings; // the backup folder is set by the test
    bool inBackupFolder;             // the file replaced is the backup folder's copy, else the catalogue
};

class FolderFlushTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<FolderFlushCase>
{};

TEST_P(FolderFlushTest, FollowsEachReplace)
{
    const FolderFlushCase &c = GetParam();
    const QString dest = makeFolder("backup");
    settings = c.settings;
    if (settings.CopyDb)
        settings.DestFolder = dest + QLatin1Char('/');
    const QString target = c.inBackupFolder ? dest + QStringLiteral("/Velloran.vlb") : cataloguePath();
    const QString folder = QFileInfo(target).absolutePath();
    // Is 0 for the backup copy, which does not exist yet.
    const ino_t before = inodeOf(target);
    // For each flush, the path flushed and the inode the target had at that moment.
    QList<std::pair<QString, ino_t>> seen;
    {
        DiskFlushLog log([&seen, &target](const QString &flushed) { seen.append({flushed, inodeOf(target)}); });
        ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    }
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_NE(inodeOf(target), before);
    // Proves the order: a flush of the folder before the rename would have been recorded with the
    // old inode, not with the one the target has now.
    EXPECT_TRUE(seen.contains(std::make_pair(folder, inodeOf(target)))) << "no flush of " << folder.toStdString();

    // A folder that cannot be flushed is said as such; the new file is in place all the same.
    cn.open(cataloguePath());
    const ino_t flushed = inodeOf(target);
    {
        // Fails the flushes of folders with EIO and lets those of files succeed, so the new file
        // is complete when the error comes.
        DiskFlushFailure failing(EIO, DiskFlushFailure::Flushes::OfFolders);
        RunExitMaintenance(&cn, db, settings);
        // Makes sure that the failure was really met.
        EXPECT_GT(failing.failed(), 0);
    }
    EXPECT_NE(inodeOf(target), flushed);
    // The catalogue is named by its path with links resolved, the backup copy by the path built
    // from the settings.
    const QString placed = c.inBackupFolder ? target : QFileInfo(target).canonicalFilePath();
    EXPECT_EQ(ui->messages(),
              QStringList{QStringLiteral("The file %1 was saved, but its folder could not be flushed to disk: %2.")
                              .arg(placed, QString::fromLocal8Bit(std::strerror(EIO)))});
}

INSTANTIATE_TEST_SUITE_P(Steps, FolderFlushTest,
                         ::testing::Values(FolderFlushCase{"compaction", {1, 0, 0, QString()}, false},
                                           FolderFlushCase{"recopy", {0, 1, 0, QString()}, false},
                                           FolderFlushCase{"backup copy", {0, 0, 1, QString()}, true}),
                         [](const auto &testInfo) { return testName(testInfo.param.name); });

TEST_F(ExitMaintenanceTest, AMissingBackupFolderIsNamedAndNothingIsCopied)
{
    put(programFile(QStringLiteral("Velloran.bak")), "the backup");
    // This folder is never created, like a removable disk that is not plugged in.
    const QString stick = programFile(QStringLiteral("stick")) + QLatin1Char('/');
    settings = {0, 0, 1, stick};
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal"));

    // The missing folder is reported by a message, while the exit still counts as successful.
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui->messages().first(),
              QStringLiteral("Unable to locate ") + stick + QStringLiteral("\nNo backup copy was made."));
    // The exit must not create the folder itself, or a copy would end up in a place the user did
    // not mean.
    EXPECT_FALSE(QFileInfo::exists(stick));
    EXPECT_EQ(files(programFolder()), before);
}

// The backup folder's copy is open in another program (a database tool, a copy of the program run from the
// backup): it cannot be told whose it is, so it stays, and this catalogue's copy goes beside it.
TEST_F(ExitMaintenanceTest, ABackupCopyAnotherProgramHoldsIsNeverReplaced)
{
    const QString dest = makeFolder("backup");
    const QString fixed = dest + QStringLiteral("/Velloran.vlb");
    putOlderCopy(fixed);
    ExclusiveHolder holder(fixed);
    ASSERT_TRUE(holder.holding());
    const QByteArray held = bytes(fixed);
    // Lists catalogue files only, so that other files beside them, such as a journal, do not
    // disturb the count.
    const auto copies = [&dest] { return QDir(dest).entryList({QStringLiteral("*.vlb")}, QDir::Files, QDir::Name); };
    settings = {0, 0, 1, dest + QLatin1Char('/')};

    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_EQ(bytes(fixed), held);
    const QStringList names = copies();
    // The names are sorted and "-" comes before ".", so the copy named "Velloran-" is first and
    // the held "Velloran.vlb" second.
    ASSERT_EQ(names.size(), 2) << names.join(u' ').toStdString();
    const QString beside = dest + QLatin1Char('/') + names.first();
    EXPECT_TRUE(names.first().startsWith(QStringLiteral("Velloran-"))) << names.first().toStdString();
    EXPECT_EQ(composers(beside), 10);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("The backup folder holds ") + fixed
                                          + QStringLiteral(", which another program has open now; it stays as it "
                                                           "is.\nThe copy of ")
                                          + db + QStringLiteral(" is ") + beside + QLatin1Char('.')});

    // Held still at the next exit: the copy beside is renewed without a word.
    ui->clear();
    cn.open(db);
    // One composer fewer makes the renewal visible: the copy beside has to show 9 instead of 10.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = 2"));
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    // The same two names show that the copy of the first exit was found again and no third file
    // was added.
    EXPECT_EQ(copies(), names);
    EXPECT_EQ(composers(beside), 9);
    EXPECT_EQ(bytes(fixed), held);
}

// A catalogue reached through a link stays where the link points, with its mode and group.
class LinkedCatalogueTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(LinkedCatalogueTest, IsReplacedAtTheLinksTarget)
{
    // The file is about to be moved, so the connection must not hold it.
    cn.close();
    const QString real = makeFolder("shared") + QStringLiteral("/Velloran.vlb");
    ASSERT_TRUE(QFile::rename(cataloguePath(), real));
    // The usual path becomes a link, and the real file lies in another folder.
    ASSERT_TRUE(QFile::link(real, cataloguePath()));
    // A group of the user's other than the one new files get, when there is one (any group for root).
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        // Root may give a file any group, so a number other than its own is enough.
        group = ::getegid() + 4242;
    } else {
        gid_t groups[64];
        // A failure gives -1 and the loop does not run. The group then stays the process's own,
        // and the check below still holds.
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != ::getegid())
                group = groups[i];
    }
    const QByteArray realName = QFile::encodeName(real);
    // The owner -1 leaves the owner unchanged.
    ASSERT_EQ(::chown(realName.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(realName.constData(), 0660), 0);
    const ino_t inode = inodeOf(real);

    const QString step = QString::fromLatin1(GetParam());
    // Calls the one step directly, so each is tested for itself.
    ASSERT_TRUE(step == QLatin1String("compact") ? CompactDb(&cn, cataloguePath())
                                                 : RecopyDbFile(&cn, cataloguePath()));
    EXPECT_TRUE(ui->messages().isEmpty());
    // The link is still a link to the same file; a rename onto the link's own path would have put
    // a plain file there.
    EXPECT_EQ(QFileInfo(cataloguePath()).symLinkTarget(), real);
    EXPECT_NE(inodeOf(real), inode);
    EXPECT_EQ(composers(cataloguePath()), 10);
    struct stat st
    {};
    ASSERT_EQ(::stat(realName.constData(), &st), 0);
    // The mask removes the bits for the file type and leaves the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, group);
    // No work file remains in the folder of the real file.
    EXPECT_EQ(files(programFile(QStringLiteral("shared"))), QStringList{QStringLiteral("Velloran.vlb")});
}

INSTANTIATE_TEST_SUITE_P(Steps, LinkedCatalogueTest, ::testing::Values("compact", "recopy"),
                         [](const auto &testInfo) { return testName(testInfo.param); });

TEST_F(ExitMaintenanceTest, ACatalogueOpenedReadOnlyIsLeftAlone)
{
    cn.close();
    OpenOptions readOnly;
    readOnly.readOnly = true;
    cn.open(cataloguePath(), readOnly);
    ASSERT_TRUE(cn.isReadOnly());
    const QString dest = makeFolder("backup");
    // All three steps are on, so it is the read-only connection that holds them back.
    settings = {1, 1, 1, dest + QLatin1Char('/')};
    const QByteArray before = bytes(cataloguePath());
    const ino_t inode = inodeOf(cataloguePath());

    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_TRUE(ui->messages().isEmpty());
    // Not a single copy was begun, so nothing was started and then undone.
    EXPECT_TRUE(progress.titles.isEmpty());
    EXPECT_EQ(inodeOf(cataloguePath()), inode);
    EXPECT_EQ(bytes(cataloguePath()), before);
    EXPECT_TRUE(files(dest).isEmpty());
}

TEST_F(ExitMaintenanceTest, CopiesDatabaseAndBackupIntoTheBackupFolder)
{
    const QString dest = makeFolder("backup");
    const QString backupFile = programFile(QStringLiteral("Velloran.bak"));
    cn.exec(QStringLiteral("VACUUM INTO ?"), {backupFile});
    // Carries the identity of this catalogue, so it may be replaced without a message.
    putOlderCopy(dest + QStringLiteral("/Velloran.vlb"));
    settings = {0, 0, 1, dest + QLatin1Char('/')};
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(files(dest), (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.vlb")}));
    // The backup file is copied byte for byte; the database copy is judged by its ten composers,
    // where the older one had nine.
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.bak")), bytes(backupFile));
    EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
}

TEST_F(ExitMaintenanceTest, WithoutABackupOnlyTheDatabaseIsCopiedUnderItsFixedName)
{
    cn.close();
    const QString renamed = programFile(QStringLiteral("Mine.VLB"));
    ASSERT_TRUE(QFile::rename(cataloguePath(), renamed));
    const QString dest = makeFolder("backup");
    put(dest + QStringLiteral("/Velloran.bak"), "older backup");
    // The extension is replaced whatever its case. No Mine.bak exists here, so the older backup in
    // the folder has to stay.
    EXPECT_EQ(BackupPathOf(renamed), programFile(QStringLiteral("Mine.bak")));
    settings.DestFolder = dest + QLatin1Char('/');
    // The copy is called Velloran.vlb even though the catalogue has another name.
    CopyDbToDestFolder(&cn, renamed, BackupPathOf(renamed), settings.DestFolder);
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.bak")), QByteArray("older backup"));
    EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
}

// The copies keep the fixed names without a question: an older copy (no identity), a file that is no catalogue
// and a damaged one are replaced. Only another catalogue's copy, or one another program holds, is never
// replaced: this catalogue's copy goes beside it, and the user is told why.
struct SharedBackupCase
{
    const char *name;
    // What lies under the fixed name before the exit runs.
    enum class There { Another, NoIdentity, NotACatalogue, Damaged, Held } there;
    bool replaced;
};

class SharedBackupFolderTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<SharedBackupCase>
{};

TEST_P(SharedBackupFolderTest, ReplacesAllButAnotherCataloguesCopy)
{
    const SharedBackupCase &c = GetParam();
    const QString dest = makeFolder("backup");
    const QString fixed = dest + QStringLiteral("/Velloran.vlb");
    // Declared outside the branches so that, in the case Held, it stays open during both exits.
    Connection other; // the program that holds the file, for Held
    if (c.there == SharedBackupCase::There::NotACatalogue) {
        put(fixed, "a file of the user's");
    } else {
        // Copied before the catalogue has been asked for its identity, so the file carries none.
        cn.exec(QStringLiteral("VACUUM INTO ?"), {fixed});
        if (c.there == SharedBackupCase::There::Another) {
            Connection another;
            another.open(fixed);
            // Asking for the identity here gives the copy one of its own, which makes it another
            // catalogue's.
            ASSERT_FALSE(DataFolderOwner::catalogueId(another, true).isEmpty());
        } else if (c.there == SharedBackupCase::There::Held) {
            other.open(fixed);
        } else if (c.there == SharedBackupCase::There::Damaged) {
            // The table list cut through: SQLite reads a malformed database.
            QFile f(fixed);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The SQLite file header takes the first 100 bytes and stays whole, so the file still
            // looks like a database until its tables are read.
            f.seek(100);
            f.write(QByteArray(3900, '\x5a'));
        }
    }
    const QByteArray before = bytes(fixed);
    settings = {0, 0, 1, dest + QLatin1Char('/')};
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    // The exit must not ask the user anything.
    EXPECT_EQ(ui->unexpected(), 0);
    const QStringList names = files(dest);
    if (c.replaced) {
        EXPECT_EQ(names, QStringList{QStringLiteral("Velloran.vlb")});
        EXPECT_EQ(composers(fixed), 10);
        // Two empty identities would be equal as well, so the comparison below needs this check
        // first.
        EXPECT_FALSE(DataFolderOwner::identityOfFile(db).id.isEmpty());
        EXPECT_EQ(DataFolderOwner::identityOfFile(fixed).id, DataFolderOwner::identityOfFile(db).id);
        EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    } else {
        EXPECT_EQ(bytes(fixed), before);
        ASSERT_EQ(names.size(), 2) << names.join(u' ').toStdString();
        // The new copy sorts before the fixed name, so it is the first of the two.
        const QString beside = dest + QLatin1Char('/') + names.first();
        EXPECT_TRUE(names.first().startsWith(QStringLiteral("Velloran-"))) << names.first().toStdString();
        EXPECT_EQ(composers(beside), 10);
        ASSERT_EQ(ui->messages().size(), 1);
        const QString why = c.there == SharedBackupCase::There::Held
                              ? QStringLiteral(", which another program has open now; it stays as it is.\nThe copy of ")
                              : QStringLiteral(", the copy of another catalogue; it stays as it is.\nThe copy of ");
        EXPECT_EQ(ui->messages().first(), QStringLiteral("The backup folder holds ") + fixed + why + db
                                              + QStringLiteral(" is ") + beside + QLatin1Char('.'));
    }

    // The next exit renews this catalogue's copy, wherever it is, without a word.
    ui->clear();
    cn.open(db);
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = 2"));
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u'|').toStdString();
    EXPECT_EQ(files(dest), names);
    // The deletion leaves nine composers, and they have to appear in the file that got this
    // catalogue's copy the first time.
    EXPECT_EQ(composers(dest + QLatin1Char('/') + (c.replaced ? QStringLiteral("Velloran.vlb") : names.first())), 9);
    if (!c.replaced) {
        EXPECT_EQ(bytes(fixed), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, SharedBackupFolderTest,
    ::testing::Values(SharedBackupCase{"another catalogue", SharedBackupCase::There::Another, false},
                      SharedBackupCase{"no identity", SharedBackupCase::There::NoIdentity, true},
                      SharedBackupCase{"not a catalogue", SharedBackupCase::There::NotACatalogue, true},
                      SharedBackupCase{"damaged", SharedBackupCase::There::Damaged, true},
                      SharedBackupCase{"held by another program", SharedBackupCase::There::Held, false}),
    [](const auto &testInfo) { return testName(testInfo.param.name); });

TEST_F(ExitMaintenanceTest, CopySwitchedOnWithoutAFolderDoesNothing)
{
    settings = {0, 0, 1, QString()};
    const QStringList before = files(programFolder());
    // An empty folder setting is passed over silently, unlike a folder that is named but cannot be
    // found.
    ASSERT_TRUE(RunExitMaintenance(&cn, db, settings));
    EXPECT_EQ(files(programFolder()), before);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Every way of naming the database's own folder is refused before anything there is touched.
class SameFolderTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(SameFolderTest, IsRefusedWithTheMessageAfterTheEarlierSteps)
{
    const QString form = QString::fromLatin1(GetParam());
    QString dest;
    // Each form leads to the program folder or counts as the same: upper case is refused even
    // where the file system tells the cases apart, "sub/../" leads back up, and the link has to be
    // followed.
    if (form == QLatin1String("plain"))
        dest = programFolder() + QLatin1Char('/');
    else if (form == QLatin1String("other case"))
        dest = programFolder().toUpper() + QLatin1Char('/');
    else if (form == QLatin1String("dot"))
        dest = programFolder() + QStringLiteral("/./");
    else if (form == QLatin1String("dot-dot"))
        dest = makeFolder("sub") + QStringLiteral("/../");
    else if (form == QLatin1String("link")) {
        dest = programFolder() + QStringLiteral("-link/");
        ASSERT_TRUE(QFile::link(programFolder(), programFolder() + QStringLiteral("-link")));
    } else if (form == QLatin1String("no separator")) {
        dest = programFolder();
    }
    put(programFile(QStringLiteral("Velloran.bak")), "the backup");
    settings = {1, 0, 1, dest};
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();

    // The result is false here, unlike for a missing folder or a copy that fails.
    EXPECT_FALSE(RunExitMaintenance(&cn, db, settings));
    EXPECT_LT(QFileInfo(cataloguePath()).size(), sizeBefore); // compacted before the refusal
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(bytes(programFile(QStringLiteral("Velloran.bak"))), QByteArray("the backup"));
    ASSERT_EQ(ui->shown().size(), 1);
    // A critical message, where a missing folder gets an exclamation.
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(ui->messages().first(),
              QStringLiteral("Location of the backup folder is the same as the current \n"
                             "database folder and a backup copy cannot be created.\n"
                             "Please change the location of the backup folder in your settings."));

    // Called directly, the copy refuses it as well and deletes nothing.
    CopyDbToDestFolder(&cn, cataloguePath(), programFile(QStringLiteral("Velloran.bak")), settings.DestFolder);
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(bytes(programFile(QStringLiteral("Velloran.bak"))), QByteArray("the backup"));
    // The link lies beside the program folder and not in it. Removing it does not touch the folder
    // it points to, and for the other forms there is nothing to remove.
    QFile::remove(programFolder() + QStringLiteral("-link"));
}

INSTANTIATE_TEST_SUITE_P(Forms, SameFolderTest,
                         ::testing::Values("plain", "other case", "dot", "dot-dot", "link", "no separator"),
                         [](const auto &testInfo) { return testName(testInfo.param); });

} // namespace
} // namespace vl::test
