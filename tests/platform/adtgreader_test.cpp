/*
 * Checks that AdtgReader turns saved ADTG recordsets into tables and refuses damaged files with a
 * reason. Good input comes from a sample file and from Gram, which builds files byte by byte:
 * header, recordset description, column descriptions, raw rows and the end mark. That order
 * matters, because a row does not describe itself and can only be read by the columns before it.
 * Two parameterised tests run through lists of typed values and broken files, and the last test
 * feeds stored fuzzer files through the same read() helper.
 */
#include "platform/recordsets/adtgreader.h"
#include "platform/recordsets/persistedrecordset.h"

#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Gives empty bytes when the file cannot be opened, so callers check the size first. Files ending
// in .hex hold their bytes as text, and fromHex skips whatever is not a hex digit, so line breaks
// and spaces do no harm.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(VL_TEST_DATA_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    return name.endsWith(QLatin1String(".hex")) ? QByteArray::fromHex(data) : data;
}

// Spaces in the literals only group the bytes; fromHex skips them.
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h));
}

// Hand-made files for what the writer never produces: hidden columns, changed, inserted and deleted rows,
// Windows-style column descriptions with base-table names.
class Gram
{
public:
    Gram()
    {
        // Goes in without element(), as it lacks the 16-bit size. The big-endian case further down
        // cuts off exactly these nine bytes to put its own header in front.
        m_b += hex("01 07 54 47 21 00 00 00 00");
        element(0x02, hex("B692F23F04B2CF118D2300AA005FFE58 01 0000 0000 0000 0300"));
    }
    // The counts are written as given and not compared with the columns and rows added later, so a
    // test can announce two columns and supply one.
    Gram &result(quint16 columns, quint32 rows)
    {
        QByteArray r = hex("D2AD63F602EBCF11B0E300AA003F000F 00 00 00");
        r += le16(columns) + le16(columns) + le16(0) + le16(0) + le16(0) + le32(rows);
        element(0x03, r);
        element(0x10, {});
        return *this;
    }
    // A column as a database query gives it: name, base table and column, catalogue name.
    Gram &column(quint16 ordinal, const QString &name, quint16 dbType, quint32 maxLength, quint32 flags,
                 bool visible = true)
    {
        // Ordinal and name are written twice, once for the column of the recordset and once for
        // that of its base table.
        QByteArray c = hex("F2 01 00") + le16(ordinal) + lps(name) + le16(1) + le16(ordinal) + lps(name);
        c += le16(dbType) + le32(maxLength) + le32(0xFF) + le32(0xFF) + le32(flags);
        // FFFF shows the column and 0000 hides it; the values of a hidden column still stand in
        // the rows.
        c += lps(QStringLiteral("db")) + le16(0) + (visible ? hex("FFFF") : hex("0000"));
        element(0x06, c);
        return *this;
    }
    // Writes the token, the body size in 16 bits and the body, so a body can hold at most 65535
    // bytes. Rows carry no such size and go in through raw().
    Gram &element(quint8 token, const QByteArray &body)
    {
        m_b += char(token);
        m_b += le16(quint16(body.size()));
        m_b += body;
        return *this;
    }
    Gram &raw(const QByteArray &bytes)
    {
        m_b += bytes;
        return *this;
    }
    // Adds the end mark to a copy, so the builder itself stays open.
    QByteArray done() const { return m_b + char(0x0F); }

    // Low byte first: 0x8010 becomes 10 80.
    static QByteArray le16(quint16 v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); }
    static QByteArray le32(quint32 v) { return le16(quint16(v)) + le16(quint16(v >> 16)); }
    // The prefix counts 16-bit characters, not bytes: "db" becomes 02 00 64 00 62 00.
    static QByteArray lps(const QString &s)
    {
        QByteArray b = le16(quint16(s.size()));
        for (QChar ch : s)
            b += le16(ch.unicode());
        return b;
    }
    // Leaves out the prefix, because in a row its presence and width depend on the column. Where a
    // row has one it counts bytes, so "Bach" is preceded by 8 and not by 4.
    static QByteArray wide(const QString &s)
    {
        QByteArray b;
        for (QChar ch : s)
            b += le16(ch.unicode());
        return b;
    }

private:
    QByteArray m_b;
};

// Copies the reason out on success too, so that no older text stays behind in the caller's string.
std::optional<PersistedTable> read(const QByteArray &bytes, QString *reason = nullptr)
{
    QString r;
    auto t = AdtgReader::read(bytes, &r);
    if (reason)
        *reason = r;
    return t;
}

} // namespace

TEST(AdtgReaderTest, ReadsThePublishedExampleWithItsFiveColumnsAndRow)
{
    const QByteArray bytes = fixture(QStringLiteral("publishers.adtg.hex"));
    // Makes sure that the sample was found and decoded whole before the reader is tested with it.
    ASSERT_EQ(bytes.size(), 744);
    QString reason;
    const auto t = read(bytes, &reason);
    ASSERT_TRUE(t) << reason.toStdString();

    // ASSERT rather than EXPECT, because the loop reads fields 0 to 4.
    ASSERT_EQ(t->fields.size(), 5);
    const QStringList names{u"pub_id"_s, u"pub_name"_s, u"city"_s, u"state"_s, u"country"_s};
    const QList<FieldType> types{FieldType::Char, FieldType::VarChar, FieldType::VarChar, FieldType::Char,
                                 FieldType::VarChar};
    const QList<quint32> sizes{4, 40, 20, 2, 30};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t->fields[i].name, names[i]);
        EXPECT_EQ(t->fields[i].type, types[i]) << i;
        EXPECT_EQ(t->fields[i].definedSize, sizes[i]) << i;
    }
    EXPECT_FALSE(t->fields[0].nullable()); // the key column
    EXPECT_TRUE(t->fields[0].attributes & PersistedField::KeyColumn);
    EXPECT_TRUE(t->fields[1].nullable());

    ASSERT_EQ(t->rows.size(), 1);
    EXPECT_EQ(t->rows[0], (QVariantList{u"0736"_s, u"New Moon Books"_s, u"New York"_s, u"MA"_s, u"USA"_s}));
}

// The loop stops one short of the full size, so the longest prefix lacks just the last byte and
// the good file itself is left out. Each length, from the empty prefix on, has to give a reason.
TEST(AdtgReaderTest, EveryTruncationOfAGoodFileIsRefused)
{
    const QByteArray bytes = fixture(QStringLiteral("publishers.adtg.hex"));
    ASSERT_FALSE(bytes.isEmpty());
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        QString reason;
        EXPECT_FALSE(read(bytes.left(n), &reason)) << "prefix of " << n << " bytes was accepted";
        EXPECT_FALSE(reason.isEmpty()) << n;
    }
}

// A row starts with the mark 07 and a mask that has one bit, highest first, for each nullable
// column. RowKey is not nullable (its flags lack 0x20) and has no bit, so C0 stands for Name and
// Born. The four bytes 2A000000 of RowKey must still be read, or Born would start in the wrong
// place.
TEST(AdtgReaderTest, SkipsUnknownElementsAndHidesHiddenColumnsButReadsThem)
{
    // Column 2 is an extra key column a keyset cursor adds: in the rows, absent from the fields.
    const QByteArray bytes = Gram()
                                 .result(3, 1)
                                 .element(0x05, hex("0100 0100 5400 0000 0300 0000")) // a table description
                                 .element(0x44, hex("DEADBEEF"))                      // unknown to us
                                 .column(1, QStringLiteral("Name"), 0x82, 50, 0x64)
                                 .column(2, QStringLiteral("RowKey"), 0x03, 4, 0x8010, false)
                                 .column(3, QStringLiteral("Born"), 0x82, 4, 0x64)
                                 .raw(hex("07 C0") + QByteArray(1, 8) + Gram::wide(u"Bach"_s) + hex("2A000000")
                                      + QByteArray(1, 8) + Gram::wide(u"1685"_s))
                                 .done();
    QString reason;
    const auto t = read(bytes, &reason);
    ASSERT_TRUE(t) << reason.toStdString();
    ASSERT_EQ(t->fields.size(), 2);
    EXPECT_EQ(t->fields[0].name, u"Name"_s);
    EXPECT_EQ(t->fields[1].name, u"Born"_s);
    EXPECT_EQ(t->rows, (QList<QVariantList>{{u"Bach"_s, u"1685"_s}}));
}

// In a 07 row a set bit means that the value is present. Changes (0A) and inserts (0D) have two
// masks: the first tells which columns are given, the second which of those are null. So 0A C0 40
// gives both columns, makes Year null and is followed by the title alone, while 0D 40 00 gives
// only Year and leaves Title null.
TEST(AdtgReaderTest, AppliesPendingChangesInsertsAndDeletes)
{
    const QByteArray bytes =
        Gram()
            .result(2, 4)
            .column(1, QStringLiteral("Title"), 0x82, 50, 0x64)
            .column(2, QStringLiteral("Year"), 0x82, 10, 0x64)
            // unchanged row
            .raw(hex("07 C0") + QByteArray(1, 4) + Gram::wide(u"Aa"_s) + QByteArray(1, 2) + Gram::wide(u"1"_s))
            // a row and its change: the year becomes null, the title "Bz"
            .raw(hex("07 C0") + QByteArray(1, 4) + Gram::wide(u"Bb"_s) + QByteArray(1, 2) + Gram::wide(u"2"_s))
            .raw(hex("0A C0 40") + QByteArray(1, 4) + Gram::wide(u"Bz"_s))
            // a row and its deletion
            .raw(hex("07 80") + QByteArray(1, 4) + Gram::wide(u"Cc"_s) + hex("0C"))
            // an inserted row giving only the year
            .raw(hex("0D 40 00") + QByteArray(1, 2) + Gram::wide(u"4"_s))
            .done();
    QString reason;
    const auto t = read(bytes, &reason);
    ASSERT_TRUE(t) << reason.toStdString();
    // Four rows were announced and one of them is deleted, which leaves Aa, the changed Bz and the
    // inserted row.
    ASSERT_EQ(t->rows.size(), 3);
    EXPECT_EQ(t->rows[0], (QVariantList{u"Aa"_s, u"1"_s}));
    EXPECT_EQ(t->rows[1][0], QVariant(u"Bz"_s));
    EXPECT_TRUE(t->rows[1][1].isNull());
    EXPECT_TRUE(t->rows[2][0].isNull());
    EXPECT_EQ(t->rows[2][1], QVariant(u"4"_s));
}

// A wide column of 200 characters: one reading gives it a 1-byte length, the other a 4-byte one.
TEST(AdtgReaderTest, AcceptsBothReadingsOfTheLengthPrefix)
{
    // The text has 15 characters, so its byte length 30 is written either as 1E 00 00 00 or as 1E
    // alone. The declared 200 characters fit into one byte but their 400 bytes do not, which is
    // where the two readings part.
    const QString title = QStringLiteral("Messe in h-Moll");
    const QByteArray data = Gram::wide(title);
    const QByteArray fourByte = Gram()
                                    .result(1, 1)
                                    .column(1, QStringLiteral("Title"), 0x82, 200, 0x64)
                                    .raw(hex("07 80") + Gram::le32(quint32(data.size())) + data)
                                    .done();
    const QByteArray oneByte = Gram()
                                   .result(1, 1)
                                   .column(1, QStringLiteral("Title"), 0x82, 200, 0x64)
                                   .raw(hex("07 80") + QByteArray(1, char(data.size())) + data)
                                   .done();
    for (const QByteArray &bytes : {fourByte, oneByte}) {
        QString reason;
        const auto t = read(bytes, &reason);
        ASSERT_TRUE(t) << reason.toStdString();
        EXPECT_EQ(t->rows, (QList<QVariantList>{{title}}));
    }
}

// One value of one type; the test wraps it in a file with a single column and row.
struct TypedValue
{
    quint16 dbType;
    // 0x74 includes the fixed-length bit 0x10, so the value has no prefix; 0x64 lacks it, so a
    // length comes first.
    quint32 flags;
    const char *bytes; // the value as the row holds it
    const char *text;  // as the recordset gives it as text
};

// The test library finds this by the type of its argument, so a failure names the type and the
// bytes instead of dumping the struct.
void PrintTo(const TypedValue &v, std::ostream *os)
{
    *os << "type 0x" << std::hex << v.dbType << " " << v.bytes;
}

class AdtgReaderDecodes : public ::testing::TestWithParam<TypedValue>
{};

TEST_P(AdtgReaderDecodes, EachTypeOfTheFormat)
{
    const TypedValue &v = GetParam();
    // Mask 80 marks the one value as present. With the maximum length of 8, a fixed wide text
    // takes 16 bytes, and its padding spaces stay in the result.
    const QByteArray bytes =
        Gram().result(1, 1).column(1, QStringLiteral("V"), v.dbType, 8, v.flags).raw(hex("07 80") + hex(v.bytes)).done();
    QString reason;
    const auto t = read(bytes, &reason);
    ASSERT_TRUE(t) << reason.toStdString();
    ASSERT_EQ(t->rows.size(), 1);
    // Compared as text, so that numbers, dates and GUIDs fit into one table.
    EXPECT_EQ(PersistedRecordset::toText(t->rows[0][0]), QString::fromUtf8(v.text));
}

// Numbers are stored low byte first. Currency 983A is 15000, and 15000 / 10000 is 1.5. In the
// decimal, 02 is the scale, 80 the sign and 39300000 is 12345, hence -123.45. Dates of type 0x07
// count days from 1899-12-30, and the fraction runs forward even below zero: -1.25 is one day back
// and then 6 hours on. The first three GUID groups are byte-swapped, the last eight bytes are not.
// The timestamp ends in a fraction of 100000000 nanoseconds, which the text drops.
INSTANTIATE_TEST_SUITE_P(
    FixedAndVariable, AdtgReaderDecodes,
    ::testing::Values(
        TypedValue{0x02, 0x74, "FEFF", "-2"}, TypedValue{0x03, 0x74, "2A000000", "42"},
        TypedValue{0x04, 0x74, "0000C03F", "1.5"}, TypedValue{0x05, 0x74, "000000000000F83F", "1.5"},
        TypedValue{0x06, 0x74, "983A000000000000", "1.5"},                 // currency: units of 1/10000
        TypedValue{0x07, 0x74, "0000000000000240", "1900-01-01 06:00:00"}, // 2.25 days
        TypedValue{0x07, 0x74, "000000000000F4BF", "1899-12-29 06:00:00"}, // -1.25 days
        TypedValue{0x0B, 0x74, "FFFF", "True"}, TypedValue{0x0B, 0x74, "0000", "False"},
        TypedValue{0x0E, 0x74, "0000 02 80 00000000 39300000 00000000", "-123.45"}, TypedValue{0x10, 0x74, "FF", "-1"},
        TypedValue{0x11, 0x74, "FF", "255"}, TypedValue{0x12, 0x74, "FFFF", "65535"},
        TypedValue{0x13, 0x74, "FFFFFFFF", "4294967295"}, TypedValue{0x14, 0x74, "FEFFFFFFFFFFFFFF", "-2"},
        TypedValue{0x15, 0x74, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
        TypedValue{0x48, 0x74, "33221100 5544 7766 8899AABBCCDDEEFF", "{00112233-4455-6677-8899-aabbccddeeff}"},
        TypedValue{0x85, 0x74, "E807 0200 1D00", "2024-02-29"}, TypedValue{0x86, 0x74, "1700 3B00 0100", "23:59:01"},
        TypedValue{0x87, 0x74, "E807 0C00 0D00 1300 0900 3500 00E1F505", "2024-12-13 19:09:53"},
        TypedValue{0x81, 0x64, "04 436166E9", "Café"},                                 // Windows-1252 text
        TypedValue{0x82, 0x74, "4400 7600 6F00 5901 E100 6B00 2000 2000", "Dvořák  "}, // fixed: 8 wide
        TypedValue{0x82, 0x64, "08 4400 7600 6F00 5901", "Dvoř"}));                    // 1-byte length

struct BadFile
{
    const char *what;
    QByteArray bytes;
};

// Prints the description alone, so a failing case can be found in the list by its words.
void PrintTo(const BadFile &b, std::ostream *os)
{
    *os << b.what;
}

class AdtgReaderRefuses : public ::testing::TestWithParam<BadFile>
{};

// A refusal with an empty reason fails the test just as an accepted file does.
TEST_P(AdtgReaderRefuses, WithAReason)
{
    QString reason;
    EXPECT_FALSE(read(GetParam().bytes, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

namespace {

// Announces one row without adding it, so each case can append its own. The chain ends in a
// reference to a temporary, which the return copies before it is gone.
Gram oneTextColumn()
{
    return Gram().result(1, 1).column(1, QStringLiteral("T"), 0x82, 20, 0x64);
}

// Mask 80 for a present value, a length of 4 bytes, then "ab". Together with oneTextColumn() this
// makes a complete file, so the two end-mark cases are wrong in that one respect only.
QByteArray goodRow()
{
    return hex("07 80 04") + Gram::wide(u"ab"_s);
}

} // namespace

// Each case breaks one rule. The length FE promises 254 bytes where two and the end mark follow; 3
// bytes cannot hold whole 16-bit characters; the element size FF 7F means 32767 bytes with four
// left in the file; and the date 000000000000F07F is an infinite double. The fixed text declares
// 0xFFFFFFF0 characters while its row holds a single one, so the size has to be checked against
// the bytes that are left.
INSTANTIATE_TEST_SUITE_P(
    DamagedOrForeign, AdtgReaderRefuses,
    ::testing::Values(
        BadFile{"empty file", {}}, BadFile{"a text file", QByteArray("Title\tYear\r\nSymphony\t1808\r\n")},
        BadFile{"big-endian", hex("01 07 54 47 21 00 00 01 00") + oneTextColumn().done().mid(9)},
        BadFile{"no end mark", oneTextColumn().raw(goodRow()).done().chopped(1)},
        BadFile{"data after the end mark", oneTextColumn().raw(goodRow()).done() + "x"},
        BadFile{"a length running past the end", oneTextColumn().raw(hex("07 80 FE 61 00")).done()},
        BadFile{"an odd number of bytes in a wide text", oneTextColumn().raw(hex("07 80 03 61 00 62")).done()},
        BadFile{"an unknown row mark", oneTextColumn().raw(hex("09")).done()},
        BadFile{"a change without its original row", oneTextColumn().raw(hex("0A 80 00 00")).done()},
        BadFile{"a child row", oneTextColumn().raw(hex("87 01000000 80 00")).done()},
        BadFile{"a chapter column",
                Gram().result(2, 0).column(1, u"T"_s, 0x82, 20, 0x64).column(2, u"Kids"_s, 0x88, 4, 0x2000).done()},
        BadFile{"a second (child) recordset description",
                Gram().result(1, 0).column(1, u"T"_s, 0x82, 20, 0x64).result(1, 0).done()},
        BadFile{"fewer columns than announced", Gram().result(2, 0).column(1, u"T"_s, 0x82, 20, 0x64).done()},
        BadFile{"two columns with one number",
                Gram().result(2, 0).column(1, u"A"_s, 0x82, 20, 0x64).column(1, u"B"_s, 0x82, 20, 0x64).done()},
        BadFile{"an unknown data type", Gram().result(1, 0).column(1, u"T"_s, 0x8B, 20, 0x10).done()},
        BadFile{"an element longer than the file", Gram().result(1, 0).raw(hex("06 FF 7F 80 01 00")).done()},
        BadFile{"no columns", Gram().result(0, 0).done()},
        BadFile{"a date out of range",
                Gram().result(1, 1).column(1, u"D"_s, 0x07, 8, 0x74).raw(hex("07 80 000000000000F07F")).done()},
        BadFile{"a fixed text longer than the file",
                Gram().result(1, 1).column(1, u"T"_s, 0x82, 0xFFFFFFF0u, 0x74).raw(hex("07 80 6100")).done()}));

// Hostile inputs the fuzzer made, one for each way of refusing a file; each must be refused with its reason.
TEST(AdtgReaderTest, FuzzFindingsAreRefusedWithAReason)
{
    const QDir dir(QStringLiteral(VL_TEST_DATA_DIR "/adtg-fuzz"));
    const QStringList names = dir.entryList({QStringLiteral("refused-*")}, QDir::Files);
    // A missing or empty folder would otherwise pass, as the loop below would not run at all.
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        // Ends the test at an unreadable file, because its empty contents would be refused as well
        // and look like a pass.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString reason;
        EXPECT_FALSE(read(f.readAll(), &reason)) << name.toStdString();
        EXPECT_FALSE(reason.isEmpty()) << name.toStdString();
    }
}
