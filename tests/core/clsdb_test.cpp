/*
 * Checks how `clsDb` fits a text to the declared width of a database column. The caller sets
 * `TableName` and `FieldName` on the object, then `LeftTrim` or `FldMaxLen` works for that column.
 * The tests compare results for both stock and specially made tables.
 */
#include "core/clsdb.h"
#include "support/freshcatalogue.h"

using namespace vl;

namespace {

struct CutCase
{
    const char *table;
    const char *field;
    QString value;
    QString expected;
};

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.table << '.' << c.field << " <- " << c.value;
}

class ClsDbTest : public test::FreshCatalogueTest, public ::testing::WithParamInterface<CutCase>
{};

} // namespace

TEST_P(ClsDbTest, CutsToTheColumnWidthThenTrims)
{
    cn.exec(QStringLiteral("CREATE TABLE Extra (Memo TEXT, Short VARCHAR(4))"));
    clsDb db(cn);
    const CutCase c = GetParam();
    db.TableName = QString::fromLatin1(c.table);
    db.FieldName = QString::fromLatin1(c.field);
    // Starts non-empty so that a call which leaves `out` untouched fails, even where an empty
    // result is expected.
    QString out = QStringLiteral("stale");
    db.LeftTrim(c.value, out);
    EXPECT_EQ(out, c.expected);
}

// The cut comes before the trim: "  abc" at width 4 becomes "  ab", then "ab". Width counts UTF-16
// units, and U+1D11E takes two: it fits after "ab", but after "abc" half of it would remain, so it
// is dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClsDbTest,
    ::testing::Values(CutCase{"Labels", "LabelName", QString(60, QLatin1Char('a')), QString(50, QLatin1Char('a'))},
                      CutCase{"Labels", "LabelName", QStringLiteral("    "), QString()},
                      CutCase{"Extra", "Short", QStringLiteral("  abc"), QStringLiteral("ab")},
                      CutCase{"tracks", "TRACKNAME", QStringLiteral(" Adagio "), QStringLiteral("Adagio")},
                      // A column without a readable width keeps the value, trimmed.
                      CutCase{"Extra", "Memo", QStringLiteral(" long text "), QStringLiteral("long text")},
                      CutCase{"Extra", "Short", QStringLiteral("ab\U0001D11Ec"), QStringLiteral("ab\U0001D11E")},
                      CutCase{"Extra", "Short", QStringLiteral("abc\U0001D11E"), QStringLiteral("abc")}));

TEST(ClsDbWidths, ReadsEveryTextColumnOnceIgnoringCase)
{
    Connection cn;
    cn.create(QStringLiteral(":memory:"));
    cn.exec(QStringLiteral("CREATE TABLE Rec (RecID INTEGER, RecTitle VARCHAR(200), Notes VARCHAR (50))"));
    clsDb db(cn);
    db.TableName = QStringLiteral("REC");
    db.FieldName = QStringLiteral("rectitle");
    EXPECT_EQ(db.FldMaxLen(), 200);
    db.FieldName = QStringLiteral("Notes");
    EXPECT_EQ(db.FldMaxLen(), 50);
    db.FieldName = QStringLiteral("RecID");
    EXPECT_EQ(db.FldMaxLen(), 0);
}
