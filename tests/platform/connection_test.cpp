#include "platform/connection.h"
#include "platform/recordset.h"
#include "platform/transaction.h"
#include "support/programfoldertest.h"

#include <QFile>
#include <sqlite3.h>

using namespace vl;

namespace {

class ConnectionTest : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("t.vlb"));
        cn.create(path);
        cn.exec(QStringLiteral("CREATE TABLE People (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Name VARCHAR(50) COLLATE VLNOCASE, Note TEXT COLLATE VLNOCASE, N INTEGER)"));
    }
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

TEST_F(ConnectionTest, OpeningNeverCreatesAndRefusesWhatIsNotACatalogue)
{
    const QString missing = programFile(QStringLiteral("missing.vlb"));
    EXPECT_EQ(openError(missing), SQLITE_CANTOPEN);
    EXPECT_FALSE(QFile::exists(missing));

    writeFile(QStringLiteral("damaged.vlb"), QByteArray(4096, 'x'));
    EXPECT_EQ(openError(programFile(QStringLiteral("damaged.vlb"))), SQLITE_NOTADB);

    writeFile(QStringLiteral("empty.vlb"), QByteArray());
    EXPECT_EQ(openError(programFile(QStringLiteral("empty.vlb"))), SQLITE_NOTADB);

    EXPECT_THROW(Connection().create(path), DbError) << "create must not overwrite a file";
}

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
        EXPECT_EQ(e.code() & 0xFF, SQLITE_BUSY);
    }
}

TEST_F(ConnectionTest, TextMatchesAndSortsIgnoringCaseForEveryLetter)
{
    for (const char *n : {"Dvořák", "Elise", "Zelenka", "Élise", "Eliza", "élan", "Saint-Saëns"})
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QString::fromUtf8(n)});

    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {QStringLiteral("dvořák")}),
              QStringList{QStringLiteral("Dvořák")});
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name LIKE ?"), {QStringLiteral("%SAËNS")}),
              QStringList{QStringLiteral("Saint-Saëns")});
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {QStringLiteral("ÉLISE")}),
              QStringList{QStringLiteral("Élise")});

    const QStringList sorted = names(QStringLiteral("SELECT Name FROM People ORDER BY Name"));
    EXPECT_EQ(sorted.indexOf(QStringLiteral("Élise")), sorted.indexOf(QStringLiteral("Elise")) + 1) << sorted.join(',');
    EXPECT_EQ(sorted.last(), QStringLiteral("Zelenka"));

    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(DISTINCT Name) FROM People WHERE Name IN (?, ?)"),
                        {QStringLiteral("ELISE"), QStringLiteral("elise")})
                  .toInt(),
              1);
}

TEST_F(ConnectionTest, ValuesAreBoundNeverSpliced)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE People; --");
    cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {hostile});
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People WHERE Name = ?"), {hostile}), QStringList{hostile});
    EXPECT_TRUE(cn.tableExists(QStringLiteral("people")));
    EXPECT_THROW(cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {}), DbError);
    EXPECT_THROW(cn.query(QStringLiteral("SELECT 1; SELECT 2")), DbError);
}

TEST_F(ConnectionTest, RecordsetReadsByPositionAndNameWithNullAsEmptyText)
{
    cn.exec(QStringLiteral("INSERT INTO People (Name, Note, N) VALUES (?, NULL, ?)"), {QStringLiteral("Bach"), 7});
    Recordset rs = cn.query(QStringLiteral("SELECT ID, Name, Note, N FROM People"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.text(1), QStringLiteral("Bach"));
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("Bach"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("Note")));
    EXPECT_EQ(rs.text(QStringLiteral("Note")), QString(""));
    EXPECT_FALSE(rs.text(QStringLiteral("Note")).isNull());
    EXPECT_EQ(rs.integer(3), 7);
    EXPECT_EQ(rs.utf8(1), "Bach");
    EXPECT_TRUE(rs.utf8(2).isEmpty());
    EXPECT_EQ(rs.utf8(3), "7");
    EXPECT_THROW(rs.utf8(4), DbError);
    EXPECT_THROW(rs.value(QStringLiteral("Missing")), DbError);
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(cn.lastInsertId(), 1);
}

TEST_F(ConnectionTest, InterruptedWriteLeavesNothingBehind)
{
    try {
        Transaction tx(cn);
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('a')"));
        cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('b')"));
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
            Transaction inner(cn);
            cn.exec(QStringLiteral("INSERT INTO People (Name) VALUES ('dropped')"));
        }
        outer.commit();
    }
    EXPECT_EQ(names(QStringLiteral("SELECT Name FROM People")), QStringList{QStringLiteral("kept")});
}

TEST_F(ConnectionTest, ListsTablesAndColumnsWithDeclaredTypes)
{
    EXPECT_EQ(cn.tables(), QStringList{QStringLiteral("People")});
    const auto cols = cn.columns(QStringLiteral("People"));
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[1].name, QStringLiteral("Name"));
    EXPECT_EQ(cols[1].declaredType, QStringLiteral("VARCHAR(50)"));
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_TRUE(cn.columnExists(QStringLiteral("people"), QStringLiteral("NOTE")));
    EXPECT_FALSE(cn.columnExists(QStringLiteral("People"), QStringLiteral("Other")));
}
