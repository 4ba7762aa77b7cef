#include "import/importcheck.h"
#include "import/importfields.h"
#include "platform/dberror.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// A small catalogue: two composers with works, main works and catalogue genres of their own, and list entries
// whose names hold quotes, apostrophes, LIKE wildcards and letters beyond ASCII.
class ImportCheckTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        bach = addComposer("Bach", "Johann Sebastian");
        const qint32 mozart = addComposer("Mozart", "Wolfgang Amadeus");
        addWork(bach, "Mass in B minor");
        addWork(bach, "Ária 50% \"Erbarme dich\"");
        addWork(mozart, "Requiem");
        insert("MainWorks", {"CpsID", "MainWorkName"}, {bach, "Clavier-Übung"});
        insert("MainWorks", {"CpsID", "MainWorkName"}, {mozart, "Don Giovanni"});
        insert("CpsGenres", {"CpsID", "CpsGenreName"}, {bach, "Cantatas"});
        insert("CpsGenres", {"CpsID", "CpsGenreName"}, {mozart, "Operas"});
        insert("Genres", {"GenreName"}, {"Baroque"});
        insert("Genres", {"GenreName"}, {"Sacred 100%"});
        addPerformer("Argerich", "Martha");
        addPerformer("Dvořák", "Antonín");
        addPerformer("O'Neill", "");
        const qint32 label = insert("Labels", {"LabelName"}, {"L'Oiseau-Lyre"});
        insert("Labels", {"LabelName"}, {"Deutsche Grammophon"});
        insert("Sources", {"SourceType"}, {"Radio_1"});
        addRecording("Goldberg \"Variations\"", label);
    }

    // Runs every check of the type over one row and spells each cell's mark: '.' Plain, 'R' Red, 'B' Blue.
    QString marksAfterCheck(qint16 tipo, const QStringList &cells, const QString &before = {})
    {
        TextGrid grid;
        grid.reset(int(ImportFields(tipo).size()), {cells});
        for (int c = 0; c < before.size(); ++c)
            grid.setMark(0, c, before[c] == 'R' ? CellMark::Red : before[c] == 'B' ? CellMark::Blue : CellMark::Plain);
        for (const CatalogueCheckStep &step : CatalogueChecks(tipo))
            RunCatalogueCheck(cn, grid, step, bach);
        QString out;
        for (int c = 0; c < grid.columnCount(); ++c)
            out += grid.mark(0, c) == CellMark::Red ? 'R' : grid.mark(0, c) == CellMark::Blue ? 'B' : '.';
        return out;
    }

    qint32 bach = 0;
};

struct CheckCase
{
    const char *what;
    qint16 tipo;
    QStringList cells;
    QString marks;
    QString before = {};
};

const CheckCase checkCases[] = {
    {"works of the composer in other capitals and with blanks around",
     ImportTipo::Works,
     {"  mass in b MINOR ", "", "", "", "CLAVIER-übung", "cantatas", " BAROQUE"},
     "R...BBB"},
    {"work, main work and catalogue genre of another composer only; global genre over all",
     ImportTipo::Works,
     {"Requiem", "", "", "", "Don Giovanni", "Operas", "Baroque"},
     "......B"},
    {"quotes, a percent sign and accents in a stored title",
     ImportTipo::Works,
     {"ária 50% \"ERBARME DICH\"", "", "", "", "", "", ""},
     "R......"},
    {"a percent sign matches itself only",
     ImportTipo::Works,
     {"Ária 50%", "", "", "", "Clavier%", "", "Sacred%"},
     "......."},
    {"a stored percent sign is found", ImportTipo::Works, {"Requiem", "", "", "", "", "", "sacred 100%"}, "......B"},
    {"empty cells keep their marks", ImportTipo::Works, {"", "", "", "", "", "", ""}, "RBBBBBB", "RBBBBBB"},
    {"a value no longer found loses its mark",
     ImportTipo::Works,
     {"Mass", "", "", "", "Übung", "Cantata", "Rock"},
     ".BBB...",
     "RBBBBBB"},
    {"performer by last and first name, other capitals beyond ASCII",
     ImportTipo::Performers,
     {"DVOŘÁK", "antonín", "", ""},
     "RR.."},
    {"performer with another first name", ImportTipo::Performers, {"Argerich", "Nelson", "", ""}, "...."},
    {"an empty first name finds any performer of that last name",
     ImportTipo::Performers,
     {" argerich ", "", "", ""},
     "RR.."},
    {"an apostrophe in a last name", ImportTipo::Performers, {"o'neill", "", "", ""}, "RR.."},
    {"an empty last name is compared too", ImportTipo::Performers, {"", "Martha", "", ""}, "....", "RR.."},
    {"recording title with quotes, label with an apostrophe, source with an underscore, support",
     ImportTipo::Recordings,
     {"goldberg \"variations\"", "", "l'oiseau-lyre", "", "", "", "", "cd", "", "RADIO_1", "", ""},
     "R.B....B.B.."},
    {"an underscore matches itself only",
     ImportTipo::Recordings,
     {"Goldberg 'Variations'", "", "L_Oiseau-Lyre", "", "", "", "", "C_", "", "Radio21", "", ""},
     "............"},
    {"an empty recording title is compared with an empty title",
     ImportTipo::Recordings,
     {"", "", "", "", "", "", "", "", "", "", "", ""},
     "..B.........",
     "R.B........."},
    {"a label's own name is marked red", ImportTipo::Labels, {"deutsche GRAMMOPHON", "http://x"}, "R."},
    {"a genre's own name is marked red", ImportTipo::Genres, {"baroque"}, "R"},
    {"a genre name as a LIKE pattern is not found", ImportTipo::Genres, {"Bar%"}, "."},
};

} // namespace

TEST_F(ImportCheckTest, MarksWhatTheCatalogueHolds)
{
    for (const CheckCase &c : checkCases)
        EXPECT_EQ(marksAfterCheck(c.tipo, c.cells, c.before), c.marks) << c.what;
}

TEST_F(ImportCheckTest, WritesNothingAndGivesTheSameMarksTwice)
{
    const QStringList cells{"Mass in B minor", "", "", "", "Clavier-Übung", "Operas", "Baroque"};
    const qint32 works = count("Compositions"), genres = count("Genres");
    const QString first = marksAfterCheck(ImportTipo::Works, cells);
    EXPECT_EQ(marksAfterCheck(ImportTipo::Works, cells, first), first);
    EXPECT_EQ(first, "R...B.B");
    EXPECT_EQ(count("Compositions"), works);
    EXPECT_EQ(count("Genres"), genres);
}

TEST_F(ImportCheckTest, EveryRowOfALargeGridIsComparedAndProgressIsReportedPerPercent)
{
    // More rows than a 16-bit row number reaches; the last row is the one the catalogue holds.
    const qint32 n = 40000;
    QList<QStringList> records(n, QStringList{"Unknown label"});
    records.last() = QStringList{"Deutsche Grammophon"};
    TextGrid grid;
    grid.reset(2, records);
    QStringList texts;
    RunCatalogueCheck(cn, grid, {CatalogueCheck::Labels, true}, 0, [&](const QString &text, qint32) { texts << text; });
    EXPECT_EQ(grid.mark(n - 1, 0), CellMark::Red);
    EXPECT_EQ(grid.mark(n - 2, 0), CellMark::Plain);
    EXPECT_EQ(texts.size(), 101); // each whole percent once, 0 to 100
    EXPECT_EQ(texts.first(), "Checking labels 0%");
    EXPECT_EQ(texts.last(), "Checking labels 100%");
}

TEST_F(ImportCheckTest, AFailingQueryStopsWithTheCellsNotReachedUnchanged)
{
    TextGrid grid;
    grid.reset(2, {{"Deutsche Grammophon"}, {"L'Oiseau-Lyre"}});
    grid.setMark(1, 0, CellMark::Blue);
    cn.exec("DROP TABLE Labels");
    EXPECT_THROW(RunCatalogueCheck(cn, grid, {CatalogueCheck::Labels, true}, 0), DbError);
    EXPECT_EQ(grid.mark(0, 0), CellMark::Plain);
    EXPECT_EQ(grid.mark(1, 0), CellMark::Blue);
}

TEST(ImportCheckOrder, ChecksOfEachTypeAndTheirLabels)
{
    const auto spelled = [](qint16 tipo) {
        QStringList out;
        for (const CatalogueCheckStep &s : CatalogueChecks(tipo))
            out << CatalogueCheckLabel(s.check) + (s.firstColumn ? "(first)" : "");
        return out;
    };
    EXPECT_EQ(spelled(ImportTipo::Works),
              (QStringList{"Checking works ", "Checking main works ", "Checking cat genres ", "Checking genres "}));
    EXPECT_EQ(spelled(ImportTipo::Performers), QStringList{"Checking performers "});
    EXPECT_EQ(spelled(ImportTipo::Recordings),
              (QStringList{"Checking titles ", "Checking labels ", "Checking sources ", "Checking supports "}));
    EXPECT_EQ(spelled(ImportTipo::Labels), QStringList{"Checking labels (first)"});
    EXPECT_EQ(spelled(ImportTipo::Genres), QStringList{"Checking genres (first)"});
    EXPECT_TRUE(spelled(0).isEmpty());
    EXPECT_TRUE(spelled(6).isEmpty());
}
