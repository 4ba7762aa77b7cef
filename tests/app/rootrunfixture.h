#pragma once

// Runs of the program as root (sudo, sudo -E, su) over a person's folder or root's own: the program itself, started
// by root as its own process in a mount namespace whose account database holds a test person.
#include "core/configfile.h"
#include "core/globals.h"
#include "platform/files/programfolder.h"
#include "platform/settings/inifile.h"
#include "xprogramwindows.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {

using namespace Qt::StringLiterals;

// The person, known to the program's account database (not to the machine's).
constexpr uid_t PersonUid = 12345;
constexpr gid_t PersonGid = 23456;
constexpr gid_t PersonsOtherGroup = 23457;
// Another person of the same account database, who has a desktop of their own.
constexpr uid_t NeighbourUid = 12346;
constexpr gid_t NeighbourGid = 23458;
// No login uid: a process no login or display manager started (as a service or a container's).
constexpr uid_t NoLogin = uid_t(-1);

constexpr xcb_keysym_t LetterF = 0x66;
constexpr xcb_keysym_t LetterT = 0x74;
constexpr xcb_keysym_t Right = 0xff53;
constexpr xcb_keysym_t TabKey = 0xff09;
constexpr xcb_keysym_t Space = 0x20;

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QStringList allUnder(const QString &folder)
{
    QStringList paths{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    return paths;
}

// Every entry under the folder as it is: kind, owner, group, mode and bytes (a link's target).
inline QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> out;
    for (const QString &path : allUnder(folder)) {
        struct stat st
        {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString what =
            u"%1 %2:%3 %4"_s.arg(st.st_mode & S_IFMT).arg(st.st_uid).arg(st.st_gid).arg(st.st_mode & 07777, 0, 8);
        if (S_ISLNK(st.st_mode))
            what += u" -> "_s + QFileInfo(path).symLinkTarget();
        else if (S_ISREG(st.st_mode))
            what +=
                u" "_s + QString::fromLatin1(QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha1).toHex());
        out.insert(path, what);
    }
    return out;
}

// What differs between two snapshots: each entry that came, went or changed, as it was and is.
inline QStringList changes(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    QStringList paths = before.keys() + after.keys();
    paths.removeDuplicates();
    for (const QString &path : paths)
        if (before.value(path) != after.value(path))
            out << path + u": "_s + before.value(path, u"-"_s) + u" => "_s + after.value(path, u"-"_s);
    return out;
}

// The entry given to the owner and group, with the mode unless it is a link or mode is -1.
inline void owned(const QString &path, uid_t uid, gid_t gid, mode_t mode = mode_t(-1))
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
    if (mode != mode_t(-1) && !QFileInfo(path).isSymLink()) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    }
}

class RootRunTest : public ::testing::Test
{
protected:
    // Runs whose TMPDIR was dropped (sudo's, or one that stays root) made their work folders in the system's
    // temporary folder: the test's own go with it.
    void TearDown() override
    {
        if (!temp.isValid())
            return;
        for (const auto &[uid, folder] :
             {std::pair{uid_t(0), QString(roots + u"/Velloran"_s)}, std::pair{PersonUid, program}}) {
            const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(QFileInfo(folder).canonicalFilePath()),
                                                             QCryptographicHash::Sha256)
                                        .toHex()
                                        .left(12);
            const QString made = u"/tmp/VlrnTemp-%1-%2"_s.arg(uid).arg(QString::fromLatin1(hash));
            if (!folder.isEmpty() && QFileInfo(made).isDir() && !QFileInfo(made).isSymLink())
                QDir(made).removeRecursively();
        }
    }
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "not run as root";
        // The test person's account lives in a mount namespace of the program's own.
        if (QProcess::execute(u"unshare"_s, {u"--mount"_s, u"true"_s}) != 0)
            GTEST_SKIP() << "this machine gives no mount namespace (unshare --mount)";
        ASSERT_TRUE(temp.isValid());
        // The person passes through the test's folder to the home, as through /home.
        ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0711), 0);
        home = temp.filePath(u"person"_s);
        program = home + u"/Velloran"_s;
        roots = temp.filePath(u"roots"_s);
        rootsHome = temp.filePath(u"roothome"_s);
        ASSERT_TRUE(QDir().mkpath(roots));
        ASSERT_TRUE(QDir().mkpath(rootsHome));
        ASSERT_NO_FATAL_FAILURE(install(program, home + u"/Backups"_s));
        ASSERT_TRUE(QDir().mkpath(home + u"/Backups"_s));
        for (const QString &path : allUnder(home))
            ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
        // The account database the program sees: the person, and root with a home of the test's own.
        QByteArray passwd = bytesOf(u"/etc/passwd"_s);
        passwd.replace("root:x:0:0:root:/root:", QByteArray("root:x:0:0:root:" + QFile::encodeName(rootsHome) + ":"));
        passwd += "vlperson:x:12345:23456:Velloran person:" + QFile::encodeName(home) + ":/bin/sh\n";
        passwd += "vlneighbour:x:12346:23458:Velloran neighbour:/nonexistent:/bin/sh\n";
        ASSERT_TRUE(writeFile(temp.filePath(u"passwd"_s), passwd));
        ASSERT_TRUE(writeFile(temp.filePath(u"group"_s), bytesOf(u"/etc/group"_s)
                                                             + "vlpeople:x:23456:\nvlother:x:23457:vlperson\n"
                                                               "vlneighbours:x:23458:\n"));
    }

    // The program folder with the built program, an empty catalogue and the settings of an earlier run, which
    // copies the catalogue into the backup folder at the exit.
    void install(const QString &folder, const QString &backups)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QDir bin(QStringLiteral(VL_BIN_DIR));
        for (const QFileInfo &file : bin.entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), folder + u'/' + file.fileName()));
        ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Velloran.vlb"_s));
        for (const char *name :
             {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
            ASSERT_TRUE(QDir(folder).mkdir(QString::fromLatin1(name)));
        ASSERT_NO_FATAL_FAILURE(writeSettings(folder + u"/vrc.cfg"_s, folder, backups));
    }
    void writeSettings(const QString &file, const QString &folder, const QString &backups)
    {
        ProgramFolder::setPath(folder);
        ConfigFile = file;
        DataFolders.Database = folder + u"/Velloran.vlb"_s;
        ASSERT_TRUE(WriteDefaultSettings());
        IniFile settings(ConfigFile);
        for (const auto &[key, value] :
             {std::pair{"Compact", u"0"_s}, {"Backup", u"0"_s}, {"CopyDb", u"1"_s}, {"DestFolder", backups + u'/'}})
            ASSERT_TRUE(settings.writeString(u"Maintenance"_s, QString::fromLatin1(key), value));
        ConfigFile.clear();
        DataFolders = {};
        ProgramFolder::setPath(QString());
    }

    // The program in the folder, started by root with the account database above and this HOME, the XDG folders
    // of root's environment pointing at root's folder.
    std::unique_ptr<QProcess> startAsRoot(const QString &folder, const QString &homeGiven, bool onDisplay) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, homeGiven);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(name), roots + u"/xdg"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, roots);
        if (!onDisplay)
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return startWithAccounts({folder + u"/velloran"_s}, env, folder);
    }
    // The command, run by root with this environment where the account database above holds the person.
    // It starts in a session of its own: with `terminal` (a pseudo-terminal's other side) as its controlling
    // terminal and standard input, output and error, else with none, whatever terminal the test has.
    // `before` runs in the child first, with root's rights (the test's own set-up of the run: its login uid, a
    // descriptor left open, limits).
    std::unique_ptr<QProcess> startWithAccounts(QStringList command, const QProcessEnvironment &env,
                                                const QString &workingFolder, int terminal = -1,
                                                const std::function<void()> &before = {}) const
    {
        // The sanitizer build's own settings (its leak suppressions), which plain sudo's reset would drop; they
        // change nothing of what the program keeps.
        if (command.size() > 1 && command.first() == u"sudo"_s && command.at(1) != u"-E"_s)
            for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
                if (const QString value = env.value(QString::fromLatin1(name)); !value.isEmpty())
                    command.insert(1, QString::fromLatin1(name) + u'=' + value);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workingFolder);
        process->setChildProcessModifier([terminal, before] {
            if (before)
                before();
            if (::setsid() < 0)
                ::_exit(127);
            if (terminal < 0)
                return;
            if (::ioctl(terminal, TIOCSCTTY, 0) != 0)
                ::_exit(127);
            for (int fd = 0; fd < 3; ++fd)
                if (::dup2(terminal, fd) < 0)
                    ::_exit(127);
        });
        // unshare and sh each run the next program in their own place: a program run directly keeps their process.
        process->start(u"unshare"_s,
                       QStringList{u"--mount"_s, u"sh"_s, u"-c"_s,
                                   u"mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && "
                                   u"shift 2 && exec \"$@\""_s,
                                   u"sh"_s, temp.filePath(u"passwd"_s), temp.filePath(u"group"_s)}
                           + command);
        return process;
    }
    // The environment of a start: the test's own with this HOME, none of the XDG folders, and these besides.
    static QProcessEnvironment environmentOf(const QString &homeGiven, const QMap<QString, QString> &besides = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, homeGiven);
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        for (auto it = besides.begin(); it != besides.end(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }
    // The person's own start of the program in the folder, with the person's HOME and these variables besides: the
    // account database above holds the person, whose one-copy lock is found by the account's home.
    std::unique_ptr<QProcess> startAsPerson(const QString &folder, QMap<QString, QString> besides = {}) const
    {
        besides.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return startWithAccounts({u"setpriv"_s, u"--reuid=%1"_s.arg(PersonUid), u"--regid=%1"_s.arg(PersonGid),
                                  u"--groups=%1,%2"_s.arg(PersonGid).arg(PersonsOtherGroup), folder + u"/velloran"_s},
                                 environmentOf(home, besides), home);
    }

    static QString lockIn(const QString &someonesHome)
    {
        return someonesHome + u"/.local/state/Velloran/velloran-%1.lock"_s.arg(QSysInfo::machineHostName());
    }
    // Waits until the running program holds the one-copy lock in that home; false when it ended first.
    static bool holdsTheLock(QProcess &process, const QString &someonesHome)
    {
        return holdsTheLockIn(process, someonesHome + u"/.local/state"_s);
    }
    // The same for the lock in a state folder (XDG_STATE_HOME).
    static bool holdsTheLockIn(QProcess &process, const QString &stateFolder)
    {
        const QString lock = stateFolder + u"/Velloran/velloran-%1.lock"_s.arg(QSysInfo::machineHostName());
        const QByteArray pid = QByteArray::number(process.processId()).append('\n');
        for (int waited = 0; waited < 60000; waited += 20) {
            if (bytesOf(lock).startsWith(pid))
                return true;
            if (process.waitForFinished(20))
                return false;
        }
        return false;
    }
    static bool endBy(QProcess &process, int signalNumber)
    {
        ::kill(pid_t(process.processId()), signalNumber);
        return ends(process);
    }
    // Waits a minute for the end; a program that goes on is killed, and false returned.
    static bool ends(QProcess &process)
    {
        if (process.waitForFinished(60000))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }
    static std::string said(QProcess &process) { return process.readAllStandardError().toStdString(); }

    // The child's step that gives the run this login uid (as login or a display manager gives it, and sudo and su
    // keep it); it ends the child with 126 where the system does not let it be set.
    static std::function<void()> loggedInAs(uid_t uid)
    {
        return [text = QByteArray::number(uid)] {
            const int fd = ::open("/proc/self/loginuid", O_WRONLY | O_CLOEXEC);
            if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size())
                ::_exit(126);
            ::close(fd);
        };
    }
    // Whether runs can be given a login uid here (the kernel's audit support, root's right to set it).
    static bool loginUidCanBeSet()
    {
        QProcess probe;
        probe.setChildProcessModifier(loggedInAs(PersonUid));
        probe.start(u"true"_s, {});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    // What under the person's home is root's (owner or group).
    QStringList rootsInTheHome() const
    {
        QStringList found;
        for (const QString &path : allUnder(home)) {
            struct stat st
            {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid == 0 || st.st_gid == 0)
                found << u"%1 %2:%3"_s.arg(path).arg(st.st_uid).arg(st.st_gid);
        }
        return found;
    }

    QTemporaryDir temp;
    QString home, program, roots, rootsHome;
};

} // namespace vl::test
