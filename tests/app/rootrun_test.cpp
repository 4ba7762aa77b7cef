// A run as root (sudo, sudo -E, su): the program itself, started by root as its own process, runs as the owner of
// its folder. Over a person's folder it is the person, whose links in the home and the program folder lead to
// nothing of root's, whatever HOME says; over root's own folder it keeps out of the person's home; and while the
// person's copy runs it ends at once, as the person's second copy does.
#include "core/configfile.h"
#include "core/globals.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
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
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// The person, known to the program's account database (not to the machine's).
constexpr uid_t PersonUid = 12345;
constexpr gid_t PersonGid = 23456;
constexpr gid_t PersonsOtherGroup = 23457;

constexpr xcb_keysym_t LetterF = 0x66;
constexpr xcb_keysym_t LetterT = 0x74;
constexpr xcb_keysym_t Right = 0xff53;
constexpr xcb_keysym_t TabKey = 0xff09;
constexpr xcb_keysym_t Space = 0x20;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList allUnder(const QString &folder)
{
    QStringList paths{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    return paths;
}

// Every entry under the folder as it is: kind, owner, group, mode and bytes (a link's target).
QMap<QString, QString> snapshot(const QString &folder)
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

// The entry given to the owner and group, with the mode unless it is a link or mode is -1.
// What differs between two snapshots: each entry that came, went or changed, as it was and is.
QStringList changes(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList out;
    QStringList paths = before.keys() + after.keys();
    paths.removeDuplicates();
    for (const QString &path : paths)
        if (before.value(path) != after.value(path))
            out << path + u": "_s + before.value(path, u"-"_s) + u" => "_s + after.value(path, u"-"_s);
    return out;
}

void owned(const QString &path, uid_t uid, gid_t gid, mode_t mode = mode_t(-1))
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
    if (mode != mode_t(-1) && !QFileInfo(path).isSymLink()) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    }
}

class RootRunTest : public ::testing::Test
{
protected:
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
        ASSERT_TRUE(writeFile(temp.filePath(u"passwd"_s), passwd));
        ASSERT_TRUE(writeFile(temp.filePath(u"group"_s),
                              bytesOf(u"/etc/group"_s) + "vlpeople:x:23456:\nvlother:x:23457:vlperson\n"));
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
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(folder);
        // unshare and sh each run the next program in their own place: the program keeps their process.
        process->start(u"unshare"_s,
                       {u"--mount"_s, u"sh"_s, u"-c"_s,
                        u"mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && exec \"$3\""_s, u"sh"_s,
                        temp.filePath(u"passwd"_s), temp.filePath(u"group"_s), folder + u"/velloran"_s});
        return process;
    }
    // The person's own start, with the person's HOME.
    std::unique_ptr<QProcess> startAsPerson() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        for (const char *name :
             {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(home);
        process->setChildProcessModifier([] {
            const gid_t groups[] = {PersonGid, PersonsOtherGroup};
            if (::setgroups(2, groups) != 0 || ::setresgid(PersonGid, PersonGid, PersonGid) != 0
                || ::setresuid(PersonUid, PersonUid, PersonUid) != 0)
                ::_exit(127);
        });
        process->start(program + u"/velloran"_s, {});
        return process;
    }

    static QString lockIn(const QString &someonesHome)
    {
        return someonesHome + u"/.local/state/Velloran/velloran-%1.lock"_s.arg(QSysInfo::machineHostName());
    }
    // Waits until the running program holds the one-copy lock in that home; false when it ended first.
    static bool holdsTheLock(QProcess &process, const QString &someonesHome)
    {
        const QByteArray pid = QByteArray::number(process.processId()).append('\n');
        for (int waited = 0; waited < 60000; waited += 20) {
            if (bytesOf(lockIn(someonesHome)).startsWith(pid))
                return true;
            if (process.waitForFinished(20))
                return false;
        }
        return false;
    }
    static bool endBy(QProcess &process, int signalNumber)
    {
        ::kill(pid_t(process.processId()), signalNumber);
        if (process.waitForFinished(60000))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }
    static std::string said(QProcess &process) { return process.readAllStandardError().toStdString(); }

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

// Where the person's links lead: root's files and a folder of root's.
struct PlantedLinks
{
    const char *name;
    bool registryDangles; // into root's folder, else to a file of root's
};

void PrintTo(const PlantedLinks &c, std::ostream *os)
{
    *os << c.name;
}

class RootRunLinksTest : public RootRunTest, public ::testing::WithParamInterface<PlantedLinks>
{};

// sudo over the person's folder (HOME is root's): the program is the person, keeps its settings and lock in the
// person's home from the account database, and the person's links to root's files, followed or not, change
// nothing of root's through the start, the folder chooser, Settings' Apply and the exit.
TEST_P(RootRunLinksTest, ThePersonsLinksLeadToNothingOfRoots)
{
    // Root's files: a secret, settings of root's, a registry.
    const QString secret = roots + u"/shadow"_s;
    ASSERT_TRUE(writeFile(secret, "root:*:20000:0:99999:7:::\n"));
    ASSERT_NO_FATAL_FAILURE(owned(secret, 0, 42, 0640));
    const QString rootsSettings = roots + u"/vrc.cfg"_s;
    ASSERT_NO_FATAL_FAILURE(writeSettings(rootsSettings, program, home + u"/Backups"_s));
    ASSERT_NO_FATAL_FAILURE(owned(rootsSettings, 0, 0, 0644));
    const QString rootsRegistry = roots + u"/registry.ini"_s;
    if (!GetParam().registryDangles) {
        ASSERT_TRUE(writeFile(rootsRegistry, "[Software]\n"));
        ASSERT_NO_FATAL_FAILURE(owned(rootsRegistry, 0, 0, 0600));
    }
    // The person's links.
    ASSERT_TRUE(QDir().mkpath(home + u"/.config/Velloran"_s));
    const QString registry = home + u"/.config/Velloran/registry.ini"_s;
    ASSERT_TRUE(QFile::link(rootsRegistry, registry));
    ASSERT_TRUE(QFile::link(secret, home + u"/.config/QtProject.conf"_s));
    ASSERT_TRUE(QFile::remove(program + u"/vrc.cfg"_s));
    ASSERT_TRUE(QFile::link(rootsSettings, program + u"/vrc.cfg"_s));
    for (const QString &path : allUnder(home + u"/.config"_s) + QStringList{program + u"/vrc.cfg"_s})
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid));
    const auto rootsBefore = snapshot(roots);

    const auto run = startAsRoot(program, roots, true);
    ASSERT_TRUE(run->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*run, home)) << "no lock in the person's home: " << said(*run);
    const auto pid = uint32_t(run->processId());
    // Every id the person's, and the person's groups alone.
    QStringList ids;
    for (const QByteArray &line : bytesOf(u"/proc/%1/status"_s.arg(pid)).split('\n'))
        if (line.startsWith("Uid:") || line.startsWith("Gid:") || line.startsWith("Groups:"))
            ids << QString::fromLatin1(line.simplified());
    EXPECT_EQ(ids, (QStringList{u"Uid: 12345 12345 12345 12345"_s, u"Gid: 23456 23456 23456 23456"_s,
                                u"Groups: 23456 23457"_s}));
    XDisplay x;
    const auto focused = [&](const std::function<bool(xcb_window_t)> &which) {
        return [&x, which]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (which(w) && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        };
    };
    const xcb_window_t main =
        waitFor(focused([&](xcb_window_t w) {
                    return x.processOf(w) == pid && x.titleOf(w).find("Velloran.vlb") != std::string::npos;
                }),
                *run);
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "no main window with the keys: " << said(*run);
    const auto over = [&](xcb_window_t owner) {
        return focused([&x, owner](xcb_window_t w) { return x.ownerOf(w) == owner; });
    };

    // Tools > Settings, the menu's last command.
    const xcb_window_t settings = lastMenuCommand(x, *run, LetterT, over(main));
    ASSERT_NE(settings, xcb_window_t(XCB_NONE)) << "no Settings: " << said(*run);
    // From the tabs to Maintenance; its first box changed, then its folder chooser, cancelled.
    x.press(Right);
    x.press(Right);
    x.press(TabKey);
    x.press(Space);
    for (int i = 0; i < 4; ++i)
        x.press(TabKey);
    x.press(Space);
    const xcb_window_t chooser = waitFor(over(settings), *run, 20000);
    ASSERT_NE(chooser, xcb_window_t(XCB_NONE)) << "no folder chooser: " << said(*run);
    x.press(Escape);
    ASSERT_EQ(waitFor(focused([settings](xcb_window_t w) { return w == settings; }), *run, 20000), settings);
    // OK applies the change.
    x.press(TabKey);
    x.press(Space);
    ASSERT_NE(waitFor(focused([main](xcb_window_t w) { return w == main; }), *run, 20000), xcb_window_t(XCB_NONE))
        << "Settings stayed";

    // File > Exit, answered Yes.
    const xcb_window_t asked = lastMenuCommand(x, *run, LetterF, over(main));
    ASSERT_NE(asked, xcb_window_t(XCB_NONE)) << "File > Exit asked nothing";
    x.press(Return);
    const bool ended = run->waitForFinished(60000);
    if (!ended)
        run->kill();
    ASSERT_TRUE(ended) << "the program did not end after Yes";
    EXPECT_EQ(run->exitCode(), 0) << said(*run);

    EXPECT_EQ(changes(rootsBefore, snapshot(roots)), QStringList());
    EXPECT_EQ(rootsInTheHome(), QStringList());
    // The settings went into a file of the person's in the place of the link; the exit's copy too.
    const QString settingsFile = program + u"/vrc.cfg"_s;
    EXPECT_FALSE(QFileInfo(settingsFile).isSymLink());
    EXPECT_EQ(QFileInfo(settingsFile).ownerId(), PersonUid);
    EXPECT_EQ(IniFile(settingsFile).value(u"Maintenance"_s, u"Compact"_s), u"1"_s);
    EXPECT_TRUE(QFileInfo(home + u"/Backups/Velloran.vlb"_s).isFile()) << "no exit work";
}

INSTANTIATE_TEST_SUITE_P(Links, RootRunLinksTest,
                         ::testing::Values(PlantedLinks{"RegistryIntoRootsFolder", true},
                                           PlantedLinks{"RegistryToRootsFile", false}),
                         [](const auto &row) { return std::string(row.param.name); });

// su without "-" or sudo -E over root's own folder: the program stays root and keeps to root's home. The HOME it
// was given gets nothing: the person's, or a shared folder (/tmp) where the person made the settings and state
// folders first.
TEST_F(RootRunTest, OverRootsFolderTheHomeGivenGetsNothing)
{
    const QString rootsProgram = roots + u"/Velloran"_s;
    ASSERT_NO_FATAL_FAILURE(install(rootsProgram, roots));
    const QString shared = temp.filePath(u"shared"_s);
    for (const QString &folder : QStringList{shared, shared + u"/.config"_s, shared + u"/.local/state"_s})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &path : allUnder(shared))
        ASSERT_NO_FATAL_FAILURE(owned(path, PersonUid, PersonGid, 0777));
    ASSERT_NO_FATAL_FAILURE(owned(shared, 0, 0, 01777));
    for (const QString &homeGiven : {home, shared}) {
        const auto before = snapshot(homeGiven);
        const auto run = startAsRoot(rootsProgram, homeGiven, false);
        ASSERT_TRUE(run->waitForStarted());
        const bool held = holdsTheLock(*run, rootsHome);
        const bool ended = endBy(*run, SIGTERM);
        ASSERT_TRUE(held) << "no lock in root's home: " << said(*run);
        ASSERT_TRUE(ended);
        EXPECT_EQ(run->exitCode(), 0) << said(*run);
        EXPECT_EQ(changes(before, snapshot(homeGiven)), QStringList());
        EXPECT_TRUE(QFileInfo(rootsHome + u"/.config/Velloran/registry.ini"_s).isFile());
    }
}

// While the person's copy runs, root's start over the person's folder ends at once without a word, whichever
// HOME it was given.
TEST_F(RootRunTest, WhileThePersonsCopyRunsRootsStartEnds)
{
    const auto person = startAsPerson();
    ASSERT_TRUE(person->waitForStarted());
    ASSERT_TRUE(holdsTheLock(*person, home)) << said(*person);
    for (const QString &homeGiven : {rootsHome, home}) {
        const auto run = startAsRoot(program, homeGiven, false);
        ASSERT_TRUE(run->waitForStarted());
        const bool ended = run->waitForFinished(60000);
        if (!ended)
            run->kill();
        EXPECT_TRUE(ended) << "root's start went on with HOME " << homeGiven.toStdString();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << said(*run);
    }
    EXPECT_EQ(person->state(), QProcess::Running);
    EXPECT_TRUE(bytesOf(lockIn(home)).startsWith(QByteArray(QByteArray::number(person->processId()) + '\n')));
    ASSERT_TRUE(endBy(*person, SIGTERM));
    EXPECT_EQ(person->exitCode(), 0) << said(*person);
    EXPECT_EQ(rootsInTheHome(), QStringList());
}

} // namespace
} // namespace vl::test
