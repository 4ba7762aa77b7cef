#pragma once

// The runs by root of tests/app/rootstart_test.cpp and rootperson_test.cpp: a pseudo-terminal as root's shell has,
// the person's plugins that mark who loaded them, displays that only record who connects.
#include "ownxserver.h"
#include "rootrunfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <utility>

namespace vl::test {

using namespace Qt::StringLiterals;

constexpr uid_t NoAccountUid = 54321;

// Who loaded the plugin, one user id a line.
inline QStringList loadedBy(const QString &plugin)
{
    return QString::fromLatin1(bytesOf(plugin + u".loaded-by"_s)).split(u'\n', Qt::SkipEmptyParts);
}

// A pseudo-terminal, as root's shell has one: the test types at `master`, the run gets `slave`.
struct Terminal
{
    Terminal() { m_opened = ::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0; }
    ~Terminal()
    {
        for (const int fd : {master, slave})
            if (fd >= 0)
                ::close(fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;
    bool opened() const { return m_opened; }
    // The run holds the slave side now.
    void handedOver() { ::close(std::exchange(slave, -1)); }
    int master = -1;
    int slave = -1;

private:
    bool m_opened = false;
};

class RootStartTest : public RootRunTest
{
protected:
    // Everything under the folder becomes the person's.
    static void givenToThePerson(const QString &folder)
    {
        for (const QString &path : allUnder(folder))
            ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    }
    // The real, effective, saved and file system user ids of a running process.
    static QStringList idsOf(uint32_t pid)
    {
        for (const QByteArray &line : bytesOf(u"/proc/%1/status"_s.arg(pid)).split('\n'))
            if (line.startsWith("Uid:"))
                return QString::fromLatin1(line.mid(4)).split(u'\t', Qt::SkipEmptyParts);
        return {};
    }
    // The style and the platform theme "vlmark" in the plugin folder; the paths of the two.
    static std::pair<QString, QString> placePlugins(const QString &folder)
    {
        std::pair<QString, QString> placed{folder + u"/styles/libvltest_markstyle.so"_s,
                                           folder + u"/platformthemes/libvltest_marktheme.so"_s};
        EXPECT_TRUE(QDir().mkpath(folder + u"/styles"_s) && QDir().mkpath(folder + u"/platformthemes"_s));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), placed.first));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_THEME), placed.second));
        return placed;
    }
    // A window of the program with the keys (its main window or a message); XCB_NONE when none comes.
    static xcb_window_t focusedWindow(XDisplay &x, QProcess &run, const std::function<bool(xcb_window_t)> &which)
    {
        return waitFor(
            [&]() -> xcb_window_t {
                for (const xcb_window_t w : x.managedWindows())
                    if (which(w) && x.isMapped(w) && x.hasFocus(w))
                        return w;
                return XCB_NONE;
            },
            run);
    }
    // Root's own program folder, with the style "vlmark" in its styles/ and the same library beside the program
    // under the name of a library the program needs (what the loader would take from the folder first).
    QString rootsFolderWithMarks()
    {
        QString folder = roots + u"/Velloran"_s;
        install(folder, roots);
        placePlugins(folder);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VL_MARK_STYLE), folder + u"/libsqlite3.so.0"_s));
        return folder;
    }
    // A program folder whose owner has no account.
    QString noAccountsFolder()
    {
        QString folder = temp.filePath(u"nobodys"_s);
        install(folder, roots);
        for (const QString &path : allUnder(folder))
            owned(path, NoAccountUid, NoAccountUid);
        return folder;
    }
    // Every mark of a loading in the folder: who loaded what.
    static QStringList loadsIn(const QString &folder)
    {
        QStringList found;
        for (const QString &path : allUnder(folder))
            if (path.endsWith(u".loaded-by"_s))
                found << path + u": "_s + QString::fromLatin1(bytesOf(path)).simplified();
        return found;
    }
    // The processes whose login uid is `uid`: each run of a test gets a login uid of its own, which everything it
    // starts inherits.
    static QStringList processesLoggedInAs(uid_t uid)
    {
        QStringList found;
        for (const QString &pid : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            pid.toUInt(&number);
            if (number && bytesOf(u"/proc/%1/loginuid"_s.arg(pid)).trimmed() == QByteArray::number(uid))
                found << pid + u' ' + QString::fromLatin1(bytesOf(u"/proc/%1/cmdline"_s.arg(pid)).replace('\0', ' '));
        }
        return found;
    }
    // The process that holds the one-copy lock in that home (the program, which may be a child of su or sudo); 0
    // while none does.
    static qint64 lockHolder(const QString &someonesHome)
    {
        return bytesOf(lockIn(someonesHome)).split('\n').value(0).toLongLong();
    }
    // Waits until the run's program holds the lock in that home; false when the run ended first.
    static bool someoneHoldsTheLock(const QString &someonesHome, QProcess &run)
    {
        for (int waited = 0; waited < 60000; waited += 20) {
            if (lockHolder(someonesHome) > 0)
                return true;
            if (run.waitForFinished(20))
                return false;
        }
        return false;
    }
    // A login uid no other run of the tests has.
    static uid_t loginOfItsOwn() { return uid_t(200000 + ::getpid() % 100000); }
};

// What a person's environment holds that a run as root must not act on: the person's own programs first on PATH
// (a browser among them), BROWSER, a platform that would listen for anyone, Chromium's DevTools port.
inline QMap<QString, QString> personsVariables(const QString &home)
{
    return {{u"PATH"_s, home + u"/bin:/usr/bin:/bin"_s},
            {u"BROWSER"_s, home + u"/bin/x-www-browser"_s},
            {u"QT_QPA_PLATFORM"_s, u"vnc:size=800x600:port=5977"_s},
            {u"QTWEBENGINE_REMOTE_DEBUGGING"_s, u"9277"_s},
            {u"QT_PLUGIN_PATH"_s, home + u"/plugins"_s}};
}

// The socket inodes a process holds that listen (TCP) or are bound (UDP), as the system lists them.
inline QStringList listeningOf(uint32_t pid)
{
    QSet<QString> held;
    // The links' own text ("socket:[n]"), which QFileInfo would resolve against the folder.
    for (const QFileInfo &fd : QDir(u"/proc/%1/fd"_s.arg(pid)).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[128] = {};
        if (const ssize_t n = ::readlink(QFile::encodeName(fd.filePath()).constData(), buffer, sizeof buffer - 1);
            n > 0)
            held.insert(QString::fromLatin1(buffer, int(n)));
    }
    QStringList found;
    for (const char *table : {"tcp", "tcp6", "udp", "udp6"}) {
        const bool tcp = QByteArray(table).startsWith("tcp");
        const QList<QByteArray> lines = bytesOf(u"/proc/net/"_s + QString::fromLatin1(table)).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
            if (fields.size() < 10 || (tcp && fields.at(3) != "0A"))
                continue;
            if (held.contains(u"socket:["_s + QString::fromLatin1(fields.at(9)) + u']'))
                found << QString::fromLatin1(table) + u' ' + QString::fromLatin1(fields.at(1));
        }
    }
    return found;
}

// A display that only records who connects: listening sockets where libxcb looks for display :n (the abstract name
// and the file in /tmp/.X11-unix), whose owner, as a client asks the socket (SO_PEERCRED), is `owner`.
class RecordingDisplay
{
public:
    explicit RecordingDisplay(uid_t owner)
    {
        ::mkdir("/tmp/.X11-unix", 01777);
        for (int n = 7301; n < 7600 && m_number < 0; ++n) {
            const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(n);
            struct stat st
            {};
            if (::lstat(path.constData(), &st) == 0 || QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(n)))
                continue;
            const int abstract = bound(path, true);
            const int file = abstract < 0 ? -1 : bound(path, false);
            if (file < 0) {
                if (abstract >= 0)
                    ::close(abstract);
                continue;
            }
            m_sockets = {abstract, file};
            m_path = path;
            m_number = n;
        }
        // The owner is who listened.
        const pid_t child = ::fork();
        if (child == 0) {
            if (owner != 0
                && (::setgroups(0, nullptr) != 0 || ::setresgid(owner, owner, owner) != 0
                    || ::setresuid(owner, owner, owner) != 0))
                ::_exit(1);
            for (const int fd : m_sockets)
                if (fd >= 0 && ::listen(fd, 64) != 0)
                    ::_exit(1);
            ::_exit(0);
        }
        int status = 0;
        m_listens = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ~RecordingDisplay()
    {
        for (const int fd : m_sockets)
            if (fd >= 0)
                ::close(fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    RecordingDisplay(const RecordingDisplay &) = delete;
    RecordingDisplay &operator=(const RecordingDisplay &) = delete;
    // Empty where it could not be set up.
    QString display() const { return m_listens && m_number >= 0 ? u":%1"_s.arg(m_number) : QString(); }
    // Whether anything connected, also one that went again.
    bool reached() const
    {
        bool any = false;
        for (const int fd : m_sockets)
            for (int c; fd >= 0 && (c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
                ::close(c);
                any = true;
            }
        return any;
    }

    // Takes one connection that came and keeps it open without a word, as a stalled relay does; -1 while none came.
    int holdConnection() const
    {
        for (const int fd : m_sockets)
            if (const int c = fd < 0 ? -1 : ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC); c >= 0)
                return c;
        return -1;
    }

private:
    static int bound(const QByteArray &path, bool abstract)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
        const auto length =
            socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) + (abstract ? 0 : 1));
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    std::array<int, 2> m_sockets{-1, -1};
    QByteArray m_path;
    int m_number = -1;
    bool m_listens = false;
};

} // namespace vl::test
