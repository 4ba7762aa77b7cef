/*
 * Tests a recordset that is built in memory, saved to a file and opened again, and the filter
 * expressions that choose its rows. The first tests take fields and rows through appendField,
 * addRow and save, then compare either the raw bytes or a second recordset opened from the same
 * path, so nothing held in memory can hide a fault in the file. The filter tests need no file:
 * they set an expression on a fixed list of composers and check the rows, the count and the cursor
 * together. Bad input is expected to end in a RecordsetError, whose message is checked where a
 * user would need it.
 */
#include "platform/recordsets/persistedrecordset.h"

#include "platform/recordsets/recordseterror.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// contents sees a missing file as a difference only when the other side has bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A work list as the music-guide window keeps it.
PersistedRecordset workList()
{
    // The tests lean on this order and these sizes: they read columns 0 and 3 by position, and a
    // Year longer than 10 characters is what makes a save fail. Each row added needs its four
    // values in this order.
    PersistedRecordset rs;
    rs.appendField(QStringLiteral("Work Title"), FieldType::BSTR, 250);
    rs.appendField(QStringLiteral("Year"), FieldType::BSTR, 10);
    rs.appendField(QStringLiteral("Catalog genre"), FieldType::BSTR, 100);
    rs.appendField(QStringLiteral("Global genre"), FieldType::BSTR, 50);
    return rs;
}

class PersistedRecordsetTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Google Test builds a new fixture for each test, and the folder is deleted with it, so equal
    // file names in two tests cannot meet.
    QTemporaryDir m_dir;
};

} // namespace

// The bytes Windows gives one wide-text column appended in code, with one row.
TEST_F(PersistedRecordsetTest, WritesTheFormOfARecordsetBuiltInCode)
{
    PersistedRecordset rs;
    rs.appendField(QStringLiteral("Year"), FieldType::BSTR, 10);
    rs.addRow({QStringLiteral("1901")});
    rs.save(path(QStringLiteral("year.amwl")));

    const QByteArray expected = QByteArray::fromHex(
        "01 07 54 47 21 00 00 00 00"
        "02 19 00 B6 92 F2 3F 04 B2 CF 11 8D 23 00 AA 00 5F FE 58 01 00 00 00 00 00 00 03 00"
        "03 21 00 D2 AD 63 F6 02 EB CF 11 B0 E3 00 AA 00 3F 00 0F 00 00 00 01 00 01 00 00 00 00 00 00 00 01 00 00 00"
        "10 00 00"
        "06 25 00 80 01 00 01 00 04 00 59 00 65 00 61 00 72 00 82 00 0A 00 00 00 FF 00 00 00 FF 00 00 00"
        "64 00 00 00 00 00 FF FF"
        "07 80 08 31 00 39 00 30 00 31 00"
        "0F");
    // Both sides are turned into spaced hex so that a failure prints readable byte pairs instead
    // of raw binary.
    EXPECT_EQ(readAll(path(QStringLiteral("year.amwl"))).toHex(' '), expected.toHex(' '));
}

TEST_F(PersistedRecordsetTest, RoundTripsEveryTypeItWrites)
{
    PersistedRecordset rs;
    rs.appendField(QStringLiteral("ID"), FieldType::Integer, 4, false);
    rs.appendField(QStringLiteral("Name"), FieldType::VarWChar, 50);
    rs.appendField(QStringLiteral("Title"), FieldType::BSTR, 250);
    rs.appendField(QStringLiteral("Notes"), FieldType::BSTR, 0); // no defined size
    rs.appendField(QStringLiteral("Small"), FieldType::SmallInt, 2);
    rs.appendField(QStringLiteral("Big"), FieldType::BigInt, 8);
    rs.appendField(QStringLiteral("Byte"), FieldType::UnsignedTinyInt, 1);
    rs.appendField(QStringLiteral("Flag"), FieldType::Boolean, 2);
    rs.appendField(QStringLiteral("Price"), FieldType::Double, 8);
    rs.appendField(QStringLiteral("Added"), FieldType::Date, 8);

    // Exactly as long as Title's defined size, so this is the longest text the field should take;
    // é is one UTF-16 unit.
    const QString longTitle = QString(250, QChar(u'é'));
    // The violin lies outside the Basic Multilingual Plane and takes two UTF-16 units, so this
    // text has 5002 units, in the field without a defined size.
    const QString notes = QString(5000, QLatin1Char('x')) + QStringLiteral("🎻");
    // The values sit at the edges of their types: -32768 for 16 bits, 2147483647 for 32, 255 for
    // an unsigned byte, and a Big value that does not fit 32 bits. ID is never null because its
    // field was appended as not nullable. In Qt 6 a QVariant holding a null QString is not itself
    // null, so Notes in the last row counts as an empty text.
    const QList<QVariantList> rows{
        {1, QStringLiteral("Dvořák"), longTitle, notes, -32768, Q_INT64_C(-9000000000), 255, true, 12.75,
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)},
        {2, u""_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(),
         QDateTime(QDate(1850, 6, 1), QTime(6, 0), Qt::UTC)},
        {2147483647, QStringLiteral("O'Brien"), QStringLiteral("Work\twith\r\nbreaks"), QString(), 7, 0, 0, QVariant(),
         -0.5, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
    };
    for (const QVariantList &r : rows)
        rs.addRow(r);
    rs.save(path(QStringLiteral("all.dat")));

    const PersistedRecordset back = PersistedRecordset::open(path(QStringLiteral("all.dat")));
    ASSERT_EQ(back.fieldCount(), rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) {
        EXPECT_EQ(back.field(i).name, rs.field(i).name);
        EXPECT_EQ(back.field(i).nullable(), rs.field(i).nullable()) << i;
    }
    EXPECT_EQ(back.field(2).definedSize, 250u);
    // A size of 0 given to appendField comes back as NoMaximum, not as 0.
    EXPECT_EQ(back.field(3).definedSize, PersistedField::NoMaximum);
    EXPECT_TRUE(back.field(1).isText());
    const QList<QVariantList> got = back.getRows();
    // An assertion, since the loops below index the rows read by the positions of the rows
    // written.
    ASSERT_EQ(got.size(), rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(got[r][c].isNull(), rows[r][c].isNull()) << r << "," << c;
            if (!rows[r][c].isNull()) {
                // Compared as text because the rows above hold plain ints and bools, and the
                // variants read back need not have the same type. Nulls are compared apart, above,
                // so that a null cannot pass for an empty text.
                EXPECT_EQ(PersistedRecordset::toText(got[r][c]), PersistedRecordset::toText(rows[r][c]))
                    << r << "," << c;
            }
        }
    // An empty text stays an empty text, not a null.
    EXPECT_FALSE(got[1][1].isNull());
    EXPECT_EQ(got[1][1].toString(), QString());
}

TEST_F(PersistedRecordsetTest, AnEmptyWorkListKeepsItsFieldsInOrder)
{
    workList().save(path(QStringLiteral("empty.amwl")));
    PersistedRecordset back = PersistedRecordset::open(path(QStringLiteral("empty.amwl")));
    ASSERT_EQ(back.fieldCount(), 4);
    EXPECT_EQ(back.field(0).name, u"Work Title"_s);
    EXPECT_EQ(back.field(3).name, u"Global genre"_s);
    EXPECT_EQ(back.field(0).definedSize, 250u);
    EXPECT_EQ(back.recordCount(), 0);
    // With no rows the cursor is before the first and past the last at once, and both moving to a
    // row and reading a value throw.
    EXPECT_TRUE(back.eof());
    EXPECT_TRUE(back.bof());
    EXPECT_THROW(back.moveFirst(), RecordsetError);
    EXPECT_THROW(back.value(0), RecordsetError);
}

TEST_F(PersistedRecordsetTest, ReadsRowByRowByPositionAndNameInFileOrder)
{
    PersistedRecordset rs = workList();
    rs.addRow({QStringLiteral("Symphony No. 3"), QStringLiteral("1803"), QStringLiteral("Symphonies"), QVariant()});
    rs.addRow({QStringLiteral("Fidelio"), QStringLiteral("1805"), QStringLiteral("Operas"), QStringLiteral("Opera")});
    rs.save(path(QStringLiteral("b.amwl")));

    PersistedRecordset back = PersistedRecordset::open(path(QStringLiteral("b.amwl")));
    QStringList seen;
    // The name is given as "year" though the field is "Year", so names are found whatever their
    // case. The null genre of the first row reads as empty text, hence the "/" that ends its
    // expected entry.
    for (back.moveFirst(); !back.eof(); back.moveNext())
        seen << back.text(0) + QLatin1Char('/') + back.text(QStringLiteral("year")) + QLatin1Char('/') + back.text(3);
    EXPECT_EQ(seen, (QStringList{u"Symphony No. 3/1803/"_s, u"Fidelio/1805/Opera"_s}));
    // The loop left the cursor past the last row, and a further step from there throws instead of
    // staying put.
    EXPECT_THROW(back.moveNext(), RecordsetError);
    EXPECT_THROW(back.text(QStringLiteral("Composer")), RecordsetError);
}

TEST_F(PersistedRecordsetTest, ARefusedSaveLeavesTheOldFileWhole)
{
    PersistedRecordset good = workList();
    good.addRow({QStringLiteral("Fidelio"), QStringLiteral("1805"), QString(), QString()});
    const QString file = path(QStringLiteral("list.amwl"));
    good.save(file);
    const QByteArray before = readAll(file);

    PersistedRecordset tooLong = workList();
    // The row is added outside the try block: addRow must accept the 12 characters, and the size
    // is enforced by save.
    tooLong.addRow({QStringLiteral("Fidelio"), QStringLiteral("1805 or 1814"), QString(), QString()});
    try {
        tooLong.save(file);
        FAIL() << "a year of 12 characters was saved into a field of 10";
    } catch (const RecordsetError &e) {
        // The message shows the path as the platform writes it, so the expected text is converted
        // in the same way.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Year"))) << e.message();
    }
    EXPECT_EQ(readAll(file), before);

    // A second reason to refuse, a null in a field that is not nullable, aimed at the same good
    // file.
    PersistedRecordset keyed;
    keyed.appendField(QStringLiteral("ID"), FieldType::Integer, 4, false);
    keyed.addRow({QVariant()});
    EXPECT_THROW(keyed.save(file), RecordsetError);
    // The folder does not exist, and save reports that rather than creating it.
    EXPECT_THROW(good.save(path(QStringLiteral("no/such/folder/x.amwl"))), RecordsetError);
    EXPECT_EQ(readAll(file), before);
}

TEST_F(PersistedRecordsetTest, OpenNamesTheFileItCannotRead)
{
    const QString missing = path(QStringLiteral("missing.vlcg"));
    try {
        PersistedRecordset::open(missing);
        FAIL();
    } catch (const RecordsetError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(missing))) << e.message();
    }
    const QString damaged = path(QStringLiteral("damaged.vlcg"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The digits are written as characters, so the file starts with the letter form "01" and not
    // with a byte of value 1.
    f.write("01 07 TG! this is not one");
    // Closing flushes the buffered text, so open below meets the damaged content and not an empty
    // file.
    f.close();
    try {
        PersistedRecordset::open(damaged);
        FAIL();
    } catch (const RecordsetError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(damaged))) << e.message();
    }
}

TEST_F(PersistedRecordsetTest, SavingUnderAFilterKeepsOnlyTheRowsItPasses)
{
    PersistedRecordset rs = workList();
    rs.addRow({QStringLiteral("Fidelio"), QStringLiteral("1805"), QStringLiteral("Operas"), QString()});
    rs.addRow({QStringLiteral("Egmont"), QStringLiteral("1810"), QStringLiteral("Incidental music"), QString()});
    // The brackets let a field name contain a space, and 'operas' matches "Operas" because the
    // comparison ignores case.
    rs.setFilter(QStringLiteral("[Catalog genre] = 'operas'"));
    rs.save(path(QStringLiteral("f.amwl")));
    const PersistedRecordset back = PersistedRecordset::open(path(QStringLiteral("f.amwl")));
    ASSERT_EQ(back.recordCount(), 1);
    // Read straight after open with no moveFirst: the cursor already stands on the first row.
    EXPECT_EQ(back.text(0), u"Fidelio"_s);
}

// --- Filters -------------------------------------------------------------------------------------------

namespace {

PersistedRecordset composers()
{
    // The ids rise in row order, so a list of ids also proves the order. The names are picked for
    // the cases below: "bach" stands alone and inside "Offenbach", and others carry an accent, an
    // apostrophe, an underscore or a null first name.
    PersistedRecordset rs;
    rs.appendField(QStringLiteral("ID"), FieldType::Integer, 4, false);
    rs.appendField(QStringLiteral("CpsLname"), FieldType::VarWChar, 50);
    rs.appendField(QStringLiteral("CpsFname"), FieldType::VarWChar, 50);
    const QList<QVariantList> rows{
        {1, u"Bach"_s, u"Johann Sebastian"_s},  {2, u"Bach"_s, u"Carl Philipp Emanuel"_s},
        {3, u"Offenbach"_s, u"Jacques"_s},      {4, u"Dvořák"_s, u"Antonín"_s},
        {5, u"D'Anglebert"_s, u"Jean-Henri"_s}, {6, u"Machaut"_s, u"Guillaume de"_s},
        {7, u"Anon_ymous"_s, QVariant()},       {8, u"Abel"_s, u"Carl Friedrich"_s},
        {9, u"ÉTIENNE"_s, u"Pierre"_s},
    };
    for (const QVariantList &r : rows)
        rs.addRow(r);
    return rs;
}

struct FilterCase
{
    const char *expression;
    QList<int> ids; // in file order
};

// Google Test finds this by argument-dependent lookup, so it must stay in FilterCase's namespace;
// a failure then shows the expression instead of the bytes of the struct.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.expression;
}

class FilterTest : public ::testing::TestWithParam<FilterCase>
{};

} // namespace

TEST_P(FilterTest, SelectsTheRowsInFileOrder)
{
    PersistedRecordset rs = composers();
    // The expressions hold letters such as ř, so they must be read as UTF-8.
    rs.setFilter(QString::fromUtf8(GetParam().expression));
    QList<int> ids;
    // Fetching all rows must leave the cursor where setFilter put it, since value(0) is read
    // afterwards.
    for (const QVariantList &row : rs.getRows())
        ids << row[0].toInt();
    EXPECT_EQ(ids, GetParam().ids);
    EXPECT_EQ(rs.recordCount(), ids.size());
    // With no match there is no current row to read.
    if (!ids.isEmpty()) {
        EXPECT_EQ(rs.value(0).toInt(), ids.first()); // the cursor is on the first match
    }
}

// For example, '%bach%' gives 1, 2 and 3 because "Offenbach" contains it, while 'B%' gives 1 and
// 2. 'b*' shows that * also stands for any ending, 'é%' finds "ÉTIENNE" because case is ignored
// beyond ASCII too, and the doubled quote in 'D''Angle' means one apostrophe. An empty expression
// lets all nine rows through.
INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterTest,
    ::testing::Values(FilterCase{"(CpsLname LIKE '%bach%') OR (CpsFname LIKE '%bach%')", {1, 2, 3}},
                      FilterCase{"(CpsLname LIKE '%carl%') OR (CpsFname LIKE '%carl%')", {2, 8}},
                      FilterCase{"CpsLname LIKE 'B%'", {1, 2}}, FilterCase{"CpsLname LIKE 'b*'", {1, 2}},
                      FilterCase{"CpsLname LIKE '%ořá%'", {4}},
                      FilterCase{"CpsLname LIKE '%ORA%'", {}}, // accents are letters of their own
                      FilterCase{"CpsLname LIKE 'é%'", {9}}, FilterCase{"CpsLname LIKE '%D''Angle%'", {5}},
                      FilterCase{"CpsLname LIKE 'anon_y%'", {7}},
                      FilterCase{"CpsLname LIKE 'a_el'", {}},                    // '_' is not a wildcard
                      FilterCase{"CpsFname LIKE '%'", {1, 2, 3, 4, 5, 6, 8, 9}}, // a null matches nothing
                      FilterCase{"ID = 4", {4}}, FilterCase{"id = '4'", {4}}, FilterCase{"ID = 4.0", {4}},
                      FilterCase{"CpsLname = 'bach'", {1, 2}},
                      FilterCase{"CpsLname = 'Bach' AND CpsFname LIKE 'J%'", {1}},
                      FilterCase{"CpsLname = 'Abel' OR CpsLname = 'Bach' AND CpsFname LIKE 'C%'", {2, 8}},
                      FilterCase{"(CpsLname = 'Abel' OR CpsLname = 'Bach') AND CpsFname LIKE 'C%'", {2, 8}},
                      FilterCase{"[CpsLname] like 'M%' or [CpsLname] like 'O%'", {3, 6}},
                      FilterCase{"", {1, 2, 3, 4, 5, 6, 7, 8, 9}}));

TEST(FilterErrorTest, AnExpressionThatCannotBeEvaluatedIsRefused)
{
    // Among these are an unclosed quote, an unknown field, a missing value or operator, an
    // unmatched parenthesis on either side, LIKE on a number, and the unsupported XOR and >. Each
    // must be refused by setFilter itself, before any row is read.
    for (const char *bad :
         {"CpsLname LIKE '%ab", "Composer = 'Bach'", "CpsLname LIKE", "CpsLname 'Bach'", "(CpsLname = 'Bach'",
          "CpsLname = 'Bach')", "ID LIKE 4", "CpsLname = 'a' XOR ID = 1", "CpsLname = 'a' AND", "ID > 3"}) {
        PersistedRecordset rs = composers();
        EXPECT_THROW(rs.setFilter(QString::fromLatin1(bad)), RecordsetError) << bad;
    }
}

TEST(FilterErrorTest, TheMessageQuotesTheFilterAsTyped)
{
    // Place markers in the user's text must not be taken for the message's own.
    for (const char *bad : {"CpsLname = '%1", "CpsLname = '%2%3' AND", "%1 = 'x'"}) {
        PersistedRecordset rs = composers();
        try {
            rs.setFilter(QString::fromLatin1(bad));
            // Records the failure without leaving the test, so the remaining expressions are still
            // tried.
            ADD_FAILURE() << bad;
        } catch (const RecordsetError &e) {
            // One arg call fills the single marker of this pattern and does not scan the inserted
            // text again, so "CpsLname = '%1" is expected between quotes with its own %1 intact.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(bad))))
                << e.message().toStdString();
        }
    }
}
