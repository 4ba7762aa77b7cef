/*
 * Runs Connection, Recordset and Transaction against real SQLite files in a program folder. The
 * fixture creates a catalogue with one People table and leaves it open in cn; tests that open the
 * same path through another Connection close cn first, because an open catalogue locks out a
 * second opener. Suites with parameters run one body over several kinds of file or damage.
 * Refusals are checked through DbError and its SQLite code, and where a file must stay untouched
 * its bytes are read before and after.
 */
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "support/filesizelimit.h"
#include "support/programfoldertest.h"
#include "support/testnames.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// GoogleTest builds a new fixture object for each test, so rows and open transactions never carry
// over from one test to the next through cn.
class ConnectionTest : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("t.vlb"));
        cn.create(path);
        // VLNOCASE is not one of SQLite's built-in collations, so the connection itself has to
        // supply it before these columns can be compared or sorted. In a new table the first ID is
        // 1, which the lastInsertId check relies on.
        cn.exec(QStringLiteral("CREATE TABLE People (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Name VARCHAR(50) COLLATE VLNOCASE, Note TEXT COLLATE VLNOCASE, N INTEGER)"));
    }
    // Collects the first column of each row in the order the query returns them; params fill the
    // question marks by position. No rows gives an empty list.
    QStringList names(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        Recordset rs = cn.query(sql, params);
        while (rs.next())
            out << rs.text(0);
        return out;
    }
    QString path;
    Connection cn;
};

// Turns the outcome of open into a value that can be compared: the code of the DbError, or
// SQLITE_OK when nothing was thrown. The code is not masked, so callers compare it whole.
int openError(const QString &path)
{
    Connection c;
    try {
        c.open(path);
    } catch (const DbError &e) {
        return e.code();
    }
    return SQLITE_OK;
}

} // namespace

// SQLite by default creates a missing file and takes a zero-byte one for a new database.
// Connection must do neither, and create in turn must not take over a file that exists.
TEST_F(ConnectionTest, OpeningNeverCreatesAndRefusesWhatIsNotACatalogue)
{
    const QString missing = programFile(QStringLiteral("missing.vlb"));
    EXPECT_EQ(openError(missing), SQLITE_CANTOPEN);
    // Checked after the failed open, so a file made as a side effect would show here.
    EXPECT_FALSE(QFile::exists(missing));

    // A SQLite database starts with a fixed header text, which these 4096 bytes lack.
    writeFile(QStringLiteral("damaged.vlb"), QByteArray(4096, 'x'));
    EXPECT_EQ(openError(programFile(QStringLiteral("damaged.vlb"))), SQLITE_NOTADB);

    // SQLite itself would accept an empty file, so this refusal has to come from Connection.
    writeFile(QStringLiteral("empty.vlb"), QByteArray());
    EXPECT_EQ(openError(programFile(QStringLiteral("empty.vlb"))), SQLITE_NOTADB);

    EXPECT_THROW(Connection().create(path), DbError) << "create must not overwrite a file";
}

// A file that is refused is left exactly as it was: even an empty one gets no header, and nothing beside it.
class RefusedFileTest : public ConnectionTest, public ::testing::WithParamInterface<const char *>
{};

// The parameter selects the file to be refused. Two kinds are no databases at all; the other two
// are sound SQLite files that fail only on the required tables.
TEST_P(RefusedFileTest, IsLeftByteForByte)
{
    const QString kind = QString::fromLatin1(GetParam());
    const QString file = programFile(QStringLiteral("Velloran.vlb"));
    if (kind == QLatin1String("zero bytes")) {
        writeFile(QStringLiteral("Velloran.vlb"), QByteArray());
    } else if (kind == QLatin1String("damaged")) {
        writeFile(QStringLiteral("Velloran.vlb"), QByteArray(4096, 'x'));
    } else {
        Connection other;
        other.create(file);
        // "foreign" has neither required table. The remaining kind has People but no Places, so
        // finding one of the two must not be enough.
        other.exec(kind == QLatin1String("foreign") ? QStringLiteral("CREATE TABLE Notes (Id INTEGER, Note TEXT)")
                                                    : QStringLiteral("CREATE TABLE People (Id INTEGER, Name TEXT)"));
    }
    // The snapshot is taken after the file is fully written and before the open under test.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    OpenOptions options;
    options.requiredTables = {QStringLiteral("People"), QStringLiteral("Places")};
    Connection c;
    try {
        c.open(file, options);
        // FAIL returns from the test body, so the checks after the catch run only when the file
        // was refused.
        FAIL() << "the file was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code() & 0xFF, SQLITE_NOTADB);
    }
    EXPECT_FALSE(c.isOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // SQLite keeps its rollback journal under this name, so finding one would mean that the
    // refused open had begun a write.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
}

// The strings both select the branch in the test body and name the tests. GoogleTest wants no
// spaces in such names, hence testName.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values("zero bytes", "damaged", "foreign", "lacks a required table"),
                         [](const auto &testInfo) { return test::testName(testInfo.param); });

// A file that can only be read opens for reading, and says so, instead of failing at the first change.
class ReadOnlyTest : public ConnectionTest, public ::testing::WithParamInterface<const char *>
{};

// Only "asked for" sets the option. In the other two cases open gets default options and must find
// out for itself that the file cannot be changed.
TEST_P(ReadOnlyTest, OpensForReadingAndWritesNothing)
{
    const QString kind = QString::fromLatin1(GetParam());
    // The "asked for" case does not depend on file modes, so it runs for root as well.
    if (kind != QLatin1String("asked for") && ::geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind root";
    EXPECT_FALSE(cn.isReadOnly());
    // The row goes in while the catalogue is still writable, so that the later read has something
    // to find.
    cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("Zelenka")});
    cn.close();
    const QByteArray folder = QFile::encodeName(programFolder());
    const QByteArray file = QFile::encodeName(path);
    OpenOptions options;
    options.readOnly = kind == QLatin1String("asked for");
    if (kind == QLatin1String("write-protected file")) {
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    }
    if (kind == QLatin1String("write-protected folder")) {
        // The file itself stays writable, but SQLite could not create its journal beside it. The
        // mode is set back to 0700 further down, since an ordinary user cannot delete files from a
        // 0555 folder.
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    Connection c;
    c.open(path, options);
    EXPECT_TRUE(c.isReadOnly());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Name FROM People")).toString(), QStringLiteral("Zelenka"));
    EXPECT_THROW(c.exec(QStringLiteral("DELETE FROM People")), DbError);
    c.close();
    ::chmod(folder.constData(), 0700);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Each string must match the one compared in the test body; a misspelt one would leave an ordinary
// writable file, and the isReadOnly check would fail.
INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyTest,
                         ::testing::Values("asked for", "write-protected file", "write-protected folder"),
                         [](const auto &testInfo) { return test::testName(testInfo.param); });

// The first connection does nothing after open, so the lock must be taken by opening and not by
// the first write.
TEST_F(ConnectionTest, SecondOpenerIsLockedOut)
{
    cn.close();
    Connection first;
    first.open(path);
    Connection second;
    try {
        second.open(path, 100);
        FAIL() << "a second connection opened the file";
    } catch (const DbError &e) {
        // The low byte of an extended SQLite code is its primary code: 261, a variant of
        // SQLITE_BUSY, gives 261 & 0xFF = 5, which is SQLITE_BUSY.
        EXPECT_EQ(e.code() & 0xFF, SQLITE_BUSY);
    }
}

// SQLite's own NOCASE folds only the letters A to Z, so the accented names fail here unless the
// connection's collation is in use.
TEST_F(ConnectionTest, TextMatchesAndSortsIgnoringCaseForEveryLetter)
{
    for (const char *n : {"Dvořák", "Elise", "Zelenka", "Élise", "Eliza", "élan", "Saint-Saëns"})
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QString::fromUtf8(n)});

    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {QStringLiteral("dvořák")}),
              QStringList{QStringLiteral("Dvořák")});
    // LIKE takes no notice of a column's collation, and the built-in one folds only ASCII by
    // default. Matching Ë with ë therefore needs separate support from the collation's.
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name LIKE ?"), {QStringLiteral("%SAËNS")}),
              QStringList{QStringLiteral("Saint-Saëns")});
    // Case is ignored but the accent is not: Elise must stay out of the result.
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {QStringLiteral("ÉLISE")}),
              QStringList{QStringLiteral("Élise")});

    const QStringList sorted = names(QStringLiteral("SELECT Name FROM People ORDER BY Name"));
    // An accent decides only between names that are otherwise equal, giving Elise, Élise, Eliza.
    // Plain byte order would put Élise after Zelenka, which the check on the last name also
    // catches.
    EXPECT_EQ(sorted.indexOf(QStringLiteral("Élise")), sorted.indexOf(QStringLiteral("Elise")) + 1)
        << sorted.join(u',');
    EXPECT_EQ(sorted.last(), QStringLiteral("Zelenka"));

    // Both spellings match the one stored Elise, and Élise matches neither, so the count is 1.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(DISTINCT Name) FROM People WHERE Name IN (?, ?)"),
                        {QStringLiteral("ELISE"), QStringLiteral("elise")})
                  .toInt(),
              1);
}

TEST_F(ConnectionTest, ValuesAreBoundNeverSpliced)
{
    // Pasted into the statement, the quote would end the literal and the rest would drop the
    // table.
    const QString hostile = QStringLiteral("x'); DROP TABLE People; --");
    cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {hostile});
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {hostile}), QStringList{hostile});
    EXPECT_TRUE(cn.tableExists(QStringLiteral("people")));
    // SQLite would read an unbound parameter as NULL and insert the row, so the missing value has
    // to be noticed before the statement runs.
    EXPECT_THROW(cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {}), DbError);
    // SQLite prepares only the first statement of a text; without this refusal the second would be
    // dropped silently.
    EXPECT_THROW(cn.query(QStringLiteral("SELECT 1; SELECT 2")), DbError);
}

TEST_F(ConnectionTest, RecordsetReadsByPositionAndNameWithNullAsEmptyText)
{
    cn.exec(QStringLiteral("INSERT INTO People (Name, Note, N) VALUES (?, NULL, ?)"), {QStringLiteral("Bach"), 7});
    // Positions count from 0: ID is 0, Name 1, Note 2 and N 3, so position 4 is the first one out
    // of range.
    Recordset rs = cn.query(QStringLiteral("SELECT ID, Name, Note, N FROM People"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.text(1), QStringLiteral("Bach"));
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("Bach"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Note")));
    EXPECT_EQ(rs.text(QStringLiteral("Note")), u""_s);
    // Needed beside the comparison above, because Qt treats a null QString and an empty one as
    // equal.
    EXPECT_FALSE(rs.text(QStringLiteral("Note")).isNull());
    EXPECT_EQ(rs.integer(3), 7);
    EXPECT_EQ(rs.utf8(1), "Bach");
    EXPECT_TRUE(rs.utf8(2).isEmpty());
    EXPECT_EQ(rs.utf8(3), "7");
    EXPECT_THROW(rs.utf8(4), DbError);
    EXPECT_THROW(rs.value(QStringLiteral("Missing")), DbError);
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(cn.lastInsertId(), 1);

    // Two fields whose names differ only in case: the first wins whatever the spelling asked.
    Recordset twins = cn.query(QStringLiteral("SELECT 1 AS Dup, 2 AS DUP, 3 AS dup"));
    ASSERT_TRUE(twins.next());
    // "DUP" and "dup" spell the second and third fields exactly and "dUP" spells none, yet each
    // must give 1.
    for (const char *name : {"Dup", "DUP", "dup", "dUP"})
        EXPECT_EQ(twins.integer(QString::fromLatin1(name)), 1) << name;
}

TEST_F(ConnectionTest, RecordsetRunsAgainWithNewValues)
{
    for (const char *name : {"Bach", "bach", "Brahms"})
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QString::fromLatin1(name)});
    Recordset rs =
        cn.query(QStringLiteral("SELECT Name FROM People WHERE Name = ? ORDER BY ID"), {QStringLiteral("BACH")});
    ASSERT_TRUE(rs.next()); // left before its end
    EXPECT_EQ(rs.text(0), QStringLiteral("Bach"));
    // Works on the same rs each time. At the first call the row "bach" of the opening query is
    // still unread, and it would turn up in the result if requery did not start afresh.
    const auto all = [&rs](const QVariantList &params) {
        rs.requery(params);
        QStringList out;
        while (rs.next())
            out << rs.text(0);
        return out;
    };
    EXPECT_EQ(all({QStringLiteral("brahms")}), QStringList{QStringLiteral("Brahms")});
    // Both spellings equal the value under VLNOCASE, and ORDER BY ID keeps them in the order they
    // were inserted.
    EXPECT_EQ(all({QStringLiteral("bach")}), (QStringList{QStringLiteral("Bach"), QStringLiteral("bach")}));
    // Compared with =, the percent sign is an ordinary character and matches no name.
    EXPECT_TRUE(all({QStringLiteral("B%")}).isEmpty());
    EXPECT_THROW(rs.requery({}), DbError);
}

TEST_F(ConnectionTest, InterruptedWriteLeavesNothingBehind)
{
    try {
        Transaction tx(cn);
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('a')"));
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('b')"));
        // The table does not exist, so the exception skips commit and destroys tx, which takes
        // back the two rows before it.
        cn.exec(QStringLiteral("INSERT INTO Nowhere (Name) VALUES ('c')")); // fails
        tx.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM People")).toInt(), 0);
    EXPECT_FALSE(cn.inTransaction());

    {
        Transaction outer(cn);
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('kept')"));
        {
            // Ends without a commit, so its own row goes while the outer transaction stays open
            // and can still commit "kept".
            Transaction inner(cn);
            cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('dropped')"));
        }
        outer.commit();
    }
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People")), QStringList{QStringLiteral("kept")});
}

// A write that fills the disk once left the file grown to the whole free space, with a hot journal, until
// the next start; an inner transaction's rollback failed on the savepoint SQLite had already dropped.
TEST_F(ConnectionTest, AWriteThatFillsTheDiskLeavesTheFileAtItsSize)
{
    cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('kept')"));
    // Taken after "kept" is committed and before the large write, so this is the size the rollback
    // must restore.
    const qint64 size = QFileInfo(path).size();
    {
        // Leaves 256 KiB of room, while the loop tries to write 1000 notes of 8000 characters,
        // about 8 MB. Declared before the transactions, the limit is destroyed after them, so
        // their rollbacks also run under it.
        test::FileSizeLimit full(rlim_t(size) + 256 * 1024);
        Transaction outer(cn);
        Transaction inner(cn);
        EXPECT_THROW(for (int i = 0; i < 1000; ++i) cn.exec(QStringLiteral("INSERT INTO People (Note) VALUES (?)"),
                                                            {QString(8000, QLatin1Char('x'))}),
                     DbError);
        EXPECT_NO_THROW(inner.rollback());
    }
    EXPECT_EQ(QFileInfo(path).size(), size);
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly)) {
        // A journal file may remain, but SQLite does not replay one whose header is zeroed.
        EXPECT_EQ(journal.read(8), QByteArray(8, '\0')) << "the journal is still hot";
    }
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People")), QStringList{QStringLiteral("kept")});
    cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('after')"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM People")).toInt(), 2);
}

TEST_F(ConnectionTest, ListsTablesAndColumnsWithDeclaredTypes)
{
    // AUTOINCREMENT makes SQLite add its own sqlite_sequence table, which must not be listed.
    EXPECT_EQ(cn.tables(), QStringList{QStringLiteral("People")});
    const auto cols = cn.columns(QStringLiteral("People"));
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[1].name, QStringLiteral("Name"));
    EXPECT_EQ(cols[1].declaredType, QStringLiteral("VARCHAR(50)"));
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_TRUE(cn.columnExists(QStringLiteral("people"), QStringLiteral("NOTE")));
    EXPECT_FALSE(cn.columnExists(QStringLiteral("People"), QStringLiteral("Other")));
}

// Damaged table pages: SQLite's check lists a fault for each, then stops on the damage itself; the faults it
// listed name the page, its error alone did not.
class DamagedPagesTest : public ConnectionTest, public ::testing::WithParamInterface<int>
{};

TEST_P(DamagedPagesTest, NamesTheFirstFaultAndHowManyMore)
{
    const int damaged = GetParam();
    // The recursion counts from 1 to 3000, enough rows to spread the table over several leaf
    // pages.
    cn.execScript(
        QStringLiteral("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO People (N) SELECT i FROM n; COMMIT;"));
    QList<qint64> pages;
    {
        // Only leaves are chosen, so the pages above them stay sound and the check can still reach
        // each damaged one.
        Recordset rs = cn.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'People' AND "
                                               "pagetype = 'leaf' ORDER BY pageno LIMIT ?"),
                                {damaged});
        while (rs.next())
            pages << rs.integer(0);
    }
    ASSERT_EQ(pages.size(), damaged);
    const qint64 pageSize = cn.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    cn.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    for (const qint64 p : pages) {
        // Page numbers start at 1: with pages of 4096 bytes, page 3 begins at byte 8192.
        ASSERT_TRUE(f.seek((p - 1) * pageSize));
        // The first byte of a b-tree page gives its type, and 0x5a is not a valid one.
        ASSERT_EQ(f.write(QByteArray(pageSize, '\x5a')), pageSize);
    }
    f.close();

    Connection check;
    // With default options the damaged file still opens; the damage is reported only when asked
    // for.
    check.open(path);
    const QString fault = check.damage();
    EXPECT_TRUE(fault.startsWith(QStringLiteral("Page "))) << fault;
    EXPECT_TRUE(fault.contains(QStringLiteral("btreeInitPage() returns error code 11"))) << fault;
    // One damaged page gives no suffix, three give " (and 2 more)".
    const QString more = damaged == 1 ? QString() : QStringLiteral(" (and %1 more)").arg(damaged - 1);
    // Every text ends with an empty string, so for one page the next check alone would prove
    // nothing.
    EXPECT_EQ(fault.endsWith(QStringLiteral("more)")), !more.isEmpty()) << fault;
    EXPECT_TRUE(fault.endsWith(more)) << fault;
    check.close();

    // The start's refusal says the same.
    OpenOptions options;
    options.refuseDamaged = true;
    try {
        check.open(path, options);
        FAIL() << "the damaged file was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), SQLITE_CORRUPT);
        // Both values go in through one arg call, so a percent sign in the fault text is not taken
        // for a placeholder.
        EXPECT_EQ(e.message(), QStringLiteral("The catalogue is damaged (%1): %2").arg(fault, path));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DamagedPagesTest, ::testing::Values(1, 3));
