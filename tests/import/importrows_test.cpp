#include "import/importfields.h"
#include "import/importrows.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"
#include "platform/recordset.h"
#include "platform/textfile.h"
#include "support/itemtestdata.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vl;

namespace {

const QDateTime RunTime(QDate(2026, 3, 14), QTime(9, 26, 53));

TextGrid gridOf(qint16 tipo, const QList<QStringList> &rows)
{
    TextGrid g;
    g.reset(int(ImportFields(tipo).size()), rows);
    return g;
}

class ImportRowsTest : public test::ItemTest
{
protected:
    QString logPath() const { return programFile(QStringLiteral("Import.log")); }

    ImportOutcome run(qint16 tipo, const QList<QStringList> &rows, qint32 composer = 0)
    {
        return ImportRows(cn, gridOf(tipo, rows), {tipo, composer, logPath(), RunTime, {}});
    }

    // The log without its header, which the header test checks on its own.
    QString logBody() const
    {
        const QString log = TextFile::read(logPath()).value_or(QStringLiteral("<no log>"));
        const QString header = ImportLogHeader(RunTime) + QStringLiteral("\r\n");
        return log.startsWith(header) ? log.mid(header.size()) : QStringLiteral("<header missing>") + log;
    }

    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        Recordset rs = cn.query(sql, params);
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.text(i);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Every table an import writes, row by row, so that "nothing changed" is one comparison.
    QStringList everything()
    {
        QStringList out;
        for (const char *t :
             {"Compositions", "MainWorks", "CpsGenres", "Genres", "Pfr", "Rec", "Labels", "Sources", "Supports"})
            out << QLatin1String(t) + QLatin1Char(':')
                       + rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t))).join(QLatin1Char('/'));
        return out;
    }
};

struct TypeCase
{
    const char *name;
    qint16 tipo;
    QList<QStringList> cells;
    const char *log;     // after the header
    const char *dumpSql; // what the catalogue holds afterwards
    QStringList dump;
};

// The catalogue before each case: composer Bach (1) with main work "Goldberg-Variationen" (1), performer
// Argerich Martha (1), label Decca (1), genre Baroque (1), source Radio (1); supports 1-8 of a new catalogue.
class ImportTypes : public ImportRowsTest, public ::testing::WithParamInterface<TypeCase>
{};

TEST_P(ImportTypes, WriteTheRowsTheListRowsAndTheLog)
{
    const TypeCase &c = GetParam();
    const qint32 bach = addComposer("Bach", "Johann Sebastian");
    insert("MainWorks", {"CpsID", "MainWorkName"}, {bach, "Goldberg-Variationen"});
    addPerformer("Argerich", "Martha");
    insert("Labels", {"LabelName", "LabelUrl"}, {"Decca", "https://decca.example"});
    insert("Genres", {"GenreName"}, {"Baroque"});
    insert("Sources", {"SourceType"}, {"Radio"});
    TextFile::write(logPath(), "an earlier run\r\n");

    const ImportOutcome out = run(c.tipo, c.cells, bach);
    EXPECT_TRUE(out.committed);
    EXPECT_EQ(out.error, "");
    EXPECT_FALSE(out.logFailed);
    EXPECT_EQ(logBody(), QString::fromUtf8(c.log));
    EXPECT_EQ(rows(QString::fromUtf8(c.dumpSql)), c.dump);
}

INSTANTIATE_TEST_SUITE_P(
    EachDataType, ImportTypes,
    ::testing::Values(
        TypeCase{"Works",
                 ImportTipo::Works,
                 {{"Aria", "  BWV 988  ", "mit 30 Veränderungen", "1741", "goldberg-variationen", "Keyboard", "BAROQUE"},
                  {"Var. 1", " BWV 988/1", "", "", "Goldberg-Variationen", "Keyboard", ""},
                  {"It's 100% _odd_", "", "", "", "", "", "Late \"Baroque\""}},
                 "Imported: 3 of 3 rows.\r\n",
                 "SELECT CompTitle, CompNbr, CompSubTitle, CompYear, CpsID, MainWorkID, CpsGenreID, GenreID, "
                 "InCollection, Descr, Pers FROM Compositions ORDER BY CompID",
                 {"Aria|  BWV 988|mit 30 Veränderungen|1741|1|1|1|1|0|0|0", "Var. 1| BWV 988/1|||1|1|1|0|0|0|0",
                  "It's 100% _odd_||||1|0|0|2|0|0|0"}},
        TypeCase{"WorksAddTheirLists",
                 ImportTipo::Works,
                 {{"Kunst der Fuge", "BWV 1080", "", "", "Die Kunst der Fuge", "Fugen", "Counterpoint"},
                  {"Contrapunctus 1", "", "", "", "DIE KUNST DER FUGE", "fugen", "counterpoint"}},
                 "Imported: 2 of 2 rows.\r\n",
                 "SELECT 'M', MainWorkID, CpsID, MainWorkName FROM MainWorks UNION ALL "
                 "SELECT 'C', CpsGenreID, CpsID, CpsGenreName FROM CpsGenres UNION ALL "
                 "SELECT 'G', GenreID, 0, GenreName FROM Genres UNION ALL "
                 "SELECT 'W', CompID, MainWorkID || ',' || CpsGenreID, GenreID FROM Compositions",
                 {"M|1|1|Goldberg-Variationen", "M|2|1|Die Kunst der Fuge", "C|1|1|Fugen", "G|1|0|Baroque",
                  "G|2|0|Counterpoint", "W|1|2,1|2", "W|2|2,1|2"}},
        TypeCase{"Performers",
                 ImportTipo::Performers,
                 {{"  ARGERICH ", "martha", "1941", ""},
                  {"Pollini", "", "1942", "2024"},
                  {"pollini", "", "", ""},
                  {"O'Brien \"Jr.\"", "100%_", "", ""}},
                 "ARGERICH\tmartha\trefused: already in the catalogue\r\n"
                 "Pollini\t\r\n"
                 "pollini\t\trefused: already in the catalogue\r\n"
                 "O'Brien \"Jr.\"\t100%_\r\n"
                 "Imported: 2 of 4 rows.\r\n",
                 "SELECT PfrLname, PfrFname, PfrB, PfrD, VRC FROM Pfr ORDER BY PfrID",
                 {"Argerich|Martha|||0", "Pollini||1942|2024|0", "O'Brien \"Jr.\"|100%_|||0"}},
        TypeCase{"Recordings",
                 ImportTipo::Recordings,
                 {{"Goldberg", "1955", "DECCA", "SXL 1", "1956", "0028", "2", "cd", "ADD", "radio", "9.99", "mono"},
                  {"Kunst", "", "Rock'n'Roll Records", "", "", "", "", "Blu-ray", "", "", "", ""},
                  {"Fuge", "", "rock'n'roll records", "", "", "", "3.5", "BLU-RAY", "", "Broadcast", "", ""},
                  {"Empty lists", "", "", "", "", "", "-1", "", "", "", "", ""}},
                 "Goldberg\r\nKunst\r\nFuge\r\nEmpty lists\r\nImported: 4 of 4 rows.\r\n",
                 "SELECT RecTitle, RecSubTitle, LabelID, ProdNbr, RelDate, Barcode, UnitsNbr, COALESCE((SELECT "
                 "SupportType FROM Supports s WHERE s.SupportID = Rec.SupportID), SupportID), Spars, SourceID, Price, "
                 "Notes, Rating, AddDate, ModDate, (SELECT group_concat(LabelName, ',') FROM Labels), "
                 "(SELECT group_concat(SourceType, ',') FROM Sources), (SELECT count(*) FROM Supports WHERE "
                 "SupportType = 'Blu-ray') FROM Rec ORDER BY RecID",
                 {"Goldberg|1955|1|SXL 1|1956|0028|2|CD|ADD|1|9.99|mono|N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1",
                  "Kunst||2||||1|Blu-ray|N/A|0|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1",
                  "Fuge||2||||4|Blu-ray|N/A|2|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1",
                  "Empty lists||0||||-1|0|N/A|0|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1"}},
        TypeCase{"Labels",
                 ImportTipo::Labels,
                 {{"DECCA", "https://other.example"},
                  {"D%", ""},
                  {"Naïve", "https://naive.example/?q='x'"},
                  {"NAÏVE", ""},
                  {"Naive", ""}},
                 "DECCA\trefused: already in the catalogue\r\n"
                 "D%\r\n"
                 "Naïve\r\n"
                 "NAÏVE\trefused: already in the catalogue\r\n"
                 "Naive\r\n"
                 "Imported: 3 of 5 rows.\r\n",
                 "SELECT LabelName, LabelUrl FROM Labels ORDER BY LabelID",
                 {"Decca|https://decca.example", "D%|", "Naïve|https://naive.example/?q='x'", "Naive|"}},
        TypeCase{"Genres",
                 ImportTipo::Genres,
                 {{"baroque"}, {"Bar_que"}, {"Rock'n'Roll"}, {"ROCK'N'ROLL"}},
                 "baroque\trefused: already in the catalogue\r\n"
                 "Bar_que\r\n"
                 "Rock'n'Roll\r\n"
                 "ROCK'N'ROLL\trefused: already in the catalogue\r\n"
                 "Imported: 2 of 4 rows.\r\n",
                 "SELECT GenreID, GenreName FROM Genres ORDER BY GenreID",
                 {"1|Baroque", "2|Bar_que", "3|Rock'n'Roll"}}),
    [](const ::testing::TestParamInfo<TypeCase> &testInfo) { return std::string(testInfo.param.name); });

TEST(ImportUnits, FollowTheRoundingRuleAndRefuseWhatDoesNotFitSixteenBits)
{
    const struct
    {
        const char *text;
        std::optional<qint16> units;
    } cases[] = {{"", 1},
                 {"0", 1},
                 {"abc", 1},
                 {"2", 2},
                 {"2.5", 2},
                 {"3.5", 4},
                 {"-1", -1},
                 {"1 2", 12},
                 {"0.4", 1},
                 {"32767", 32767},
                 {"-32768", -32768},
                 {"32768", std::nullopt},
                 {"9e9", std::nullopt},
                 {"-9e9", std::nullopt},
                 {"1e4", 10000}};
    for (const auto &c : cases)
        EXPECT_EQ(UnitsNumber(QString::fromUtf8(c.text)), c.units) << c.text;
}

// A run that fails at any row leaves the catalogue as it was, list rows added by earlier rows included, and
// its log says so.
TEST_F(ImportRowsTest, AFailureAtAnyRowRollsBackTheWholeRun)
{
    const struct
    {
        const char *name;
        qint16 tipo;
        QList<QStringList> cells;
        const char *trigger; // empty: the cells fail by themselves
        qint32 failedRow;
        const char *error; // the start of the failure's entry
    } cases[] = {
        {"units beyond 16 bits",
         ImportTipo::Recordings,
         {{"A", "", "New label", "", "", "", "1", "New support", "", "New source", "", ""},
          {"B", "", "", "", "", "", "9e9", "", "", "", "", ""},
          {"C", "", "", "", "", "", "1", "", "", "", "", ""}},
         "",
         2,
         "Error# 6; Overflow (row 2)"},
        {"third recording refused by the database",
         ImportTipo::Recordings,
         {{"A", "", "New label", "", "", "", "", "", "", "", "", ""},
          {"B", "", "Other label", "", "", "", "", "", "", "", "", ""},
          {"C", "", "", "", "", "", "", "", "", "", "", ""}},
         "CREATE TRIGGER fail BEFORE INSERT ON Rec WHEN NEW.RecTitle = 'C' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         3,
         "Error# "},
        {"second work refused",
         ImportTipo::Works,
         {{"W1", "", "", "", "Main", "Genre", "Global"}, {"W2", "", "", "", "Other main", "", ""}},
         "CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'W2' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;",
         2,
         "Error# "},
        {"second performer refused",
         ImportTipo::Performers,
         {{"Pollini", "Maurizio", "", ""}, {"Gould", "Glenn", "", ""}},
         "CREATE TRIGGER fail BEFORE INSERT ON Pfr WHEN NEW.PfrLname = 'Gould' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;",
         2,
         "Error# "},
    };
    const qint32 bach = addComposer("Bach");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cn.execScript("DROP TRIGGER IF EXISTS fail;");
        if (*c.trigger)
            cn.execScript(QString::fromUtf8(c.trigger));
        const QStringList before = everything();
        const ImportOutcome out = run(c.tipo, c.cells, bach);
        EXPECT_FALSE(out.committed);
        EXPECT_EQ(out.failedRow, c.failedRow);
        EXPECT_EQ(out.imported, 0);
        EXPECT_TRUE(out.error.startsWith(QString::fromUtf8(c.error).section(" (row", 0, 0))) << out.error;
        EXPECT_EQ(everything(), before);
        const QString body = logBody();
        EXPECT_TRUE(body.startsWith(QString::fromUtf8(c.error))) << body;
        EXPECT_TRUE(body.endsWith(QStringLiteral(" (row %1)\r\nNothing was imported.\r\n").arg(c.failedRow))) << body;
        EXPECT_EQ(body.count("\r\n"), 2) << body; // no row lines of rows that were rolled back
    }
}

TEST_F(ImportRowsTest, WorksOfAComposerDeletedSinceTheFirstStepAreNotWritten)
{
    const qint32 bach = addComposer("Bach");
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {bach});
    const QStringList before = everything();
    const ImportOutcome out = run(ImportTipo::Works, {{"W1", "", "", "", "Main", "Genre", "Global"}}, bach);
    EXPECT_FALSE(out.committed);
    EXPECT_EQ(out.failedRow, 0);
    EXPECT_EQ(out.error, QStringLiteral("Error# 3021; The composer is no longer in the catalogue."));
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(logBody().endsWith(QStringLiteral("catalogue.\r\nNothing was imported.\r\n"))) << logBody();
}

TEST_F(ImportRowsTest, ALogThatCannotBeCreatedStopsTheRunBeforeAnyRow)
{
    writeFile("notafolder", "a file where the log's folder should be");
    const QStringList before = everything();
    const ImportOutcome out = ImportRows(cn, gridOf(ImportTipo::Labels, {{"Decca", ""}}),
                                         {ImportTipo::Labels, 0, programFile("notafolder/Import.log"), RunTime, {}});
    EXPECT_TRUE(out.logFailed);
    EXPECT_FALSE(out.logError.isEmpty());
    EXPECT_FALSE(out.committed);
    EXPECT_EQ(everything(), before);
}

// Nothing remembered by one run reaches the next: a list row deleted in between is added again rather than
// referred to by its old id, and a second composer gets list rows of its own.
TEST_F(ImportRowsTest, NoLookupOutlivesItsRun)
{
    const QList<QStringList> rec{{"R", "", "Decca", "", "", "", "", "", "", "", "", ""}};
    ASSERT_TRUE(run(ImportTipo::Recordings, rec).committed);
    cn.exec("DELETE FROM Labels");
    ASSERT_TRUE(run(ImportTipo::Recordings, rec).committed);
    EXPECT_EQ(rows("SELECT r.RecID, l.LabelName FROM Rec r JOIN Labels l ON l.LabelID = r.LabelID"),
              QStringList{"2|Decca"});

    const qint32 bach = addComposer("Bach");
    const qint32 handel = addComposer("Händel");
    const QList<QStringList> work{{"Suite", "", "", "", "Suites", "Keyboard", ""}};
    ASSERT_TRUE(run(ImportTipo::Works, work, bach).committed);
    ASSERT_TRUE(run(ImportTipo::Works, work, handel).committed);
    EXPECT_EQ(rows("SELECT c.CpsID, m.CpsID, g.CpsID FROM Compositions c JOIN MainWorks m ON m.MainWorkID = "
                   "c.MainWorkID JOIN CpsGenres g ON g.CpsGenreID = c.CpsGenreID ORDER BY c.CompID"),
              (QStringList{QStringLiteral("%1|%1|%1").arg(bach), QStringLiteral("%1|%1|%1").arg(handel)}));
}

TEST_F(ImportRowsTest, EqualNamesInARowCostOneLookupOtherCapitalsFindTheSameRow)
{
    const qint32 bach = addComposer("Bach");
    ImportLookups lists(cn, bach);
    const qint32 id = lists.FindOrAddMainWork("Suites");
    EXPECT_EQ(lists.FindOrAddMainWork("Suites"), id);
    EXPECT_EQ(lists.FindOrAddMainWork("Suites"), id);
    EXPECT_EQ(lists.lookups(), 1);
    EXPECT_EQ(lists.FindOrAddMainWork("SUITES"), id);
    EXPECT_EQ(lists.lookups(), 2);
    EXPECT_EQ(lists.FindOrAddMainWork(""), 0);
    EXPECT_EQ(lists.lookups(), 2);
    EXPECT_EQ(count("MainWorks"), 1);
}

} // namespace

// The run's own record of performers must refuse exactly what the catalogue's test of one performer refuses.
TEST_F(ImportRowsTest, PerformersAreRefusedAsTheCatalogueWouldRefuseThemOneByOne)
{
    addPerformer("Argerich", "Martha");
    cn.exec("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Gould', NULL)");
    const ImportOutcome out = run(ImportTipo::Performers, {{"ARGERICH", " martha ", "", ""},
                                                           {"gould", "", "", ""},
                                                           {"Gould", "Glenn", "", ""},
                                                           {"Pollini", "Maurizio", "", ""},
                                                           {"POLLINI", "maurizio", "", ""},
                                                           {"Argerich", "Marta", "", ""}});
    EXPECT_TRUE(out.committed);
    EXPECT_EQ(out.imported, 3);
    EXPECT_EQ(out.refused, 3);
    EXPECT_EQ(rows("SELECT PfrLname, COALESCE(PfrFname, '-') FROM Pfr ORDER BY PfrID"),
              (QStringList{"Argerich|Martha", "Gould|-", "Gould|Glenn", "Pollini|Maurizio", "Argerich|Marta"}));
}

TEST_F(ImportRowsTest, AStoppedRunRollsBackAndLogsWhereItStopped)
{
    const QStringList before = everything();
    int asked = 0;
    const ImportOutcome out =
        ImportRows(cn, gridOf(ImportTipo::Genres, {{"Lied"}, {"Opera"}, {"Motet"}}),
                   {ImportTipo::Genres, 0, logPath(), RunTime, {}}, [&asked] { return ++asked < 2; });
    EXPECT_TRUE(out.stopped);
    EXPECT_FALSE(out.committed);
    EXPECT_EQ(out.imported, 0);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(logBody(), "Stopped after row 2 of 3.\r\nNothing was imported.\r\n");
}
