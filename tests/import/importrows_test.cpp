/*
 * Runs whole imports against a test catalogue and compares three results: the returned outcome,
 * the log file and the rows in the database. The fixture turns lists of cells into a grid, calls
 * the import with a fixed time and a log path, and offers dumps of the tables and of the log
 * without its header. A parameterized test covers successful runs of each data type; the others
 * cover rollback after errors, a full disk or a stop, logs that cannot be written, and the reuse
 * of list entries. The rollback tests dump the tables before and after the run and expect equal
 * text.
 */
#include "import/importfields.h"
#include "import/importrows.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"
#include "platform/database/recordset.h"
#include "platform/files/textfile.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"
#include "support/itemtestdata.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Fixed so that results can be compared as text: it goes into the log header and comes back as
// AddDate and ModDate of imported recordings, 2026-03-14 09:26:53.
const QDateTime RunTime(QDate(2026, 3, 14), QTime(9, 26, 53));

// The width comes from the type's field list, not from the rows, so the cells must be given in the
// order of those fields.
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

    // Composer 0 stands for none and suits the types other than works. Tests that need another log
    // path or a stop callback call ImportRows directly.
    ImportOutcome run(qint16 tipo, const QList<QStringList> &rows, qint32 composer = 0)
    {
        return ImportRows(cn, gridOf(tipo, rows), {tipo, composer, logPath(), RunTime, {}});
    }

    // The log without its header, which the header test checks on its own.
    QString logBody() const
    {
        // A log that cannot be read becomes a visible text instead of an empty string, so that a
        // missing log cannot pass for an empty one.
        const QString log = TextFile::read(logPath()).value_or(QStringLiteral("<no log>"));
        const QString header = ImportLogHeader(RunTime) + QStringLiteral("\r\n");
        // The header has to stand at the very start. A log that was appended to an earlier one
        // therefore comes back with the "header missing" prefix and fails the comparison.
        return log.startsWith(header) ? log.mid(header.size()) : QStringLiteral("<header missing>") + log;
    }

    // Gives one string per record with its fields joined by a bar, for example "1|Baroque". The
    // order is that of the query, so tests that rely on it sort in their SQL.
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
        // Makes one string per table, starting with the table's name, so that a failed comparison
        // shows where the difference lies. Ids are included, which means that a row deleted and
        // added again under a new id counts as a change.
        QStringList out;
        for (const char *t :
             {"Compositions", "MainWorks", "CpsGenres", "Genres", "Pfr", "Rec", "Labels", "Sources", "Supports"})
            out << QLatin1String(t) + QLatin1Char(':')
                       + rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t))).join(QLatin1Char('/'));
        return out;
    }
};

// One import with the log and the catalogue content expected after it. The plain C strings are
// read as UTF-8.
struct TypeCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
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
    // The same entries are added for each type, into a new catalogue, so the expected dumps can
    // refer to them by id 1.
    const qint32 bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    insert(u"MainWorks"_s, {u"CpsID"_s, u"MainWorkName"_s}, {bach, u"Goldberg-Variationen"_s});
    addPerformer(u"Argerich"_s, u"Martha"_s);
    insert(u"Labels"_s, {u"LabelName"_s, u"LabelUrl"_s}, {u"Decca"_s, u"https://decca.example"_s});
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Baroque"_s});
    insert(u"Sources"_s, {u"SourceType"_s}, {u"Radio"_s});
    // The old log must be replaced: text left in front of the new header would make logBody report
    // the header as missing.
    TextFile::write(logPath(), u"an earlier run\r\n"_s);

    const ImportOutcome out = run(c.tipo, c.cells, bach);
    EXPECT_TRUE(out.committed);
    EXPECT_EQ(out.error, u""_s);
    EXPECT_FALSE(out.logFailed);
    EXPECT_EQ(logBody(), QString::fromUtf8(c.log));
    EXPECT_EQ(rows(QString::fromUtf8(c.dumpSql)), c.dump);
}

// In the first case the number "  BWV 988  " loses its trailing blanks but keeps the leading ones.
// "BAROQUE" finds genre 1, the unknown genre is added as 2, and an empty cell gives id 0.
// Performers, labels and genres already present, or added by an earlier row of the same run, are
// refused but still counted in the total, as in "2 of 4 rows". Recordings are shown with their
// support by name, or by the bare id 0 if none was given; empty units become 1 and 3.5 becomes 4.
INSTANTIATE_TEST_SUITE_P(
    EachDataType, ImportTypes,
    ::testing::Values(
        TypeCase{"Works",
                 ImportTipo::Works,
                 {{u"Aria"_s, u"  BWV 988  "_s, u"mit 30 Veränderungen"_s, u"1741"_s, u"goldberg-variationen"_s,
                   u"Keyboard"_s, u"BAROQUE"_s},
                  {u"Var. 1"_s, u" BWV 988/1"_s, u""_s, u""_s, u"Goldberg-Variationen"_s, u"Keyboard"_s, u""_s},
                  {u"It's 100% _odd_"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"Late \"Baroque\""_s}},
                 "Imported: 3 of 3 rows.\r\n",
                 "SELECT CompTitle, CompNbr, CompSubTitle, CompYear, CpsID, MainWorkID, CpsGenreID, GenreID, "
                 "InCollection, Descr, Pers FROM Compositions ORDER BY CompID",
                 {u"Aria|  BWV 988|mit 30 Veränderungen|1741|1|1|1|1|0|0|0"_s, u"Var. 1| BWV 988/1|||1|1|1|0|0|0|0"_s,
                  u"It's 100% _odd_||||1|0|0|2|0|0|0"_s}},
        TypeCase{
            "WorksAddTheirLists",
            ImportTipo::Works,
            {{u"Kunst der Fuge"_s, u"BWV 1080"_s, u""_s, u""_s, u"Die Kunst der Fuge"_s, u"Fugen"_s, u"Counterpoint"_s},
             {u"Contrapunctus 1"_s, u""_s, u""_s, u""_s, u"DIE KUNST DER FUGE"_s, u"fugen"_s, u"counterpoint"_s}},
            "Imported: 2 of 2 rows.\r\n",
            "SELECT 'M', MainWorkID, CpsID, MainWorkName FROM MainWorks UNION ALL "
            "SELECT 'C', CpsGenreID, CpsID, CpsGenreName FROM CpsGenres UNION ALL "
            "SELECT 'G', GenreID, 0, GenreName FROM Genres UNION ALL "
            "SELECT 'W', CompID, MainWorkID || ',' || CpsGenreID, GenreID FROM Compositions",
            {u"M|1|1|Goldberg-Variationen"_s, u"M|2|1|Die Kunst der Fuge"_s, u"C|1|1|Fugen"_s, u"G|1|0|Baroque"_s,
             u"G|2|0|Counterpoint"_s, u"W|1|2,1|2"_s, u"W|2|2,1|2"_s}},
        TypeCase{"Performers",
                 ImportTipo::Performers,
                 {{u"  ARGERICH "_s, u"martha"_s, u"1941"_s, u""_s},
                  {u"Pollini"_s, u""_s, u"1942"_s, u"2024"_s},
                  {u"pollini"_s, u""_s, u""_s, u""_s},
                  {u"O'Brien \"Jr.\""_s, u"100%_"_s, u""_s, u""_s}},
                 "ARGERICH\tmartha\trefused: already in the catalogue\r\n"
                 "Pollini\t\r\n"
                 "pollini\t\trefused: already in the catalogue\r\n"
                 "O'Brien \"Jr.\"\t100%_\r\n"
                 "Imported: 2 of 4 rows.\r\n",
                 "SELECT PfrLname, PfrFname, PfrB, PfrD, VRC FROM Pfr ORDER BY PfrID",
                 {u"Argerich|Martha|||0"_s, u"Pollini||1942|2024|0"_s, u"O'Brien \"Jr.\"|100%_|||0"_s}},
        TypeCase{"Recordings",
                 ImportTipo::Recordings,
                 {{u"Goldberg"_s, u"1955"_s, u"DECCA"_s, u"SXL 1"_s, u"1956"_s, u"0028"_s, u"2"_s, u"cd"_s, u"ADD"_s,
                   u"radio"_s, u"9.99"_s, u"mono"_s},
                  {u"Kunst"_s, u""_s, u"Rock'n'Roll Records"_s, u""_s, u""_s, u""_s, u""_s, u"Blu-ray"_s, u""_s, u""_s,
                   u""_s, u""_s},
                  {u"Fuge"_s, u""_s, u"rock'n'roll records"_s, u""_s, u""_s, u""_s, u"3.5"_s, u"BLU-RAY"_s, u""_s,
                   u"Broadcast"_s, u""_s, u""_s},
                  {u"Empty lists"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"-1"_s, u""_s, u""_s, u""_s, u""_s, u""_s}},
                 "Goldberg\r\nKunst\r\nFuge\r\nEmpty lists\r\nImported: 4 of 4 rows.\r\n",
                 "SELECT RecTitle, RecSubTitle, LabelID, ProdNbr, RelDate, Barcode, UnitsNbr, COALESCE((SELECT "
                 "SupportType FROM Supports s WHERE s.SupportID = Rec.SupportID), SupportID), Spars, SourceID, Price, "
                 "Notes, Rating, AddDate, ModDate, (SELECT group_concat(LabelName, ',') FROM Labels), "
                 "(SELECT group_concat(SourceType, ',') FROM Sources), (SELECT count(*) FROM Supports WHERE "
                 "SupportType = 'Blu-ray') FROM Rec ORDER BY RecID",
                 {u"Goldberg|1955|1|SXL 1|1956|0028|2|CD|ADD|1|9.99|mono|N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1"_s,
                  u"Kunst||2||||1|Blu-ray|N/A|0|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1"_s,
                  u"Fuge||2||||4|Blu-ray|N/A|2|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1"_s,
                  u"Empty lists||0||||-1|0|N/A|0|||N/A|2026-03-14 09:26:53|2026-03-14 09:26:53|"
                  "Decca,Rock'n'Roll Records|Radio,Broadcast|1"_s}},
        TypeCase{"Labels",
                 ImportTipo::Labels,
                 {{u"DECCA"_s, u"https://other.example"_s},
                  {u"D%"_s, u""_s},
                  {u"Naïve"_s, u"https://naive.example/?q='x'"_s},
                  {u"NAÏVE"_s, u""_s},
                  {u"Naive"_s, u""_s}},
                 "DECCA\trefused: already in the catalogue\r\n"
                 "D%\r\n"
                 "Naïve\r\n"
                 "NAÏVE\trefused: already in the catalogue\r\n"
                 "Naive\r\n"
                 "Imported: 3 of 5 rows.\r\n",
                 "SELECT LabelName, LabelUrl FROM Labels ORDER BY LabelID",
                 {u"Decca|https://decca.example"_s, u"D%|"_s, u"Naïve|https://naive.example/?q='x'"_s, u"Naive|"_s}},
        TypeCase{"Genres",
                 ImportTipo::Genres,
                 {{u"baroque"_s}, {u"Bar_que"_s}, {u"Rock'n'Roll"_s}, {u"ROCK'N'ROLL"_s}},
                 "baroque\trefused: already in the catalogue\r\n"
                 "Bar_que\r\n"
                 "Rock'n'Roll\r\n"
                 "ROCK'N'ROLL\trefused: already in the catalogue\r\n"
                 "Imported: 2 of 4 rows.\r\n",
                 "SELECT GenreID, GenreName FROM Genres ORDER BY GenreID",
                 {u"1|Baroque"_s, u"2|Bar_que"_s, u"3|Rock'n'Roll"_s}}),
    [](const ::testing::TestParamInfo<TypeCase> &testInfo) { return std::string(testInfo.param.name); });

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Empty text, text without a number
// and values that round to zero, such as 0.4, give 1, while negative numbers are kept. Blanks
// between digits are skipped, so "1 2" is 12. Both ends of the 16-bit range, -32768 and 32767, are
// still accepted.
TEST(ImportUnits, FollowTheRoundingRuleAndRefuseWhatDoesNotFitSixteenBits)
{
    const struct
    {
        const char *text;
        // No value means that the number does not fit. In an import this ends the run with the
        // overflow error that the rollback test below expects.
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
        // Counted from 1, as in the log.
        qint32 failedRow;
        const char *error; // the start of the failure's entry
    } cases[] = {
        {"units beyond 16 bits",
         ImportTipo::Recordings,
         {{u"A"_s, u""_s, u"New label"_s, u""_s, u""_s, u""_s, u"1"_s, u"New support"_s, u""_s, u"New source"_s, u""_s,
           u""_s},
          {u"B"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"9e9"_s, u""_s, u""_s, u""_s, u""_s, u""_s},
          {u"C"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u""_s, u""_s, u""_s, u""_s, u""_s}},
         "",
         2,
         "Error# 6; Overflow (row 2)"},
        {"third recording refused by the database",
         ImportTipo::Recordings,
         {{u"A"_s, u""_s, u"New label"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
          {u"B"_s, u""_s, u"Other label"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
          {u"C"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}},
         "CREATE TRIGGER fail BEFORE INSERT ON Rec WHEN NEW.RecTitle = 'C' BEGIN SELECT RAISE(ABORT, 'refused'); END;",
         3,
         "Error# "},
        {"second work refused",
         ImportTipo::Works,
         {{u"W1"_s, u""_s, u""_s, u""_s, u"Main"_s, u"Genre"_s, u"Global"_s},
          {u"W2"_s, u""_s, u""_s, u""_s, u"Other main"_s, u""_s, u""_s}},
         "CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN NEW.CompTitle = 'W2' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;",
         2,
         "Error# "},
        {"second performer refused",
         ImportTipo::Performers,
         {{u"Pollini"_s, u"Maurizio"_s, u""_s, u""_s}, {u"Gould"_s, u"Glenn"_s, u""_s, u""_s}},
         "CREATE TRIGGER fail BEFORE INSERT ON Pfr WHEN NEW.PfrLname = 'Gould' BEGIN SELECT RAISE(ABORT, "
         "'refused'); END;",
         2,
         "Error# "},
    };
    const qint32 bach = addComposer(u"Bach"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The triggers share one name, so the last case's trigger has to go before the next can be
        // created. It would also go on refusing rows in a later case.
        cn.execScript(u"DROP TRIGGER IF EXISTS fail;"_s);
        if (*c.trigger)
            cn.execScript(QString::fromUtf8(c.trigger));
        // Taken anew for each case, after the trigger is in place and right before the run.
        const QStringList before = everything();
        const ImportOutcome out = run(c.tipo, c.cells, bach);
        EXPECT_FALSE(out.committed);
        EXPECT_EQ(out.failedRow, c.failedRow);
        // Rows written before the failure do not count. In the second case A and B had gone in
        // before C was refused, and the result is still 0.
        EXPECT_EQ(out.imported, 0);
        // The row number belongs to the log entry, not to the returned error, so the expected text
        // is cut before it: "Error# 6; Overflow (row 2)" becomes "Error# 6; Overflow". Text
        // without a row number is used whole.
        EXPECT_TRUE(out.error.startsWith(QString::fromUtf8(c.error).section(u" (row"_s, 0, 0))) << out.error;
        EXPECT_EQ(everything(), before);
        const QString body = logBody();
        EXPECT_TRUE(body.startsWith(QString::fromUtf8(c.error))) << body;
        EXPECT_TRUE(body.endsWith(QStringLiteral(" (row %1)\r\nNothing was imported.\r\n").arg(c.failedRow))) << body;
        // The two line ends belong to the failure's entry and to the closing line.
        EXPECT_EQ(body.count(u"\r\n"_s), 2) << body; // no row lines of rows that were rolled back
    }
}

// An import that filled the disk once left the catalogue grown to the whole free space, with a hot journal,
// until the next start.
TEST_F(ImportRowsTest, AnImportThatFillsTheDiskLeavesTheCatalogueAtItsSize)
{
    QList<QStringList> cells;
    for (int i = 0; i < 4000; ++i)
        cells << QStringList{QStringLiteral("Performer %1 of a long list").arg(i), u"First names"_s, u""_s, u""_s};
    const QStringList before = everything();
    // The size is the one that the file must return to, so it is read before the import can make
    // the file grow.
    const qint64 size = QFileInfo(cataloguePath()).size();
    // A small page cache makes these rows a large import: SQLite writes pages out before the commit, where a
    // large import meets the full disk.
    cn.execScript(u"PRAGMA cache_size = 16"_s);
    ImportOutcome out;
    {
        // Leaves 128 KiB above the present size, so the import can start writing and fails on the
        // way. The inner block ends the limit before the checks below read the catalogue.
        test::FileSizeLimit full(rlim_t(size) + 128 * 1024);
        out = run(ImportTipo::Performers, cells);
    }
    EXPECT_FALSE(out.committed);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(out.imported, 0);
    // Equal content would not be enough here: pages written before the failure must also be cut
    // off the end of the file again.
    EXPECT_EQ(QFileInfo(cataloguePath()).size(), size);
    EXPECT_EQ(everything(), before);
}

TEST_F(ImportRowsTest, WorksOfAComposerDeletedSinceTheFirstStepAreNotWritten)
{
    const qint32 bach = addComposer(u"Bach"_s);
    // The id stays in use after its row is gone, as happens when a composer is deleted between
    // choosing it and starting the import.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {bach});
    const QStringList before = everything();
    const ImportOutcome out =
        run(ImportTipo::Works, {{u"W1"_s, u""_s, u""_s, u""_s, u"Main"_s, u"Genre"_s, u"Global"_s}}, bach);
    EXPECT_FALSE(out.committed);
    // Row 0 means that the run failed before its first row. The main work and genres named in the
    // cells must not have been added either, which the table comparison below confirms.
    EXPECT_EQ(out.failedRow, 0);
    EXPECT_EQ(out.error, QStringLiteral("Error# 3021; The composer is no longer in the catalogue."));
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(logBody().endsWith(QStringLiteral("catalogue.\r\nNothing was imported.\r\n"))) << logBody();
}

TEST_F(ImportRowsTest, ALogThatCannotBeCreatedStopsTheRunBeforeAnyRow)
{
    // A plain file with the folder's name makes it impossible to create a log beneath it.
    writeFile(u"notafolder"_s, "a file where the log's folder should be");
    const QStringList before = everything();
    const ImportOutcome out = ImportRows(cn, gridOf(ImportTipo::Labels, {{u"Decca"_s, u""_s}}),
                                         {ImportTipo::Labels, 0, programFile(u"notafolder/Import.log"_s), RunTime, {}});
    EXPECT_TRUE(out.logFailed);
    EXPECT_FALSE(out.logError.isEmpty());
    // A log that cannot be created prevents the import, unlike one that fails while being written:
    // the next test expects that run to be committed.
    EXPECT_FALSE(out.committed);
    EXPECT_EQ(everything(), before);
}

// A log whose writes take nothing, short ones and one past Qt's write buffer alike, is a full disk: the rows are
// imported, and the log's failure gives that reason, never one an earlier call left behind.
TEST_F(ImportRowsTest, ALogTheDiskTakesNothingOfSaysTheDiskIsFull)
{
    // The log gets a folder of its own so that the cut writes hit it and not the catalogue, whose
    // commit has to succeed.
    const QString logs = programFile(u"logs"_s);
    ASSERT_TRUE(QDir().mkpath(logs));
    // One label gives a log of a few short lines; 3000 labels give about 86,000 bytes of row
    // lines, so writing already fails before the final flush.
    for (const int labels : {1, 3000}) {
        QList<QStringList> cells;
        for (int i = 0; i < labels; ++i)
            cells << QStringList{u"Label with a long name %1"_s.arg(i), u""_s};
        // Without this the second round would find the first round's label 0 in the catalogue and
        // refuse it, and the count would be 2999 instead of 3000.
        cn.exec(u"DELETE FROM Labels"_s);
        ImportOutcome out;
        int cut = 0;
        {
            test::ShortWrites cutting(logs);
            // Plants a misleading error code. If the import took over a stale errno, the log error
            // would speak of a missing file instead of a full disk.
            errno = ENOENT;
            out = ImportRows(cn, gridOf(ImportTipo::Labels, cells),
                             {ImportTipo::Labels, 0, logs + u"/Import.log"_s, RunTime, {}});
            // Read inside the block, while the object that counts the cut writes still exists.
            cut = cutting.shortened();
        }
        // Guards the test itself: if no write had been cut, the checks below would say nothing
        // about a full disk.
        EXPECT_GT(cut, 0) << labels;
        EXPECT_TRUE(out.committed) << labels;
        EXPECT_EQ(out.imported, labels);
        EXPECT_TRUE(out.logFailed) << labels;
        EXPECT_EQ(out.logError, u"No space left on device"_s) << labels;
        // No partly written log may stay behind in the folder.
        EXPECT_TRUE(QDir(logs).isEmpty()) << labels;
    }
}

// Nothing remembered by one run reaches the next: a list row deleted in between is added again rather than
// referred to by its old id, and a second composer gets list rows of its own.
TEST_F(ImportRowsTest, NoLookupOutlivesItsRun)
{
    const QList<QStringList> rec{
        {u"R"_s, u""_s, u"Decca"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    ASSERT_TRUE(run(ImportTipo::Recordings, rec).committed);
    // The first recording now points to a label that is gone, so the join below drops it. The
    // second finds the label added anew and is the one line expected, "2|Decca". A remembered id
    // would leave the join empty.
    cn.exec(u"DELETE FROM Labels"_s);
    ASSERT_TRUE(run(ImportTipo::Recordings, rec).committed);
    EXPECT_EQ(rows(u"SELECT r.RecID, l.LabelName FROM Rec r JOIN Labels l ON l.LabelID = r.LabelID"_s),
              QStringList{u"2|Decca"_s});

    // Both composers get a work with the same main work and catalogue genre names. Each result
    // line holds the composer's id three times, from the work, its main work and its genre, so an
    // entry borrowed from the other composer would show as a different number.
    const qint32 bach = addComposer(u"Bach"_s);
    const qint32 handel = addComposer(u"Händel"_s);
    const QList<QStringList> work{{u"Suite"_s, u""_s, u""_s, u""_s, u"Suites"_s, u"Keyboard"_s, u""_s}};
    ASSERT_TRUE(run(ImportTipo::Works, work, bach).committed);
    ASSERT_TRUE(run(ImportTipo::Works, work, handel).committed);
    EXPECT_EQ(rows(u"SELECT c.CpsID, m.CpsID, g.CpsID FROM Compositions c JOIN MainWorks m ON m.MainWorkID = "
                   "c.MainWorkID JOIN CpsGenres g ON g.CpsGenreID = c.CpsGenreID ORDER BY c.CompID"_s),
              (QStringList{QStringLiteral("%1|%1|%1").arg(bach), QStringLiteral("%1|%1|%1").arg(handel)}));
}

TEST_F(ImportRowsTest, EqualNamesInARowCostOneLookupOtherCapitalsFindTheSameRow)
{
    const qint32 bach = addComposer(u"Bach"_s);
    ImportLookups lists(cn, bach);
    // Looking for the name and adding it count as one lookup together. The two calls that follow
    // repeat the name exactly and are answered from memory.
    const qint32 id = lists.FindOrAddMainWork(u"Suites"_s);
    EXPECT_EQ(lists.FindOrAddMainWork(u"Suites"_s), id);
    EXPECT_EQ(lists.FindOrAddMainWork(u"Suites"_s), id);
    EXPECT_EQ(lists.lookups(), 1);
    // The remembered name is compared exactly, so other capitals cost a second lookup. The
    // database ignores case and returns the same row, so no second main work is added.
    EXPECT_EQ(lists.FindOrAddMainWork(u"SUITES"_s), id);
    EXPECT_EQ(lists.lookups(), 2);
    // An empty name means no main work: it gives id 0 without a lookup and without a new row.
    EXPECT_EQ(lists.FindOrAddMainWork(u""_s), 0);
    EXPECT_EQ(lists.lookups(), 2);
    EXPECT_EQ(count(u"MainWorks"_s), 1);
}

} // namespace

// The run's own record of performers must refuse exactly what the catalogue's test of one performer refuses.
TEST_F(ImportRowsTest, PerformersAreRefusedAsTheCatalogueWouldRefuseThemOneByOne)
{
    addPerformer(u"Argerich"_s, u"Martha"_s);
    // Inserted with plain SQL to get a NULL first name, which must count as equal to the empty
    // first name of the imported "gould".
    cn.exec(u"INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Gould', NULL)"_s);
    // Row 1 matches Argerich after trimming and without regard to case, row 2 matches the NULL
    // first name, and row 5 matches the Pollini imported by row 4 of this same run. Gould Glenn,
    // Pollini Maurizio and Argerich Marta differ in a name and go in, which makes 3 imported and 3
    // refused.
    const ImportOutcome out = run(ImportTipo::Performers, {{u"ARGERICH"_s, u" martha "_s, u""_s, u""_s},
                                                           {u"gould"_s, u""_s, u""_s, u""_s},
                                                           {u"Gould"_s, u"Glenn"_s, u""_s, u""_s},
                                                           {u"Pollini"_s, u"Maurizio"_s, u""_s, u""_s},
                                                           {u"POLLINI"_s, u"maurizio"_s, u""_s, u""_s},
                                                           {u"Argerich"_s, u"Marta"_s, u""_s, u""_s}});
    EXPECT_TRUE(out.committed);
    EXPECT_EQ(out.imported, 3);
    EXPECT_EQ(out.refused, 3);
    // COALESCE shows a NULL first name as "-", so it can be told from an empty one and is seen to
    // be unchanged.
    EXPECT_EQ(rows(u"SELECT PfrLname, COALESCE(PfrFname, '-') FROM Pfr ORDER BY PfrID"_s),
              (QStringList{u"Argerich|Martha"_s, u"Gould|-"_s, u"Gould|Glenn"_s, u"Pollini|Maurizio"_s,
                           u"Argerich|Marta"_s}));
}

TEST_F(ImportRowsTest, AStoppedRunRollsBackAndLogsWhereItStopped)
{
    const QStringList before = everything();
    // The callback returns true to go on. It answers true on the first call and false on the
    // second, which ends the run after row 2, so the third genre is not reached.
    int asked = 0;
    const ImportOutcome out =
        ImportRows(cn, gridOf(ImportTipo::Genres, {{u"Lied"_s}, {u"Opera"_s}, {u"Motet"_s}}),
                   {ImportTipo::Genres, 0, logPath(), RunTime, {}}, [&asked] { return ++asked < 2; });
    EXPECT_TRUE(out.stopped);
    EXPECT_FALSE(out.committed);
    EXPECT_EQ(out.imported, 0);
    // A stop is not an error: the text stays empty and the stopped flag alone tells why nothing
    // was committed.
    EXPECT_EQ(out.error, u""_s);
    EXPECT_EQ(everything(), before);
    // Lied and Opera had been processed, but their row lines must not appear, since those rows
    // were rolled back.
    EXPECT_EQ(logBody(), u"Stopped after row 2 of 3.\r\nNothing was imported.\r\n"_s);
}
