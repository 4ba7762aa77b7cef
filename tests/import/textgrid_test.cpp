/*
 * Pins down the grid that holds imported rows and the bulk edits applied to it. Most tests build a
 * small grid with gridOf, run one Apply function over it and compare the cells; the split rules
 * come as a table that runs one test per entry. The later tests follow edits, marks and source
 * rows through sorting, removal, refill and restore, because a row has to stay tied to the record
 * it came from. BreakUpText is tested on plain strings, without a grid.
 */
#include "import/textgrid.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// A three-column grid of one row per text in column 1 (the others empty), or in column 0 when col0 is set.
TextGrid gridOf(const QStringList &texts, int column = 1)
{
    QList<QStringList> records;
    for (const QString &t : texts) {
        QStringList r(3);
        r[column] = t;
        records << r;
    }
    TextGrid g;
    g.reset(3, records);
    return g;
}

// One split on a one-row grid: text goes into the column to be cut and surplusBefore into column
// 2, and the two expect fields are what those cells hold afterwards.
struct SplitCase
{
    const char *name;
    int column;
    SplitMode mode;
    const char *separator;
    const char *position;
    SplitKeep keep;
    // The column that receives the part not kept; with -1 that part is stored nowhere and column 2
    // keeps its old text.
    int surplus;
    const char *text;
    const char *surplusBefore;
    const char *expectCell;
    const char *expectSurplus;
};

// Positions count from 1 and the character at the position is dropped: 3 on ABCDEF leaves AB and
// DEF. Fractions round half to even, so 2.5 cuts at 2 and 3.5 cuts at 4. A separator is searched
// for as a whole but only its first character is removed, which is why "A - B" keeps "- B". A
// separator that is not found, or a position of 0, -2 or 40000, leaves both cells alone, whereas
// position 10 on ABC still splits, with ABC on the left and nothing on the right.
const SplitCase splitCases[] = {
    {"comma_keep_right_keeps_leading_space", 1, SplitMode::String, ",", "", SplitKeep::Right, 2,
     "Lastname, First Second", "x", " First Second", "Lastname"},
    {"column0_is_trimmed", 0, SplitMode::String, ",", "", SplitKeep::Right, 2, "Lastname, First Second", "x",
     "First Second", "Lastname"},
    {"only_first_char_of_separator_removed", 1, SplitMode::String, " - ", "", SplitKeep::Right, -1, "A - B", "x", "- B",
     "x"},
    {"position_keep_left_drops_cut_char", 1, SplitMode::Position, "", "3", SplitKeep::Left, 2, "ABCDEF", "x", "AB",
     "DEF"},
    {"position_beyond_keep_left", 1, SplitMode::Position, "", "10", SplitKeep::Left, 2, "ABC", "x", "ABC", ""},
    {"position_beyond_keep_right", 1, SplitMode::Position, "", "10", SplitKeep::Right, 2, "ABC", "x", "", "ABC"},
    {"separator_missing_row_untouched", 1, SplitMode::String, ";", "", SplitKeep::Right, 2, "ABC", "x", "ABC", "x"},
    {"separator_at_start", 1, SplitMode::String, ",", "", SplitKeep::Right, 2, ",rest", "x", "rest", ""},
    {"position_zero", 1, SplitMode::Position, "", "0", SplitKeep::Right, 2, "ABC", "x", "ABC", "x"},
    {"position_negative", 1, SplitMode::Position, "", "-2", SplitKeep::Right, 2, "ABC", "x", "ABC", "x"},
    {"position_over_16_bits", 1, SplitMode::Position, "", "40000", SplitKeep::Right, 2, "ABC", "x", "ABC", "x"},
    {"position_half_even_down", 1, SplitMode::Position, "", "2.5", SplitKeep::Left, 2, "ABCD", "x", "A", "CD"},
    {"position_half_even_up", 1, SplitMode::Position, "", "3.5", SplitKeep::Left, 2, "ABCDE", "x", "ABC", "E"},
    {"position_on_empty_cell_clears_surplus", 1, SplitMode::Position, "", "2", SplitKeep::Right, 2, "", "x", "", ""},
    {"string_on_empty_cell_untouched", 1, SplitMode::String, ",", "", SplitKeep::Right, 2, "", "x", "", "x"},
    {"surplus_trim_spaces_only", 1, SplitMode::String, "|", "", SplitKeep::Right, 2, " \tA |B", "x", "B", "\tA"},
    {"separator_letter_case_counts", 1, SplitMode::String, "X", "", SplitKeep::Right, 2, "axb", "x", "axb", "x"},
};

class SplitTest : public testing::TestWithParam<SplitCase>
{};

} // namespace

TEST_P(SplitTest, CutsAsTheRulesSay)
{
    const SplitCase &c = GetParam();
    TextGrid g = gridOf({QString::fromUtf8(c.text)}, c.column);
    // Column 2 is filled beforehand so that a row left alone (still x) can be told from a split
    // whose surplus is empty.
    g.setCell(0, 2, QString::fromUtf8(c.surplusBefore));
    ApplySplit(g, c.column, c.mode, QString::fromUtf8(c.separator), QString::fromUtf8(c.position), c.keep, c.surplus,
               GridScope::All);
    EXPECT_EQ(g.cell(0, c.column), QString::fromUtf8(c.expectCell));
    EXPECT_EQ(g.cell(0, 2), QString::fromUtf8(c.expectSurplus));
}

// The case name becomes part of the test name, so it must be unique and hold only ASCII letters,
// digits and underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Edges, SplitTest, testing::ValuesIn(splitCases),
                         [](const testing::TestParamInfo<SplitCase> &i) { return std::string(i.param.name); });

TEST(GridEngines, ReplaceIsOnePassWithoutOverlapAndFoldsCaseUnlessAsked)
{
    // Replaced text is not searched again: aaaa with aa to a gives aa, where a second pass would
    // give a, and % to %% would never come to an end. Folding reaches beyond ASCII, so a small
    // sigma finds the capital ones.
    const struct
    {
        const char *text, *search, *replacement;
        bool caseSensitive;
        const char *expected;
    } cases[] = {
        {"Abracadabra", "a", "", false, "brcdbr"}, {"Abracadabra", "a", "", true, "Abrcdbr"},
        {"aaaa", "aa", "a", false, "aa"},          {"", "a", "b", false, ""},
        {"ΣΊΣΥΦΟΣ", "σ", "s", false, "sΊsΥΦΟs"},   {"100% _x_ 'y'", "%", "%%", true, "100%% _x_ 'y'"},
    };
    for (const auto &c : cases) {
        TextGrid g = gridOf({QString::fromUtf8(c.text)});
        ApplyReplace(g, 1, QString::fromUtf8(c.search), QString::fromUtf8(c.replacement), c.caseSensitive,
                     GridScope::All);
        EXPECT_EQ(g.cell(0, 1), QString::fromUtf8(c.expected)) << c.text << " / " << c.search;
    }
}

TEST(GridEngines, InsertAndEditAndScope)
{
    TextGrid g = gridOf({u"27"_s, u"Sonata"_s, u""_s});
    ApplyInsert(g, 1, u"Op. "_s, InsertAt::Prepend, GridScope::All);
    EXPECT_EQ(g.cell(0, 1), u"Op. 27"_s);
    EXPECT_EQ(g.cell(2, 1), u"Op. "_s);

    TextGrid h = gridOf({u"Sonata"_s, u"Trio"_s});
    h.setSelected(1, true);
    ApplyInsert(h, 1, u" (arr.)"_s, InsertAt::Append, GridScope::Selected);
    EXPECT_EQ(h.cell(0, 1), u"Sonata"_s);
    EXPECT_EQ(h.cell(1, 1), u"Trio (arr.)"_s);

    // Selected rows only, none selected: nothing changes.
    TextGrid n = gridOf({u"a"_s, u"b"_s});
    ApplyReplace(n, 1, u"a"_s, u"z"_s, false, GridScope::Selected);
    // Both calls would change row 0 if the scope were ignored, and this one would also write to
    // column 2, so the whole grid is compared.
    ApplySplit(n, 1, SplitMode::Position, {}, u"1"_s, SplitKeep::Right, 2, GridScope::Selected);
    EXPECT_EQ(n.cells(), gridOf({u"a"_s, u"b"_s}).cells());

    // Edit: the current row only; no current row changes nothing; an empty value clears.
    TextGrid e = gridOf({u"a"_s, u"b"_s});
    ApplyEdit(e, 1, u"z"_s);
    EXPECT_EQ(e.cells(), gridOf({u"a"_s, u"b"_s}).cells());
    e.setCurrentRow(1);
    ApplyEdit(e, 1, u""_s);
    EXPECT_EQ(e.cell(0, 1), u"a"_s);
    EXPECT_EQ(e.cell(1, 1), u""_s);
}

TEST(GridEngines, RefillTakesEachRowFromItsOwnRecordAfterRemoval)
{
    TextGrid g = gridOf({u"a"_s, u"b"_s, u"c"_s});
    // After this the two rows left stem from records 1 and 2. The refill still passes all three
    // records, so row 0 must read B from record 1 and not A from record 0.
    g.removeRows({0});
    g.setCell(0, 1, u"edited"_s);
    g.refill({{u""_s, u"A"_s, u""_s}, {u""_s, u"B"_s, u""_s}, {u""_s, u"C"_s, u""_s}});
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 1), u"B"_s);
    EXPECT_EQ(g.cell(1, 1), u"C"_s);
}

TEST(GridEngines, UndoSnapshotKeepsLongCellsWhole)
{
    // The Replace below empties all 300 characters, so the full text can come back only from the
    // snapshot.
    const QString longText(250 + 50, QLatin1Char('x'));
    TextGrid g = gridOf({longText});
    const QList<QStringList> snap = g.cells();
    ApplyReplace(g, 1, u"x"_s, u""_s, false, GridScope::All);
    EXPECT_EQ(g.cell(0, 1), u""_s);
    g.restore(snap);
    EXPECT_EQ(g.cell(0, 1), longText);
}

TEST(BreakUp, OneTrimmedValuePerLine)
{
    // Unlike a split, BreakUpText ignores the letter case of the separator and removes the whole
    // of it. Pieces are trimmed of spaces but not of tabs, pieces left empty give no line, and the
    // last line ends in CR LF too.
    const struct
    {
        const char *text, *separator, *expected;
    } cases[] = {
        {"a; b;;c ;", ";", "a\r\nb\r\nc\r\n"},
        {"oneXtwoxthree", "x", "one\r\ntwo\r\nthree\r\n"},
        {"  whole text  ", ";", "whole text\r\n"},
        {" ;; ; ", ";", ""},
        {"a - b - c", " - ", "a\r\nb\r\nc\r\n"},
        {"\ta\t|b", "|", "\ta\t\r\nb\r\n"},
        {"50% | a_b | it's", "|", "50%\r\na_b\r\nit's\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BreakUpText(QString::fromUtf8(c.text), QString::fromUtf8(c.separator)), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(GridEngines, EditedCellsFollowTheirRowsThroughSortRemoveAndUndo)
{
    TextGrid g = gridOf({u"c"_s, u"a"_s, u"b"_s});
    g.setCell(0, 2, u"edited c"_s);
    // The mark and the edit both sit on row 0, whose text is c. Sorting a, b, c moves that row to
    // position 2, while source() still answers 0, its place in the original records.
    g.setMark(0, 1, CellMark::Red);
    g.sortByColumn(1, true);
    EXPECT_EQ(g.cells(),
              (QList<QStringList>{{u""_s, u"a"_s, u""_s}, {u""_s, u"b"_s, u""_s}, {u""_s, u"c"_s, u"edited c"_s}}));
    EXPECT_EQ(g.mark(2, 1), CellMark::Red);
    EXPECT_EQ(g.source(2), 0);

    // Undo by position: after a sort between Apply and Undo each position gets back the cells it had.
    const TextGridSnapshot snap = g.snapshot();
    ApplyInsert(g, 1, u"x"_s, InsertAt::Append, GridScope::All);
    g.sortByColumn(1, false);
    g.restore(snap);
    EXPECT_EQ(g.cells(),
              (QList<QStringList>{{u""_s, u"a"_s, u""_s}, {u""_s, u"b"_s, u""_s}, {u""_s, u"c"_s, u"edited c"_s}}));

    // A cell given back its source's text is no longer kept apart; removed rows take their edits along.
    const qint64 plain = gridOf({u"c"_s, u"a"_s, u"b"_s}).bytesHeld();
    g.setCell(2, 2, u""_s);
    g.removeRows({0});
    EXPECT_EQ(g.cells(), (QList<QStringList>{{u""_s, u"b"_s, u""_s}, {u""_s, u"c"_s, u""_s}}));
    g.refill();
    // Row 1 is the c row that was marked red at the start; refill takes marks away along with
    // edits.
    EXPECT_EQ(g.mark(1, 1), CellMark::Plain);
    // The bound is a fresh grid of the same three texts, so what was kept for the edits, the mark
    // and the sorts must not pile up.
    EXPECT_LE(g.bytesHeld(), plain);
}
