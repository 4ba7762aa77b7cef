// What a killed run leaves for the start goes at the next start unless someone may need it, in the assembled program:
// a work folder a start made and never used, a journal beside the catalogue.
#include "interruptedwritestest.h"

#include "platform/files/privatetempfolder.h"
#include "support/exclusiveholder.h"

#include <sqlite3.h>

#include <array>

namespace vl::test {
namespace {

// A work folder a start made and never used goes at the next start, which works in the folder of the usual name: the
// empty claim of that name and the new folder beside it that a kill at their rename left, and a folder being made
// that a kill left before its mark. A person's folder of such a name that holds anything stays.
class UnusedWorkFolderTest : public InterruptedWritesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(UnusedWorkFolderTest, GoesAtTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const bool killedAtTheRename = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ProgramFolder::setPath(folder);
    const QString work = PrivateTempFolder::defaultPath();
    const QString persons = work + u".new-Zz99Zz"_s;
    ASSERT_TRUE(QDir().mkpath(persons));
    put(persons + u"/mine.txt"_s, "the person's");
    if (killedAtTheRename) {
        runAndKill("StartKilledAtARename", folder, false, {{TargetVariable, work}});
        ASSERT_TRUE(QFileInfo(work).isDir() && QDir(work).isEmpty()) << "no empty claim of the name";
    } else {
        ASSERT_TRUE(QDir().mkdir(work + u".new-Ab12Cd"_s));
        ASSERT_TRUE(
            QFile::setPermissions(work + u".new-Ab12Cd"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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

INSTANTIATE_TEST_SUITE_P(Kills, UnusedWorkFolderTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "AtTheRenameOntoItsClaim" : "BeforeItsMark"; });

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
