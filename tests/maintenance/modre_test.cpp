#include "maintenance/modre.h"

#include "core/globals.h"
#include "platform/connection.h"
#include "platform/transaction.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/testnames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vl::test {
namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class ExitMaintenanceTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        setInteractive(ui.get());
        DataFolders.Database = cataloguePath();
        MaintenanceSettings = {1, 1, 0, QString()};
        // Something worth keeping, and room to reclaim.
        Transaction tx(cn);
        for (int i = 0; i < 400; ++i)
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)"),
                    {QStringLiteral("Composer %1").arg(i), QString(500, QLatin1Char('x'))});
        tx.commit();
        cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID > 10"));
    }
    void TearDown() override
    {
        setInteractive(nullptr);
        MaintenanceSettings = {};
        DataFolders = {};
        FreshCatalogueTest::TearDown();
    }

    qint64 composers(const QString &path)
    {
        Connection c;
        c.open(path);
        return c.scalar(QStringLiteral("SELECT count(*) FROM Cps WHERE CpsLname LIKE 'Composer %'")).toLongLong();
    }
    QStringList files(const QString &folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString makeFolder(const char *name) const
    {
        const QString p = programFile(QString::fromLatin1(name));
        QDir().mkpath(p);
        return p;
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExitMaintenanceTest, DefaultSettingsCompactAndRecopyInPlaceOnly)
{
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();
    QStringList before = files(programFolder());
    before.removeAll(QStringLiteral("Velloran.vlb-journal")); // kept only while the catalogue is open
    ASSERT_TRUE(RunExitMaintenance());
    EXPECT_FALSE(cn.isOpen());
    EXPECT_EQ(files(programFolder()), before);
    EXPECT_LT(QFileInfo(cataloguePath()).size(), sizeBefore);
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(ExitMaintenanceTest, WithoutADatabasePathNothingIsTouched)
{
    const QString dest = makeFolder("backup");
    MaintenanceSettings = {1, 1, 1, dest + QLatin1Char('/')};
    DataFolders.Database.clear();
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(programFolder()));
    const QStringList before = files(programFolder());
    EXPECT_TRUE(RunExitMaintenance());
    EXPECT_EQ(files(programFolder()), before);
    EXPECT_TRUE(files(dest).isEmpty());
    QDir::setCurrent(cwd);
}

TEST_F(ExitMaintenanceTest, CompactionRemovesALeftoverCopyFirst)
{
    put(programFile(QStringLiteral("Temp.vlb")), "left by a failed run");
    EXPECT_TRUE(CompactDb(cataloguePath()));
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("Temp.vlb"))));
    EXPECT_EQ(composers(cataloguePath()), 10);
}

TEST_F(ExitMaintenanceTest, AFailedCompactionLeavesTheFileAsItWas)
{
    cn.close();
    const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(4096, '\x5A');
    put(cataloguePath(), damaged);
    EXPECT_FALSE(CompactDb(cataloguePath()));
    EXPECT_EQ(bytes(cataloguePath()), damaged);
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("Temp.vlb"))));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("Error in line #0; Error#: ")));
    EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("\nDescription: ")));
}

TEST_F(ExitMaintenanceTest, OnlyTheValueOneSwitchesAStepOn)
{
    MaintenanceSettings.Compact = -1;
    MaintenanceSettings.Backup = 0;
    const ino_t inode = inodeOf(cataloguePath());
    ASSERT_TRUE(RunExitMaintenance());
    EXPECT_EQ(inodeOf(cataloguePath()), inode);

    // The recopy alone closes the connection and puts a new file in place.
    MaintenanceSettings.Backup = 1;
    ASSERT_TRUE(RunExitMaintenance());
    EXPECT_FALSE(cn.isOpen());
    EXPECT_NE(inodeOf(cataloguePath()), inode);
    EXPECT_EQ(composers(cataloguePath()), 10);
}

TEST_F(ExitMaintenanceTest, ACancelledRecopyLeavesTheDatabaseInPlace)
{
    const ino_t inode = inodeOf(cataloguePath());
    EXPECT_FALSE(RecopyDbFile(cataloguePath(), [](qint64, qint64) { return false; }));
    EXPECT_EQ(inodeOf(cataloguePath()), inode);
    EXPECT_FALSE(QFileInfo::exists(cataloguePath() + QStringLiteral(".tmp")));
    EXPECT_EQ(composers(cataloguePath()), 10);
}

TEST_F(ExitMaintenanceTest, CopiesDatabaseAndBackupIntoTheBackupFolder)
{
    const QString dest = makeFolder("backup");
    put(programFile(QStringLiteral("Velloran.bak")), "the backup");
    put(dest + QStringLiteral("/Velloran.vlb"), "older copy");
    MaintenanceSettings = {0, 0, 1, dest + QLatin1Char('/')};
    ASSERT_TRUE(RunExitMaintenance());
    EXPECT_EQ(files(dest), (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.vlb")}));
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.bak")), QByteArray("the backup"));
    EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
}

TEST_F(ExitMaintenanceTest, WithoutABackupOnlyTheDatabaseIsCopiedUnderItsFixedName)
{
    cn.close();
    const QString renamed = programFile(QStringLiteral("Mine.VLB"));
    ASSERT_TRUE(QFile::rename(cataloguePath(), renamed));
    const QString dest = makeFolder("backup");
    put(dest + QStringLiteral("/Velloran.bak"), "older backup");
    EXPECT_EQ(BackupPathOf(renamed), programFile(QStringLiteral("Mine.bak")));
    MaintenanceSettings.DestFolder = dest + QLatin1Char('/');
    CopyDbToDestFolder(renamed, BackupPathOf(renamed));
    EXPECT_EQ(bytes(dest + QStringLiteral("/Velloran.bak")), QByteArray("older backup"));
    EXPECT_EQ(composers(dest + QStringLiteral("/Velloran.vlb")), 10);
}

TEST_F(ExitMaintenanceTest, CopySwitchedOnWithoutAFolderDoesNothing)
{
    MaintenanceSettings = {0, 0, 1, QString()};
    const QStringList before = files(programFolder());
    ASSERT_TRUE(RunExitMaintenance());
    EXPECT_EQ(files(programFolder()), before);
    EXPECT_TRUE(ui->messages().isEmpty());
}

// Every way of naming the database's own folder is refused before anything there is touched.
class SameFolderTest : public ExitMaintenanceTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SameFolderTest, IsRefusedWithTheMessageAfterTheEarlierSteps)
{
    const QString form = QString::fromLatin1(GetParam());
    QString dest;
    if (form == QLatin1String("plain"))
        dest = programFolder() + QLatin1Char('/');
    else if (form == QLatin1String("other case"))
        dest = programFolder().toUpper() + QLatin1Char('/');
    else if (form == QLatin1String("dot"))
        dest = programFolder() + QStringLiteral("/./");
    else if (form == QLatin1String("dot-dot"))
        dest = makeFolder("sub") + QStringLiteral("/../");
    else if (form == QLatin1String("link")) {
        dest = programFolder() + QStringLiteral("-link/");
        ASSERT_TRUE(QFile::link(programFolder(), programFolder() + QStringLiteral("-link")));
    } else if (form == QLatin1String("no separator")) {
        dest = programFolder();
    }
    put(programFile(QStringLiteral("Velloran.bak")), "the backup");
    MaintenanceSettings = {1, 0, 1, dest};
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();

    EXPECT_FALSE(RunExitMaintenance());
    EXPECT_LT(QFileInfo(cataloguePath()).size(), sizeBefore); // compacted before the refusal
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(bytes(programFile(QStringLiteral("Velloran.bak"))), QByteArray("the backup"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(ui->messages().first(), QStringLiteral("Location of the backup folder is the same as the current \n"
                                                    "database folder and a backup copy cannot be created.\n"
                                                    "Please change the location of the backup folder in your settings."));

    // Called directly, the copy refuses it as well and deletes nothing.
    CopyDbToDestFolder(cataloguePath(), programFile(QStringLiteral("Velloran.bak")));
    EXPECT_EQ(composers(cataloguePath()), 10);
    EXPECT_EQ(bytes(programFile(QStringLiteral("Velloran.bak"))), QByteArray("the backup"));
    QFile::remove(programFolder() + QStringLiteral("-link"));
}

INSTANTIATE_TEST_SUITE_P(Forms, SameFolderTest,
                         ::testing::Values("plain", "other case", "dot", "dot-dot", "link", "no separator"),
                         [](const auto &info) { return testName(info.param); });

} // namespace
} // namespace vl::test
