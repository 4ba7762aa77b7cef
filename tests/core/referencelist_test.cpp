/*
 * Checks the composer and performer reference lists both as stored recordsets and as the text
 * tables they are built from. The fixture tests open a stored list through ReferenceList::path()
 * and examine its searches, layout, ids and years. The source tests call
 * ReferenceList::fromSource() instead, once to compare its rows with the stored files and once to
 * see how it treats malformed text. Columns are addressed through the ReferenceList constants,
 * since the two lists order their fields differently.
 */
#include "core/referencelist.h"

#include "platform/files/textfile.h"
#include "platform/recordsets/recordseterror.h"
#include "support/programfoldertest.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

QString source(const char *name)
{
    // A table that cannot be read gives an empty text here, so the failure only shows in the test
    // that uses it.
    return TextFile::read(QStringLiteral(VL_SOURCE_DIR "/data/") + QLatin1String(name)).value_or(QString());
}

class ShippedReferenceListTest : public test::ProgramFolderTest
{};

} // namespace

TEST_F(ShippedReferenceListTest, AComposerNameFragmentFindsItsEntriesInFileOrder)
{
    ASSERT_TRUE(QFile::exists(ReferenceList::path(ReferenceList::Kind::Composers)));
    PersistedRecordset rs = PersistedRecordset::open(ReferenceList::path(ReferenceList::Kind::Composers));
    // The lower-case pattern has to find "Bach", so LIKE must ignore case. The % on both sides
    // lets in "Auerbach" and "Offenbach" too.
    rs.setFilter(QStringLiteral("(CpsLname LIKE '%bach%') OR (CpsFname LIKE '%bach%')"));

    QStringList names;
    QList<int> ids;
    for (const QVariantList &row : rs.getRows()) {
        names << row[ReferenceList::CpsLname].toString() + QStringLiteral(", ")
                     + row[ReferenceList::CpsFname].toString();
        ids << row[ReferenceList::CpsId].toInt();
    }
    EXPECT_EQ(names, (QStringList{u"Auerbach, Lera"_s, u"Bach, Carl Philipp Emanuel"_s, u"Bach, Johann Christian"_s,
                                  u"Bach, Johann Christoph"_s, u"Bach, Johann Christoph Friedrich"_s,
                                  u"Bach, Johann Sebastian"_s, u"Bach, Wilhelm Friedemann"_s,
                                  u"Erlebach, Philipp Heinrich"_s, u"Offenbach, Jacques"_s}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())); // the table gave ids in file order at the start

    // Read one row at a time by position, as the search dialog does.
    rs.setFilter(QStringLiteral("ID = ") + QString::number(ids[5]));
    // ids[5] belongs to the sixth name found above, Johann Sebastian Bach, and ids are unique, so
    // exactly one row remains.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(ReferenceList::CpsBorn), u"1685"_s);
    EXPECT_EQ(rs.text(ReferenceList::CpsDeath), u"1750"_s);
    EXPECT_EQ(rs.text(ReferenceList::CpsDateNote), u"1685-1750"_s);
    EXPECT_EQ(rs.text(ReferenceList::CpsCatAcr), u"BWV"_s);
}

TEST_F(ShippedReferenceListTest, BothListsHaveTheirLayoutAndWholeEntries)
{
    // names and sizes run in parallel, one entry per field in stored order. lastName is the column
    // that must be filled in each row. minimum is a lower bound, so a list can grow without a
    // change here.
    struct Expect
    {
        ReferenceList::Kind kind;
        QStringList names;
        QList<quint32> sizes;
        int lastName;
        int minimum;
    };
    const QList<Expect> lists{
        {ReferenceList::Kind::Composers,
         {u"ID"_s, u"CpsLname"_s, u"CpsFname"_s, u"CpsBorn"_s, u"CpsDeath"_s, u"CpsDateNote"_s, u"CpsCatAcr"_s},
         {4, 50, 50, 4, 4, 20, 10},
         ReferenceList::CpsLname,
         400},
        {ReferenceList::Kind::Performers,
         {u"ID"_s, u"PfrBorn"_s, u"PfrDeath"_s, u"PfrFname"_s, u"PfrLname"_s},
         {4, 4, 4, 50, 50},
         ReferenceList::PfrLname,
         300},
    };
    for (const Expect &e : lists) {
        const PersistedRecordset rs = PersistedRecordset::open(ReferenceList::path(e.kind));
        // Has to be fatal: the loop below uses the field number as an index into names and sizes.
        ASSERT_EQ(rs.fieldCount(), e.names.size());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            EXPECT_EQ(rs.field(i).name, e.names[i]);
            EXPECT_EQ(rs.field(i).definedSize, e.sizes[i]) << e.names[i].toStdString();
        }
        EXPECT_EQ(rs.field(0).type, FieldType::Integer);
        const QList<QVariantList> rows = rs.getRows();
        EXPECT_GE(rows.size(), e.minimum);
        QSet<int> ids;
        for (const QVariantList &row : rows) {
            EXPECT_GT(row[0].toInt(), 0);
            EXPECT_FALSE(ids.contains(row[0].toInt())) << row[0].toInt();
            ids.insert(row[0].toInt());
            EXPECT_FALSE(PersistedRecordset::toText(row[e.lastName]).isEmpty()) << row[0].toInt();
        }
    }
}

TEST_F(ShippedReferenceListTest, PerformersAreFoundByLastNameWithTheirYears)
{
    PersistedRecordset rs = PersistedRecordset::open(ReferenceList::path(ReferenceList::Kind::Performers));
    rs.setFilter(QStringLiteral("(PfrLname LIKE '%philharmoniker%') OR (PfrFname LIKE '%philharmoniker%')"));
    QStringList found;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        found << rs.text(ReferenceList::PfrLname) + QLatin1Char(' ') + rs.text(ReferenceList::PfrBorn);
    EXPECT_EQ(found, (QStringList{u"Berliner Philharmoniker 1882"_s, u"Münchner Philharmoniker 1893"_s,
                                  u"Wiener Philharmoniker 1842"_s}));
    // The new filter replaces the earlier one. Karajan is not among the three orchestras found
    // before, so narrowing that result would leave no rows.
    rs.setFilter(QStringLiteral("PfrLname = 'Karajan'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(ReferenceList::PfrFname), u"Herbert von"_s);
    EXPECT_EQ(rs.text(ReferenceList::PfrDeath), u"1989"_s);
}

// The shipped files are exactly what the tables in data/ say.
TEST(ReferenceListSourceTest, TheShippedFilesMatchTheirTables)
{
    for (auto [kind, table] : {std::pair{ReferenceList::Kind::Composers, "composers.tsv"},
                               std::pair{ReferenceList::Kind::Performers, "performers.tsv"}}) {
        // The expected rows are built afresh from the table in the source tree and compared with
        // the file in the build output, order included. Changing a table without rebuilding its
        // list fails here.
        const PersistedRecordset fromTable = ReferenceList::fromSource(kind, source(table));
        const PersistedRecordset shipped =
            PersistedRecordset::open(QStringLiteral(VL_BIN_DIR "/") + ReferenceList::fileName(kind));
        EXPECT_EQ(shipped.getRows(), fromTable.getRows()) << table;
    }
}

TEST(ReferenceListSourceTest, ABadTableIsRefusedNamingTheLine)
{
    const QString header = QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\n");
    const QList<std::pair<QString, int>> bad{
        {header + QStringLiteral("1\tBach\tJohann\t1685\t1750\n1\tHandel\tGeorge\t1685\t1759\n"), 3},
        {header + QStringLiteral("0\tBach\tJohann\t1685\t1750\n"), 2},
        {header + QStringLiteral("# a comment\n\n7\t\tJohann\t1685\t1750\n"), 4},
        {header + QStringLiteral("7\tBach\tJohann\tc.1685\t1750\n"), 2},
        {header + QStringLiteral("7\tBach\tJohann\t1685\n"), 2},
        {header + QStringLiteral("7\tBach \tJohann\t1685\t1750\n"), 2},
        {header + QStringLiteral("7\t") + QString(51, QLatin1Char('x')) + QStringLiteral("\t\t\t\n"), 2},
        {QStringLiteral("ID\tFirstName\tLastName\tBorn\tDeath\n"), 1},
        {QStringLiteral("# only a comment\n"), 1},
    };
    for (const auto &[text, line] : bad) {
        try {
            ReferenceList::fromSource(ReferenceList::Kind::Performers, text);
            ADD_FAILURE() << text.toStdString();
        } catch (const RecordsetError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line %1 ").arg(line))) << e.message().toStdString();
        }
    }
    // Blank lines and CRLF endings are accepted. The table gives last name, first name, born,
    // death after the id, while the stored row holds born, death, first name, last name; the years
    // stay text.
    const PersistedRecordset ok = ReferenceList::fromSource(
        ReferenceList::Kind::Performers, header + QStringLiteral("\r\n12\tBach\tJohann\t1685\t1750\r\n"));
    ASSERT_EQ(ok.recordCount(), 1);
    EXPECT_EQ(ok.getRows().first(), (QVariantList{12, u"1685"_s, u"1750"_s, u"Johann"_s, u"Bach"_s}));
}

// Catches slips in the tables: a death before the birth, an impossible life span, a date note that
// contradicts the years beside it.
TEST_F(ShippedReferenceListTest, YearsAgreeWithEachOtherAndWithTheDateNote)
{
    struct Years
    {
        ReferenceList::Kind kind;
        int born, death, note; // note -1: none
    };
    for (const Years &k :
         {Years{ReferenceList::Kind::Composers, ReferenceList::CpsBorn, ReferenceList::CpsDeath,
                ReferenceList::CpsDateNote},
          Years{ReferenceList::Kind::Performers, ReferenceList::PfrBorn, ReferenceList::PfrDeath, -1}}) {
        const PersistedRecordset rs = PersistedRecordset::open(ReferenceList::path(k.kind));
        for (const QVariantList &row : rs.getRows()) {
            const QString born = row[k.born].toString(), death = row[k.death].toString();
            const int id = row[0].toInt();
            // An empty year means that it is not known, so the two are compared only when both are
            // present.
            if (!born.isEmpty() && !death.isEmpty()) {
                EXPECT_LT(born.toInt(), death.toInt()) << id;
                // A date note column exists only for composers, so it also marks the list whose
                // entries are all people. Performers include orchestras, which can last far longer
                // than 105 years.
                if (k.note >= 0) { // ensembles may outlive anyone, people do not
                    EXPECT_LE(death.toInt() - born.toInt(), 105) << id;
                }
            }
            if (k.note < 0)
                continue;
            const QString note = row[k.note].toString();
            // The note is required even when both years are empty. Where a year is known the note
            // must contain it, as "1685-1750" contains both 1685 and 1750.
            EXPECT_FALSE(note.isEmpty()) << id;
            EXPECT_TRUE(born.isEmpty() || note.contains(born)) << id;
            EXPECT_TRUE(death.isEmpty() || note.contains(death)) << id;
        }
    }
}
