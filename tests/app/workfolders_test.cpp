// The work folders the program leaves in the system's temporary folder, start after start: each start removes
// the folders of earlier runs, so the last report is the only one kept, and leaves everything else there as it
// was: a running copy's folder, another user's, a link's target, names the program does not make.
#include "app/desktopscreen.h"
#include "catalogueplacestest.h"
#include "querywindowinput.h"

#include "platform/privatetempfolder.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace vl::test {
namespace {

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
    // A run from the folder that makes a report of the catalogue's recordings through the query window.
    void runWithReport(const QString &folder, const QString &recording)
    {
        ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
        Cn->exec(u"INSERT INTO Rec (RecTitle) VALUES (?)"_s, {recording});
        frame->findChild<QAction *>(u"mnuToolsQuery"_s)->trigger();
        frmQuery *query = QueryWindowOf(*frame);
        ASSERT_TRUE(query);
        ClickQueryNode(*query, u"30#C"_s);
        modals->on(u"frmReportChecks"_s, [](QDialog &d) { WindowInput::clickButton(d, u"cmdArr(0)"_s); });
        WindowInput::clickButton(*query, u"cmdArr(1)"_s);
        EXPECT_TRUE(QString::fromUtf8(bytesOf(WorkFolder + u"/report.htm"_s)).contains(recording));
        exitProgram();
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
    // A copy of the program running now from a folder of its own (its own one-copy lock), in this temporary
    // folder; its start has written its settings once its work folder is in use. What its start removes is put
    // there afterwards.
    const QString runningFolder = root.filePath(u"Running"_s);
    install(runningFolder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VL_BIN_DIR "/velloran"), runningFolder + u"/velloran"_s));
    QTemporaryDir runningHome;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
        env.insert(QString::fromLatin1(name), runningHome.path());
    env.insert(u"TMPDIR"_s, temp.path());
    QProcess running;
    running.setProcessEnvironment(env);
    running.start(runningFolder + u"/velloran"_s, {});
    ASSERT_TRUE(running.waitForStarted());
    for (int i = 0; i < 600 && !QFile::exists(runningFolder + u"/vrc.cfg"_s); ++i)
        QTest::qWait(100);
    ASSERT_TRUE(QFile::exists(runningFolder + u"/vrc.cfg"_s)) << running.readAllStandardError().toStdString();
    const QString runningWork = workFolderOf(runningFolder);
    put(temp.filePath(runningWork + u"/report.htm"_s), "the running copy's report");

    const QString uid = QString::number(::getuid());
    QTemporaryDir outside;
    QDir(outside.path()).mkpath(u"kept/inner"_s);
    put(outside.filePath(u"kept/inner/file"_s), "a file of the user's");
    const QMap<QString, QByteArray> outsideBefore = contentsOf({outside.path()});

    // An older version's folder, and a folder made when the name was taken, each with links out of it.
    const QString older = temp.filePath(u"VlrnTemp-"_s + uid);
    const QString random = temp.filePath(u"VlrnTemp-"_s + uid + u"-0123456789ab-Xy12Z9"_s);
    for (const QString &folder : {older, random}) {
        ASSERT_TRUE(QDir().mkpath(folder + u"/report_file"_s));
        put(folder + u"/report.htm"_s, "an earlier report");
        ASSERT_TRUE(QFile::link(outside.filePath(u"kept"_s), folder + u"/report_file/folder link"_s));
        ASSERT_TRUE(QFile::link(outside.filePath(u"kept/inner/file"_s), folder + u"/file link"_s));
    }
    // Named as the program names its folders, but a link: it goes, what it names stays.
    const QString link = temp.filePath(u"VlrnTemp-"_s + uid + u"-fedcba987654"_s);
    ASSERT_TRUE(QFile::link(outside.filePath(u"kept"_s), link));
    // Not the program's.
    const QStringList others{u"VlrnTemp-"_s + uid + u"-notes"_s, u"VlrnTemp-"_s + uid + u"1-0123456789ab"_s,
                             u"VlrnTemp-"_s + uid + u"-0123456789ab.txt"_s};
    for (const QString &name : others)
        ASSERT_TRUE(QDir(temp.path()).mkpath(name + u"/keep"_s));
    const QString file = temp.filePath(u"VlrnTemp-"_s + uid + u"-00000000000f"_s);
    put(file, "a file, not a folder");
    // Another user's folder under this user's name, where this process may make one.
    const QString anotherUser = u"VlrnTemp-"_s + uid + u"-aaaaaaaaaaaa"_s;
    ASSERT_TRUE(QDir(temp.path()).mkpath(anotherUser + u"/keep"_s));
    const bool chowned =
        ::chown(QFile::encodeName(temp.filePath(anotherUser)).constData(), ::getuid() + 1, ::getgid()) == 0;

    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();

    QStringList left = others;
    left << QFileInfo(file).fileName() << runningWork << workFolderOf(folder);
    if (chowned)
        left << anotherUser;
    left.sort();
    EXPECT_EQ(workFolders(), left);
    EXPECT_EQ(contentsOf({outside.path()}), outsideBefore);
    EXPECT_EQ(bytesOf(temp.filePath(runningWork + u"/report.htm"_s)), "the running copy's report");
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo(temp.filePath(name + u"/keep"_s)).isDir()) << name.toStdString();

    ::kill(pid_t(running.processId()), SIGTERM);
    EXPECT_TRUE(running.waitForFinished(60000));
    if (chowned)
        ::chown(QFile::encodeName(temp.filePath(anotherUser)).constData(), ::getuid(), ::getgid());
}

} // namespace
} // namespace vl::test
