#include "support/itemtestdata.h"

#include "platform/connection.h"
#include "platform/persistedrecordset.h"
#include "platform/recordseterror.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cataloguedata.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vl;

namespace {

class CatalogueTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer("Bach", "Johann Sebastian");
    }
    qint32 genre(const QString &name, qint32 owner = 0)
    {
        return insert("CpsGenres", {"CpsGenreName", "CpsID"}, {name, owner ? owner : cps});
    }
    qint32 mainWork(const QString &name, qint32 owner = 0)
    {
        return insert("MainWorks", {"MainWorkName", "CpsID"}, {name, owner ? owner : cps});
    }
    qint32 work(const QString &title, qint32 genreId, qint32 mainId = 0, const QVariant &nbr = {}, qint32 owner = 0)
    {
        return insert("Compositions", {"CompTitle", "CompNbr", "CpsID", "CpsGenreID", "MainWorkID", "GenreID"},
                      {title, nbr, owner ? owner : cps, genreId, mainId, 0});
    }
    // A catalogue file of the given rows, each seven values (a null QVariant is absent).
    QString file(const QList<QVariantList> &rows, const QStringList &names = CatalogFile::FieldNames())
    {
        PersistedRecordset rs;
        for (const QString &n : names)
            rs.appendField(n, FieldType::VarWChar, 0, true);
        for (const QVariantList &r : rows)
            rs.addRow(r);
        const QString path = dir.filePath(QStringLiteral("in.vlcg"));
        rs.save(path);
        return path;
    }
    QStringList titles(const QString &where, const QVariantList &params)
    {
        QStringList out;
        Recordset rs = cn.query("SELECT CompTitle FROM Compositions WHERE " + where + " ORDER BY CompTitle", params);
        while (rs.next())
            out << rs.text(0);
        return out;
    }

    QTemporaryDir dir;
    qint32 cps = 0;
};

TEST_F(CatalogueTest, NodesAndWorksComeFromOneReadEachAndCommandsKeepThemInStep)
{
    const qint32 sonatas = genre("Sonatas");
    const qint32 cantatas = genre("Cantatas");
    genre("Other composer's", cps + 1);
    const qint32 mass = mainWork("Mass in B minor");
    work("Kyrie", 0, mass, "232");
    work("Sonata 1", sonatas, 0, "1001");
    work("Sonata 2", sonatas, 0, "1003");
    const qint32 bwv4 = work("Christ lag", cantatas, 0, "4");

    CatalogueData data(cn, cps);
    data.Load();
    ASSERT_EQ(data.nodes(CatalogueView::Genres).size(), 2);
    EXPECT_EQ(data.nodes(CatalogueView::Genres)[0].name, "Cantatas");
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, sonatas).size(), 2);
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, 0).value(0).title, "Kyrie");
    EXPECT_EQ(data.worksOf(CatalogueView::MainWorks, 0).size(), 3);
    EXPECT_EQ(data.worksOf(CatalogueView::MainWorks, mass).size(), 1);

    // Names compare under the collation, not as LIKE patterns.
    EXPECT_TRUE(data.NameExists(CatalogueView::Genres, "sonatas"));
    EXPECT_FALSE(data.NameExists(CatalogueView::Genres, "Son%"));
    EXPECT_FALSE(data.NameExists(CatalogueView::Genres, "Other composer's"));
    const qint32 added = data.AddNode(CatalogueView::Genres, "Organ's \"works\"");
    EXPECT_EQ(data.nodeName(CatalogueView::Genres, added), "Organ's \"works\"");

    data.SetWorksNode(CatalogueView::Genres, {bwv4}, added);
    EXPECT_EQ(count("Compositions", "CpsGenreID = ?", {added}), 1);
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, added).size(), 1);

    data.RemoveNodes(CatalogueView::Genres, {sonatas, added});
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 1);
    EXPECT_EQ(data.worksOf(CatalogueView::Genres, 0).size(), 4);
    EXPECT_EQ(count("Compositions", "CpsGenreID = 0"), 4);
}

TEST_F(CatalogueTest, RemovingNodesIsAllOrNothing)
{
    const qint32 a = genre("A");
    const qint32 b = genre("B");
    work("w", b);
    cn.exec("CREATE TRIGGER fail BEFORE DELETE ON CpsGenres WHEN old.CpsGenreName = 'B' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END");
    CatalogueData data(cn, cps);
    data.Load();
    EXPECT_ANY_THROW(data.RemoveNodes(CatalogueView::Genres, {a, b}));
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 2);
    EXPECT_EQ(count("Compositions", "CpsGenreID = ?", {b}), 1);
}

TEST_F(CatalogueTest, FileNameReplacesBlanksAndCharactersThatLeadElsewhere)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Bach  Johann", "Bach__Johann.vlcg"},
        {"AC/DC", "AC_DC.vlcg"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.vlcg"},
        {"..", "...vlcg"},
        {"Dvořák", "Dvořák.vlcg"},
        {"", ".vlcg"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CatalogFile::FileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_EQ(CatalogFile::FileName(QStringLiteral("a\tb")), "a_b.vlcg");
}

TEST_F(CatalogueTest, ExportIsRefusedWhileAWorkHasNoExistingGenre)
{
    const qint32 g = genre("Suites");
    work("w1", g);
    EXPECT_TRUE(CatalogFile::ExportRefusal(cn, cps).isEmpty());
    const qint32 w = work("w2", 0);
    EXPECT_TRUE(CatalogFile::ExportRefusal(cn, cps).startsWith("Not all the works are classified by Catalog Genre."));
    cn.exec("UPDATE Compositions SET CpsGenreID = 999 WHERE CompID = ?", {w});
    EXPECT_FALSE(CatalogFile::ExportRefusal(cn, cps).isEmpty());
}

TEST_F(CatalogueTest, ExportWritesSevenWideFieldsByGenreWithAbsentValuesAsNull)
{
    const qint32 late = genre("Zeta");
    const qint32 early = genre("Alpha");
    const qint32 mw = mainWork("Well-Tempered Clavier");
    const qint32 gg = insert("Genres", {"GenreName"}, {"Keyboard"});
    insert("Compositions",
           {"CompTitle", "CompSubTitle", "CompNbr", "CompYear", "CpsID", "CpsGenreID", "MainWorkID", "GenreID"},
           {"Prelude", "in C", "846", "1722", cps, late, mw, gg});
    work("Fugue", early);
    const QString path = dir.filePath("out.vlcg");
    QFile::remove(path);
    CatalogFile::Export(cn, cps, path);

    PersistedRecordset rs = PersistedRecordset::open(path);
    ASSERT_EQ(rs.fieldCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(rs.field(i).name, CatalogFile::FieldNames()[i]);
        EXPECT_EQ(rs.field(i).type, FieldType::VarWChar);
        EXPECT_EQ(int(rs.field(i).definedSize), CatalogFile::FieldSize(i));
    }
    const QList<QVariantList> rows = rs.getRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), "Prelude"); // genre id order, not name order
    EXPECT_EQ(rows[0][3].toString(), "Well-Tempered Clavier");
    EXPECT_EQ(rows[0][6].toString(), "Keyboard");
    EXPECT_TRUE(rows[1][3].isNull());
    EXPECT_TRUE(rows[1][6].isNull());
    EXPECT_EQ(rows[1][5].toString(), "Alpha");
    EXPECT_TRUE(CatalogFile::Check(rs, "out.vlcg").isEmpty());
}

TEST_F(CatalogueTest, ExportRefusesWhatTheImportWouldRefuseNamingTheWork)
{
    struct Case
    {
        const char *column;
        QString value;
        QString field;
        QString reason;
    };
    const QList<Case> cases{
        {"CompTitle", "Air\ton the G string", "CompTitle", "Invalid character"},
        {"CompSubTitle", "first line\nsecond", "CompSubTitle", "Invalid character"},
        {"CompNbr", "1068\r", "CompNbr", "Invalid character"},
        {"CompYear", "17310", "CompYear", ""}, // eleven characters below
    };
    const qint32 g = genre("Suites");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        cn.exec("DELETE FROM Compositions");
        work("Good", g);
        const qint32 bad = work("Suite", g);
        const QString value = c.reason.isEmpty() ? c.value + "123456" : c.value;
        cn.exec(QStringLiteral("UPDATE Compositions SET %1 = ? WHERE CompID = ?").arg(c.column), {value, bad});
        const QString path = dir.filePath("bad.vlcg");
        QFile::remove(path);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
        old.close();
        try {
            CatalogFile::Export(cn, cps, path);
            ADD_FAILURE() << "exported";
        } catch (const RecordsetError &e) {
            const QString title = c.field == "CompTitle" ? value : QStringLiteral("Suite");
            EXPECT_TRUE(e.message().contains("Work: \"" + title + "\"")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("Field: " + c.field + ": "
                                             + (c.reason.isEmpty() ? QStringLiteral("Invalid length") : c.reason)))
                << e.message().toStdString();
        }
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "earlier export"); // the earlier file is kept
        old.close();
    }
    // The same works with the character gone export and pass the import's check.
    cn.exec("UPDATE Compositions SET CompYear = '1731'");
    const QString path = dir.filePath("good.vlcg");
    CatalogFile::Export(cn, cps, path);
    EXPECT_TRUE(CatalogFile::Check(CatalogFile::Open(path), "good.vlcg").isEmpty());
}

TEST_F(CatalogueTest, ExportReimportedIntoAnotherComposerGivesTheSameCatalogue)
{
    const qint32 g1 = genre("Cantatas");
    const qint32 g2 = genre("O'Brien's \"songs\" 100%_");
    const qint32 mw = mainWork("Passion");
    work("Aria", g1, mw, "244");
    work("Chorale", g1, mw, "245");
    work("Lied", g2, 0, "3");
    const QString path = dir.filePath("roundtrip.vlcg");
    CatalogFile::Export(cn, cps, path);

    const qint32 other = addComposer("Telemann");
    const PersistedRecordset rs = CatalogFile::Open(path);
    ASSERT_TRUE(CatalogFile::Check(rs, "roundtrip.vlcg").isEmpty());
    EXPECT_EQ(CatalogImport::Import(cn, other, "Telemann", "roundtrip.vlcg", rs), 3);

    const auto shape = [this](qint32 c) {
        QStringList out;
        Recordset q = cn.query("SELECT c.CompTitle, c.CompNbr, g.CpsGenreName, m.MainWorkName FROM Compositions c "
                               "LEFT JOIN CpsGenres g ON g.CpsGenreID = c.CpsGenreID "
                               "LEFT JOIN MainWorks m ON m.MainWorkID = c.MainWorkID WHERE c.CpsID = ? ORDER BY 1",
                               {c});
        while (q.next())
            out << q.text(0) + "|" + q.text(1) + "|" + q.text(2) + "|" + q.text(3);
        return out;
    };
    EXPECT_EQ(shape(other), shape(cps));
    EXPECT_EQ(count("CpsGenres", "CpsID = ? AND wkl = 1", {other}), 2);
    EXPECT_EQ(count("MainWorks", "CpsID = ? AND wkl = 1", {other}), 1);
    EXPECT_TRUE(CatalogImport::HasImportedCatalog(cn, other));
    EXPECT_FALSE(CatalogImport::HasImportedCatalog(cn, cps));
    const QList<ImportedCatalog> list = CatalogImport::List(cn);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].fileName, "roundtrip.vlcg");
    EXPECT_EQ(list[0].cpsName, "Telemann");
    // One imported catalogue per composer.
    EXPECT_ANY_THROW(CatalogImport::Import(cn, other, "Telemann", "again.vlcg", rs));
    EXPECT_EQ(count("Compositions", "CpsID = ?", {other}), 3);
}

TEST_F(CatalogueTest, CheckRefusesBadFilesNamingRowAndField)
{
    const QVariantList good{"Title", "Sub", "1", QVariant(), "1700", "Genre", QVariant()};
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
    swapped.swapItemsAt(0, 1);
    const Case cases[] = {
        {"six fields", {good.mid(0, 6)}, CatalogFile::FieldNames().mid(0, 6), "Invalid Catalog file!"},
        {"fields out of order", {good}, swapped, "Invalid Catalog file!"},
        {"no rows", {}, CatalogFile::FieldNames(), "The Catalog file holds no works."},
        {"empty title row 3", {good, good, with(0, "")}, CatalogFile::FieldNames(), "Work Title missed in Row: 3"},
        {"null title", {with(0, QVariant())}, CatalogFile::FieldNames(), "Work Title missed in Row: 1"},
        {"null genre", {good, with(5, QVariant())}, CatalogFile::FieldNames(), "Catalog Genre missed in Row: 2"},
        {"long number",
         {good, with(2, QString(51, 'x'))},
         CatalogFile::FieldNames(),
         "Row: 2, Field: 3: Invalid length\nMust be: 50"},
        {"control character", {with(3, "Main\nwork")}, CatalogFile::FieldNames(), "Row: 1, Field: 4: Invalid character"},
        // Titles and genres of all rows are checked before any length.
        {"missing title after a long value",
         {with(2, QString(51, 'x')), good, with(0, "")},
         CatalogFile::FieldNames(),
         "Work Title missed in Row: 3"},
        {"missing genre after a control character",
         {with(1, "a\tb"), with(5, "")},
         CatalogFile::FieldNames(),
         "Catalog Genre missed in Row: 2"},
    };
    for (const Case &c : cases) {
        const PersistedRecordset rs = PersistedRecordset::open(file(c.rows, c.names));
        const QString msg = CatalogFile::Check(rs, "in.vlcg");
        EXPECT_TRUE(msg.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << msg.toStdString();
        EXPECT_TRUE(msg.contains("in.vlcg")) << c.what;
    }
    const PersistedRecordset ok = PersistedRecordset::open(file({good, with(2, QString(50, 'x'))}));
    EXPECT_TRUE(CatalogFile::Check(ok, "in.vlcg").isEmpty());

    // Progress runs over both passes: a row at a time, to twice the rows.
    QList<int> done;
    const auto record = [&done](int d, int total) {
        EXPECT_EQ(total, 6);
        done << d;
    };
    const PersistedRecordset three = PersistedRecordset::open(file({good, good, good}));
    EXPECT_TRUE(CatalogFile::Check(three, "in.vlcg", record).isEmpty());
    EXPECT_EQ(done, QList<int>({1, 2, 3, 4, 5, 6}));
    done.clear();
    const PersistedRecordset longSecond = PersistedRecordset::open(file({good, with(4, QString(11, '1')), good}));
    EXPECT_TRUE(CatalogFile::Check(longSecond, "in.vlcg", record).startsWith("Row: 2, Field: 5: Invalid length"));
    EXPECT_EQ(done, QList<int>({1, 2, 3, 4})); // the first pass whole, then the first row of the second
}

TEST_F(CatalogueTest, OpenRefusesOversizedAndForeignFilesBeforeImporting)
{
    const QString big = dir.filePath("big.vlcg");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(CatalogFile::MaxFileBytes + 1));
    f.close();
    try {
        CatalogFile::Open(big);
        FAIL() << "opened";
    } catch (const RecordsetError &e) {
        EXPECT_TRUE(e.message().contains("big.vlcg"));
    }
    const QString junk = dir.filePath("junk.vlcg");
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("not a recordset");
    j.close();
    EXPECT_THROW(CatalogFile::Open(junk), RecordsetError);
}

TEST_F(CatalogueTest, ImportReusesExistingNamesAndAFailingInsertLeavesEverythingAsItWas)
{
    const qint32 own = genre("sonatas");
    insert("Genres", {"GenreName"}, {"Chamber"});
    const QString path = file({{"S1", QVariant(), QVariant(), "Set", QVariant(), "Sonatas", "chamber"},
                               {"S2", "", "2", "Set", "1720", "Sonatas", "New global"},
                               {"P1", "", "3", QVariant(), "", "Partitas", QVariant()}});
    const PersistedRecordset rs = PersistedRecordset::open(path);
    const qint32 globals = count("Genres");

    cn.exec("CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN new.CompTitle = 'P1' "
            "BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_ANY_THROW(CatalogImport::Import(cn, cps, "Bach", "in.vlcg", rs));
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 0);
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 1);
    EXPECT_EQ(count("MainWorks"), 0);
    EXPECT_EQ(count("Genres"), globals);
    EXPECT_EQ(count("Catalogs"), 0);
    cn.exec("DROP TRIGGER fail");

    EXPECT_EQ(CatalogImport::Import(cn, cps, "Bach", "in.vlcg", rs), 3);
    EXPECT_EQ(count("Compositions", "CpsGenreID = ? AND wkl = 1", {own}), 2);
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 2);
    EXPECT_EQ(count("MainWorks", "CpsID = ? AND wkl = 1", {cps}), 1);
    EXPECT_EQ(count("Genres"), globals + 1);
    EXPECT_EQ(count("Compositions", "CompTitle = 'S1' AND CompSubTitle = '' AND CompNbr = ''"), 1);
}

TEST_F(CatalogueTest, RemovalKeepsWhatRecordingsHoldAndTakesTheRestWithItsDependants)
{
    const qint32 own = genre("Own");
    const qint32 ownWork = work("Own work", own);
    const PersistedRecordset rs = PersistedRecordset::open(file({{"Held", "", "", "Held set", "", "Kept genre", ""},
                                                                 {"Gone", "", "", "Gone set", "", "Gone genre", ""},
                                                                 {"Gone too", "", "", QVariant(), "", "Kept genre", ""},
                                                                 {"Joined", "", "", QVariant(), "", "Own", ""}}));
    CatalogImport::Import(cn, cps, "Bach", "in.vlcg", rs);
    const qint32 held = cn.scalar("SELECT CompID FROM Compositions WHERE CompTitle = 'Held'").toInt();
    const qint32 gone = cn.scalar("SELECT CompID FROM Compositions WHERE CompTitle = 'Gone'").toInt();
    const qint32 goneGenre = cn.scalar("SELECT CpsGenreID FROM CpsGenres WHERE CpsGenreName = 'Gone genre'").toInt();
    addWorkOnRec(held, addRecording("A disc"), cps);
    insert("Personages", {"CompID", "PersonageName"}, {gone, "Hero"});
    const qint32 card = insert("Cards", {"RelatedCat", "RelatedID", "OrderNbr"}, {"Comp", gone, 1});
    touch(docFile(card));
    // The composer's own work put into an imported genre.
    cn.exec("UPDATE Compositions SET CpsGenreID = ? WHERE CompID = ?", {goneGenre, ownWork});

    const CatalogRemoval r = CatalogImport::Remove(cn, cps, folders().documents);
    EXPECT_EQ(r.kept, 1);
    EXPECT_EQ(r.removed, 3);
    EXPECT_EQ(titles("CpsID = ?", {cps}), QStringList({"Held", "Own work"}));
    EXPECT_EQ(count("Compositions", "wkl <> 0"), 0);
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 2); // Own and Kept genre
    EXPECT_EQ(count("CpsGenres", "CpsGenreName = 'Kept genre' AND wkl = 0"), 1);
    EXPECT_EQ(count("MainWorks", "MainWorkName = 'Held set' AND wkl = 0"), 1);
    EXPECT_EQ(count("MainWorks"), 1);
    EXPECT_EQ(count("Compositions", "CompID = ? AND CpsGenreID = 0", {ownWork}), 1);
    EXPECT_EQ(count("Personages"), 0);
    EXPECT_EQ(count("Cards", "CardID = ?", {card}), 0);
    EXPECT_FALSE(QFile::exists(docFile(card)));
    EXPECT_EQ(count("Catalogs"), 0);
    EXPECT_FALSE(CatalogImport::HasImportedCatalog(cn, cps));
}

} // namespace
