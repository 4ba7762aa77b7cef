/*
 * Exercises a composer's catalogue against a test database: the loaded tree of genres, main works
 * and works, the export of that catalogue to a file, the check of such a file, its import and the
 * later removal of what was imported. Each test seeds rows for one composer made in SetUp, runs
 * the code and then counts rows or reads a file back. Files are persisted recordsets of text
 * fields in a temporary directory, either exported or built by hand, and go through open and, in
 * some tests, check before Import gets the recordset. Triggers that abort a statement stand for
 * database failures, so row counts show whether a command was undone as a whole.
 */
#include "support/itemtestdata.h"

#include "platform/database/connection.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cataloguedata.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Row builders that return the new row's id, which the tests then use as a foreign key. An owner
// of 0 means the default composer, so these helpers cannot create a row whose CpsID is 0.
class CatalogueTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        // addComposer and the connection belong to the base fixture, so the base is set up before
        // either is used.
        ItemTest::SetUp();
        cps = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    }
    qint32 genre(const QString &name, qint32 owner = 0)
    {
        return insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {name, owner ? owner : cps});
    }
    qint32 mainWork(const QString &name, qint32 owner = 0)
    {
        return insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {name, owner ? owner : cps});
    }
    // A genreId or mainId of 0 means unassigned and is stored as 0, not as NULL. The number, in
    // contrast, defaults to a null QVariant.
    qint32 work(const QString &title, qint32 genreId, qint32 mainId = 0, const QVariant &nbr = {}, qint32 owner = 0)
    {
        return insert(u"Compositions"_s,
                      {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"CpsGenreID"_s, u"MainWorkID"_s, u"GenreID"_s},
                      {title, nbr, owner ? owner : cps, genreId, mainId, 0});
    }
    // A catalogue file of the given rows, each seven values (a null QVariant is absent).
    QString file(const QList<QVariantList> &rows, const QStringList &names = CatalogFile::FieldNames())
    {
        // Values are matched to fields by position, so each row needs as many values as there are
        // names. Every call writes the same in.vlcg, so a later call replaces the file of an
        // earlier one and the path alone does not identify a set of rows.
        PersistedRecordset rs;
        // The declared size is 0 here, while exported fields carry FieldSize(i). Check is still
        // expected to refuse 51 characters in the number field, so its limit cannot come from the
        // declared size.
        for (const QString &n : names)
            rs.appendField(n, FieldType::VarWChar, 0, true);
        for (const QVariantList &r : rows)
            rs.addRow(r);
        QString path = dir.filePath(QStringLiteral("in.vlcg"));
        rs.save(path);
        return path;
    }
    // The condition is pasted into the SQL as text while its values are bound. Sorting by title
    // lets callers compare with a fixed list, whatever the insertion order was.
    QStringList titles(const QString &where, const QVariantList &params)
    {
        QStringList out;
        Recordset rs =
            cn.query(u"SELECT CompTitle FROM Compositions WHERE "_s + where + u" ORDER BY CompTitle"_s, params);
        while (rs.next())
            out << rs.text(0);
        return out;
    }

    // Each test gets its own fixture object and so its own directory, which is deleted with its
    // files when the fixture is destroyed.
    QTemporaryDir dir;
    qint32 cps = 0;
};

// Load is called once, before the commands. The later expectations hold without a reload, so each
// command has to change the rows and also what nodeName and worksOf return.
TEST_F(CatalogueTest, NodesAndWorksComeFromOneReadEachAndCommandsKeepThemInStep)
{
    const qint32 sonatas = genre(u"Sonatas"_s);
    const qint32 cantatas = genre(u"Cantatas"_s);
    // The owner only has to be a different id. This genre must show up neither in the node list,
    // which stays at 2, nor in NameExists.
    genre(u"Other composer's"_s, cps + 1);
    const qint32 mass = mainWork(u"Mass in B minor"_s);
    work(u"Kyrie"_s, 0, mass, u"232"_s);
    work(u"Sonata 1"_s, sonatas, 0, u"1001"_s);
    work(u"Sonata 2"_s, sonatas, 0, u"1003"_s);
    const qint32 bwv4 = work(u"Christ lag"_s, cantatas, 0, u"4"_s);

    CatalogueData data(cn, cps);
    data.Load();
    ASSERT_EQ(data.nodes(CatalogueView::Genres).size(), 2);
    // Sonatas was inserted first and has the lower id, so Cantatas at index 0 shows that nodes are
    // ordered by name.
    EXPECT_EQ(data.nodes(CatalogueView::Genres)[0].name, u"Cantatas"_s);
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, sonatas).size(), 2);
    // Node 0 collects the works that have no genre, here Kyrie alone. value(0) returns a default
    // work if the list is empty, so a miss fails the comparison instead of reading out of range.
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, 0).value(0).title, u"Kyrie"_s);
    // Of the four works only Kyrie belongs to the mass; both sonatas and Christ lag have main work
    // 0, which makes three.
    EXPECT_EQ(data.worksOf(CatalogueView::MainWorks, 0).size(), 3);
    EXPECT_EQ(data.worksOf(CatalogueView::MainWorks, mass).size(), 1);

    // Names compare under the collation, not as LIKE patterns.
    EXPECT_TRUE(data.NameExists(CatalogueView::Genres, u"sonatas"_s));
    EXPECT_FALSE(data.NameExists(CatalogueView::Genres, u"Son%"_s));
    EXPECT_FALSE(data.NameExists(CatalogueView::Genres, u"Other composer's"_s));
    // The apostrophe and double quotes have to arrive as plain data, both in the row and in the
    // name that nodeName returns.
    const qint32 added = data.AddNode(CatalogueView::Genres, u"Organ's \"works\""_s);
    EXPECT_EQ(data.nodeName(CatalogueView::Genres, added), u"Organ's \"works\""_s);

    // Christ lag moves from Cantatas to the new genre, so Cantatas is empty from here on but still
    // exists.
    data.SetWorksNode(CatalogueView::Genres, {bwv4}, added);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsGenreID = ?"_s, {added}), 1);
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, added).size(), 1);

    data.RemoveNodes(CatalogueView::Genres, {sonatas, added});
    // Sonatas and the added genre are gone and Cantatas is left. The composer filter keeps the
    // genre of cps + 1 out of the count.
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 1);
    // Removing a genre keeps its works and sends them to node 0: Kyrie was already there, two
    // sonatas and Christ lag join it, 1 + 2 + 1 = 4.
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, 0).size(), 4);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsGenreID = 0"_s), 4);
}

TEST_F(CatalogueTest, RemovingNodesIsAllOrNothing)
{
    const qint32 a = genre(u"A"_s);
    const qint32 b = genre(u"B"_s);
    work(u"w"_s, b);
    // The trigger refuses the deletion of B only, so A could be deleted on its own. After the
    // error both genres must exist and w must still point to B, which means that the release of
    // works to genre 0 is undone too.
    cn.exec(u"CREATE TRIGGER fail BEFORE DELETE ON CpsGenres WHEN old.CpsGenreName = 'B' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
    CatalogueData data(cn, cps);
    data.Load();
    EXPECT_ANY_THROW(data.RemoveNodes(CatalogueView::Genres, {a, b}));
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 2);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsGenreID = ?"_s, {b}), 1);
}

TEST_F(CatalogueTest, FileNameReplacesBlanksAndCharactersThatLeadElsewhere)
{
    // Each replaced character gives one underscore and runs are not merged, so two blanks become
    // two underscores. Dots and accented letters stay: ".." plus ".vlcg" is "...vlcg". An empty
    // name leaves the extension alone.
    const std::pair<const char *, const char *> cases[] = {
        {"Bach  Johann", "Bach__Johann.vlcg"},
        {"AC/DC", "AC_DC.vlcg"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.vlcg"},
        {"..", "...vlcg"},
        {"Dvořák", "Dvořák.vlcg"},
        {"", ".vlcg"},
    };
    // The table holds UTF-8 bytes in plain char literals, so both sides are decoded before they
    // are compared.
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CatalogFile::FileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(CatalogFile::FileName(QStringLiteral("a\tb")), u"a_b.vlcg"_s);
}

// ExportRefusal returns an empty string when the export may go ahead and the message for the user
// otherwise.
TEST_F(CatalogueTest, ExportIsRefusedWhileAWorkHasNoExistingGenre)
{
    const qint32 g = genre(u"Suites"_s);
    work(u"w1"_s, g);
    EXPECT_TRUE(CatalogFile::ExportRefusal(cn, cps).isEmpty());
    const qint32 w = work(u"w2"_s, 0);
    EXPECT_TRUE(
        CatalogFile::ExportRefusal(cn, cps).startsWith(u"Not all the works are classified by Catalog Genre."_s));
    // Genre 999 has no row. A test for 0 alone would let this work through, and it would then have
    // no genre name to export.
    cn.exec(u"UPDATE Compositions SET CpsGenreID = 999 WHERE CompID = ?"_s, {w});
    EXPECT_FALSE(CatalogFile::ExportRefusal(cn, cps).isEmpty());
}

TEST_F(CatalogueTest, ExportWritesSevenWideFieldsByGenreWithAbsentValuesAsNull)
{
    // Zeta gets the lower id but the later name, so ordering by id and ordering by name give
    // opposite results for the two works.
    const qint32 late = genre(u"Zeta"_s);
    const qint32 early = genre(u"Alpha"_s);
    const qint32 mw = mainWork(u"Well-Tempered Clavier"_s);
    const qint32 gg = insert(u"Genres"_s, {u"GenreName"_s}, {u"Keyboard"_s});
    insert(u"Compositions"_s,
           {u"CompTitle"_s, u"CompSubTitle"_s, u"CompNbr"_s, u"CompYear"_s, u"CpsID"_s, u"CpsGenreID"_s,
            u"MainWorkID"_s, u"GenreID"_s},
           {u"Prelude"_s, u"in C"_s, u"846"_s, u"1722"_s, cps, late, mw, gg});
    work(u"Fugue"_s, early);
    const QString path = dir.filePath(u"out.vlcg"_s);
    QFile::remove(path);
    CatalogFile::Export(cn, cps, path);

    PersistedRecordset rs = PersistedRecordset::open(path);
    ASSERT_EQ(rs.fieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rs.field(i).name, CatalogFile::FieldNames()[i]);
        EXPECT_EQ(rs.field(i).type, FieldType::VarWChar);
        EXPECT_EQ(int(rs.field(i).definedSize), CatalogFile::FieldSize(i));
    }
    // Columns are read by their position in FieldNames: 0 is the title, 3 the main work, 5 the
    // composer's genre and 6 the general genre.
    const QList<QVariantList> rows = rs.getRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), u"Prelude"_s); // genre id order, not name order
    EXPECT_EQ(rows[0][3].toString(), u"Well-Tempered Clavier"_s);
    EXPECT_EQ(rows[0][6].toString(), u"Keyboard"_s);
    // Fugue was stored with MainWorkID 0 and GenreID 0, which lead to no name. The file must hold
    // null there rather than empty text.
    EXPECT_TRUE(rows[1][3].isNull());
    EXPECT_TRUE(rows[1][6].isNull());
    EXPECT_EQ(rows[1][5].toString(), u"Alpha"_s);
    EXPECT_TRUE(CatalogFile::Check(rs, u"out.vlcg"_s).isEmpty());
}

TEST_F(CatalogueTest, ExportRefusesWhatTheImportWouldRefuseNamingTheWork)
{
    // One fault per case, put into the named column of an otherwise good work. An empty reason
    // marks the length case: the loop appends six characters, so "17310" grows from 5 to 11, and
    // "Invalid length" is expected.
    struct Case
    {
        const char *column;
        QString value;
        QString field;
        QString reason;
    };
    const QList<Case> cases{
        {"CompTitle", u"Air\ton the G string"_s, u"CompTitle"_s, u"Invalid character"_s},
        {"CompSubTitle", u"first line\nsecond"_s, u"CompSubTitle"_s, u"Invalid character"_s},
        {"CompNbr", u"1068\r"_s, u"CompNbr"_s, u"Invalid character"_s},
        {"CompYear", u"17310"_s, u"CompYear"_s, u""_s}, // eleven characters below
    };
    const qint32 g = genre(u"Suites"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // Clearing the table leaves the fault of the current case as the only one, so the message
        // cannot come from the case before.
        cn.exec(u"DELETE FROM Compositions"_s);
        work(u"Good"_s, g);
        // The faulty work comes after a good one, so the message has to name the work that failed
        // and not simply the first.
        const qint32 bad = work(u"Suite"_s, g);
        const QString value = c.reason.isEmpty() ? c.value + u"123456"_s : c.value;
        // A column name cannot be bound as a parameter, so it is put into the statement text; the
        // value is bound and keeps its control characters.
        cn.exec(QStringLiteral("UPDATE Compositions SET %1 = ? WHERE CompID = ?").arg(QString::fromLatin1(c.column)),
                {value, bad});
        const QString path = dir.filePath(u"bad.vlcg"_s);
        QFile::remove(path);
        // A file with known content is put at the target path, so a refused export that had
        // already truncated or replaced it would be noticed.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
        old.close();
        try {
            CatalogFile::Export(cn, cps, path);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "exported";
        } catch (const RecordsetError &e) {
            // In the title case the fault is in the title itself, so the message quotes the
            // altered title. In the other cases the work is still called Suite.
            const QString title = c.field == u"CompTitle"_s ? value : QStringLiteral("Suite");
            EXPECT_TRUE(e.message().contains(u"Work: \""_s + title + u"\""_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"Field: "_s + c.field + u": "_s
                                             + (c.reason.isEmpty() ? QStringLiteral("Invalid length") : c.reason)))
                << e.message().toStdString();
        }
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "earlier export"); // the earlier file is kept
        old.close();
    }
    // The same works with the character gone export and pass the import's check.
    cn.exec(u"UPDATE Compositions SET CompYear = '1731'"_s);
    const QString path = dir.filePath(u"good.vlcg"_s);
    // Only the two works of the last case are left, and the overlong year was the one fault among
    // them, so this export must succeed.
    CatalogFile::Export(cn, cps, path);
    EXPECT_TRUE(CatalogFile::Check(CatalogFile::Open(path), u"good.vlcg"_s).isEmpty());
}

TEST_F(CatalogueTest, ExportReimportedIntoAnotherComposerGivesTheSameCatalogue)
{
    const qint32 g1 = genre(u"Cantatas"_s);
    // Quotes could break SQL built as text, and % and _ would act as wildcards in a LIKE
    // comparison. The name must come through export and import unchanged.
    const qint32 g2 = genre(u"O'Brien's \"songs\" 100%_"_s);
    const qint32 mw = mainWork(u"Passion"_s);
    work(u"Aria"_s, g1, mw, u"244"_s);
    work(u"Chorale"_s, g1, mw, u"245"_s);
    work(u"Lied"_s, g2, 0, u"3"_s);
    const QString path = dir.filePath(u"roundtrip.vlcg"_s);
    CatalogFile::Export(cn, cps, path);

    const qint32 other = addComposer(u"Telemann"_s);
    const PersistedRecordset rs = CatalogFile::Open(path);
    ASSERT_TRUE(CatalogFile::Check(rs, u"roundtrip.vlcg"_s).isEmpty());
    // Import takes the recordset that was already opened and checked, with the file name passed
    // only as text, and returns the number of works it added.
    EXPECT_EQ(CatalogImport::Import(cn, other, u"Telemann"_s, u"roundtrip.vlcg"_s, rs), 3);

    // Compares names instead of ids, as the second composer's genres and main works are new rows
    // with other ids. The left joins keep Lied in the list although it has no main work.
    const auto shape = [this](qint32 c) {
        QStringList out;
        Recordset q = cn.query(u"SELECT c.CompTitle, c.CompNbr, g.CpsGenreName, m.MainWorkName FROM Compositions c "
                               "LEFT JOIN CpsGenres g ON g.CpsGenreID = c.CpsGenreID "
                               "LEFT JOIN MainWorks m ON m.MainWorkID = c.MainWorkID WHERE c.CpsID = ? ORDER BY 1"_s,
                               {c});
        while (q.next())
            out << q.text(0) + u"|"_s + q.text(1) + u"|"_s + q.text(2) + u"|"_s + q.text(3);
        return out;
    };
    EXPECT_EQ(shape(other), shape(cps));
    // Rows created by an import carry wkl = 1. The first composer's rows were made by hand, which
    // is why HasImportedCatalog is false for it below.
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ? AND wkl = 1"_s, {other}), 2);
    EXPECT_EQ(count(u"MainWorks"_s, u"CpsID = ? AND wkl = 1"_s, {other}), 1);
    EXPECT_TRUE(CatalogImport::HasImportedCatalog(cn, other));
    EXPECT_FALSE(CatalogImport::HasImportedCatalog(cn, cps));
    const QList<ImportedCatalog> list = CatalogImport::List(cn);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].fileName, u"roundtrip.vlcg"_s);
    EXPECT_EQ(list[0].cpsName, u"Telemann"_s);
    // One imported catalogue per composer.
    EXPECT_ANY_THROW(CatalogImport::Import(cn, other, u"Telemann"_s, u"again.vlcg"_s, rs));
    // The refused second import has added nothing: the count is still the 3 works of the first.
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {other}), 3);
}

TEST_F(CatalogueTest, CheckRefusesBadFilesNamingRowAndField)
{
    // A valid row may have null in the main work (index 3) and in the general genre (index 6).
    const QVariantList good{u"Title"_s, u"Sub"_s, u"1"_s, QVariant(), u"1700"_s, u"Genre"_s, QVariant()};
    // Copies the good row and changes one value. The index counts from 0 while messages count rows
    // and fields from 1, so with(2, ...) is reported as "Field: 3".
    auto with = [&](int field, const QVariant &v) {
        QVariantList r = good;
        r[field] = v;
        return r;
    };
    struct Case
    {
        const char *what;
        QList<QVariantList> rows;
        QStringList names;
        const char *message;
    };
    QStringList swapped = CatalogFile::FieldNames();
    // The file still has seven fields with the right names, so only a comparison position by
    // position can refuse it.
    swapped.swapItemsAt(0, 1);
    const Case cases[] = {
        {"six fields", {good.mid(0, 6)}, CatalogFile::FieldNames().mid(0, 6), "Invalid Catalog file!"},
        {"fields out of order", {good}, swapped, "Invalid Catalog file!"},
        {"no rows", {}, CatalogFile::FieldNames(), "The Catalog file holds no works."},
        {"empty title row 3", {good, good, with(0, u""_s)}, CatalogFile::FieldNames(), "Work Title missed in Row: 3"},
        {"null title", {with(0, QVariant())}, CatalogFile::FieldNames(), "Work Title missed in Row: 1"},
        {"null genre", {good, with(5, QVariant())}, CatalogFile::FieldNames(), "Catalog Genre missed in Row: 2"},
        {"long number",
         {good, with(2, QString(51, u'x'))},
         CatalogFile::FieldNames(),
         "Row: 2, Field: 3: Invalid length\nMust be: 50"},
        {"control character",
         {with(3, u"Main\nwork"_s)},
         CatalogFile::FieldNames(),
         "Row: 1, Field: 4: Invalid character"},
        // Titles and genres of all rows are checked before any length.
        {"missing title after a long value",
         {with(2, QString(51, u'x')), good, with(0, u""_s)},
         CatalogFile::FieldNames(),
         "Work Title missed in Row: 3"},
        {"missing genre after a control character",
         {with(1, u"a\tb"_s), with(5, u""_s)},
         CatalogFile::FieldNames(),
         "Catalog Genre missed in Row: 2"},
    };
    for (const Case &c : cases) {
        const PersistedRecordset rs = PersistedRecordset::open(file(c.rows, c.names));
        const QString msg = CatalogFile::Check(rs, u"in.vlcg"_s);
        // The start of the message is fixed by each case; the file name may stand anywhere in it
        // and is looked for separately.
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << msg.toStdString();
        EXPECT_TRUE(msg.contains(u"in.vlcg"_s)) << c.what;
    }
    // Exactly 50 characters are accepted in the number field, the boundary to the 51 refused
    // above.
    const PersistedRecordset ok = PersistedRecordset::open(file({good, with(2, QString(50, u'x'))}));
    EXPECT_TRUE(CatalogFile::Check(ok, u"in.vlcg"_s).isEmpty());

    // Progress runs over both passes: a row at a time, to twice the rows.
    QList<int> done;
    const auto record = [&done](int d, int total) {
        // Three rows in each of two passes give the total of 6, which stays the same from the
        // first call to the last.
        EXPECT_EQ(total, 6);
        done << d;
    };
    const PersistedRecordset three = PersistedRecordset::open(file({good, good, good}));
    EXPECT_TRUE(CatalogFile::Check(three, u"in.vlcg"_s, record).isEmpty());
    EXPECT_EQ(done, QList<int>({1, 2, 3, 4, 5, 6}));
    // The callback only appends, so the six entries of the full run have to go before the next one
    // is recorded.
    done.clear();
    // The overlong year in row 2 is found in the second pass. A row is reported once it has
    // passed, so the calls are 3 for the first pass and 1 for row 1 of the second, ending at 4.
    const PersistedRecordset longSecond = PersistedRecordset::open(file({good, with(4, QString(11, u'1')), good}));
    EXPECT_TRUE(CatalogFile::Check(longSecond, u"in.vlcg"_s, record).startsWith(u"Row: 2, Field: 5: Invalid length"_s));
    EXPECT_EQ(done, QList<int>({1, 2, 3, 4})); // the first pass whole, then the first row of the second
}

TEST_F(CatalogueTest, OpenRefusesOversizedAndForeignFilesBeforeImporting)
{
    const QString big = dir.filePath(u"big.vlcg"_s);
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize gives the file its length without any content being written: one byte more than the
    // limit is enough to be refused.
    ASSERT_TRUE(f.resize(CatalogFile::MaxFileBytes + 1));
    f.close();
    try {
        CatalogFile::Open(big);
        FAIL() << "opened";
    } catch (const RecordsetError &e) {
        EXPECT_TRUE(e.message().contains(u"big.vlcg"_s));
    }
    const QString junk = dir.filePath(u"junk.vlcg"_s);
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("not a recordset");
    j.close();
    // This file is far below the size limit, so it is the content that is refused, with the same
    // exception type as the size.
    EXPECT_THROW(CatalogFile::Open(junk), RecordsetError);
}

TEST_F(CatalogueTest, ImportReusesExistingNamesAndAFailingInsertLeavesEverythingAsItWas)
{
    // Differs from the file's "Sonatas" only in case. The import has to find this genre and use it
    // instead of adding a second one.
    const qint32 own = genre(u"sonatas"_s);
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Chamber"_s});
    // S1 has null where S2 has empty text, and both name the main work "Set", which must be
    // created once. "chamber" matches the existing Chamber, while "New global" and "Partitas" are
    // new.
    const QString path = file({{u"S1"_s, QVariant(), QVariant(), u"Set"_s, QVariant(), u"Sonatas"_s, u"chamber"_s},
                               {u"S2"_s, u""_s, u"2"_s, u"Set"_s, u"1720"_s, u"Sonatas"_s, u"New global"_s},
                               {u"P1"_s, u""_s, u"3"_s, QVariant(), u""_s, u"Partitas"_s, QVariant()}});
    const PersistedRecordset rs = PersistedRecordset::open(path);
    // The general genres are counted beforehand so that the expectations don't depend on what the
    // table held already.
    const qint32 globals = count(u"Genres"_s);

    // P1 is the last row of the file, so the two works before it are accepted by the trigger. The
    // failure must still leave no work, genre, main work or catalogue entry from this import.
    cn.exec(u"CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN new.CompTitle = 'P1' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
    EXPECT_ANY_THROW(CatalogImport::Import(cn, cps, u"Bach"_s, u"in.vlcg"_s, rs));
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 0);
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 1);
    EXPECT_EQ(count(u"MainWorks"_s), 0);
    EXPECT_EQ(count(u"Genres"_s), globals);
    EXPECT_EQ(count(u"Catalogs"_s), 0);
    cn.exec(u"DROP TRIGGER fail"_s);

    // With the trigger dropped the same recordset is imported again, so a failed import must leave
    // it usable from its first row.
    EXPECT_EQ(CatalogImport::Import(cn, cps, u"Bach"_s, u"in.vlcg"_s, rs), 3);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsGenreID = ? AND wkl = 1"_s, {own}), 2);
    // The existing genre plus Partitas gives 2. In the same way the two "Set" rows give one main
    // work, and only "New global" is added to the general genres.
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 2);
    EXPECT_EQ(count(u"MainWorks"_s, u"CpsID = ? AND wkl = 1"_s, {cps}), 1);
    EXPECT_EQ(count(u"Genres"_s), globals + 1);
    // Null subtitle and number in the file are stored as empty strings.
    EXPECT_EQ(count(u"Compositions"_s, u"CompTitle = 'S1' AND CompSubTitle = '' AND CompNbr = ''"_s), 1);
}

TEST_F(CatalogueTest, RemovalKeepsWhatRecordingsHoldAndTakesTheRestWithItsDependants)
{
    const qint32 own = genre(u"Own"_s);
    const qint32 ownWork = work(u"Own work"_s, own);
    // Held gets a recording below and must stay. Gone gets dependants and must go with them, Gone
    // too shares its genre with Held, and Joined sits in a genre that the composer had before the
    // import.
    const PersistedRecordset rs =
        PersistedRecordset::open(file({{u"Held"_s, u""_s, u""_s, u"Held set"_s, u""_s, u"Kept genre"_s, u""_s},
                                       {u"Gone"_s, u""_s, u""_s, u"Gone set"_s, u""_s, u"Gone genre"_s, u""_s},
                                       {u"Gone too"_s, u""_s, u""_s, QVariant(), u""_s, u"Kept genre"_s, u""_s},
                                       {u"Joined"_s, u""_s, u""_s, QVariant(), u""_s, u"Own"_s, u""_s}}));
    CatalogImport::Import(cn, cps, u"Bach"_s, u"in.vlcg"_s, rs);
    // Import returns only a count, so the ids of the new rows are looked up by name.
    const qint32 held = cn.scalar(u"SELECT CompID FROM Compositions WHERE CompTitle = 'Held'"_s).toInt();
    const qint32 gone = cn.scalar(u"SELECT CompID FROM Compositions WHERE CompTitle = 'Gone'"_s).toInt();
    const qint32 goneGenre = cn.scalar(u"SELECT CpsGenreID FROM CpsGenres WHERE CpsGenreName = 'Gone genre'"_s).toInt();
    addWorkOnRec(held, addRecording(u"A disc"_s), cps);
    // A personage, a description card and the card's document file hang on Gone; the removal has
    // to take all three.
    insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {gone, u"Hero"_s});
    const qint32 card = insert(u"Cards"_s, {u"RelatedCat"_s, u"RelatedID"_s, u"OrderNbr"_s}, {u"Comp"_s, gone, 1});
    touch(docFile(card));
    // The composer's own work put into an imported genre.
    cn.exec(u"UPDATE Compositions SET CpsGenreID = ? WHERE CompID = ?"_s, {goneGenre, ownWork});

    // The documents folder is passed in because the cards' files lie outside the database.
    const CatalogRemoval r = CatalogImport::Remove(cn, cps, folders().documents);
    EXPECT_EQ(r.kept, 1);
    // Gone, Gone too and Joined are removed. Joined goes although its genre is the composer's own,
    // as it came with the import.
    EXPECT_EQ(r.removed, 3);
    EXPECT_EQ(titles(u"CpsID = ?"_s, {cps}), QStringList({u"Held"_s, u"Own work"_s}));
    // Held stays but loses its import mark, so from now on it counts as the composer's own work.
    EXPECT_EQ(count(u"Compositions"_s, u"wkl <> 0"_s), 0);
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 2); // Own and Kept genre
    // Held still uses this genre, so it survives the deletion of Gone too and has its mark cleared
    // like the work.
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsGenreName = 'Kept genre' AND wkl = 0"_s), 1);
    EXPECT_EQ(count(u"MainWorks"_s, u"MainWorkName = 'Held set' AND wkl = 0"_s), 1);
    EXPECT_EQ(count(u"MainWorks"_s), 1);
    // Own work was not imported and stays, but the genre it had been put into is gone, so it falls
    // back to genre 0.
    EXPECT_EQ(count(u"Compositions"_s, u"CompID = ? AND CpsGenreID = 0"_s, {ownWork}), 1);
    EXPECT_EQ(count(u"Personages"_s), 0);
    EXPECT_EQ(count(u"Cards"_s, u"CardID = ?"_s, {card}), 0);
    EXPECT_FALSE(QFile::exists(docFile(card)));
    // With the catalogue entry gone HasImportedCatalog turns false again.
    EXPECT_EQ(count(u"Catalogs"_s), 0);
    EXPECT_FALSE(CatalogImport::HasImportedCatalog(cn, cps));
}

} // namespace
