/*
 * Prepares a catalogue file, runs OpenDatabase() on it and checks the global connection Cn, the
 * messages shown and, for a refused file, the bytes on disk. The fixture installs a scripted
 * interface and sets DataFolders.Database before each test body, so a test only has to put a file
 * at that path. Whatever the start tells the user is then read back from ui. Teardown closes the
 * connection before it clears these globals.
 */
#include "core/databasestartup.h"

#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/programend.h"
#include "platform/database/connection.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"
#include "support/testnames.h"
#include "support/withoutfileoverride.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

class OpenDatabaseTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        setInteractive(&ui);
        DataFolders.Database = programFile(QStringLiteral("Velloran.vlb"));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the connection closes while its path, the interface and the folder
        // still exist.
        CloseDatabase();
        DataFolders = {};
        setInteractive(nullptr);
        ProgramFolderTest::TearDown();
    }
    QByteArray catalogueBytes() const
    {
        QFile f(DataFolders.Database);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void createCatalogue() const
    {
        CatalogueSchema::createCatalogue(DataFolders.Database, programFile(QStringLiteral("WKeys.dat")));
    }

    ScriptedInteractive ui;
};

// A file named as the catalogue that is not one ends the start with SQLite's code and stays as it was.
class NotACatalogueTest : public OpenDatabaseTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(NotACatalogueTest, EndsTheStartLeavingTheFileAsItWas)
{
    if (QString::fromLatin1(GetParam()) == QLatin1String("foreign")) {
        Connection other;
        other.create(DataFolders.Database);
        other.exec(QStringLiteral("CREATE TABLE Notes (NoteID INTEGER PRIMARY KEY, Note TEXT)"));
        other.exec(QStringLiteral("INSERT INTO Notes (Note) VALUES ('kept as it is')"));
    } else {
        writeFile(QStringLiteral("Velloran.vlb"), QByteArray());
    }
    // SQLite by itself accepts both files, since it takes a zero-byte file for an empty database.
    // The refusal therefore has to come from a check of the content, and this copy shows whether
    // that check wrote anything.
    const QByteArray before = catalogueBytes();

    EXPECT_THROW(OpenDatabase(), ProgramEnd);
    EXPECT_EQ(Cn, nullptr);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #26")});
    EXPECT_EQ(catalogueBytes(), before);
    EXPECT_FALSE(QFile::exists(DataFolders.Database + QStringLiteral("-journal")));
}

// Test names may not contain spaces, so "zero bytes" has to go through testName().
INSTANTIATE_TEST_SUITE_P(Files, NotACatalogueTest, ::testing::Values("foreign", "zero bytes"),
                         [](const auto &testInfo) { return testName(testInfo.param); });

TEST_F(OpenDatabaseTest, AnOldCatalogueWithoutTheUpgradesTablesOpens)
{
    createCatalogue();
    {
        Connection c;
        c.open(DataFolders.Database);
        for (const QString &table : CatalogueSchema::upgradeTables())
            c.exec(QStringLiteral("DROP TABLE %1").arg(table));
    }
    ASSERT_TRUE(OpenDatabase());
    ASSERT_NE(Cn, nullptr);
    EXPECT_FALSE(Cn->isReadOnly());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(OpenDatabaseTest, AWriteProtectedCatalogueOpensAfterSayingSo)
{
    createCatalogue();
    ASSERT_EQ(::chmod(QFile::encodeName(DataFolders.Database).constData(), 0444), 0);
    // Stays alive to the end of the test, so the probe and OpenDatabase() meet the same file
    // rights. Root ignores mode 0444, hence the skip when the probe can still write.
    WithoutFileOverride asUser;
    if (QFile probe(DataFolders.Database); probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this process writes a write-protected file";

    ASSERT_TRUE(OpenDatabase());
    ASSERT_NE(Cn, nullptr);
    EXPECT_TRUE(Cn->isReadOnly());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.messages().first(), QStringLiteral("The database ") + DataFolders.Database
                                         + QStringLiteral(" is read-only.\nChanges cannot be saved, and the "
                                                          "maintenance at exit is skipped."));
}

} // namespace
} // namespace vl::test
