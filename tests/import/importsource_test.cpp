/*
 * Checks that loading a text file or a saved recordset gives the import table the expected cells,
 * or a refusal with its reason. The text tests write a source and a Schema.ini into the test's
 * program folder before LoadTextSource runs; the load leaves a working copy in ImportFile.txt, the
 * name the schema's section carries, and puts each mapped value in the table column its tag names.
 * The last test passes a loaded table on to a TextGrid and measures the bytes it holds.
 */
#include "import/importfields.h"
#include "import/importsource.h"
#include "import/textgrid.h"
#include "platform/recordsets/persistedrecordset.h"
#include "support/programfoldertest.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class ImportSourceTest : public test::ProgramFolderTest
{
protected:
    // The QFile closes when the function returns, so the bytes are on disk by the time a caller
    // opens the path. A failed open is only an EXPECT, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        QString path = programFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Loads bytes mapped as tags (works), through a Schema.ini as the wizard writes it.
    ImportLoad load(const QByteArray &bytes, const QList<int> &tags, const QString &delimiter = {})
    {
        const QString source = file(QStringLiteral("source.txt"), bytes);
        file(QStringLiteral("Schema.ini"),
             SchemaIniText(QStringLiteral("ImportFile.txt"), delimiter.isEmpty(), delimiter, tags).toUtf8());
        return LoadTextSource(source, programFile(QStringLiteral("ImportFile.txt")),
                              programFile(QStringLiteral("Schema.ini")), QStringLiteral("ImportFile.txt"), 7);
    }
    static QStringList column(const ImportLoad &l, int c)
    {
        QStringList out;
        for (qsizetype r = 0; r < l.table.size(); ++r)
            out << l.table.field(r, c);
        return out;
    }
};

// The encoder writes no byte order mark unless told to, so the mark is put in front by hand. A
// U+FEFF at the start of s therefore becomes a second mark, which the cases on marks rely on. The
// outer QByteArray forces the lazy result of encode into bytes.
QByteArray utf16le(const QString &s)
{
    QStringEncoder enc(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(s));
}

} // namespace

TEST(SchemaIni, WrittenAsTheWizardDescribesIt)
{
    // Col numbers count from 1 in list order while the tags are written as given, so {0, 3, 1}
    // becomes Col1=0, Col2=3, Col3=1.
    EXPECT_EQ(SchemaIniText(u"ImportFile.txt"_s, true, {}, {0, 3, 1}),
              u"[ImportFile.txt]\r\nFormat=TabDelimited\r\nColNameHeader = False\r\nMaxScanRows = 0\r\n"
              "Col1=0 Text\r\nCol2=3 Text\r\nCol3=1 Text\r\nCharacterSet = ANSI\r\n"_s);
    EXPECT_TRUE(SchemaIniText(u"ImportFile.txt"_s, false, u";"_s, {0}).contains(u"\r\nFormat=Delimited(;)\r\n"_s));
    EXPECT_TRUE(SchemaIniText(u"ImportFile.txt"_s, false, u" "_s, {0}).contains(u"\r\nFormat=Delimited( )\r\n"_s));
    // A blank as delimiter must survive writing and parsing, so neither side may trim the Format
    // line's value. The section is looked up in another letter case to show that case does not
    // matter there.
    const auto blank = ParseSchemaIni(SchemaIniText(u"ImportFile.txt"_s, false, u" "_s, {0, 3}), u"importfile.TXT"_s);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->delimiter, QLatin1Char(' '));
    EXPECT_EQ(blank->columns, (QList<int>{0, 3}));
}

TEST_F(ImportSourceTest, ReaderTable)
{
    // Some byte strings are split in two because a hex escape takes in every hex digit after it:
    // without the break, \xA7 followed by 1893 would be read as one oversized escape.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString delimiter;
        QStringList titles;
        QStringList years;
    } cases[] = {
        {"tab_crlf", "Sonata\t1801\r\nTrio\t1795\r\n", {}, {u"Sonata"_s, u"Trio"_s}, {u"1801"_s, u"1795"_s}},
        {"lf_and_cr_and_blank_lines",
         "A\t1\n\nB\t2\rC\t3\r\n\r\n",
         {},
         {u"A"_s, u"B"_s, u"C"_s},
         {u"1"_s, u"2"_s, u"3"_s}},
        {"quotes_are_data", "\"Moonlight\" Sonata\t\"1801\"", {}, {u"\"Moonlight\" Sonata"_s}, {u"\"1801\""_s}},
        {"at_at_stays", "A@@B\t1", {}, {u"A@@B"_s}, {u"1"_s}},
        {"ragged_rows", "A\nB\t2\t9\t9\nC\t", {}, {u"A"_s, u"B"_s, u"C"_s}, {u""_s, u"2"_s, u""_s}},
        {"custom_semicolon_untrimmed", " A ;x; 1 ", u";"_s, {u" A "_s}, {u"x"_s}},
        {"blank_delimiter", "A B C", u" "_s, {u"A"_s}, {u"B"_s}},
        {"no_delimiter_in_line", "Whole line, one value", u";"_s, {u"Whole line, one value"_s}, {u""_s}},
        {"non_ascii_delimiter",
         "Dvo\xC5\x99\xC3\xA1k\xC2\xA7"
         "1893\xC2\xA7x",
         u"\u00A7"_s,
         {u"Dvořák"_s},
         {u"1893"_s}},
        {"utf8_bom",
         "\xEF\xBB\xBFJan\xC3\xA1\xC4\x8D"
         "ek\t1854",
         {},
         {u"Janáček"_s},
         {u"1854"_s}},
        {"windows_1252", "Sch\xF6nberg \x96 Pierrot\t1912", {}, {u"Schönberg – Pierrot"_s}, {u"1912"_s}},
        {"utf16_bom", utf16le(u"Скрябин\t1872\r\n"_s), {}, {u"Скрябин"_s}, {u"1872"_s}},
        // Only the file's first mark is no text; one that starts a later line or field is kept.
        {"utf16_mark_in_text",
         utf16le(u"A\t1\n\uFEFFB\t\uFEFF2"_s),
         {},
         {u"A"_s, QStringLiteral("\uFEFFB")},
         {u"1"_s, QStringLiteral("\uFEFF2")}},
        {"utf16_mark_after_mark", utf16le(QStringLiteral("\uFEFFA\t1")), {}, {QStringLiteral("\uFEFFA")}, {u"1"_s}},
        {"utf16_two_marks_after_mark",
         utf16le(QStringLiteral("\uFEFF\uFEFFA\t\uFEFF\uFEFF1")),
         {},
         {QStringLiteral("\uFEFF\uFEFFA")},
         {QStringLiteral("\uFEFF\uFEFF1")}},
        {"utf8_mark_in_text",
         "\xEF\xBB\xBF"
         "A\t1\n\xEF\xBB\xBF"
         "B\t2",
         {},
         {u"A"_s, QStringLiteral("\uFEFFB")},
         {u"1"_s, u"2"_s}},
        {"long_value_whole", QByteArray(10000, 'x') + "\t1", {}, {QString(10000, u'x')}, {u"1"_s}},
    };
    for (const auto &c : cases) {
        // Only the first two values of a line are mapped, so in ragged_rows the line B, 2, 9, 9
        // keeps B and 2, and the line with A alone gets an empty year.
        const ImportLoad l = load(c.bytes, {0, 3}, c.delimiter);
        ASSERT_TRUE(l.ok) << c.name << ": " << l.error.toStdString();
        EXPECT_EQ(column(l, 0), c.titles) << c.name;
        EXPECT_EQ(column(l, 3), c.years) << c.name;
        // The expected list holds one null string per row; QString compares null and empty as
        // equal, so either passes.
        EXPECT_EQ(column(l, 1), QStringList(c.titles.size())) << c.name; // unmapped stays empty
    }
    // The working copy is the source's bytes.
    load("A\"B\t1", {0, 3});
    // The last case of the table was 10002 bytes long, so an exact match here also shows that
    // nothing of an earlier, longer copy remains.
    QFile copy(programFile(u"ImportFile.txt"_s));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("A\"B\t1"));
}

TEST_F(ImportSourceTest, BadSourcesAreRefusedWithTheirReason)
{
    // A valid schema is in place first, so that the source itself is the reason for each refusal.
    file(QStringLiteral("Schema.ini"), SchemaIniText(u"ImportFile.txt"_s, true, {}, {0}).toUtf8());
    QDir(programFolder()).mkdir(u"folder"_s);
    // The length 7 is given for binary.txt because a plain literal would end at the NUL, leaving
    // the ordinary text abc.
    const struct
    {
        QString path;
        const char *reason;
    } cases[] = {
        {programFile(u"missing.txt"_s), "does not exist"},
        {programFile(u"folder"_s), "is a folder"},
        {file(u"binary.txt"_s, QByteArray("abc\0def", 7)), "not a text file"},
    };
    for (const auto &c : cases) {
        const ImportLoad l = LoadTextSource(c.path, programFile(u"ImportFile.txt"_s), programFile(u"Schema.ini"_s),
                                            u"ImportFile.txt"_s, 7);
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.error.contains(QLatin1String(c.reason))) << l.error.toStdString();
    }
}

TEST_F(ImportSourceTest, CancelStopsALoad)
{
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "Title\t1900\n";
    file(QStringLiteral("Schema.ini"), SchemaIniText(u"ImportFile.txt"_s, true, {}, {0, 3}).toUtf8());
    // The flag is already set when the load starts, so the outcome does not depend on timing. The
    // result must say cancelled as well as not ok, which lets a caller tell a stop from a bad
    // source.
    const std::atomic<bool> cancel{true};
    const ImportLoad l = LoadTextSource(file(u"big.txt"_s, big), programFile(u"ImportFile.txt"_s),
                                        programFile(u"Schema.ini"_s), u"ImportFile.txt"_s, 7, &cancel);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.cancelled);
}

TEST_F(ImportSourceTest, WorkListFillsItsFourColumnsOrIsRefused)
{
    PersistedRecordset rs;
    // Composer is a field with no place in the works table; its value must not turn up in the
    // record below.
    for (const char *f : {"Work Title", "Year", "Catalog genre", "Global genre", "Composer"})
        rs.appendField(QLatin1String(f), FieldType::VarWChar, 250);
    rs.addRow({u"Requiem"_s, u"1890"_s, u"Sacred"_s, {}, u"Dvořák"_s});
    rs.save(programFile(u"list.amwl"_s));
    const ImportLoad l = LoadWorklist(programFile(u"list.amwl"_s), 7);
    ASSERT_TRUE(l.ok);
    // The record has all seven works columns: title in 0, year in 3, catalog genre in 5. The null
    // global genre reads as empty.
    EXPECT_EQ(l.table.record(0), (QStringList{u"Requiem"_s, u""_s, u""_s, u"1890"_s, u""_s, u"Sacred"_s, u""_s}));

    PersistedRecordset partial;
    partial.appendField(u"Work Title"_s, FieldType::VarWChar, 250);
    partial.save(programFile(u"partial.amwl"_s));
    // Three of the needed fields are absent here, and the error has to name Year, the first of
    // them.
    EXPECT_TRUE(LoadWorklist(programFile(u"partial.amwl"_s), 7).error.contains(u"\"Year\""_s));
    const ImportLoad damaged = LoadWorklist(file(u"damaged.amwl"_s, "not a recordset"), 7);
    EXPECT_FALSE(damaged.ok);
    EXPECT_FALSE(damaged.error.isEmpty());
}

// A 24 MB file of short rows: the grid over it holds the file's bytes once and 16 bytes a row (the line's place,
// the row's record, marks and selection), so at most twice the file here; cells are made only when asked for.
TEST_F(ImportSourceTest, ShortRowsOf24MegabytesStayWithinTheGridsBound)
{
    QByteArray bytes;
    constexpr qsizetype Size = 24LL * 1024 * 1024;
    // The loop stops after the row that reaches Size, and a row is at most 19 bytes, so 32 spare
    // bytes avoid a reallocation at the end.
    bytes.reserve(Size + 32);
    for (int i = 0; bytes.size() < Size; ++i)
        bytes += "Work " + QByteArray::number(i) + "\t19" + QByteArray::number(i % 100) + "\r\n";
    const ImportLoad l = load(bytes, {0, 3});
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    TextGrid grid;
    grid.reset(l.table);
    const qint64 rows = grid.rowCount();
    // The bound only means something if the cost per row weighs heavily, so the file must really
    // consist of over a million short rows.
    ASSERT_GT(rows, 1000000);
    EXPECT_EQ(grid.cell(int(rows - 1), 0), u"Work "_s + QString::number(rows - 1));
    // The 4096 is a fixed allowance that does not grow with the rows.
    EXPECT_LE(grid.bytesHeld(), bytes.size() + 16 * rows + 4096);
    // Follows from rows that are longer than 16 bytes on average: row 1234567 is "Work 1234567", a
    // tab, "1967" and a line end, 19 bytes in all.
    EXPECT_LE(grid.bytesHeld(), 2 * qint64(bytes.size()));

    // A replace that changes nothing keeps nothing; one that changes a cell in every row keeps only those cells.
    const qint64 loaded = grid.bytesHeld();
    // This one does find text, since every hundredth row has the year 1918, but the new text
    // equals the old, so no cell may be stored for it. The next call finds nothing at all.
    ApplyReplace(grid, 3, u"18"_s, u"18"_s, true, GridScope::All);
    ApplyReplace(grid, 0, u"absent"_s, u"x"_s, true, GridScope::All);
    EXPECT_EQ(grid.bytesHeld(), loaded);
    // Each year starts with 19, so each row now needs a changed cell: 1967 becomes 67. The limit
    // below allows 64 bytes for each.
    ApplyReplace(grid, 3, u"19"_s, u""_s, true, GridScope::All);
    EXPECT_EQ(grid.cell(int(rows - 1), 3), QString::number((rows - 1) % 100));
    EXPECT_LE(grid.bytesHeld() - loaded, 64 * rows);
}
