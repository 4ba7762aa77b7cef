/*
 * Checks which fault ValidateImportGrid reports first for a grid of import rows, with its row,
 * column and exact message. The expected order is a missing first cell anywhere in the grid, then
 * over-long cells row by row from the left, then, for recordings, invalid SPARS codes. A table of
 * cases covers these rules, and separate tests cover large row numbers, the clearing of cell
 * marks, progress texts, the code list and the log header.
 */
#include "import/importfields.h"
#include "import/importvalidation.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

using Fault = ImportValidation::Fault;

// Builds a row as wide as the type's field list, with Title in the first cell so that the
// missing-value check passes unless a case overrides column 0. Each column given must lie within
// that width: row(4, {{1, x}}) gives Title and x. A type without fields gives an empty row, hence
// the test before writing cell 0.
QStringList row(qint16 tipo, std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList out(ImportFields(tipo).size());
    if (!out.isEmpty())
        out[0] = QStringLiteral("Title");
    for (const auto &[c, text] : cells)
        out[c] = text;
    return out;
}

// The validator's message is compared for equality, so spelling, line breaks and the untrimmed
// value must agree with it character for character.
QString tooLong(const QString &field, const QString &value, int max)
{
    return u"Field: "_s + field + u"\r\nToo match charachters in: \r\n"_s + value + u".\r\nMax length allowed: "_s
         + QString::number(max) + u"\r\n"_s;
}

// The defaults of row, column and message are what a grid without faults must report, so passing
// cases leave them out.
struct ValidationCase
{
    const char *what;
    qint16 tipo;
    QList<QStringList> rows;
    Fault fault;
    qint32 row = -1;
    int column = -1;
    QString message = {};
};

// These two lie on either side of the 250 limit. They must stay above validationCases, which reads
// them while it is built: objects at namespace scope in one file are initialized in the order they
// are defined.
const QString t250(250, u'x');
const QString t251(251, u'x');

// Where a case holds two faults, it settles which one wins. With 51 characters in column 11 and
// 1000 in column 6, column 6 is reported although it is listed second. An invalid SPARS code is
// reported with column 0, though the code itself sits in column 8.
const ValidationCase validationCases[] = {
    {"an empty grid", ImportTipo::Works, {}, Fault::None},
    {"values of exactly the maximum length",
     ImportTipo::Works,
     {row(1, {{0, t250}, {1, QString(50, u'o')}, {3, u"1685-1750"_s}, {6, QString(50, u'g')}})},
     Fault::None},
    {"empty cells beside the first", ImportTipo::Labels, {row(4, {{1, u""_s}})}, Fault::None},
    {"one character more than the maximum",
     ImportTipo::Works,
     {row(1, {}), row(1, {{0, t251}})},
     Fault::TooLong,
     1,
     0,
     tooLong(u"Work Title"_s, t251, 250)},
    {"leading and trailing blanks count",
     ImportTipo::Performers,
     {row(2, {{2, u" 190 "_s}})},
     Fault::TooLong,
     0,
     2,
     tooLong(u"Born"_s, u" 190 "_s, 4)},
    {"blanks within the maximum pass",
     ImportTipo::Performers,
     {row(2, {{0, u" "_s + QString(48, u'a') + u" "_s}})},
     Fault::None},
    {"the leftmost over-long cell of a row",
     ImportTipo::Recordings,
     {row(3, {{11, QString(51, u'n')}, {6, u"1000"_s}})},
     Fault::TooLong,
     0,
     6,
     tooLong(u"Units"_s, u"1000"_s, 3)},
    {"the upper over-long row",
     ImportTipo::Labels,
     {row(4, {}), row(4, {{1, QString(251, u'u')}}), row(4, {{0, QString(51, u'l')}})},
     Fault::TooLong,
     1,
     1,
     tooLong(u"Url"_s, QString(251, u'u'), 250)},
    {"a first cell of blanks only",
     ImportTipo::Genres,
     {{u"Opera"_s}, {u"   "_s}},
     Fault::MissingValue,
     1,
     0,
     u"Missed value!"_s},
    {"a missing value anywhere comes before any length",
     ImportTipo::Genres,
     {{QString(51, u'g')}, {u""_s}},
     Fault::MissingValue,
     1,
     0,
     u"Missed value!"_s},
    {"SPARS codes, blanks around and empty cells pass",
     ImportTipo::Recordings,
     {row(3, {{8, u"DDD"_s}}), row(3, {{8, u"N/A"_s}}), row(3, {{8, u"???"_s}}), row(3, {{8, u""_s}}),
      row(3, {{8, u"A?D"_s}}), row(3, {{8, u"   "_s}})},
     Fault::None},
    {"a SPARS code in lower case",
     ImportTipo::Recordings,
     {row(3, {{8, u"DDD"_s}}), row(3, {{8, u"ddd"_s}})},
     Fault::InvalidSpars,
     1,
     0,
     u"Invalid spars"_s},
    {"three letters that are no SPARS code",
     ImportTipo::Recordings,
     {row(3, {{8, u"DDX"_s}})},
     Fault::InvalidSpars,
     0,
     0,
     u"Invalid spars"_s},
    {"two letters", ImportTipo::Recordings, {row(3, {{8, u"DD"_s}})}, Fault::InvalidSpars, 0, 0, u"Invalid spars"_s},
    {"a SPARS text over its length fails the length first",
     ImportTipo::Recordings,
     {row(3, {{8, u"DDDD"_s}})},
     Fault::TooLong,
     0,
     8,
     tooLong(u"Spars"_s, u"DDDD"_s, 3)},
    {"SPARS codes matter only to recordings", ImportTipo::Works, {row(1, {{2, u"xyz"_s}})}, Fault::None},
    {"a type with no fields measures nothing", 0, {{t251}}, Fault::None},
};

} // namespace

TEST(ImportValidation, FirstFaultAndItsMessage)
{
    for (const ValidationCase &c : validationCases) {
        TextGrid grid;
        // A type with no fields would give a grid of no columns, so at least one is made; the last
        // case needs it to hold its 251 characters.
        grid.reset(std::max(1, int(ImportFields(c.tipo).size())), c.rows);
        const ImportValidation v = ValidateImportGrid(grid, c.tipo);
        EXPECT_EQ(v.ok, c.fault == Fault::None) << c.what;
        EXPECT_EQ(v.fault, c.fault) << c.what;
        EXPECT_EQ(v.row, c.row) << c.what;
        EXPECT_EQ(v.column, c.column) << c.what;
        EXPECT_EQ(v.message, c.message) << c.what;
    }
}

TEST(ImportValidation, RowsBeyondSixteenBits)
{
    // 70000 rows exceed what 16 bits can count. A row number cut to 16 bits would turn the faulty
    // row 69998 into 4462.
    const qint32 n = 70000;
    QList<QStringList> rows(n, row(3, {{8, u"DDD"_s}}));
    TextGrid grid;
    grid.reset(12, rows);
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Recordings).ok);

    // One fault for each stage of the check, so every stage has to carry the large row number.
    for (const auto &[column, text, fault] :
         {std::tuple{8, u"AB?"_s, Fault::InvalidSpars}, std::tuple{3, QString(21, u'9'), Fault::TooLong},
          std::tuple{0, u" "_s, Fault::MissingValue}}) {
        // Starting again from the clean rows leaves each fault alone in the grid, so an earlier
        // one cannot decide the result.
        grid.reset(12, rows);
        grid.setCell(n - 2, column, text);
        const ImportValidation v = ValidateImportGrid(grid, ImportTipo::Recordings);
        EXPECT_EQ(v.fault, fault);
        EXPECT_EQ(v.row, n - 2);
    }
}

TEST(ImportValidation, MarksOfTheCellsPassedAreCleared)
{
    TextGrid grid;
    // Only the url in row 1 is too long, so the length check stops at the fourth cell, counting
    // row by row.
    grid.reset(2, {{u"A"_s, u"u"_s}, {u"B"_s, QString(251, u'u')}, {u"C"_s, u"u"_s}});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setMark(r, c, CellMark::Blue);
    const ImportValidation v = ValidateImportGrid(grid, ImportTipo::Labels);
    ASSERT_EQ(v.fault, Fault::TooLong);
    // Up to and including the failing cell; the caller marks that one red, later rows keep their marks.
    const QList<CellMark> expected{CellMark::Plain, CellMark::Plain, CellMark::Plain,
                                   CellMark::Plain, CellMark::Blue,  CellMark::Blue};
    QList<CellMark> marks;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            marks << grid.mark(r, c);
    EXPECT_EQ(marks, expected);

    // With the long url replaced, the check runs to the end and clears row 2 as well.
    grid.setCell(1, 1, u"u"_s);
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Labels).ok);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(grid.mark(r, c), CellMark::Plain);
}

TEST(ImportValidation, SparsCodesCompareWithCaseSignificant)
{
    for (const QString &code : SparsCodes())
        EXPECT_TRUE(IsSparsCode(code)) << code.toStdString();
    // The function itself does no trimming and accepts no empty text, although an empty Spars cell
    // passes ValidateImportGrid. The blank cells therefore have to be let through apart from this
    // test.
    for (const char *text : {"n/a", "dDD", "", " DDD", "DD", "AAAA", "D?"})
        EXPECT_FALSE(IsSparsCode(QString::fromLatin1(text))) << text;
}

TEST(ImportValidation, ProgressTextsOfTheLengthAndSparsStages)
{
    TextGrid grid;
    grid.reset(12, {row(3, {{8, u"DDD"_s}})});
    QStringList texts;
    // With a single row each stage reports once, at 100%, and the missing-value stage must report
    // nothing. The callback's number is ignored here.
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Recordings, [&](const QString &t, qint32) { texts << t; }).ok);
    EXPECT_EQ(texts, (QStringList{u"Checking length.... 100%"_s, u"Checking spars.... 100%"_s}));
}

TEST(ImportValidation, LogHeader)
{
    const QString h = ImportLogHeader(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    // Four pieces mean three line breaks: one after the start line and two after the dashes, so a
    // blank line precedes the first entry. The count is asserted before the pieces are indexed.
    const QStringList lines = h.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(u"Log started at: "_s)) << lines[0].toStdString();
    // Only the seconds are looked for, which leaves the form of the date and the hour open.
    EXPECT_TRUE(lines[0].contains(u":07"_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString(63, u'-'));
    EXPECT_EQ(lines[2], u""_s);
    EXPECT_EQ(lines[3], u""_s);
}
