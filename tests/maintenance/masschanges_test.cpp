/*
 * Tests the bulk editing of one composer's works, from the database into grid rows and back. The
 * rows come from loadWorks, go through the checks for missing and too long texts, and are written
 * by saveWorks, which finds each work by its compId and not by its place in the list. A row holds
 * four cells in the order title, subtitle, opus number and year. The second half works without a
 * database: it builds rows in memory, wraps them in WorksGridCells and checks that replace,
 * insert, edit and split change the wrapped rows directly.
 */
#include "maintenance/masschanges.h"

#include "maintfixture.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Gives composer 1 the works 5 and 3 and composer 2 the work 4, so that a load or save that
// ignores the composer shows up in work 4. Work 5 is inserted before work 3, and the texts include
// quotes, an ampersand and NULL columns.
class MassChangesTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        runScript(cn,
                  QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, CompSubTitle, CompNbr, CompYear, CpsID) "
                                 "VALUES (5, 'Sonata', NULL, 'Op. 1', '1801', 1);"
                                 "INSERT INTO Compositions (CompID, CompTitle, CompSubTitle, CompNbr, CompYear, CpsID) "
                                 "VALUES (3, 'Trio \"&\" more', 'in C', NULL, NULL, 1);"
                                 "INSERT INTO Compositions (CompID, CompTitle, CpsID) VALUES (4, 'Other', 2)"));
    }
};

TEST_F(MassChangesTest, LoadsTheComposersWorksWithEmptyTextsForNull)
{
    const QList<MassChanges::GridRow> rows = MassChanges::loadWorks(cn, 1);
    // Must stop the test on failure, because the code below reads rows 0 and 1 by index.
    ASSERT_EQ(rows.size(), 2);
    for (const MassChanges::GridRow &r : rows)
        EXPECT_EQ(r.cells.size(), MassChanges::ColumnCount);
    // The order of the loaded rows is left open, so the work is picked by its id.
    const auto &trio = rows.at(0).compId == 3 ? rows.at(0) : rows.at(1);
    EXPECT_EQ(trio.cells,
              (QStringList{QStringLiteral("Trio \"&\" more"), QStringLiteral("in C"), QString(), QString()}));
    // A composer without works gives an empty list and no error.
    EXPECT_TRUE(MassChanges::loadWorks(cn, 77).isEmpty());
}

TEST_F(MassChangesTest, ChecksFindTheFirstFaultInRowOrder)
{
    struct Case
    {
        const char *name;
        QList<QStringList> cells;
        // Without a value the case expects no fault, and row and column are not read.
        std::optional<MassChanges::GridFault::Kind> kind;
        int row;
        int column;
    };
    // The longest title that passes. In the cases below one more character makes it too long, even
    // a trailing blank, so the length is taken before any trimming. The limits are 250 for title
    // and subtitle, 50 for the opus number and 10 for the year, and allFine fills each of them
    // exactly.
    const QString t250(250, QLatin1Char('t'));
    const Case cases[] = {
        {"allFine",
         {{t250, QString(), QString(), QString()}, {QStringLiteral("a"), t250, QString(50, u'o'), QString(10, u'y')}},
         std::nullopt,
         0,
         0},
        {"blankTitle",
         {{QStringLiteral("a"), {}, {}, {}}, {QStringLiteral("   "), {}, {}, {}}},
         MassChanges::GridFault::MissingTitle,
         1,
         0},
        {"titleOneTooLong", {{t250 + QLatin1Char('x'), {}, {}, {}}}, MassChanges::GridFault::TooLong, 0, 0},
        {"trailingBlankCounts", {{t250 + QLatin1Char(' '), {}, {}, {}}}, MassChanges::GridFault::TooLong, 0, 0},
        {"yearOfEleven", {{QStringLiteral("a"), {}, {}, QString(11, u'1')}}, MassChanges::GridFault::TooLong, 0, 3},
        {"opusOfFiftyOne", {{QStringLiteral("a"), {}, QString(51, u'o'), {}}}, MassChanges::GridFault::TooLong, 0, 2},
    };
    for (const Case &c : cases) {
        QList<MassChanges::GridRow> rows;
        // The rows may share the id 1, because a fault is reported by row and column position.
        for (const QStringList &cells : c.cells)
            rows.append(MassChanges::GridRow{1, cells});
        // The length check runs only when no title in the whole grid is missing.
        std::optional<MassChanges::GridFault> f = MassChanges::firstMissingTitle(rows);
        if (!f)
            f = MassChanges::firstTooLong(rows);
        // Ends the test on a mismatch, since the kind is dereferenced below and may be empty.
        ASSERT_EQ(f.has_value(), c.kind.has_value()) << c.name;
        if (f) {
            EXPECT_EQ(f->kind, *c.kind) << c.name;
            EXPECT_EQ(f->row, c.row) << c.name;
            EXPECT_EQ(f->column, c.column) << c.name;
        }
    }
    // Column 3 is the year: the text has 11 characters against a limit of 10. The message is
    // compared exactly, with its carriage returns.
    EXPECT_EQ(
        MassChanges::tooLongMessage(3, QStringLiteral("12345678901")),
        QStringLiteral("Field: Year\r\nToo match charachters in: \r\n12345678901.\r\nMax length allowed: 10\r\n"));
}

TEST_F(MassChangesTest, SaveWritesEachRowToItsOwnWorkWithTheTitleTrimmed)
{
    QList<MassChanges::GridRow> rows = MassChanges::loadWorks(cn, 1);
    std::reverse(rows.begin(), rows.end()); // position must not matter
    // The added exclamation mark proves that the edit was written, and the outer spaces that the
    // title was trimmed: "  Sonata!  " is stored as "Sonata!".
    for (MassChanges::GridRow &r : rows)
        r.cells[0] = QStringLiteral("  ") + r.cells[0] + QStringLiteral("!  ");
    rows[0].cells[3] = QString();
    // Zero means that all rows were saved; otherwise the result is the id of a work that could not
    // be found.
    ASSERT_EQ(MassChanges::saveWorks(cn, 1, rows), 0);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompTitle FROM Compositions WHERE CompID = 5")).toString(),
              QStringLiteral("Sonata!"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompTitle FROM Compositions WHERE CompID = 3")).toString(),
              QStringLiteral("Trio \"&\" more!"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompTitle FROM Compositions WHERE CompID = 4")).toString(),
              QStringLiteral("Other"));
}

TEST_F(MassChangesTest, OnlySpacesAreTrimmedFromTheTitle)
{
    // Tabs and line breaks are text, as the import wizard takes them: they are neither a missing title nor cut.
    const struct
    {
        const char *name;
        QString title;
        // When true, the check has to report the title, the row is not saved and the stored text
        // is not compared.
        bool missing;
        QString stored;
    } cases[] = {
        {"spaces", QStringLiteral("   "), true, {}},
        {"empty", QString(), true, {}},
        {"spacesAround", QStringLiteral("  Sonata  "), false, QStringLiteral("Sonata")},
        {"tabOnly", QStringLiteral("\t"), false, QStringLiteral("\t")},
        {"tabsAround", QStringLiteral("\tSonata\t"), false, QStringLiteral("\tSonata\t")},
        {"lineBreaksAround", QStringLiteral("\r\nSonata\n"), false, QStringLiteral("\r\nSonata\n")},
        {"spacesOutsideATab", QStringLiteral(" \tSonata\t "), false, QStringLiteral("\tSonata\t")},
        {"noBreakSpace", QStringLiteral("\u00a0Sonata"), false, QStringLiteral("\u00a0Sonata")},
    };
    // Each pass loads the rows afresh, including the title saved by the pass before, and replaces
    // the title of row 0. With " \tSonata\t " the trimming takes the outer spaces and stops at the
    // tabs.
    for (const auto &c : cases) {
        QList<MassChanges::GridRow> rows = MassChanges::loadWorks(cn, 1);
        ASSERT_FALSE(rows.isEmpty());
        rows[0].cells[0] = c.title;
        const std::optional<MassChanges::GridFault> f = MassChanges::firstMissingTitle(rows);
        EXPECT_EQ(f.has_value(), c.missing) << c.name;
        if (c.missing)
            continue;
        ASSERT_EQ(MassChanges::saveWorks(cn, 1, rows), 0) << c.name;
        // Reads back by the id of the edited row, as its position says nothing about which work it
        // is.
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompTitle FROM Compositions WHERE CompID = ?"), {rows[0].compId})
                      .toString(),
                  c.stored)
            << c.name;
    }
}

TEST_F(MassChangesTest, AWorkGoneMeanwhileFailsTheWholeSave)
{
    QList<MassChanges::GridRow> rows = MassChanges::loadWorks(cn, 1);
    for (MassChanges::GridRow &r : rows)
        r.cells[0] = QStringLiteral("changed");
    const QString before = dumpTables(cn, {QStringLiteral("Compositions")});
    // Taking the last row means that a save working down the list has already written the other
    // one when it meets the gap, so that write has to be undone.
    const qint32 gone = rows.last().compId;
    // The record still exists but belongs to composer 2 now, which counts as gone for a save of
    // composer 1.
    cn.exec(QStringLiteral("UPDATE Compositions SET CpsID = 2 WHERE CompID = ?"), {gone});
    // The state to compare with is taken after the move, since the move itself changes the table.
    // That both dumps differ shows that dumpTables would notice a change.
    const QString moved = dumpTables(cn, {QStringLiteral("Compositions")});
    EXPECT_EQ(MassChanges::saveWorks(cn, 1, rows), gone);
    EXPECT_EQ(dumpTables(cn, {QStringLiteral("Compositions")}), moved);
    EXPECT_NE(moved, before);
    EXPECT_FALSE(cn.inTransaction());
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

QList<MassChanges::GridRow> grid(const QList<QStringList> &cells)
{
    QList<MassChanges::GridRow> out;
    // The id is taken from the size before the append, so the rows are numbered from 1.
    for (const QStringList &c : cells)
        out.append(MassChanges::GridRow{qint32(out.size() + 1), c});
    return out;
}

// Reads one column from top to bottom. A row with too few cells gives an empty text instead of an
// index error.
QStringList column(const QList<MassChanges::GridRow> &g, int c)
{
    QStringList out;
    for (const MassChanges::GridRow &r : g)
        out << r.cells.value(c);
    return out;
}

TEST(GridOperations, EditReplaceAndInsertTouchOnlyTheirScope)
{
    auto g = grid({{QStringLiteral("Sonata in A"), {}, QStringLiteral("Op. 2"), {}},
                   {QStringLiteral("sonata in b"), {}, {}, {}},
                   {QStringLiteral("SONATA"), {}, {}, {}}});
    MassChanges::WorksGridCells cells(g);
    // The first argument lists the selected rows and the second is the current row, with -1 for
    // none.
    cells.setSelection({0, 1, 2}, -1);
    // With false the case of letters is ignored, so "sonata" also matches "SONATA". The later call
    // with true looks for "trio" and leaves "Trio in A" as it is.
    ApplyReplace(cells, 0, QStringLiteral("sonata"), QStringLiteral("Trio"), false, GridScope::Selected);
    EXPECT_EQ(column(g, 0),
              (QStringList{QStringLiteral("Trio in A"), QStringLiteral("Trio in b"), QStringLiteral("Trio")}));
    cells.setSelection({0, 1}, -1);
    ApplyReplace(cells, 0, QStringLiteral("trio"), QStringLiteral("x"), true, GridScope::Selected);
    EXPECT_EQ(column(g, 0).first(), QStringLiteral("Trio in A"));
    cells.setSelection({1}, -1);
    ApplyInsert(cells, 2, QStringLiteral("Op. "), InsertAt::Prepend, GridScope::Selected);
    cells.setSelection({0}, -1);
    ApplyInsert(cells, 2, QStringLiteral("a"), InsertAt::Append, GridScope::Selected);
    // Row 0 had "Op. 2" and got the "a" at its end, row 1 was empty and got just the prefix, and
    // row 2 was not selected in either call.
    EXPECT_EQ(column(g, 2), (QStringList{QStringLiteral("Op. 2a"), QStringLiteral("Op. "), QString()}));
    // ApplyEdit takes no scope: with nothing selected it writes to the current row, here row 2,
    // and with no current row either it writes nothing.
    cells.setSelection({}, 2);
    ApplyEdit(cells, 3, QStringLiteral("1801"));
    cells.setSelection({}, -1);
    ApplyEdit(cells, 3, QStringLiteral("none"));
    EXPECT_EQ(column(g, 3), (QStringList{QString(), QString(), QStringLiteral("1801")}));
}

TEST(GridOperations, SplitKeepsOnePartAndMovesTheSurplus)
{
    struct Case
    {
        const char *name;
        QString cell;
        SplitMode mode;
        QString separator;
        QString position;
        SplitKeep keep;
        // Column that receives the part not kept; -1 drops that part.
        int surplusColumn;
        QString kept;
        QString surplus;
    };
    const SplitMode S = SplitMode::String, P = SplitMode::Position;
    // Both parts are stored without outer spaces: "Op. 5 - Sonata" cut at "-" gives "Op. 5" and
    // "Sonata". Without the separator the cell stays whole. Position 0 puts everything in the
    // right part, and position 9, past the six letters, puts everything in the left one.
    const Case cases[] = {
        {"rightOfSeparator",
         QStringLiteral("Op. 5 - Sonata"),
         S,
         QStringLiteral("-"),
         {},
         SplitKeep::Right,
         1,
         QStringLiteral("Sonata"),
         QStringLiteral("Op. 5")},
        {"leftOfSeparator",
         QStringLiteral("Sonata - 1801"),
         S,
         QStringLiteral(" - "),
         {},
         SplitKeep::Left,
         3,
         QStringLiteral("Sonata"),
         QStringLiteral("- 1801")},
        {"absentSeparator",
         QStringLiteral("Sonata"),
         S,
         QStringLiteral("/"),
         {},
         SplitKeep::Right,
         1,
         QStringLiteral("Sonata"),
         QString()},
        {"positionZero",
         QStringLiteral("Sonata"),
         P,
         {},
         QStringLiteral("0"),
         SplitKeep::Right,
         1,
         QStringLiteral("Sonata"),
         QString()},
        {"positionPastEnd",
         QStringLiteral("Sonata"),
         P,
         {},
         QStringLiteral("9"),
         SplitKeep::Right,
         1,
         QString(),
         QStringLiteral("Sonata")},
        {"noSurplusColumn",
         QStringLiteral("a,b"),
         S,
         QStringLiteral(","),
         {},
         SplitKeep::Right,
         -1,
         QStringLiteral("b"),
         QString()},
    };
    for (const Case &c : cases) {
        auto g = grid({{c.cell, {}, {}, {}}});
        MassChanges::WorksGridCells cells(g);
        cells.setSelection({0}, -1);
        ApplySplit(cells, 0, c.mode, c.separator, c.position, c.keep, c.surplusColumn, GridScope::Selected);
        EXPECT_EQ(g.first().cells.at(0), c.kept) << c.name;
        // When the surplus is dropped, column 1 is checked instead and has to be still empty.
        const int sc = c.surplusColumn < 0 ? 1 : c.surplusColumn;
        EXPECT_EQ(g.first().cells.at(sc), c.surplus) << c.name;
    }
}

} // namespace
} // namespace vl::test
