/*
 * Tests how catalogue checks mark the cells of an import grid red, blue or plain according to what
 * the database holds. The fixture fills a small catalogue, and a helper puts one row into a grid,
 * runs the checks of its data type in order and spells the marks as a string for comparison with a
 * table of expected strings. Further tests cover a repeated run, a grid of 40,000 rows with
 * progress texts, a query that fails, and the order and labels of the checks. The checks use the
 * connection inherited from the base fixture, so the catalogue must be filled before they run.
 */
#include "import/importcheck.h"
#include "import/importfields.h"
#include "platform/database/dberror.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// A small catalogue: two composers with works, main works and catalogue genres of their own, and list entries
// whose names hold quotes, apostrophes, LIKE wildcards and letters beyond ASCII.
class ImportCheckTest : public test::ItemTest
{
protected:
    // Bach's id is kept in a member because the checks run for that composer. Mozart's id stays
    // local: his entries are there to prove that another composer's works, main works and
    // catalogue genres are not matched.
    void SetUp() override
    {
        ItemTest::SetUp();
        bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
        const qint32 mozart = addComposer(u"Mozart"_s, u"Wolfgang Amadeus"_s);
        addWork(bach, u"Mass in B minor"_s);
        addWork(bach, u"Ária 50% \"Erbarme dich\""_s);
        addWork(mozart, u"Requiem"_s);
        insert(u"MainWorks"_s, {u"CpsID"_s, u"MainWorkName"_s}, {bach, u"Clavier-Übung"_s});
        insert(u"MainWorks"_s, {u"CpsID"_s, u"MainWorkName"_s}, {mozart, u"Don Giovanni"_s});
        insert(u"CpsGenres"_s, {u"CpsID"_s, u"CpsGenreName"_s}, {bach, u"Cantatas"_s});
        insert(u"CpsGenres"_s, {u"CpsID"_s, u"CpsGenreName"_s}, {mozart, u"Operas"_s});
        insert(u"Genres"_s, {u"GenreName"_s}, {u"Baroque"_s});
        insert(u"Genres"_s, {u"GenreName"_s}, {u"Sacred 100%"_s});
        addPerformer(u"Argerich"_s, u"Martha"_s);
        addPerformer(u"Dvořák"_s, u"Antonín"_s);
        addPerformer(u"O'Neill"_s, u""_s);
        const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"L'Oiseau-Lyre"_s});
        insert(u"Labels"_s, {u"LabelName"_s}, {u"Deutsche Grammophon"_s});
        insert(u"Sources"_s, {u"SourceType"_s}, {u"Radio_1"_s});
        addRecording(u"Goldberg \"Variations\""_s, label);
    }

    // Runs every check of the type over one row and spells each cell's mark: '.' Plain, 'R' Red, 'B' Blue.
    QString marksAfterCheck(qint16 tipo, const QStringList &cells, const QString &before = {})
    {
        // The grid is as wide as the type's field list, and a new one is built on every call.
        // Marks from an earlier call reach this one only through the before string.
        TextGrid grid;
        grid.reset(int(ImportFields(tipo).size()), {cells});
        // An empty before string skips this loop and leaves the marks as reset set them.
        for (int c = 0; c < before.size(); ++c)
            grid.setMark(0, c,
                         before[c] == u'R'   ? CellMark::Red
                         : before[c] == u'B' ? CellMark::Blue
                                             : CellMark::Plain);
        // The steps run one after another on the same grid, so the string shows their combined
        // result. Bach's id is passed for types without a composer as well.
        for (const CatalogueCheckStep &step : CatalogueChecks(tipo))
            RunCatalogueCheck(cn, grid, step, bach);
        QString out;
        // Columns that no check looks at are spelled too, so a mark set in the wrong column also
        // fails the comparison.
        for (int c = 0; c < grid.columnCount(); ++c)
            out += grid.mark(0, c) == CellMark::Red ? u'R' : grid.mark(0, c) == CellMark::Blue ? u'B' : u'.';
        return out;
    }

    qint32 bach = 0;
};

// One row of cells with the marks expected after the checks. Both mark strings have one letter per
// column; the one for the marks beforehand may be left out.
struct CheckCase
{
    const char *what;
    qint16 tipo;
    QStringList cells;
    QString marks;
    QString before = {};
};

// Works have 7 columns, performers 4, recordings 12, labels 2 and genres 1, and the marks line up
// with them. An empty cell normally keeps its mark, but an empty last name or recording title is
// still compared and can lose it. In the case of the value no longer found, RBBBBBB becomes
// .BBB...: columns 0, 4, 5 and 6 hold text without a match and are cleared, while the empty
// columns 1 to 3 stay blue.
const CheckCase checkCases[] = {
    {"works of the composer in other capitals and with blanks around",
     ImportTipo::Works,
     {u"  mass in b MINOR "_s, u""_s, u""_s, u""_s, u"CLAVIER-übung"_s, u"cantatas"_s, u" BAROQUE"_s},
     u"R...BBB"_s},
    {"work, main work and catalogue genre of another composer only; global genre over all",
     ImportTipo::Works,
     {u"Requiem"_s, u""_s, u""_s, u""_s, u"Don Giovanni"_s, u"Operas"_s, u"Baroque"_s},
     u"......B"_s},
    {"quotes, a percent sign and accents in a stored title",
     ImportTipo::Works,
     {u"ária 50% \"ERBARME DICH\""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
     u"R......"_s},
    {"a percent sign matches itself only",
     ImportTipo::Works,
     {u"Ária 50%"_s, u""_s, u""_s, u""_s, u"Clavier%"_s, u""_s, u"Sacred%"_s},
     u"......."_s},
    {"a stored percent sign is found",
     ImportTipo::Works,
     {u"Requiem"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"sacred 100%"_s},
     u"......B"_s},
    {"empty cells keep their marks",
     ImportTipo::Works,
     {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
     u"RBBBBBB"_s,
     u"RBBBBBB"_s},
    {"a value no longer found loses its mark",
     ImportTipo::Works,
     {u"Mass"_s, u""_s, u""_s, u""_s, u"Übung"_s, u"Cantata"_s, u"Rock"_s},
     u".BBB..."_s,
     u"RBBBBBB"_s},
    {"performer by last and first name, other capitals beyond ASCII",
     ImportTipo::Performers,
     {u"DVOŘÁK"_s, u"antonín"_s, u""_s, u""_s},
     u"RR.."_s},
    {"performer with another first name", ImportTipo::Performers, {u"Argerich"_s, u"Nelson"_s, u""_s, u""_s}, u"...."_s},
    {"an empty first name finds any performer of that last name",
     ImportTipo::Performers,
     {u" argerich "_s, u""_s, u""_s, u""_s},
     u"RR.."_s},
    {"an apostrophe in a last name", ImportTipo::Performers, {u"o'neill"_s, u""_s, u""_s, u""_s}, u"RR.."_s},
    {"an empty last name is compared too",
     ImportTipo::Performers,
     {u""_s, u"Martha"_s, u""_s, u""_s},
     u"...."_s,
     u"RR.."_s},
    {"recording title with quotes, label with an apostrophe, source with an underscore, support",
     ImportTipo::Recordings,
     {u"goldberg \"variations\""_s, u""_s, u"l'oiseau-lyre"_s, u""_s, u""_s, u""_s, u""_s, u"cd"_s, u""_s, u"RADIO_1"_s,
      u""_s, u""_s},
     u"R.B....B.B.."_s},
    {"an underscore matches itself only",
     ImportTipo::Recordings,
     {u"Goldberg 'Variations'"_s, u""_s, u"L_Oiseau-Lyre"_s, u""_s, u""_s, u""_s, u""_s, u"C_"_s, u""_s, u"Radio21"_s,
      u""_s, u""_s},
     u"............"_s},
    {"an empty recording title is compared with an empty title",
     ImportTipo::Recordings,
     {u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s},
     u"..B........."_s,
     u"R.B........."_s},
    {"a label's own name is marked red", ImportTipo::Labels, {u"deutsche GRAMMOPHON"_s, u"http://x"_s}, u"R."_s},
    {"a genre's own name is marked red", ImportTipo::Genres, {u"baroque"_s}, u"R"_s},
    {"a genre name as a LIKE pattern is not found", ImportTipo::Genres, {u"Bar%"_s}, u"."_s},
};

} // namespace

TEST_F(ImportCheckTest, MarksWhatTheCatalogueHolds)
{
    // The cases share one catalogue, so they depend on the checks leaving it unchanged. The case
    // text in the message tells which one failed.
    for (const CheckCase &c : checkCases)
        EXPECT_EQ(marksAfterCheck(c.tipo, c.cells, c.before), c.marks) << c.what;
}

TEST_F(ImportCheckTest, WritesNothingAndGivesTheSameMarksTwice)
{
    // Operas belongs to Mozart, so column 5 stays plain while the title, main work and global
    // genre are found, which gives R...B.B.
    const QStringList cells{u"Mass in B minor"_s, u""_s, u""_s, u""_s, u"Clavier-Übung"_s, u"Operas"_s, u"Baroque"_s};
    const qint32 works = count(u"Compositions"_s), genres = count(u"Genres"_s);
    const QString first = marksAfterCheck(ImportTipo::Works, cells);
    // The second run starts from the marks of the first. Marks that were toggled instead of set
    // would differ here.
    EXPECT_EQ(marksAfterCheck(ImportTipo::Works, cells, first), first);
    EXPECT_EQ(first, u"R...B.B"_s);
    EXPECT_EQ(count(u"Compositions"_s), works);
    EXPECT_EQ(count(u"Genres"_s), genres);
}

TEST_F(ImportCheckTest, EveryRowOfALargeGridIsComparedAndProgressIsReportedPerPercent)
{
    // More rows than a 16-bit row number reaches; the last row is the one the catalogue holds.
    const qint32 n = 40000;
    // Each record has one cell although the grid below has two columns; the check needs column 0
    // alone.
    QList<QStringList> records(n, QStringList{u"Unknown label"_s});
    records.last() = QStringList{u"Deutsche Grammophon"_s};
    TextGrid grid;
    grid.reset(2, records);
    QStringList texts;
    // The flag set to true makes the check treat column 0 as the label's own name, hence red
    // rather than the blue a label gets in a recording. Composer 0 will do because labels belong
    // to no composer.
    RunCatalogueCheck(cn, grid, {CatalogueCheck::Labels, true}, 0, [&](const QString &text, qint32) { texts << text; });
    EXPECT_EQ(grid.mark(n - 1, 0), CellMark::Red);
    EXPECT_EQ(grid.mark(n - 2, 0), CellMark::Plain);
    // With 40,000 rows one percent is 400 rows, so a report for each row would give far more texts
    // than the 101 expected.
    EXPECT_EQ(texts.size(), 101); // each whole percent once, 0 to 100
    EXPECT_EQ(texts.first(), u"Checking labels 0%"_s);
    EXPECT_EQ(texts.last(), u"Checking labels 100%"_s);
}

TEST_F(ImportCheckTest, AFailingQueryStopsWithTheCellsNotReachedUnchanged)
{
    TextGrid grid;
    grid.reset(2, {{u"Deutsche Grammophon"_s}, {u"L'Oiseau-Lyre"_s}});
    // The blue mark shows whether row 1 was reached: its label was in the catalogue, so a check
    // that got there would have changed the mark. Row 0, whose query fails, must stay plain.
    grid.setMark(1, 0, CellMark::Blue);
    cn.exec(u"DROP TABLE Labels"_s);
    EXPECT_THROW(RunCatalogueCheck(cn, grid, {CatalogueCheck::Labels, true}, 0), DbError);
    EXPECT_EQ(grid.mark(0, 0), CellMark::Plain);
    EXPECT_EQ(grid.mark(1, 0), CellMark::Blue);
}

TEST(ImportCheckOrder, ChecksOfEachTypeAndTheirLabels)
{
    // Spells each step as its label, with "(first)" added when the step looks at the first column.
    // The labels end in a blank, which the progress text follows with the percentage.
    const auto spelled = [](qint16 tipo) {
        QStringList out;
        for (const CatalogueCheckStep &s : CatalogueChecks(tipo))
            out << CatalogueCheckLabel(s.check) + (s.firstColumn ? u"(first)"_s : u""_s);
        return out;
    };
    // Lists of several entries need the extra parentheses, because the preprocessor would
    // otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(spelled(ImportTipo::Works), (QStringList{u"Checking works "_s, u"Checking main works "_s,
                                                       u"Checking cat genres "_s, u"Checking genres "_s}));
    EXPECT_EQ(spelled(ImportTipo::Performers), QStringList{u"Checking performers "_s});
    EXPECT_EQ(spelled(ImportTipo::Recordings), (QStringList{u"Checking titles "_s, u"Checking labels "_s,
                                                            u"Checking sources "_s, u"Checking supports "_s}));
    EXPECT_EQ(spelled(ImportTipo::Labels), QStringList{u"Checking labels (first)"_s});
    EXPECT_EQ(spelled(ImportTipo::Genres), QStringList{u"Checking genres (first)"_s});
    // Type numbers that have no checks must give an empty list rather than fail.
    EXPECT_TRUE(spelled(0).isEmpty());
    EXPECT_TRUE(spelled(6).isEmpty());
}
