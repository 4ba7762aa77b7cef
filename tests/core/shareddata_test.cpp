/*
 * Checks the small database helpers that other code shares, against a newly created catalogue:
 * prefix and id lookups, SqlToArray, quoting, table names, key names and the work folder. Much of
 * it separates "nothing found" from "failed", which the helpers report in different ways: an
 * exception, a zero or an error kept in the result.
 */
#include "core/shareddata.h"
#include "core/sqlarray.h"

#include "platform/database/connection.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class SharedData : public test::FreshCatalogueTest
{
protected:
    // Returns the new row's id, which the lookups then use.
    qint32 addComposer(const QString &last, const QVariant &catAcr)
    {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CatAcr) VALUES (?, ?)"), {last, catAcr});
        return static_cast<qint32>(cn.lastInsertId());
    }
};

TEST_F(SharedData, CatalogueprefixFallsBackToOpus)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"), QStringLiteral("BWV"));
    const qint32 none = addComposer(QStringLiteral("Beethoven"), QVariant());
    const qint32 empty = addComposer(QStringLiteral("Brahms"), QString());
    EXPECT_EQ(GetCatAcr(cn, bach), QStringLiteral("BWV"));
    EXPECT_EQ(GetCatAcr(cn, none), QStringLiteral("Opus"));
    EXPECT_EQ(GetCatAcr(cn, empty), QStringLiteral("Opus"));
    // An id without a row is an error and does not fall back to Opus.
    EXPECT_THROW(GetCatAcr(cn, 9999), DbError);
}

TEST_F(SharedData, IdLookupBindsItsValues)
{
    const qint32 id = addComposer(QStringLiteral("O'Brien"), QString());
    // The name is stored as O'Brien and still found in lower case. Its apostrophe needs no
    // doubling because it travels as a bound value.
    EXPECT_EQ(GetIdBySql(cn, QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = ?"), {QStringLiteral("o'brien")}),
              id);
    // Zero means that no row matched, while a query that cannot run throws.
    EXPECT_EQ(GetIdBySql(cn, QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = ?"), {QStringLiteral("x")}), 0);
    EXPECT_THROW(GetIdBySql(cn, QStringLiteral("SELECT nothing FROM nowhere")), DbError);
}

TEST_F(SharedData, SqlArrayIsIndexedByFieldThenRow)
{
    addComposer(QStringLiteral("Bach"), QStringLiteral("BWV"));
    const SqlArray one = SqlToArray(cn, QStringLiteral("SELECT CpsID, CpsLname, CatAcr FROM Cps"));
    ASSERT_TRUE(IsArrayFilled(one));
    EXPECT_EQ(one.fieldCount(), 3);
    EXPECT_EQ(one.rowCount(), 1);
    // The field comes first: at(1, 0) is CpsLname, the second column, in the first row.
    EXPECT_EQ(one.at(1, 0).toString(), QStringLiteral("Bach"));
    EXPECT_EQ(one.at(2, 0).toString(), QStringLiteral("BWV"));

    const SqlArray none =
        SqlToArray(cn, QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = ?"), {QStringLiteral("x")});
    // A query without rows succeeds but is not filled. IsArrayFilled alone cannot tell this from a
    // failure, so callers need ok() for that.
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(IsArrayFilled(none));
}

TEST_F(SharedData, FailedQueryIsReportedAsAFailureNotAsNoRows)
{
    const SqlArray bad = SqlToArray(cn, QStringLiteral("SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.error().isEmpty());
    EXPECT_NE(bad.errorCode(), 0);
    EXPECT_FALSE(IsArrayFilled(bad));
}

TEST_F(SharedData, QuotesAreDoubled)
{
    EXPECT_EQ(SqlQuote(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    EXPECT_EQ(SqlQuote(QStringLiteral("Bach")), QStringLiteral("Bach"));
}

TEST_F(SharedData, TableNamesCompareExactly)
{
    EXPECT_TRUE(TableExists(cn, QStringLiteral("WKeys")));
    // SQLite itself ignores case in table names, but this lookup does not.
    EXPECT_FALSE(TableExists(cn, QStringLiteral("wkeys")));
    EXPECT_TRUE(TableExists(cn, QStringLiteral("sqlite_sequence")));
    // The quotes are part of the name looked for and do not become a condition that is true for
    // every table.
    EXPECT_FALSE(TableExists(cn, QStringLiteral("WKeys' OR '1'='1")));
}

TEST_F(SharedData, KeyNamesOfTheChosenLanguage)
{
    const QStringList english = LoadWKeys(cn, 1, programFile(QStringLiteral("WKeys.dat")));
    ASSERT_EQ(english.size(), 36);
    EXPECT_EQ(english.first(), QStringLiteral("C major"));
    const QStringList german = LoadWKeys(cn, 3, programFile(QStringLiteral("WKeys.dat")));
    ASSERT_EQ(german.size(), 36);
    EXPECT_NE(german.first(), english.first());
}

TEST_F(SharedData, EmptyKeyTableIsRefilledFromTheFile)
{
    cn.exec(QStringLiteral("DELETE FROM WKeys"));
    EXPECT_EQ(LoadWKeys(cn, 2, programFile(QStringLiteral("WKeys.dat"))).size(), 36);
    // Asking for one language refills all five.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM WKeys")).toInt(), 5 * 36);
}

TEST_F(SharedData, WorkFolderIsCreatedPrivate)
{
    const QString folder = programFile(QStringLiteral("work"));
    EXPECT_TRUE(CreateWorkFolder(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Neither the group nor others may read the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(CreateWorkFolder(folder)); // already there
    EXPECT_TRUE(ui->messages().isEmpty());

    // Only the last folder of a path is created, so a missing parent makes the call fail with one
    // message.
    EXPECT_FALSE(CreateWorkFolder(programFile(QStringLiteral("no/such/parent/work"))));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
}

} // namespace
