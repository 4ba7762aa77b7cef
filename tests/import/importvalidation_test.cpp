#include "import/importfields.h"
#include "import/importvalidation.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

using Fault = ImportValidation::Fault;

QStringList row(qint16 tipo, std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList out(ImportFields(tipo).size());
    if (!out.isEmpty())
        out[0] = QStringLiteral("Title");
    for (const auto &[c, text] : cells)
        out[c] = text;
    return out;
}

QString tooLong(const QString &field, const QString &value, int max)
{
    return "Field: " + field + "\r\nToo match charachters in: \r\n" + value
         + ".\r\nMax length allowed: " + QString::number(max) + "\r\n";
}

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

const QString t250(250, 'x');
const QString t251(251, 'x');

const ValidationCase validationCases[] = {
    {"an empty grid", ImportTipo::Works, {}, Fault::None},
    {"values of exactly the maximum length",
     ImportTipo::Works,
     {row(1, {{0, t250}, {1, QString(50, 'o')}, {3, "1685-1750"}, {6, QString(50, 'g')}})},
     Fault::None},
    {"empty cells beside the first", ImportTipo::Labels, {row(4, {{1, ""}})}, Fault::None},
    {"one character more than the maximum",
     ImportTipo::Works,
     {row(1, {}), row(1, {{0, t251}})},
     Fault::TooLong,
     1,
     0,
     tooLong("Work Title", t251, 250)},
    {"leading and trailing blanks count",
     ImportTipo::Performers,
     {row(2, {{2, " 190 "}})},
     Fault::TooLong,
     0,
     2,
     tooLong("Born", " 190 ", 4)},
    {"blanks within the maximum pass",
     ImportTipo::Performers,
     {row(2, {{0, " " + QString(48, 'a') + " "}})},
     Fault::None},
    {"the leftmost over-long cell of a row",
     ImportTipo::Recordings,
     {row(3, {{11, QString(51, 'n')}, {6, "1000"}})},
     Fault::TooLong,
     0,
     6,
     tooLong("Units", "1000", 3)},
    {"the upper over-long row",
     ImportTipo::Labels,
     {row(4, {}), row(4, {{1, QString(251, 'u')}}), row(4, {{0, QString(51, 'l')}})},
     Fault::TooLong,
     1,
     1,
     tooLong("Url", QString(251, 'u'), 250)},
    {"a first cell of blanks only", ImportTipo::Genres, {{"Opera"}, {"   "}}, Fault::MissingValue, 1, 0, "Missed value!"},
    {"a missing value anywhere comes before any length",
     ImportTipo::Genres,
     {{QString(51, 'g')}, {""}},
     Fault::MissingValue,
     1,
     0,
     "Missed value!"},
    {"SPARS codes, blanks around and empty cells pass",
     ImportTipo::Recordings,
     {row(3, {{8, "DDD"}}), row(3, {{8, "N/A"}}), row(3, {{8, "???"}}), row(3, {{8, ""}}), row(3, {{8, "A?D"}}),
      row(3, {{8, "   "}})},
     Fault::None},
    {"a SPARS code in lower case",
     ImportTipo::Recordings,
     {row(3, {{8, "DDD"}}), row(3, {{8, "ddd"}})},
     Fault::InvalidSpars,
     1,
     0,
     "Invalid spars"},
    {"three letters that are no SPARS code",
     ImportTipo::Recordings,
     {row(3, {{8, "DDX"}})},
     Fault::InvalidSpars,
     0,
     0,
     "Invalid spars"},
    {"two letters", ImportTipo::Recordings, {row(3, {{8, "DD"}})}, Fault::InvalidSpars, 0, 0, "Invalid spars"},
    {"a SPARS text over its length fails the length first",
     ImportTipo::Recordings,
     {row(3, {{8, "DDDD"}})},
     Fault::TooLong,
     0,
     8,
     tooLong("Spars", "DDDD", 3)},
    {"SPARS codes matter only to recordings", ImportTipo::Works, {row(1, {{2, "xyz"}})}, Fault::None},
    {"a type with no fields measures nothing", 0, {{t251}}, Fault::None},
};

} // namespace

TEST(ImportValidation, FirstFaultAndItsMessage)
{
    for (const ValidationCase &c : validationCases) {
        TextGrid grid;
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
    const qint32 n = 70000;
    QList<QStringList> rows(n, row(3, {{8, "DDD"}}));
    TextGrid grid;
    grid.reset(12, rows);
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Recordings).ok);

    for (const auto &[column, text, fault] :
         {std::tuple{8, QString("AB?"), Fault::InvalidSpars}, std::tuple{3, QString(21, '9'), Fault::TooLong},
          std::tuple{0, QString(" "), Fault::MissingValue}}) {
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
    grid.reset(2, {{"A", "u"}, {"B", QString(251, 'u')}, {"C", "u"}});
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

    grid.setCell(1, 1, "u");
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Labels).ok);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(grid.mark(r, c), CellMark::Plain);
}

TEST(ImportValidation, SparsCodesCompareWithCaseSignificant)
{
    for (const QString &code : SparsCodes())
        EXPECT_TRUE(IsSparsCode(code)) << code.toStdString();
    for (const char *text : {"n/a", "dDD", "", " DDD", "DD", "AAAA", "D?"})
        EXPECT_FALSE(IsSparsCode(text)) << text;
}

TEST(ImportValidation, ProgressTextsOfTheLengthAndSparsStages)
{
    TextGrid grid;
    grid.reset(12, {row(3, {{8, "DDD"}})});
    QStringList texts;
    EXPECT_TRUE(ValidateImportGrid(grid, ImportTipo::Recordings, [&](const QString &t, qint32) { texts << t; }).ok);
    EXPECT_EQ(texts, (QStringList{"Checking length.... 100%", "Checking spars.... 100%"}));
}

TEST(ImportValidation, LogHeader)
{
    const QString h = ImportLogHeader(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    const QStringList lines = h.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Log started at: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(":07")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString(63, '-'));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
}
