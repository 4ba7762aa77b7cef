// A web site build killed during its staging leaves its hidden staging folder beside the site: the next start
// deletes it and nothing else there. One it cannot delete is named, and goes at a later start.

#include "app/programendfixture.h"
#include "app/sitebuildstart.h"
#include "core/databasestartup.h"
#include "html/websitefolder.h"
#include "support/diskflushfailure.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// The build that is killed: its output folder, and the file it makes once it is under way.
constexpr char OutputVariable[] = "VL_SITE_BUILD_TO_KILL";
constexpr char ReadyVariable[] = "VL_SITE_BUILD_READY";

class SiteLeftoversTest : public ProgramEndFixture
{
protected:
    void SetUp() override
    {
        ProgramEndFixture::SetUp();
        Connection catalogue;
        catalogue.open(programFile(u"Velloran.vlb"_s));
        catalogue.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                       "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n"_s);
    }

    // Every file, link and folder under the folder with what it holds.
    static QMap<QString, QByteArray> contents(const QString &folder)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo &info = it.fileInfo();
            QFile f(path);
            out[path.mid(folder.size())] = info.isSymLink()            ? "link to " + info.symLinkTarget().toUtf8()
                                         : info.isDir()                ? QByteArray("folder")
                                         : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                       : QByteArray("unreadable");
        }
        return out;
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A process of this test program builds the site into output and is killed (SIGKILL) during its staging: its
    // staging folder, which it leaves.
    QString killABuildDuringItsStaging(const QString &output)
    {
        QTemporaryDir own;
        const QString ready = own.filePath(u"ready"_s);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(OutputVariable), output);
        env.insert(QString::fromLatin1(ReadyVariable), ready);
        env.insert(u"TMPDIR"_s, own.path());
        QProcess build;
        build.setProcessEnvironment(env);
        build.setProcessChannelMode(QProcess::MergedChannels);
        build.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter=SiteLeftoversTest.BuildKilledDuringItsStaging"_s});
        EXPECT_TRUE(build.waitForStarted());
        const auto pid = pid_t(build.processId());
        const bool underWay = QTest::qWaitFor([&] { return QFile::exists(ready); }, 60000);
        ::kill(pid, SIGKILL);
        build.waitForFinished(60000);
        EXPECT_TRUE(underWay) << build.readAll().toStdString();
        return QFileInfo(output).absolutePath() + u"/."_s + QFileInfo(output).fileName() + u".building-"_s
             + QString::number(pid);
    }

    void startProgram()
    {
        ui.clear();
        program = std::make_unique<ProgramWindows>();
        ASSERT_FALSE(Main(options).has_value());
        startupSplash()->Timer1_Timer();
        QApplication::processEvents(); // the checks at the end of the main window's load
        ASSERT_TRUE(frame);
    }
    void endProgram()
    {
        delete frame.data();
        program.reset();
        CloseDatabase();
        EndStartup();
    }

    // The site's folder with the previous site, and what a person keeps beside it: a folder named as the build
    // names its staging folder but without its marker, and a file.
    QString siteWithThingsBeside()
    {
        QString site = places.filePath(u"Velloran_Html"_s);
        put(site + u'/' + QLatin1String(WebSiteMarker), "Velloran web site\n");
        put(site + u"/Index.htm"_s, "<html>the previous site</html>\r\n");
        put(places.filePath(u".Velloran_Html.building-1/notes.txt"_s), "a person's notes");
        put(places.filePath(u"notes.txt"_s), "a person's notes beside the site");
        return site;
    }

    QTemporaryDir places; // where the site's folder is
};

// Run by the tests below only, in a process of its own, which they kill.
TEST_F(SiteLeftoversTest, BuildKilledDuringItsStaging)
{
    const QString output = qEnvironmentVariable(OutputVariable);
    if (output.isEmpty())
        GTEST_SKIP() << "a build the other tests start and kill";
    const QString ready = qEnvironmentVariable(ReadyVariable);
    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(output) + "\r\n");
    SiteBuildStart start([&](WebSiteBuilder &) {
        QFile f(ready);
        (void)f.open(QIODevice::WriteOnly);
        // Killed here.
        std::this_thread::sleep_for(std::chrono::minutes(2));
    });
    runProgram("mnuToolsWebBuilder", [&] { start(); });
    FAIL() << "the build was not killed";
}

TEST_F(SiteLeftoversTest, AKilledBuildsStagingFolderGoesAtTheNextStartAndNothingElse)
{
    const QString site = siteWithThingsBeside();
    const QMap<QString, QByteArray> before = contents(places.path());
    const QString leftover = killABuildDuringItsStaging(site);
    ASSERT_TRUE(QFileInfo(leftover + u'/' + QLatin1String(WebSiteMarker)).isFile()) << leftover.toStdString();
    EXPECT_GE(QDir(leftover).entryList({u"Rec*.htm"_s}, QDir::Files).size(), 10);

    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    startProgram();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(contents(places.path()), before);
    EXPECT_EQ(ui.messages(), QStringList());
    endProgram();
}

TEST_F(SiteLeftoversTest, AKilledBuildsStagingFolderThatCannotBeDeletedIsNamedAndGoesAtALaterStart)
{
    const QString site = siteWithThingsBeside();
    const QMap<QString, QByteArray> before = contents(places.path());
    const QString leftover = killABuildDuringItsStaging(site);
    ASSERT_TRUE(QFileInfo(leftover + u'/' + QLatin1String(WebSiteMarker)).isFile()) << leftover.toStdString();

    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    {
        DeletionFailure failing(leftover + u"/images/Logo.gif"_s, EACCES);
        startProgram();
        EXPECT_EQ(ui.messages(),
                  QStringList{u"The folder "_s + leftover + u" cannot be deleted: "_s + qt_error_string(EACCES)});
        EXPECT_TRUE(QFileInfo(leftover + u'/' + QLatin1String(WebSiteMarker)).isFile());
        endProgram();
    }
    startProgram();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(contents(places.path()), before);
    endProgram();
}

} // namespace
} // namespace vl::test
