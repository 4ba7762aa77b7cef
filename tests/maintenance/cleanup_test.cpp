/*
 * Runs the catalogue cleanup on small databases with known faults and checks how many rows each
 * step changed and what is left. The parameterised cases load the consistent rows of Base, add one
 * group of faults, compare the counts and then run again. The tests after them cover the files of
 * removed descriptions, the return to the old state after a failure, and the texts for the result
 * and the log. A step is known by its index throughout: the same number is its place in counts,
 * the callback's first argument and the first argument of resultText.
 */
#include "maintenance/cleanup.h"

#include "core/datafolderowner.h"

#include "maintfixture.h"
#include "support/freshcatalogue.h"
#include "support/testnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// One consistent composer, recording, performer and work on the recording.
const char *const Base = "INSERT INTO Cps (CpsID, CpsLname) VALUES (1, 'Aster');"
                         "INSERT INTO Rec (RecID, RecTitle) VALUES (1, 'Night & Day');"
                         "INSERT INTO Pfr (PfrID, PfrLname) VALUES (1, 'Birch');"
                         "INSERT INTO Pfr (PfrID, PfrLname) VALUES (2, 'Cedar');"
                         "INSERT INTO PfrOnRec (RecID, PfrID) VALUES (1, 1);"
                         "INSERT INTO Compositions (CompID, CompTitle, CpsID, MainWorkID, CpsGenreID) "
                         "VALUES (1, 'Sonata', 1, 0, 0);"
                         "INSERT INTO CompOnRec (CompOnRecID, CompID, RecID, CpsID) VALUES (1, 1, 1, 1);"
                         "INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (1, 1, NULL);"
                         "INSERT INTO MainWorks (MainWorkID, CpsID, MainWorkName) VALUES (1, 1, 'Cycle');"
                         "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) "
                         "VALUES (1, 'Notes', 1, 'Comp', 1)";

// One fault scenario. The counts tell how many rows each step reports, while the query in check
// looks at the data itself, so a step that reports the right number but changes the wrong rows is
// also caught.
struct CleanupCase
{
    // Goes through testName into the name of the generated test, and googletest needs those names
    // to be unique.
    const char *name;
    // SQL run after Base by runScript, which splits it at semicolons. An empty text adds no fault.
    const char *faults;
    // Expected changes by step index. Values not listed are 0, so {} says that no step may change
    // anything.
    std::array<qint64, Cleanup::StepCount> counts;
    const char *check; // a count that must be checkValue after the run
    qint64 checkValue;
};

// The checks include the rows of Base. Genre 8 belongs to composer 99, who does not exist: step 7
// counts that 1 genre, step 8 the 2 works using it, and with Base's Sonata 3 works end with genre
// 0. Of three equal rows 2 go and 1 stays. Two rows without a personage are equal too, although
// NULL = NULL is not true in SQL, so a plain comparison would miss them. Card 3 stays despite its
// missing owner, because its category is Cps and not Comp.
const CleanupCase Cases[] = {
    {"consistent", "", {}, "SELECT COUNT(*) FROM CompOnRecPfr", 1},
    {"orphanPerformerRowsOfOneMissingWork",
     "INSERT INTO CompOnRecPfr VALUES (99, 1, NULL);INSERT INTO CompOnRecPfr VALUES (99, 2, 3);"
     "INSERT INTO CompOnRecPfr VALUES (99, 1, 4)",
     {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM CompOnRecPfr",
     1},
    {"performerNotOnTheRecording",
     "INSERT INTO CompOnRecPfr VALUES (1, 2, NULL)",
     {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM CompOnRecPfr WHERE PfrID = 2",
     0},
    {"twoEqualRowsWithoutPersonage",
     "INSERT INTO CompOnRecPfr VALUES (1, 1, NULL)",
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM CompOnRecPfr",
     1},
    {"threeEqualRowsBecomeOne",
     "INSERT INTO CompOnRecPfr VALUES (1, 1, 5);INSERT INTO CompOnRecPfr VALUES (1, 1, 5);"
     "INSERT INTO CompOnRecPfr VALUES (1, 1, 5)",
     {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM CompOnRecPfr WHERE PersonageID = 5",
     1},
    {"trackOfDeletedRecording",
     "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1:00');"
     "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (1, 1, 1, 'y', '1:00')",
     {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM Tracks",
     1},
    {"mainWorkOfMissingComposerAndItsWorks",
     "INSERT INTO MainWorks (MainWorkID, CpsID, MainWorkName) VALUES (7, 99, 'Gone');"
     "INSERT INTO Compositions (CompTitle, CpsID, MainWorkID, CpsGenreID) VALUES ('a', 1, 7, 0);"
     "INSERT INTO Compositions (CompTitle, CpsID, MainWorkID, CpsGenreID) VALUES ('b', 1, 7, 0);"
     "INSERT INTO Compositions (CompTitle, CpsID, MainWorkID, CpsGenreID) VALUES ('c', 1, 1, 0)",
     {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0},
     "SELECT COUNT(*) FROM Compositions WHERE MainWorkID = 1",
     1},
    {"catalogueGenreOfMissingComposerAndItsWorks",
     "INSERT INTO CpsGenres (CpsGenreID, CpsID, CpsGenreName) VALUES (8, 99, 'Gone');"
     "INSERT INTO Compositions (CompTitle, CpsID, MainWorkID, CpsGenreID) VALUES ('a', 1, 0, 8);"
     "INSERT INTO Compositions (CompTitle, CpsID, MainWorkID, CpsGenreID) VALUES ('b', 1, 0, 8)",
     {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0},
     "SELECT COUNT(*) FROM Compositions WHERE CpsGenreID = 0",
     3},
    {"personageOfDeletedWork",
     "INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost');"
     "INSERT INTO Personages (CompID, PersonageName) VALUES (1, 'Hero')",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
     "SELECT COUNT(*) FROM Personages",
     1},
    {"descriptionOfDeletedWorkOnly",
     "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (2, 'Lost', 99, 'Comp');"
     "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (3, 'Mine', 99, 'Cps')",
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     "SELECT COUNT(*) FROM Cards",
     2},
};

// Joins the fresh catalogue with the parameter, so each case starts from its own database and no
// fault leaks into the next.
class CleanupCaseTest : public FreshCatalogueTest, public ::testing::WithParamInterface<CleanupCase>
{};

TEST_P(CleanupCaseTest, CountsTheRowsEachStepChanged)
{
    // Base has to be loaded first: several faults are faults only in relation to its rows.
    // Performer 2, for example, exists but is not on recording 1.
    runScript(cn, QString::fromLatin1(Base));
    runScript(cn, QString::fromLatin1(GetParam().faults));
    QList<qint64> seen;
    const Cleanup::RunResult r = Cleanup::run(cn, {}, [&](int step, qint64 n) {
        // seen holds one entry for each step reported so far, so this demands the steps in the
        // order 0, 1, 2 and so on, including those that changed nothing.
        EXPECT_EQ(step, seen.size());
        seen << n;
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<qint64> expected(GetParam().counts.begin(), GetParam().counts.end());
    EXPECT_EQ(r.counts, expected);
    EXPECT_EQ(seen, expected);
    // The list on the right holds StepCount zeros: changed() has to be false exactly when each
    // count is 0.
    EXPECT_EQ(r.changed(), expected != QList<qint64>(Cleanup::StepCount, 0));
    EXPECT_EQ(count(cn, QString::fromLatin1(GetParam().check)), GetParam().checkValue);
    // A second run finds nothing left.
    const Cleanup::RunResult again = Cleanup::run(cn, {});
    // The order of the steps matters here: a row removed late in the run could leave orphans in a
    // table that an earlier step had already passed, and they would show up now.
    EXPECT_FALSE(again.changed());
}

INSTANTIATE_TEST_SUITE_P(Faults, CleanupCaseTest, ::testing::ValuesIn(Cases),
                         [](const auto &testInfo) { return testName(testInfo.param.name); });

class CleanupTest : public FreshCatalogueTest
{
protected:
    // The folder is claimed for the catalogue whatever its name. In the test with the wrong name
    // this leaves the name as the reason for keeping the file.
    QString docsFolder(const QString &name)
    {
        QString d = programFile(name);
        QDir().mkpath(d);
        DataFolderOwner::claim(cn, d, nullptr); // as the start claims the catalogue's folders
        return d;
    }
};

TEST_F(CleanupTest, DescriptionFilesGoAfterTheCommitAndOnlyInTheDocumentsFolder)
{
    runScript(cn, QString::fromLatin1(Base));
    cn.exec(
        QStringLiteral("INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (5, 'Lost', 99, 'Comp')"));
    // The category is in lower case here and still counts as a work's description, as both cards
    // are in the count of 2 for step 10.
    cn.exec(
        QStringLiteral("INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (6, 'Gone', 98, 'comp')"));
    const QString docs = docsFolder(QStringLiteral("Velloran_Docs"));
    touchFile(docs + QStringLiteral("/5"));
    // File 1 belongs to Base's card, whose work exists, so it shows that only the files of removed
    // cards go.
    touchFile(docs + QStringLiteral("/1"));
    // 6 has no file: its row goes all the same.
    const Cleanup::RunResult r = Cleanup::run(cn, docs);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.counts.at(10), 2);
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/5")));
    EXPECT_TRUE(QFileInfo::exists(docs + QStringLiteral("/1")));
    // A file that was never there is not reported, since nothing was left behind.
    EXPECT_TRUE(r.filesNotRemoved.isEmpty());
}

TEST_F(CleanupTest, AWronglyNamedFolderKeepsItsFilesAndSaysSo)
{
    runScript(cn, QString::fromLatin1(Base));
    cn.exec(
        QStringLiteral("INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (5, 'Lost', 99, 'Comp')"));
    const QString other = docsFolder(QStringLiteral("Documents"));
    touchFile(other + QStringLiteral("/5"));
    const Cleanup::RunResult r = Cleanup::run(cn, other);
    // Keeping the file does not make the run a failure: ok stays true, and the file's name and the
    // cause are handed over in filesNotRemoved.
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/5")));
    const QList<Cleanup::KeptFile> kept = {{QStringLiteral("5"), Cleanup::KeptFile::Cause::FolderName, QString()}};
    EXPECT_EQ(r.filesNotRemoved, kept);
}

TEST_F(CleanupTest, AFailureMidRunLeavesEveryTableAndFileAsItWas)
{
    runScript(cn, QString::fromLatin1(Base));
    // These are faults for steps 0, 3, 9 and 10. The trigger stops step 9, so the changes of steps
    // 0 and 3 have been made by then and must be undone, and file 5 must not be removed ahead of
    // its row.
    runScript(cn, QStringLiteral(
                      "INSERT INTO CompOnRecPfr VALUES (99, 1, NULL);"
                      "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1');"
                      "INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost');"
                      "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (5, 'Lost', 99, 'Comp')"));
    cn.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Personages BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString docs = docsFolder(QStringLiteral("Velloran_Docs"));
    touchFile(docs + QStringLiteral("/5"));
    const QStringList tables = {QStringLiteral("CompOnRecPfr"), QStringLiteral("Tracks"), QStringLiteral("Personages"),
                                QStringLiteral("Cards"), QStringLiteral("Compositions")};
    const QString before = dumpTables(cn, tables);
    const Cleanup::RunResult r = Cleanup::run(cn, docs);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(dumpTables(cn, tables), before);
    EXPECT_TRUE(QFileInfo::exists(docs + QStringLiteral("/5")));
    // A transaction left open would keep later writes on this connection uncommitted.
    EXPECT_FALSE(cn.inTransaction());
}

TEST_F(CleanupTest, ResultTextsKeepThePluralWording)
{
    // The second argument is the step's count: 0 gives the "No ..." wording, and 1 takes the
    // plural form like larger numbers.
    EXPECT_EQ(Cleanup::resultText(0, 0), QStringLiteral("No orphan records."));
    EXPECT_EQ(Cleanup::resultText(0, 1), QStringLiteral("1 orphan records cleaned."));
    EXPECT_EQ(Cleanup::resultText(6, 12), QStringLiteral("12 bad mainworks fixed."));
    EXPECT_EQ(Cleanup::resultText(10, 0), QStringLiteral("No orphan descriptions."));
}

TEST_F(CleanupTest, LogEntryOpensWithAnEmptyLineAndEndsWithTheHyphens)
{
    const QString report = QStringLiteral("WARNING: DO NOT PERFORM ANY OTHER OPERATIONS.\r\nt\tCLEANUP IS STARTED\r\n"
                                          "t\tCLEANUP IS DONE.\r\n");
    // The entry is the report without the text of its first line. The line break that followed the
    // warning stays and becomes the empty line at the top; an empty line and 54 hyphens close the
    // entry.
    const QString entry = Cleanup::logEntry(report);
    EXPECT_EQ(entry, QStringLiteral("\r\nt\tCLEANUP IS STARTED\r\nt\tCLEANUP IS DONE.\r\n\r\n")
                         + QString(54, QLatin1Char('-')) + QStringLiteral("\r\n"));
    const QString log = programFile(QStringLiteral("Cleanup.log"));
    ASSERT_TRUE(Cleanup::appendLog(log, entry));
    // Written twice because one call could not tell appending from overwriting: an overwritten log
    // would hold a single entry.
    ASSERT_TRUE(Cleanup::appendLog(log, entry));
    QFile f(log);
    // Opened without the Text flag, which would turn each "\r\n" into "\n" on reading and make the
    // comparison fail.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), entry + entry);
}

} // namespace
} // namespace vl::test
