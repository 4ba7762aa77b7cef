// What a killed run leaves for the start goes at the next start unless someone may need it, in the assembled program:
// a work folder a start made and never used, a journal beside the catalogue.
#include "interruptedwritestest.h"

#include "platform/files/privatetempfolder.h"
#include "platform/files/savefile.h"
#include "support/exclusiveholder.h"

#include <sqlite3.h>

#include <array>

namespace vl::test {
namespace {

// A work folder a start made and never used goes at the next start, which works in the folder of the usual name: the
// empty claim of that name and the new folder beside it that a kill at their rename left, a folder being made that a
// kill left before its mark, and one it left between the mark's making and its writing (the mark empty). A person's
// folder of such a name that holds anything stays.
enum class UnusedWorkFolder { AtTheRenameOntoItsClaim, BeforeItsMark, BeforeItsMarksText };

class UnusedWorkFolderTest : public InterruptedWritesTest, public ::testing::WithParamInterface<UnusedWorkFolder>
{};

TEST_P(UnusedWorkFolderTest, GoesAtTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const UnusedWorkFolder kind = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ProgramFolder::setPath(folder);
    const QString work = PrivateTempFolder::defaultPath();
    const QString persons = work + u".new-Zz99Zz"_s;
    ASSERT_TRUE(QDir().mkpath(persons));
    put(persons + u"/mine.txt"_s, "the person's");
    if (kind == UnusedWorkFolder::AtTheRenameOntoItsClaim) {
        runAndKill("StartKilledAtARename", folder, false, {{TargetVariable, work}});
        ASSERT_TRUE(QFileInfo(work).isDir() && QDir(work).isEmpty()) << "no empty claim of the name";
    } else {
        const QString making = work + u".new-Ab12Cd"_s;
        ASSERT_TRUE(QDir().mkdir(making));
        ASSERT_TRUE(QFile::setPermissions(making, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (kind == UnusedWorkFolder::BeforeItsMarksText) {
            put(making + u"/.velloran-work"_s, {});
            ASSERT_TRUE(QFile::setPermissions(making + u"/.velloran-work"_s, QFile::ReadOwner | QFile::WriteOwner));
        }
    }
    const QString base = QFileInfo(work).fileName();
    const auto left = [&base] {
        return QDir(QDir::tempPath()).entryList({base + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    ASSERT_GT(left().size(), 1);

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(WorkFolder, work);
    EXPECT_EQ(left(), (QStringList{base, QFileInfo(persons).fileName()}));
    EXPECT_EQ(bytesOf(persons + u"/mine.txt"_s), "the person's");
    exitProgram();
}

std::string UnusedWorkFolderName(const ::testing::TestParamInfo<UnusedWorkFolder> &info)
{
    constexpr std::array<const char *, 3> Names{"AtTheRenameOntoItsClaim", "BeforeItsMark", "BeforeItsMarksText"};
    return Names.at(size_t(info.param));
}

INSTANTIATE_TEST_SUITE_P(Kills, UnusedWorkFolderTest,
                         ::testing::Values(UnusedWorkFolder::AtTheRenameOntoItsClaim, UnusedWorkFolder::BeforeItsMark,
                                           UnusedWorkFolder::BeforeItsMarksText),
                         UnusedWorkFolderName);

// A killed run's note of 100,000 saves still pending, with saves finished between them and one noted again after it
// was forgotten: the next start removes every pending save's new file still there and nothing else (a finished
// save's name, a person's file whose name only looks like a save's), and writes the note anew without them.
TEST_F(InterruptedWritesTest, ABigNoteIsClearedWholeAtTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString chosen = root.filePath(u"chosen"_s);
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString notes = options.lockFolder + u"/velloran.saves"_s;
    // The note as the killed run wrote it, its saves' new files named as it named them.
    NoteSavesIn(notes);
    QStringList left, finished;
    for (int i = 0; i < 100000; ++i) {
        const QString path = NewFileBeside(chosen + u"/export"_s + QString::number(i));
        if (i % 1000 == 0) {
            put(path, "half a save");
            left << path;
        } else if (i % 1000 == 1) {
            ForgetNewFile(path);
            put(path, "not the killed run's");
            finished << path;
        }
    }
    const QString again = NewFileBeside(chosen + u"/again"_s);
    ForgetNewFile(again);
    const QString persons = chosen + u"/.export1.Ab12Cd0123abcd.vlsave"_s;
    {
        QFile note(notes);
        ASSERT_TRUE(note.open(QIODevice::Append));
        for (const QString &path : {again, persons})
            note.write('+' + QFile::encodeName(path).toPercentEncoding("/") + '\n');
    }
    NoteSavesIn(QString());
    put(again, "half a save");
    put(persons, "the person's");
    left << again;

    ASSERT_FALSE(start(folder));
    for (const QString &path : std::as_const(left))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : std::as_const(finished))
        EXPECT_EQ(bytesOf(path), "not the killed run's") << path.toStdString();
    EXPECT_EQ(bytesOf(persons), "the person's");
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden).size(), finished.size() + 1);
    EXPECT_FALSE(bytesOf(notes).contains(QFile::encodeName(chosen).toPercentEncoding("/"))) << "noted still";
    exitProgram();
}

// Run by the test below only: the exit with its copy into the backup folder the settings name, killed once the
// copy of the catalogue is written, at its rename over the older copy.
TEST_F(InterruptedWritesTest, ExitKilledInItsBackupCopy)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    ASSERT_FALSE(start(folder));
    const auto killing = killedAtARenameInto(
        qEnvironmentVariable(TargetVariable), [](const QString &name) { return name == u"Velloran.vlb"_s; },
        RenameNoReplaceMissing::Links::Kept);
    exitProgram();
    FAIL() << "the exit was not killed: " << ui.messages().join(u'|').toStdString();
}

// An exit killed in its copy into the backup folder leaves its half copy there; the next start removes it before
// the session, leaves the older copy and the person's files there as they were, and its exit copies anew.
TEST_F(InterruptedWritesTest, AKilledBackupCopyGoesAtTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    const QString backups = root.filePath(u"backups"_s);
    install(folder);
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_FALSE(start(folder));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
    exitProgram();
    IniFile cfg(folder + u"/vrc.cfg"_s);
    ASSERT_TRUE(cfg.writeString(u"Maintenance"_s, u"CopyDb"_s, u"1"_s));
    ASSERT_TRUE(cfg.writeString(u"Maintenance"_s, u"DestFolder"_s, backups + u'/'));
    ASSERT_FALSE(start(folder));
    exitProgram();
    ASSERT_EQ(composersIn(backups + u"/Velloran.vlb"_s), QStringList{u"Bach"_s});
    const QStringList persons{u"Velloran.vlb.part"_s, u"Velloran.vlb.my-backup.vlwork"_s};
    for (const QString &name : persons)
        put(backups + u'/' + name, name.toUtf8());
    ASSERT_FALSE(start(folder));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Haydn', '')"_s);
    stop();

    runAndKill("ExitKilledInItsBackupCopy", folder, false, {{TargetVariable, backups}});
    const auto halfCopies = [&backups] { return QDir(backups).entryList({u"Velloran.vlb.copy-*.vlwork"_s}); };
    ASSERT_EQ(halfCopies().size(), 1) << namesIn(backups).join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(halfCopies(), QStringList()) << "the half copy stays through the session";
    EXPECT_EQ(composersIn(backups + u"/Velloran.vlb"_s), QStringList{u"Bach"_s}) << "the older copy";
    for (const QString &name : persons)
        EXPECT_EQ(bytesOf(backups + u'/' + name), name.toUtf8());
    exitProgram();
    EXPECT_EQ(composersIn(backups + u"/Velloran.vlb"_s), (QStringList{u"Bach"_s, u"Haydn"_s}));
    EXPECT_EQ(halfCopies(), QStringList());
}

// A journal beside the catalogue when the program starts: one SQLite would never replay (a kill left it beside the
// catalogue the program opens with exclusive locking, its header zeroed) goes before the open; a hot one is replayed
// by SQLite, which the catalogue shows; the journal of another program's connection that holds the catalogue stays
// as it is, and the start ends with the error number.
enum class Journal { Zeroed, Empty, Hot, OfAnExclusiveHolder, OfAnOpenWrite };

std::string JournalName(const ::testing::TestParamInfo<Journal> &info)
{
    constexpr std::array<const char *, 5> Names{"Zeroed", "Empty", "Hot", "OfAnExclusiveHolder", "OfAnOpenWrite"};
    return Names.at(size_t(info.param));
}

class UnusedJournalTest : public InterruptedWritesTest, public ::testing::WithParamInterface<Journal>
{
protected:
    // The catalogue as a kill in the middle of a write leaves it: pages of the unfinished transaction already in the
    // file, and beside it the journal that undoes them.
    void leaveHotJournal(const QString &catalogue)
    {
        const QString journal = catalogue + u"-journal"_s;
        const QByteArray before = bytesOf(catalogue);
        const QString aside = root.filePath(u"aside"_s);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(catalogue.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA cache_size = 2; BEGIN; CREATE TABLE Filler (x); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO Filler SELECT hex(randomblob(100)) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        ASSERT_TRUE(QFile::copy(catalogue, aside) && QFile::copy(journal, aside + u"-journal"_s));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_NE(bytesOf(aside), before) << "the transaction left no page in the file";
        ASSERT_TRUE(QFile::remove(catalogue) && QFile::rename(aside, catalogue));
        QFile::remove(journal);
        ASSERT_TRUE(QFile::rename(aside + u"-journal"_s, journal));
    }
};

TEST_P(UnusedJournalTest, GoesAtTheStartUnlessSomeoneMayNeedIt)
{
    const Journal kind = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString catalogue = folder + u"/Velloran.vlb"_s;
    const QString journal = catalogue + u"-journal"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
    exitProgram();
    const QStringList composers = composersIn(catalogue);

    std::optional<ExclusiveHolder> holder;
    switch (kind) {
    case Journal::Zeroed:
        put(journal, QByteArray(8720, '\0'));
        break;
    case Journal::Empty:
        put(journal, {});
        break;
    case Journal::Hot:
        leaveHotJournal(catalogue);
        break;
    case Journal::OfAnExclusiveHolder:
    case Journal::OfAnOpenWrite:
        holder.emplace(catalogue, kind == Journal::OfAnOpenWrite);
        ASSERT_TRUE(holder->holding());
        break;
    }
    ASSERT_TRUE(QFileInfo(journal).isFile());
    const QByteArray held = bytesOf(journal);

    if (holder) {
        EXPECT_EQ(start(folder), 1);
        EXPECT_EQ(ui.messages(), QStringList{u"Database error #5"_s});
        EXPECT_TRUE(QFileInfo(journal).isFile()) << "the holder's journal went";
        EXPECT_EQ(bytesOf(journal), held);
        return;
    }
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal)) << "the journal stayed through the start";
    EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'Filler'"_s).toInt(), 0)
        << "the unfinished transaction stayed";
    exitProgram();
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(composersIn(catalogue), composers);
}

INSTANTIATE_TEST_SUITE_P(Journals, UnusedJournalTest,
                         ::testing::Values(Journal::Zeroed, Journal::Empty, Journal::Hot, Journal::OfAnExclusiveHolder,
                                           Journal::OfAnOpenWrite),
                         JournalName);

} // namespace
} // namespace vl::test
