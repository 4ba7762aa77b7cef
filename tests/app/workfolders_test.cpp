// The work folders the program leaves in the system's temporary folder, start after start: each start removes
// the folders of earlier runs, so the last report is the only one kept, and leaves everything else there as it
// was: a running copy's folder (also one it is still making), another user's, a link and its target, names the
// program does not make, the person's folders of its names that do not hold its mark, what is mounted inside.
#include "app/desktopscreen.h"
#include "catalogueplacestest.h"
#include "querywindowinput.h"

#include "platform/files/privatetempfolder.h"
#include "platform/rights/singleinstancelock.h"
#include "support/testsprogram.h"
#include "support/withoutfileoverride.h"

#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// The file that marks a folder as the program's work folder.
const QString MarkName = u".velloran-work"_s;

// File modes bind this process as they bind an ordinary user, also where a library asks access(), which answers
// for the real user: the real user is an ordinary one while it lives (root stays the effective one, without what
// lets it write any file, so it can come back).
class AsOrdinaryUser
{
public:
    AsOrdinaryUser() : m_changed(::getuid() == 0 && ::setresuid(65534, uid_t(-1), uid_t(-1)) == 0) {}
    ~AsOrdinaryUser()
    {
        if (m_changed)
            ::setresuid(0, uid_t(-1), uid_t(-1));
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

private:
    WithoutFileOverride m_withoutOverride;
    bool m_changed;
};

class WorkFoldersTest : public CataloguePlacesTest
{
protected:
    void SetUp() override
    {
        CataloguePlacesTest::SetUp();
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
    }
    void TearDown() override
    {
        CataloguePlacesTest::TearDown();
        if (m_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTemp);
    }

    // What is named like the program's folders in the temporary folder, sorted.
    QStringList workFolders() const
    {
        QStringList names =
            QDir(temp.path()).entryList({u"VlrnTemp-*"_s}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    static QString workFolderOf(const QString &programFolder)
    {
        ProgramFolder::setPath(programFolder);
        return QFileInfo(PrivateTempFolder::defaultPath()).fileName();
    }
    // A report of the catalogue's recordings through the query window of the program running here; the choice of
    // rows and columns is confirmed when it is shown (a report that cannot start shows none).
    void report(const QString &recording, bool chooses = true)
    {
        Cn->exec(u"INSERT INTO Rec (RecTitle) VALUES (?)"_s, {recording});
        frame->findChild<QAction *>(u"mnuToolsQuery"_s)->trigger();
        frmQuery *query = QueryWindowOf(*frame);
        ASSERT_TRUE(query);
        ClickQueryNode(*query, u"30#C"_s);
        if (chooses)
            modals->on(u"frmReportChecks"_s, [](QDialog &d) { WindowInput::clickButton(d, u"cmdArr(0)"_s); });
        WindowInput::clickButton(*query, u"cmdArr(1)"_s);
    }
    // A run from the folder that makes a report of the catalogue's recordings through the query window.
    void runWithReport(const QString &folder, const QString &recording)
    {
        ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        report(recording);
        EXPECT_TRUE(QString::fromUtf8(bytesOf(WorkFolder + u"/report.htm"_s)).contains(recording));
        exitProgram();
    }
    // A copy of the program started as a process of its own from a folder of its own (its own one-copy lock), in
    // this temporary folder; its start has cleared the folders of earlier runs once it has written its settings.
    void startCopy(const QString &folder, QProcess &process)
    {
        install(folder);
        ASSERT_TRUE(QFile::copy(testsProgram(), folder + u"/velloran"_s));
        // A home of its own: the one-copy lock is in it.
        const QString home = folder + u"-home"_s;
        ASSERT_TRUE(QDir().mkpath(home));
        setMode(home, 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
            env.insert(QString::fromLatin1(name), home);
        env.insert(QString::fromLatin1(SingleInstanceLock::TestsStateVariable), home);
        env.insert(u"TMPDIR"_s, temp.path());
        process.setProcessEnvironment(env);
        process.start(folder + u"/velloran"_s, {});
        ASSERT_TRUE(process.waitForStarted());
        for (int i = 0; i < 600 && !QFile::exists(folder + u"/vrc.cfg"_s); ++i)
            QTest::qWait(100);
        ASSERT_TRUE(QFile::exists(folder + u"/vrc.cfg"_s)) << process.readAllStandardError().toStdString();
    }
    static void endCopy(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(60000));
    }
    static mode_t modeOf(const QString &path)
    {
        struct stat st
        {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }
    static void setMode(const QString &path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    }

    QTemporaryDir temp;

private:
    QByteArray m_oldTemp;
};

TEST_F(WorkFoldersTest, ThreeRunsFromThreeProgramFoldersLeaveOneFolderWithTheLastReport)
{
    QStringList folders;
    for (const QString &name : {u"First"_s, u"Second"_s, u"Third"_s}) {
        folders << root.filePath(name);
        install(folders.last());
        runWithReport(folders.last(), name + u" recording"_s);
        ASSERT_EQ(workFolders(), QStringList{workFolderOf(folders.last())});
    }
    const QString report = QString::fromUtf8(bytesOf(temp.filePath(workFolderOf(folders.last()) + u"/report.htm"_s)));
    EXPECT_TRUE(report.contains(u"Third recording"_s));
}

TEST_F(WorkFoldersTest, OnlyTheFoldersOfEarlierRunsGo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a copy started by a test run as root runs as an account of its own, whose work folders "
                        "are not this run's: the clearing between runs of one user is tried as a user who is not "
                        "root";
    // A copy of the program running now; what this start removes is put there afterwards.
    const QString runningFolder = root.filePath(u"Running"_s);
    QProcess running;
    startCopy(runningFolder, running);
    const QString runningWork = workFolderOf(runningFolder);
    put(temp.filePath(runningWork + u"/report.htm"_s), "the running copy's report");
    // The mark the program gives its folders, as that copy wrote it.
    const QByteArray mark = bytesOf(temp.filePath(runningWork + u"/"_s + MarkName));
    ASSERT_FALSE(mark.isEmpty());

    const QString uid = QString::number(::getuid());
    QTemporaryDir outside;
    QDir(outside.path()).mkpath(u"kept/inner"_s);
    put(outside.filePath(u"kept/inner/file"_s), "a file of the user's");
    const QMap<QString, QByteArray> outsideBefore = contentsOf({outside.path()});

    // Folders the program made (mode 0700, marked): one under the usual name, one made when the name was taken, two a
    // start left while making them; each with links out of it.
    const QStringList earlier{u"VlrnTemp-"_s + uid + u"-fedcba987650"_s,
                              u"VlrnTemp-"_s + uid + u"-0123456789ab-Xy12Z9"_s,
                              u"VlrnTemp-"_s + uid + u"-0123456789ab.new-Q1w2E3"_s,
                              u"VlrnTemp-"_s + uid + u"-0123456789ab-Xy12Z9.new-aaaaaa"_s};
    for (const QString &name : earlier) {
        const QString folder = temp.filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder + u"/report_file"_s));
        put(folder + u"/report.htm"_s, "an earlier report");
        put(folder + u"/"_s + MarkName, mark);
        ASSERT_TRUE(QFile::link(outside.filePath(u"kept"_s), folder + u"/report_file/folder link"_s));
        ASSERT_TRUE(QFile::link(outside.filePath(u"kept/inner/file"_s), folder + u"/file link"_s));
        setMode(folder, 0700);
    }
    // The person's: folders of names the program gives or once gave, of its mode or the usual one, without its mark
    // (one holding a file of the mark's name and other text); one of them at the exact name this start's folder
    // would get.
    const QString folder = root.filePath(u"Velloran"_s);
    const QString exact = workFolderOf(folder);
    const struct
    {
        QString name;
        mode_t mode;
    } persons[] = {{u"VlrnTemp-"_s + uid, 0700},
                   {u"VlrnTemp-"_s + uid + u"-Backup"_s, 0700},
                   {u"VlrnTemp-"_s + uid + u"-photo7"_s, 0700},
                   {u"VlrnTemp-"_s + uid + u"-0123456789ab"_s, 0700},
                   {u"VlrnTemp-"_s + uid + u"-abcdefabcdef"_s, 0700},
                   {u"VlrnTemp-"_s + uid + u"-0123456789ab.new-Q1w2E4"_s, 0755},
                   {exact, 0755}};
    QStringList personNames;
    for (const auto &person : persons) {
        personNames << person.name;
        ASSERT_TRUE(QDir(temp.path()).mkpath(person.name + u"/inner"_s));
        put(temp.filePath(person.name + u"/inner/picture.jpg"_s), "the person's file");
        setMode(temp.filePath(person.name), person.mode);
    }
    put(temp.filePath(persons[4].name + u"/"_s + MarkName), "the person's notes");
    QStringList personPaths;
    for (const QString &name : personNames)
        personPaths << temp.filePath(name);
    const QMap<QString, QByteArray> personsBefore = contentsOf(personPaths);
    const QString link = u"VlrnTemp-"_s + uid + u"-fedcba987654"_s;
    ASSERT_TRUE(QFile::link(outside.filePath(u"kept"_s), temp.filePath(link)));
    // Not the program's names, though of its mode.
    const QStringList others{u"VlrnTemp-"_s + uid + u"-notes"_s,
                             u"VlrnTemp-"_s + uid + u"1-0123456789ab"_s,
                             u"VlrnTemp-"_s + uid + u"-0123456789ab.txt"_s,
                             u"VlrnTemp-"_s + uid + u"-0123456789ab.new-Q1w2E"_s,
                             u"VlrnTemp-"_s + uid + u".new-Q1w2E3"_s,
                             u"VlrnTemp-"_s + uid + u"-notes.new-Q1w2E3"_s};
    for (const QString &name : others) {
        ASSERT_TRUE(QDir(temp.path()).mkpath(name + u"/keep"_s));
        put(temp.filePath(name + u"/"_s + MarkName), mark);
        setMode(temp.filePath(name), 0700);
    }
    const QString file = u"VlrnTemp-"_s + uid + u"-00000000000f"_s;
    put(temp.filePath(file), "a file, not a folder");
    // Another user's marked folder under this user's name, where this process may make one.
    const QString anotherUser = u"VlrnTemp-"_s + uid + u"-aaaaaaaaaaaa"_s;
    ASSERT_TRUE(QDir(temp.path()).mkpath(anotherUser + u"/keep"_s));
    put(temp.filePath(anotherUser + u"/"_s + MarkName), mark);
    setMode(temp.filePath(anotherUser), 0700);
    const bool chowned =
        ::chown(QFile::encodeName(temp.filePath(anotherUser)).constData(), ::getuid() + 1, ::getgid()) == 0;

    install(folder);
    // Two starts: the second removes the first one's folder, and nothing else.
    QString firstWork;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        const QString work = QFileInfo(WorkFolder).fileName();
        EXPECT_TRUE(work.startsWith(exact + u"-"_s)) << work.toStdString();
        EXPECT_EQ(modeOf(WorkFolder), mode_t(0700));
        QStringList left = others + personNames;
        left << link << file << runningWork << work;
        if (chowned)
            left << anotherUser;
        left.sort();
        EXPECT_EQ(workFolders(), left);
        EXPECT_NE(work, firstWork);
        EXPECT_EQ(contentsOf({outside.path()}), outsideBefore);
        EXPECT_EQ(contentsOf(personPaths), personsBefore);
        for (const auto &person : persons)
            EXPECT_EQ(modeOf(temp.filePath(person.name)), person.mode) << person.name.toStdString();
        EXPECT_EQ(bytesOf(temp.filePath(runningWork + u"/report.htm"_s)), "the running copy's report");
        for (const QString &name : others)
            EXPECT_TRUE(QFileInfo(temp.filePath(name + u"/keep"_s)).isDir()) << name.toStdString();
        firstWork = work;
        exitProgram();
    }

    endCopy(running);
    if (chowned)
        ::chown(QFile::encodeName(temp.filePath(anotherUser)).constData(), ::getuid(), ::getgid());
}

// What is mounted inside an earlier run's folder is another file system's: the start that removes the folder
// leaves it, files and all, with the folder around it and its mark; once it is unmounted, the next start removes the
// rest.
TEST_F(WorkFoldersTest, AMountInsideAnEarlierRunsFolderKeepsItsFiles)
{
    const struct
    {
        const char *name;
        bool bind; // a folder of the same file system bound there, else a file system of its own
    } cases[] = {{"tmpfs", false}, {"bind mount", true}};
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString earlierFolder = root.filePath(u"Earlier "_s + QString::fromLatin1(c.name));
        install(earlierFolder);
        ASSERT_EQ(start(earlierFolder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        const QString earlier = WorkFolder;
        put(earlier + u"/report.htm"_s, "an earlier report");
        exitProgram();

        QTemporaryDir bound(temp.filePath(u"bound-XXXXXX"_s));
        const QString mountPoint = earlier + u"/mounted"_s;
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        const QByteArray point = QFile::encodeName(mountPoint);
        const int mounted =
            c.bind ? ::mount(QFile::encodeName(bound.path()).constData(), point.constData(), nullptr, MS_BIND, nullptr)
                   : ::mount("none", point.constData(), "tmpfs", 0, nullptr);
        if (mounted != 0)
            GTEST_SKIP() << "mounting is not allowed here: " << std::strerror(errno);
        const auto unmount = qScopeGuard([&point] { ::umount2(point.constData(), MNT_DETACH); });
        ASSERT_TRUE(QDir().mkpath(mountPoint + u"/inner"_s));
        put(mountPoint + u"/inner/score.pdf"_s, "the mounted file");
        put(mountPoint + u"/notes.txt"_s, "another mounted file");
        const QMap<QString, QByteArray> mountedBefore = contentsOf({mountPoint});

        ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        exitProgram();
        EXPECT_EQ(contentsOf({mountPoint}), mountedBefore);
        EXPECT_FALSE(QFileInfo::exists(earlier + u"/report.htm"_s));
        EXPECT_TRUE(QFileInfo::exists(earlier + u"/"_s + MarkName));

        ASSERT_EQ(::umount2(point.constData(), MNT_DETACH), 0) << std::strerror(errno);
        ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        exitProgram();
        EXPECT_FALSE(QFileInfo::exists(earlier));
        if (c.bind) {
            EXPECT_EQ(bytesOf(bound.filePath(u"inner/score.pdf"_s)), "the mounted file");
        }
    }
}

// A start from another program folder that comes while this run's folder is being made clears what it finds
// unlocked; the run still ends up in a folder of its own that it holds, and no later start takes it.
TEST_F(WorkFoldersTest, AStartWhileTheFolderIsMadeNeverTakesTheRunsFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a copy started by a test run as root runs as an account of its own, whose work folders "
                        "are not this run's: the clearing between runs of one user is tried as a user who is not "
                        "root";
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString work = temp.filePath(workFolderOf(folder));
    const QString secondWork = temp.filePath(workFolderOf(root.filePath(u"Second"_s)));
    QProcess second;
    QStringList made;
    bool clearedUnderIt = false;
    PrivateTempFolder::setMadeHook([&](const QString &path) {
        made << path;
        if (made.size() > 1)
            return;
        startCopy(root.filePath(u"Second"_s), second);
        clearedUnderIt = !QFileInfo::exists(path);
    });
    const std::optional<int> ended = start(folder);
    PrivateTempFolder::setMadeHook({});
    ASSERT_EQ(ended, std::nullopt) << ui.messages().join(u'\n').toStdString();
    ASSERT_EQ(made.size(), 2) << made.join(u' ').toStdString();
    EXPECT_TRUE(clearedUnderIt) << "the second start left the folder being made";
    EXPECT_EQ(WorkFolder, work);
    EXPECT_EQ(modeOf(work), mode_t(0700));
    report(u"First recording"_s);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();

    QProcess third;
    startCopy(root.filePath(u"Third"_s), third);
    EXPECT_TRUE(QString::fromUtf8(bytesOf(work + u"/report.htm"_s)).contains(u"First recording"_s));
    EXPECT_TRUE(QFileInfo(secondWork).isDir());
    exitProgram();
    endCopy(second);
    endCopy(third);
}

// A work folder removed under the run (a temporary-folder cleaner) is made again when the import wizard opens,
// and held as the start holds it: the next start leaves it.
TEST_F(WorkFoldersTest, TheImportWizardRemakesAGoneFolderHeld)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a copy started by a test run as root runs as an account of its own, whose work folders "
                        "are not this run's: the clearing between runs of one user is tried as a user who is not "
                        "root";
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
    const QString work = WorkFolder;
    ASSERT_TRUE(QDir(work).removeRecursively());

    frame->findChild<QAction *>(u"mnuToolsImport"_s)->trigger();
    ASSERT_TRUE(frame->mdiArea()->activeSubWindow());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(modeOf(work), mode_t(0700));
    put(work + u"/Schema.ini"_s, "the import's");

    QProcess other;
    startCopy(root.filePath(u"Other"_s), other);
    EXPECT_EQ(bytesOf(work + u"/Schema.ini"_s), "the import's");
    frame->mdiArea()->closeAllSubWindows();
    exitProgram();
    endCopy(other);
}

// The report clears its pictures' folder: a link there to the person's read-only file goes as a link, or, when
// it cannot go, stays; the file never becomes writable.
TEST_F(WorkFoldersTest, AReportLeavesALinkedReadOnlyFileAsItIs)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
    QTemporaryDir outside;
    const QString kept = outside.filePath(u"score.pdf"_s);
    put(kept, "the person's score");
    setMode(kept, 0444);
    const QString images = WorkFolder + u"/report_file"_s;
    const struct
    {
        const char *name;
        mode_t imagesMode;
        bool reported;
    } cases[] = {{"the folder can be cleared", 0755, true}, {"the folder cannot be cleared", 0555, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(QFile::link(kept, images + u"/score.pdf"_s));
        setMode(images, c.imagesMode);
        {
            AsOrdinaryUser asUser;
            report(QString::fromLatin1(c.name), c.reported);
        }
        EXPECT_EQ(modeOf(kept), mode_t(0444));
        EXPECT_EQ(bytesOf(kept), "the person's score");
        EXPECT_EQ(QFileInfo::exists(WorkFolder + u"/report.htm"_s), c.reported);
        EXPECT_EQ(QFileInfo(images + u"/score.pdf"_s).isSymLink(), !c.reported);
        EXPECT_EQ(ui.messages(),
                  c.reported ? QStringList{} : QStringList{u"Unable to write the report in "_s + WorkFolder});
        setMode(images, 0755);
    }
    exitProgram();
}

} // namespace
} // namespace vl::test
