// The exit's copy into the backup folder, in the assembled program: it takes the fixed names without a question
// over an older copy or a damaged file, and goes beside another catalogue's copy or a file another program has
// open (locked, or in a write of its own), which stays.

#include "app/programendfixture.h"
#include "core/datafolderowner.h"
#include "platform/settings/inifile.h"
#include "support/beforeeachlock.h"
#include "support/diskflushfailure.h"
#include "support/exclusiveholder.h"
#include "support/filesizelimit.h"
#include "platform/desktop/ifileprogress.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QThreadPool>

#include <csignal>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>

namespace vl::test {
namespace {

using Identity = DataFolderOwner::FileIdentity;

struct BackupThereCase
{
    const char *name;
    const char *file; // the file in the backup folder: "Velloran.vlb" or "Velloran.bak"
    enum class There { OlderCopy, Another, Damaged, Held, Written } there;
    const char *why; // how the message names a file that stays; none when it is replaced
};

void PrintTo(const BackupThereCase &c, std::ostream *os)
{
    *os << c.name;
}

// The progress of the exit's copies, in a child that runs the exit: the copy numbered `stalled` stops once its
// bytes are written, before it is put in place, and says so through `told`, to be killed there.
class StalledCopy : public IFileProgress
{
public:
    StalledCopy(int stalled, int told) : m_stalled(stalled), m_told(told) {}
    void begin(const QString &, qint64) override { ++m_begun; }
    bool step(qint64) override
    {
        if (m_begun == m_stalled) {
            [[maybe_unused]] const ssize_t said = ::write(m_told, "s", 1);
            for (;;)
                ::pause();
        }
        return true;
    }
    void end() override {}

private:
    int m_stalled;
    int m_told;
    int m_begun = 0;
};

class ExitBackupFixture : public ProgramEndFixture
{
protected:
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A catalogue at path holding one composer, with an identity of its own when another is set.
    void putCatalogue(const QString &path, bool another) const
    {
        createCatalogue(path);
        Connection there;
        there.open(path);
        there.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Copied long ago', '')"));
        if (another) {
            ASSERT_FALSE(DataFolderOwner::catalogueId(there, true).isEmpty());
        }
    }
    // A kill while the exit of a child, a copy of this run, copies into the backup folder: its copy numbered `copy`
    // stops once its bytes are written, and the child is killed there. killed gets its process id.
    void killWhileCopying(int copy, pid_t *killed = nullptr)
    {
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        // The child has none of this process's threads: the pool that paints in parallel must hold none either.
        QThreadPool::globalInstance()->waitForDone();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(told[0]);
            ::alarm(120);
            StalledCopy stalled(copy, told[1]);
            setFileProgress(&stalled);
            ExitWithoutPrompt = true;
            frame->close();
            std::_Exit(3);
        }
        ::close(told[1]);
        pollfd said{told[0], POLLIN, 0};
        char c = 0;
        const bool stalled = ::poll(&said, 1, 60000) == 1 && ::read(told[0], &c, 1) == 1;
        ::close(told[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(stalled) << "the exit ended without copying: " << status;
        if (killed)
            *killed = child;
    }
    // The program started, then ended as a logout ends it; beforeEnd runs once the main window shows.
    bool runThenEnd(const std::function<void()> &beforeEnd = {})
    {
        bool asked = false;
        return runProgram(std::function<void()>(), [&] {
            if (!asked && commandReturned && frame && frame->isVisible()) {
                asked = true;
                if (beforeEnd)
                    beforeEnd();
                askToEnd(ProgramEndRequest::Sigterm, frame);
            }
        });
    }
};

class ExitBackupTest : public ExitBackupFixture, public ::testing::WithParamInterface<BackupThereCase>
{};

TEST_P(ExitBackupTest, TheCopiesTakeTheFixedNamesUnlessTheFileThereIsAnotherCataloguesOrHeld)
{
    using There = BackupThereCase::There;
    const BackupThereCase &c = GetParam();
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    const QString dbBackup = programFile(QStringLiteral("Velloran.bak"));
    ASSERT_TRUE(QFile::copy(db, dbBackup));
    const QString there = backup.filePath(QString::fromLatin1(c.file));
    putCatalogue(there, c.there == There::Another);
    if (c.there == There::Damaged) {
        // The table list cut through: SQLite reads a malformed database.
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(3900, '\x5a'));
    }
    std::unique_ptr<ExclusiveHolder> holder;
    if (c.there == There::Held || c.there == There::Written) {
        holder = std::make_unique<ExclusiveHolder>(there, c.there == There::Written);
        ASSERT_TRUE(holder->holding());
    }
    const Identity read = DataFolderOwner::identityOfFile(there);
    ASSERT_EQ(read.state, c.there == There::Another     ? Identity::State::Id
                          : c.there == There::OlderCopy ? Identity::State::None
                                                        : Identity::State::Unreadable);
    if (c.there == There::Damaged) {
        ASSERT_EQ(read.cause, Identity::Cause::Damaged);
    }
    const QByteArray before = bytes(there);

    ASSERT_TRUE(runThenEnd()) << "the program did not end";
    expectAnOrdinaryEnd(false);
    const QString own = DataFolderOwner::identityOfFile(db).id;
    ASSERT_FALSE(own.isEmpty());
    const QStringList names = QDir(backup.path()).entryList(QDir::Files, QDir::Name);
    const QString fixedCopy = backup.filePath(QStringLiteral("Velloran.vlb"));
    const QString fixedBackup = backup.filePath(QStringLiteral("Velloran.bak"));
    if (!c.why) {
        EXPECT_EQ(names, (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.vlb")}));
        EXPECT_EQ(DataFolderOwner::identityOfFile(fixedCopy).id, own);
        Connection copy;
        copy.open(fixedCopy);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM Cps")).toLongLong(), 0);
        EXPECT_EQ(bytes(fixedBackup), bytes(dbBackup));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        return;
    }
    EXPECT_EQ(bytes(there), before) << "a file that stays was replaced";
    const QStringList beside = names.filter(QStringLiteral("Velloran-"));
    ASSERT_EQ(beside.size(), 2) << names.join(u' ').toStdString();
    const QString copy = backup.filePath(beside.last());
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".vlb"))) << beside.join(u' ').toStdString();
    EXPECT_EQ(DataFolderOwner::identityOfFile(copy).id, own);
    EXPECT_EQ(bytes(backup.filePath(beside.first())), bytes(dbBackup));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("The backup folder holds ") + there + QStringLiteral(", ")
                          + QString::fromLatin1(c.why) + QStringLiteral("; it stays as it is.\nThe copy of ") + db
                          + QStringLiteral(" is ") + copy + QLatin1Char('.')});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ExitBackupTest,
    ::testing::Values(BackupThereCase{"OlderCopy", "Velloran.vlb", BackupThereCase::There::OlderCopy, nullptr},
                      BackupThereCase{"DamagedCopy", "Velloran.vlb", BackupThereCase::There::Damaged, nullptr},
                      BackupThereCase{"DamagedBackup", "Velloran.bak", BackupThereCase::There::Damaged, nullptr},
                      BackupThereCase{"AnotherCatalogue", "Velloran.vlb", BackupThereCase::There::Another,
                                      "the copy of another catalogue"},
                      BackupThereCase{"AnotherCataloguesBackup", "Velloran.bak", BackupThereCase::There::Another,
                                      "the copy of another catalogue"},
                      BackupThereCase{"HeldCopy", "Velloran.vlb", BackupThereCase::There::Held,
                                      "which another program has open now"},
                      BackupThereCase{"HeldBackup", "Velloran.bak", BackupThereCase::There::Held,
                                      "which another program has open now"},
                      // A database tool's write under way: the file can still be read, but is not to be taken away.
                      BackupThereCase{"CopyBeingWritten", "Velloran.vlb", BackupThereCase::There::Written,
                                      "which another program has open now"}),
    [](const ::testing::TestParamInfo<BackupThereCase> &row) { return std::string(row.param.name); });

// The backup folder's disk does not take the copy. A close that fails (a share over quota reports it there) or
// writes that take nothing keep the older copy, and the message says no copy was made. A folder that cannot be
// flushed after the rename leaves the new copy in place, and the message says just that: never that the older copy
// stays.
struct UntakenCopyCase
{
    const char *name;
    enum class Fault { CloseFails, WriteTakesNothing, FolderFlushFails } fault;
    const char *why; // the reason said when the older copy stays
};

class UntakenCopyTest : public ExitBackupFixture, public ::testing::WithParamInterface<UntakenCopyCase>
{};

TEST_P(UntakenCopyTest, IsSaidAsWhatIsOnTheDisk)
{
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    const QString copy = backup.filePath(QStringLiteral("Velloran.vlb"));
    putCatalogue(copy, false);
    const QByteArray older = bytes(copy);
    using Fault = UntakenCopyCase::Fault;
    const UntakenCopyCase &c = GetParam();
    std::optional<FileCloseFailure> closing;
    std::optional<ShortWrites> cutting;
    std::optional<DiskFlushFailure> flushing;
    ASSERT_TRUE(runThenEnd([&] {
        if (c.fault == Fault::CloseFails)
            closing.emplace(backup.path(), EDQUOT);
        else if (c.fault == Fault::WriteTakesNothing)
            cutting.emplace(backup.path());
        else
            flushing.emplace(EIO, DiskFlushFailure::Flushes::OfFolders);
    })) << "the program did not end";
    expectAnOrdinaryEnd();
    const int failures = closing ? closing->failed() : cutting ? cutting->shortened() : flushing->failed();
    closing.reset();
    cutting.reset();
    flushing.reset();
    EXPECT_GT(failures, 0);
    EXPECT_EQ(QDir(backup.path()).entryList(QDir::Files), QStringList{QStringLiteral("Velloran.vlb")});
    for (const QString &message : ui.messages())
        EXPECT_FALSE(message.contains(QStringLiteral("stays as it was")) && c.fault == Fault::FolderFlushFails)
            << message.toStdString();
    if (c.fault != Fault::FolderFlushFails) {
        EXPECT_EQ(bytes(copy), older);
        EXPECT_EQ(ui.messages(), QStringList{db + QStringLiteral(" to ") + backup.path()
                                             + QStringLiteral(" could not be copied: ") + QString::fromLatin1(c.why)
                                             + QStringLiteral(".\nNo new backup copy was made; an older copy there "
                                                              "stays as it was.")});
        return;
    }
    EXPECT_EQ(DataFolderOwner::identityOfFile(copy).id, DataFolderOwner::identityOfFile(db).id);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The file ") + copy
                                         + QStringLiteral(" was saved, but its folder could not be flushed to disk: "
                                                          "Input/output error.")});
}

INSTANTIATE_TEST_SUITE_P(
    Exit, UntakenCopyTest,
    ::testing::Values(UntakenCopyCase{"CloseFails", UntakenCopyCase::Fault::CloseFails, "Disk quota exceeded"},
                      UntakenCopyCase{"WriteTakesNothing", UntakenCopyCase::Fault::WriteTakesNothing,
                                      "the disk is full"},
                      UntakenCopyCase{"FolderFlushFails", UntakenCopyCase::Fault::FolderFlushFails, nullptr}),
    [](const auto &row) { return std::string(row.param.name); });

// The backup file beside the catalogue is checked as the catalogue is, where it is copied: a damaged one never
// replaces the backup folder's copy of it, and one message names it. The good catalogue is copied all the same.
TEST_F(ExitBackupFixture, ADamagedBackupFileNeverReplacesItsCopy)
{
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    const QString dbBackup = programFile(QStringLiteral("Velloran.bak"));
    ASSERT_TRUE(QFile::copy(db, dbBackup));
    {
        // The table list cut through: SQLite reads a malformed database.
        QFile f(dbBackup);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(3900, '\x5a'));
    }
    const QString copy = backup.filePath(QStringLiteral("Velloran.vlb"));
    const QString backupCopy = backup.filePath(QStringLiteral("Velloran.bak"));
    putCatalogue(copy, false);
    putCatalogue(backupCopy, false);
    const QByteArray olderBackup = bytes(backupCopy);
    const QByteArray damaged = bytes(dbBackup);

    ASSERT_TRUE(runThenEnd()) << "the program did not end";
    expectAnOrdinaryEnd();
    EXPECT_EQ(bytes(backupCopy), olderBackup);
    EXPECT_EQ(bytes(dbBackup), damaged);
    EXPECT_EQ(DataFolderOwner::identityOfFile(copy).id, DataFolderOwner::identityOfFile(db).id);
    ASSERT_EQ(ui.messages().size(), 1) << ui.messages().join(u'|').toStdString();
    const QString message = ui.messages().first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("The backup file ") + dbBackup + QStringLiteral(" is damaged: ")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\nIt was not copied; the last backup copy was kept: ") + backupCopy
                                 + QLatin1Char('.')))
        << message.toStdString();
}

// An exit killed while it copies into the backup folder, the backup file's copy or the catalogue's, leaves a half
// copy there under a name of the program's own; the next exit clears every one and its copies are whole. The
// person's files of names like them stay as they are.
TEST_F(ExitBackupFixture, TheNextExitClearsTheHalfCopiesOfKilledExits)
{
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    ASSERT_TRUE(QFile::copy(db, programFile(QStringLiteral("Velloran.bak"))));
    QStringList persons{QStringLiteral("Velloran.vlb.part"),
                        QStringLiteral("Velloran.bak.part"),
                        QStringLiteral("Velloran.bak.A1b2C3.part"),
                        QStringLiteral("Velloran.vlb.copy-my-own.vlwork"),
                        QStringLiteral("Velloran.vlb.recopy-a1B2c3.vlwork"),
                        QStringLiteral("Other.vlb.copy-a1B2c3.vlwork")};
    // Half copies that are not this run's to clear: one another run writes now (it holds it locked), and another
    // user's.
    const QString held = QStringLiteral("Velloran.vlb.copy-Held01.vlwork");
    const QString anotherUsers = QStringLiteral("Velloran.bak.copy-Other1.vlwork");
    persons << held << anotherUsers;
    for (const QString &name : std::as_const(persons)) {
        QFile f(backup.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.toUtf8());
    }
    QFile holder(backup.filePath(held));
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);
    if (::chown(QFile::encodeName(backup.filePath(anotherUsers)).constData(), ::getuid() + 1, ::getgid()) != 0) {
        QFile::remove(backup.filePath(anotherUsers));
        persons.removeAll(anotherUsers);
    }
    // What each kill left: the second exit has cleared the first one's half copy before it made its own.
    QList<QStringList> halfCopies;
    ASSERT_TRUE(runThenEnd([&] {
        // The children read the catalogue, which this run's connection holds locked.
        Cn->close();
        for (const int copy : {1, 2}) {
            killWhileCopying(copy);
            QStringList left;
            for (const QString &name : QDir(backup.path()).entryList(QDir::Files, QDir::Name))
                if (!persons.contains(name) && name.endsWith(QStringLiteral(".vlwork")))
                    left << name;
            halfCopies << left;
        }
    })) << "the program did not end";
    expectAnOrdinaryEnd();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    ASSERT_EQ(halfCopies.size(), 2);
    for (int kill = 0; kill < 2; ++kill) {
        const QString copy = QString::fromLatin1(kill == 0 ? "Velloran.bak" : "Velloran.vlb");
        ASSERT_EQ(halfCopies[kill].size(), 1) << halfCopies[kill].join(u' ').toStdString();
        EXPECT_TRUE(halfCopies[kill].first().startsWith(copy + QLatin1Char('.')))
            << halfCopies[kill].first().toStdString();
    }
    QStringList left = persons;
    left << QStringLiteral("Velloran.bak") << QStringLiteral("Velloran.vlb");
    left.sort();
    EXPECT_EQ(QDir(backup.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    for (const QString &name : persons)
        EXPECT_EQ(bytes(backup.filePath(name)), name.toUtf8());
    for (const char *copy : {"Velloran.vlb", "Velloran.bak"}) {
        Connection check;
        check.open(backup.filePath(QString::fromLatin1(copy)));
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok")) << copy;
    }
}

// Where the backup folder's file system takes no lock (some network file systems), a half copy is told by its name:
// the next exit clears those of runs of this computer that have ended (a process that is gone, or one of an earlier
// boot), and leaves those of a run that may go on (a process still there, another computer) and those of an older
// version, whose names say nothing of their run.
TEST_F(ExitBackupFixture, WithoutLocksTheNextExitClearsTheHalfCopiesOfEndedRunsByTheirNames)
{
    LocksMissing lockless(backup.path());
    static const QRegularExpression signedCopy(
        QStringLiteral("^Velloran\\.vlb\\.copy-([0-9]+)-([0-9a-f]{16})-([0-9a-f]{16})-[A-Za-z0-9]{6}\\.vlwork$"));
    QString killedCopy;
    QStringList stay;
    QStringList go;
    ASSERT_TRUE(runThenEnd([&] {
        // The child reads the catalogue, which this run's connection holds locked.
        Cn->close();
        pid_t child = 0;
        killWhileCopying(1, &child);
        const QStringList left =
            QDir(backup.path()).entryList({QStringLiteral("*.vlwork")}, QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_EQ(left.size(), 1) << left.join(u' ').toStdString();
        killedCopy = left.first();
        const QRegularExpressionMatch sign = signedCopy.match(killedCopy);
        ASSERT_TRUE(sign.hasMatch()) << killedCopy.toStdString();
        ASSERT_EQ(sign.captured(1), QString::number(child));
        const QString host = sign.captured(2);
        const QString boot = sign.captured(3);
        const QString elsewhere = host == QStringLiteral("0123456789abcdef") ? QStringLiteral("fedcba9876543210")
                                                                             : QStringLiteral("0123456789abcdef");
        const QString running = QString::number(::getppid());
        const auto name = [](const QString &pid, const QString &of, const QString &since) {
            return QStringLiteral("Velloran.vlb.copy-%1-%2-%3-Ab12Cd.vlwork").arg(pid, of, since);
        };
        go << killedCopy << name(running, host, elsewhere);
        stay << name(running, host, boot) << name(QString::number(child), elsewhere, boot)
             << QStringLiteral("Velloran.bak.copy-Ab12Cd.vlwork");
        for (const QString &file : go.mid(1) + stay) {
            QFile f(backup.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file.toUtf8());
        }
    })) << "the program did not end";
    expectAnOrdinaryEnd();
    EXPECT_GT(lockless.failed(), 0);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    ASSERT_FALSE(killedCopy.isEmpty());
    QStringList left = stay;
    left << QStringLiteral("Velloran.vlb");
    left.sort();
    EXPECT_EQ(QDir(backup.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
    Connection check;
    check.open(backup.filePath(QStringLiteral("Velloran.vlb")));
    EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// One run as root that keeps its rights (the start itself does not change them) on a user's program folder, with
// every step of the exit on: every file that was there keeps its owner, group and mode, and the user's next start
// opens the catalogue for writing.
TEST_F(ExitBackupFixture, ARunAsRootLeavesTheUsersFilesTheUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    const uid_t user = 12345;
    const gid_t group = 23456;
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    ASSERT_TRUE(QFile::copy(db, programFile(QStringLiteral("Velloran.bak"))));
    putCatalogue(backup.filePath(QStringLiteral("Velloran.vlb")), false);
    putCatalogue(backup.filePath(QStringLiteral("Velloran.bak")), false);
    IniFile cfg(programFile(QStringLiteral("vrc.cfg")));
    for (const char *step : {"Compact", "Backup", "CopyDb"})
        ASSERT_TRUE(cfg.writeString(QStringLiteral("Maintenance"), QString::fromLatin1(step), QStringLiteral("1")));
    const QMap<QString, mode_t> modes = {{QStringLiteral("Velloran.vlb"), 0660},
                                         {QStringLiteral("vrc.cfg"), 0640},
                                         {QStringLiteral("Velloran.bak"), 0600}};
    struct Owned
    {
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool operator==(const Owned &) const = default;
    };
    const auto ownedOf = [](const QString &path) {
        struct stat st
        {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return Owned{st.st_uid, st.st_gid, mode_t(st.st_mode & 07777)};
    };
    const auto everything = [this] {
        QStringList paths;
        for (const QString &top : {programFolder(), backup.path()}) {
            paths << top;
            QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
        }
        return paths;
    };
    QMap<QString, Owned> before;
    for (const QString &path : everything()) {
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::lchown(name.constData(), user, group), 0) << path.toStdString();
        if (const auto mode = modes.constFind(QFileInfo(path).fileName());
            mode != modes.cend() && QFileInfo(path).absolutePath() == programFolder()) {
            ASSERT_EQ(::chmod(name.constData(), *mode), 0);
        }
        before.insert(path, ownedOf(path));
    }

    ASSERT_TRUE(runThenEnd()) << "the program did not end";
    expectAnOrdinaryEnd();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    for (const QString &path : everything()) {
        const Owned now = ownedOf(path);
        if (const auto was = before.constFind(path); was != before.cend()) {
            EXPECT_TRUE(now == *was) << path.toStdString() << " is " << now.uid << ':' << now.gid << ' ' << std::oct
                                     << now.mode << ", was " << std::dec << was->uid << ':' << was->gid << ' '
                                     << std::oct << was->mode;
        }
    }
    // The user's next start: the catalogue opens for writing.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
            std::_Exit(2);
        try {
            Connection users;
            users.open(db);
            std::_Exit(users.isReadOnly() ? 1 : 0);
        } catch (...) {
            std::_Exit(3);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Every file put in place by a rename in the user's folders, at the start and at the exit with each of its steps
// on, is followed by a flush of its folder: else a crash may bring back the old file, or none.
TEST_F(ExitBackupFixture, EveryRenameIsFollowedByItsFoldersFlush)
{
    ASSERT_TRUE(QFile::copy(programFile(QStringLiteral("Velloran.vlb")), programFile(QStringLiteral("Velloran.bak"))));
    IniFile cfg(programFile(QStringLiteral("vrc.cfg")));
    for (const char *step : {"Compact", "Backup", "CopyDb"})
        ASSERT_TRUE(cfg.writeString(QStringLiteral("Maintenance"), QString::fromLatin1(step), QStringLiteral("1")));
    std::optional<DiskFlushLog> log(std::in_place);
    ASSERT_TRUE(runThenEnd()) << "the program did not end";
    expectAnOrdinaryEnd();
    QStringList renamed;
    for (const DiskFlush &f : log->flushes())
        if (f.renamed)
            renamed << f.path;
    const QStringList unflushed = log->unflushedRenames();
    log.reset();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    const QString folder = QFileInfo(programFolder()).canonicalFilePath();
    const QString copies = QFileInfo(backup.path()).canonicalFilePath();
    // The settings file, the compaction, the recopy and the two copies at least.
    EXPECT_GE(renamed.filter(folder).size() + renamed.filter(copies).size(), 5) << renamed.join(u' ').toStdString();
    for (const QString &path : unflushed)
        EXPECT_FALSE(path.startsWith(folder) || path.startsWith(copies)) << path.toStdString();
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// A write the system refuses at the exit (here a file-size limit below the catalogue's size) is named by the
// system's reason and the file, never taken for another catalogue's copy.
TEST_F(ProgramEndFixture, AFailedWriteAtTheExitNamesTheSystemsReason)
{
    IniFile(programFile(QStringLiteral("vrc.cfg")))
        .writeString(QStringLiteral("Maintenance"), QStringLiteral("Compact"), QStringLiteral("1"));
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    std::optional<FileSizeLimit> limit;
    limit.emplace(rlim_t(QFileInfo(db).size() / 2));
    bool asked = false;
    const bool ended = runProgram(std::function<void()>(), [&] {
        if (!asked && commandReturned && frame && frame->isVisible()) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    });
    limit.reset();
    ASSERT_TRUE(ended) << "the program did not end";
    const QStringList messages = ui.messages();
    ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    // The compaction's failed write, then the copy that could not be checked, not "another one's copy".
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("Error in line #0; Error#: ")));
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("The catalogue ") + db));
    for (const QString &m : messages) {
        EXPECT_TRUE(m.contains(QStringLiteral("(File too large)"))) << m.toStdString();
        EXPECT_TRUE(m.contains(programFile(QStringLiteral("Velloran.vlb")))) << m.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(backup.filePath(QStringLiteral("Velloran.vlb"))));
}

} // namespace
} // namespace vl::test
