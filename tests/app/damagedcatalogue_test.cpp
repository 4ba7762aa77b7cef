// A damaged catalogue in the assembled program: refused at the start before anything is written, and never
// copied over the backup folder's copies at the exit, whether the damage came before the start or during the
// run, with or without the compaction, and whether the person or an end request ends the run.

#include "app/programendfixture.h"
#include "core/datafolderowner.h"
#include "platform/settings/inifile.h"
#include "platform/database/recordset.h"
#include "platform/files/programfolder.h"

#include <QRegularExpression>
#include <QtEndian>
#include <sqlite3.h>

namespace vl::test {
namespace {

struct DamageCase
{
    const char *name;
    bool atStart; // else the file is damaged on disk while the program runs
    bool compact;
    bool sigterm;          // the run ends by an end request, else by the person's close and Yes
    bool tableList = true; // the damage reaches the table list, else only pages of rows
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages overwritten, as a failing disk or another program leaves them: 4 to 11, where the table list goes on
// (SQLite then calls the file malformed), or else three pages of recordings, which leave the table list whole:
// the catalogue opens and its lists read short, and SQLite's check lists each damaged page.
QList<qint64> pagesToDamage(const QString &path, bool tableList)
{
    QList<qint64> pages;
    if (tableList) {
        for (qint64 p = 4; p <= 11; ++p)
            pages << p;
        return pages;
    }
    // Enough recordings for their table to need pages below its first.
    Connection cn;
    cn.open(path);
    cn.execScript(
        QStringLiteral("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO Rec (RecTitle) SELECT 'Recording ' || i FROM n; COMMIT;"));
    Recordset rs = cn.query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Rec' AND pagetype = 'leaf' "
                                           "ORDER BY pageno LIMIT 3"));
    while (rs.next())
        pages << rs.value(0).toLongLong();
    return pages;
}

void damage(const QString &path, const QList<qint64> &pages)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray header = f.read(100);
    ASSERT_EQ(header.size(), 100);
    const quint16 size = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 page = size == 1 ? 65536 : size;
    for (const qint64 p : pages) {
        ASSERT_LT(p * page, f.size() + 1) << "the catalogue is too small to damage";
        ASSERT_TRUE(f.seek((p - 1) * page));
        ASSERT_EQ(f.write(QByteArray(page, '\x5a')), page);
    }
}

class DamagedCatalogueTest : public ProgramEndFixture, public ::testing::WithParamInterface<DamageCase>
{
protected:
    void SetUp() override
    {
        ProgramEndFixture::SetUp();
        db = programFile(QStringLiteral("Velloran.vlb"));
        // The last good copies, from an earlier exit.
        Connection cn;
        cn.open(db);
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
        cn.close();
        ASSERT_TRUE(QFile::copy(db, backup.filePath(QStringLiteral("Velloran.vlb"))));
        ASSERT_TRUE(QFile::copy(db, backup.filePath(QStringLiteral("Velloran.bak"))));
        ASSERT_TRUE(QFile::copy(db, programFile(QStringLiteral("Velloran.bak"))));
        IniFile config(programFile(QStringLiteral("vrc.cfg")));
        config.writeString(QStringLiteral("Maintenance"), QStringLiteral("Compact"),
                           GetParam().compact ? QStringLiteral("1") : QStringLiteral("0"));
        // As an earlier run in this folder left it, so that the start has nothing to follow.
        config.writeString(QStringLiteral("Data folders"), QStringLiteral("ProgramFolder"),
                           QDir::cleanPath(ProgramFolder::path()));
    }
    QStringList backupFolder() const
    {
        QStringList out;
        for (const QString &name : QDir(backup.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            out << name + QLatin1Char(':') + QString::number(qHash(bytes(backup.filePath(name))));
        return out;
    }
    QString dataFolders() const
    {
        QString out;
        for (const char *folder : {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media"})
            out += QDir(programFile(QString::fromLatin1(folder)))
                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                       .join(u',')
                 + QLatin1Char(';');
        return out;
    }

    QString db;
};

TEST_P(DamagedCatalogueTest, NeverReplacesTheBackupCopies)
{
    const DamageCase &c = GetParam();
    const QStringList copiesBefore = backupFolder();
    const QList<qint64> pages = pagesToDamage(db, c.tableList);
    ASSERT_EQ(pages.size(), c.tableList ? 8 : 3);
    if (c.atStart) {
        damage(db, pages);
        const QByteArray catalogue = bytes(db);
        const QByteArray config = bytes(programFile(QStringLiteral("vrc.cfg")));
        const QString folders = dataFolders();
        EXPECT_EQ(Main(options), 1);
        ASSERT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #11")});
        EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
        EXPECT_EQ(bytes(db), catalogue) << "the damaged catalogue was written to";
        EXPECT_EQ(bytes(programFile(QStringLiteral("vrc.cfg"))), config);
        EXPECT_EQ(dataFolders(), folders);
        EXPECT_FALSE(frame) << "the main window opened";
        EXPECT_FALSE(QFileInfo::exists(lockDir.filePath(QStringLiteral("velloran.lock"))));
    } else {
        bool ended = false;
        const bool ran = runProgram(std::function<void()>(), [&] {
            if (ended || !commandReturned || !frame || !frame->isVisible())
                return;
            ended = true;
            damage(db, pages);
            if (c.sigterm) {
                askToEnd(ProgramEndRequest::Sigterm, frame);
            } else {
                ui.answerMessage(MsgResult::Yes);
                QTimer::singleShot(0, frame, [this] { frame->close(); });
            }
        });
        ASSERT_TRUE(ran) << "the program did not end";
        expectAnOrdinaryEnd();
        const QString damaged = QStringLiteral("The catalogue ") + db + QStringLiteral(" is damaged: ");
        const QString kept = QStringLiteral("No backup copy was made; the last backup copy was kept: ")
                           + backup.filePath(QStringLiteral("Velloran.vlb")) + QLatin1Char('.');
        QStringList messages = ui.messages();
        if (!c.sigterm && !messages.isEmpty() && messages.first() == QStringLiteral("Exit the program?"))
            messages.removeFirst();
        if (c.compact) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.takeFirst().startsWith(QStringLiteral("Error in line #0; Error#: 11\n")));
        }
        ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
        EXPECT_TRUE(messages.first().startsWith(damaged)) << messages.first().toStdString();
        EXPECT_TRUE(messages.first().endsWith(kept)) << messages.first().toStdString();
        // The reason in one line, the kept copy in the next.
        EXPECT_EQ(messages.first().count(u'\n'), 1) << messages.first().toStdString();
        // Each damaged page of rows is a fault of SQLite's check: the first is named, the others counted.
        if (!c.tableList) {
            EXPECT_TRUE(messages.first().contains(QRegularExpression(QStringLiteral(" is damaged: Page \\d+: [^\n]* "
                                                                                    "\\(and 2 more\\)\\.\n"))))
                << messages.first().toStdString();
        }
    }
    EXPECT_EQ(backupFolder(), copiesBefore) << "a backup copy was replaced";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCatalogueTest,
                         ::testing::Values(DamageCase{"AtTheStart", true, true, false},
                                           DamageCase{"DuringTheRunCompacted", false, true, false},
                                           DamageCase{"DuringTheRunCompactedEndRequest", false, true, true},
                                           DamageCase{"DuringTheRunNotCompacted", false, false, false},
                                           DamageCase{"DuringTheRunNotCompactedEndRequest", false, false, true},
                                           DamageCase{"RowsAtTheStart", true, true, false, false},
                                           DamageCase{"RowsDuringTheRunNotCompacted", false, false, false, false}),
                         [](const ::testing::TestParamInfo<DamageCase> &row) { return std::string(row.param.name); });

// Two catalogues sharing a backup folder: the other one's copy has the fixed name, and this one's copy, where it
// has one, the name beside it. A catalogue damaged during the run names its own copy as the one kept, never the
// other one's, or, having none, says the folder was kept as it was.
struct SharedFolderCase
{
    const char *name;
    bool ownCopy; // this catalogue's copy is there beside the other one's
    bool compact;
};

void PrintTo(const SharedFolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class SharedBackupFolderTest : public ProgramEndFixture, public ::testing::WithParamInterface<SharedFolderCase>
{};

TEST_P(SharedBackupFolderTest, ADamagedCataloguesExitNamesItsOwnCopy)
{
    const SharedFolderCase &c = GetParam();
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    IniFile config(programFile(QStringLiteral("vrc.cfg")));
    config.writeString(QStringLiteral("Maintenance"), QStringLiteral("Compact"),
                       c.compact ? QStringLiteral("1") : QStringLiteral("0"));
    config.writeString(QStringLiteral("Data folders"), QStringLiteral("ProgramFolder"),
                       QDir::cleanPath(ProgramFolder::path()));
    QString own;
    {
        Connection cn;
        cn.open(db);
        own = DataFolderOwner::catalogueId(cn, true);
    }
    ASSERT_FALSE(own.isEmpty());
    const QString othersCopy = backup.filePath(QStringLiteral("Velloran.vlb"));
    createCatalogue(othersCopy);
    {
        Connection other;
        other.open(othersCopy);
        ASSERT_FALSE(DataFolderOwner::catalogueId(other, true).isEmpty());
    }
    const QString ownCopy = backup.filePath(QStringLiteral("Velloran-") + own.left(8) + QStringLiteral(".vlb"));
    if (c.ownCopy) {
        ASSERT_TRUE(QFile::copy(db, ownCopy));
    }
    const QList<qint64> pages = pagesToDamage(db, true);
    const QByteArray others = bytes(othersCopy);
    bool ended = false;
    ASSERT_TRUE(runProgram(std::function<void()>(), [&] {
        if (ended || !commandReturned || !frame || !frame->isVisible())
            return;
        ended = true;
        damage(db, pages);
        askToEnd(ProgramEndRequest::Sigterm, frame);
    })) << "the program did not end";
    const QString kept =
        c.ownCopy ? QString(QStringLiteral("the last backup copy was kept: ") + ownCopy)
                  : QStringLiteral("the backup folder ") + backup.path() + QStringLiteral(" was kept as it was");
    const QStringList messages = ui.messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("The catalogue ") + db + QStringLiteral(" is damaged: ")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("\nNo backup copy was made; ") + kept + QLatin1Char('.')))
        << messages.last().toStdString();
    EXPECT_EQ(bytes(othersCopy), others);
    EXPECT_EQ(QFileInfo::exists(ownCopy), c.ownCopy);
}

INSTANTIATE_TEST_SUITE_P(Damage, SharedBackupFolderTest,
                         ::testing::Values(SharedFolderCase{"OwnCopyBeside", true, false},
                                           SharedFolderCase{"OwnCopyBesideCompacted", true, true},
                                           SharedFolderCase{"NoOwnCopy", false, false}),
                         [](const ::testing::TestParamInfo<SharedFolderCase> &row) {
                             return std::string(row.param.name);
                         });

// A catalogue the sqlite3 shell switched to WAL keeps its latest changes in its -wal until the last connection's
// close copies them in. Refused at the start, it is left as it was: the damaged file is not written with the
// -wal's pages, and the -wal and -shm stay.
struct WalCase
{
    const char *name;
    bool header; // the file's header destroyed, else three pages of recordings
    int error;
};

void PrintTo(const WalCase &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedWalCatalogueTest : public ProgramEndFixture, public ::testing::WithParamInterface<WalCase>
{};

TEST_P(DamagedWalCatalogueTest, IsLeftWithItsWal)
{
    const WalCase &c = GetParam();
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    IniFile(programFile(QStringLiteral("vrc.cfg")))
        .writeString(QStringLiteral("Data folders"), QStringLiteral("ProgramFolder"),
                     QDir::cleanPath(ProgramFolder::path()));
    const QList<qint64> pages = c.header ? QList<qint64>() : pagesToDamage(db, false);
    {
        Connection cn;
        cn.open(db);
        cn.execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Zelenka', 'Jan Dismas')"));
        // As a tool that ended before its close copied the -wal in leaves it.
        sqlite3_db_config(cn.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    {
        // A reader in shared mode makes the -shm.
        sqlite3 *reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db).constData(), &reader, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        EXPECT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(reader);
    }
    if (c.header) {
        QFile f(db);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(QByteArray(100, '\x5a')), 100);
    } else {
        damage(db, pages);
    }
    const QStringList files = {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm")};
    QList<QByteArray> before;
    for (const QString &file : files) {
        ASSERT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
        before << bytes(file);
    }

    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #%1").arg(c.error)});
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(files.at(i))) << files.at(i).toStdString();
        EXPECT_EQ(bytes(files.at(i)), before.at(i)) << files.at(i).toStdString();
    }
    EXPECT_FALSE(frame) << "the main window opened";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedWalCatalogueTest,
                         ::testing::Values(WalCase{"DamagedPages", false, SQLITE_CORRUPT},
                                           WalCase{"DestroyedHeader", true, SQLITE_NOTADB}),
                         [](const ::testing::TestParamInfo<WalCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
