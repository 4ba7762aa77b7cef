// A web site build killed during its staging leaves its hidden staging folder beside the site: the next start
// deletes it and nothing else there. One it cannot delete is named, and goes at a later start.

#include "app/programendfixture.h"
#include "app/sitebuildstart.h"
#include "core/databasestartup.h"
#include "html/websitefolder.h"
#include "html/websiteleftoversweep.h"
#include "support/diskflushfailure.h"

#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// The build that is killed: its output folder, and the file it makes once it is under way.
constexpr char OutputVariable[] = "VL_SITE_BUILD_TO_KILL";
constexpr char ReadyVariable[] = "VL_SITE_BUILD_READY";
// Where a build's swap is killed: how the name a rename of it gives ends.
constexpr char KillPointVariable[] = "VL_SITE_KILL_POINT";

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

    // In the building process: true when this is it, with the settings of its build.
    bool isTheBuildToKill()
    {
        const QString output = qEnvironmentVariable(OutputVariable);
        if (!output.isEmpty())
            writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(output) + "\r\n");
        return !output.isEmpty();
    }
    static void tellReadyAndWaitForTheKill()
    {
        QFile ready(qEnvironmentVariable(ReadyVariable));
        (void)ready.open(QIODevice::WriteOnly);
        std::this_thread::sleep_for(std::chrono::minutes(2));
    }

    // A process of this test program runs the test `child`, which builds the site into output (or starts over it),
    // until it tells that it is at the point the test is after; killPoint is the child's where it asks one.
    std::unique_ptr<QProcess> startABuild(const char *child, const QString &output, const QString &killPoint = {})
    {
        const QString ready = own.filePath(u"ready"_s);
        QFile::remove(ready);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(OutputVariable), output);
        env.insert(QString::fromLatin1(ReadyVariable), ready);
        env.insert(QString::fromLatin1(KillPointVariable), killPoint);
        env.insert(u"TMPDIR"_s, own.path());
        auto build = std::make_unique<QProcess>();
        build->setProcessEnvironment(env);
        build->setProcessChannelMode(QProcess::MergedChannels);
        build->start(QCoreApplication::applicationFilePath(),
                     {u"--gtest_filter=SiteLeftoversTest."_s + QLatin1String(child)});
        EXPECT_TRUE(build->waitForStarted());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ready); }, 60000)) << build->readAll().toStdString();
        return build;
    }
    static void kill(QProcess &build)
    {
        ::kill(pid_t(build.processId()), SIGKILL);
        build.waitForFinished(60000);
    }
    // The program runs Tools, Web pages builder and starts the build of the recordings' pages.
    void buildTheRecordingsPages()
    {
        bool started = false;
        runProgram("mnuToolsWebBuilder", [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (modal && !started && modal->objectName() == QLatin1String("frmWeb")) {
                started = true;
                SiteBuildStart::StartRecordings(modal);
            }
        });
    }
    static QString stagingFolderOf(const QProcess &build, const QString &output)
    {
        return QFileInfo(output).absolutePath() + u"/."_s + QFileInfo(output).fileName() + u".building-"_s
             + QString::number(build.processId());
    }

    // A process of this test program builds the site into output and is killed (SIGKILL) during its staging: its
    // staging folder, which it leaves.
    QString killABuildDuringItsStaging(const QString &output)
    {
        const std::unique_ptr<QProcess> build = startABuild("BuildKilledDuringItsStaging", output);
        QString staging = stagingFolderOf(*build, output);
        kill(*build);
        return staging;
    }

    // The program started, once the deletion of the leftovers it runs apart is over.
    void startProgram()
    {
        ui.clear();
        program = std::make_unique<ProgramWindows>();
        ASSERT_FALSE(Main(options).has_value());
        startupSplash()->Timer1_Timer();
        QApplication::processEvents(); // the checks at the end of the main window's load
        ASSERT_TRUE(frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->leftoverSweep() && frame->leftoverSweep()->isOver(); }, 60000));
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
    QTemporaryDir own;    // the building process's own
};

// Run by the tests below only, in a process of its own, which they kill.
TEST_F(SiteLeftoversTest, BuildKilledDuringItsStaging)
{
    if (!isTheBuildToKill())
        GTEST_SKIP() << "a build the other tests start and kill";
    SiteBuildStart start([](WebSiteBuilder &) { tellReadyAndWaitForTheKill(); });
    runProgram("mnuToolsWebBuilder", [&] { start(); });
    FAIL() << "the build was not killed";
}

// Run by the tests below only, in a process of its own, which they kill between the two renames of a swap on a file
// system without atomic exchange.
TEST_F(SiteLeftoversTest, BuildKilledBetweenTheSwapsRenames)
{
    if (!isTheBuildToKill())
        GTEST_SKIP() << "a build the other tests start and kill";
    // Killed once the old site is set aside, the new one not yet at the name.
    RenameExchangeMissing noExchange([](const QString &to) {
        if (to.endsWith(u".old"_s))
            tellReadyAndWaitForTheKill();
    });
    buildTheRecordingsPages();
    FAIL() << "the build was not killed";
}

// Run by the tests below only: a build on a file system with neither exchange nor renames that refuse a taken name,
// killed once a rename of its swap gives a name that ends as the kill point says.
TEST_F(SiteLeftoversTest, BuildKilledAtAPointOfItsSwap)
{
    if (!isTheBuildToKill())
        GTEST_SKIP() << "a build the other tests start and kill";
    const QString point = qEnvironmentVariable(KillPointVariable);
    RenameExchangeMissing noExchange([&point](const QString &to) {
        if (to.endsWith(point))
            tellReadyAndWaitForTheKill();
    });
    RenameNoReplaceMissing noReplace(EINVAL, RenameNoReplaceMissing::Links::Missing);
    buildTheRecordingsPages();
    FAIL() << "the build was not killed";
}

// Run by the tests below only: a start on such a file system killed as it puts a site back at the site's empty name,
// once its claim of the name is made and before the site's rename onto it.
TEST_F(SiteLeftoversTest, StartKilledPuttingTheSiteBack)
{
    if (!isTheBuildToKill())
        GTEST_SKIP() << "a start the other tests run and kill";
    const QString site = u'/' + QFileInfo(qEnvironmentVariable(OutputVariable)).fileName();
    RenameExchangeMissing noExchange;
    RenameNoReplaceMissing noReplace(EINVAL, RenameNoReplaceMissing::Links::Missing, [&site](const QString &to) {
        if (to.endsWith(site))
            tellReadyAndWaitForTheKill();
    });
    startProgram();
    FAIL() << "the start was not killed";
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

TEST_F(SiteLeftoversTest, ARunningBuildsStagingFolderStaysAtAnotherStartAndGoesOnceItsBuildIsKilled)
{
    const QString site = siteWithThingsBeside();
    const QMap<QString, QByteArray> before = contents(places.path());
    const std::unique_ptr<QProcess> build = startABuild("BuildKilledDuringItsStaging", site);
    const QString staging = stagingFolderOf(*build, site);
    const QMap<QString, QByteArray> building = contents(staging);
    ASSERT_TRUE(building.contains(u'/' + QLatin1String(WebSiteMarker)));

    // Another catalogue's start with the same output folder.
    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    startProgram();
    EXPECT_EQ(ui.messages(), QStringList());
    // Nothing of what was there goes. Writers finish the pages they had under way: such a page held the beginning of
    // what it holds now.
    const QMap<QString, QByteArray> after = contents(staging);
    for (auto it = building.cbegin(); it != building.cend(); ++it) {
        ASSERT_TRUE(after.contains(it.key())) << it.key().toStdString() << " went";
        const QByteArray &now = after[it.key()];
        const bool page = it.key().endsWith(u".htm"_s);
        EXPECT_TRUE(now == it.value() || (page && now.startsWith(it.value()))) << it.key().toStdString();
    }
    endProgram();

    kill(*build);
    startProgram();
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(contents(places.path()), before);
    endProgram();
}

// A logout while the start deletes a big leftover: the program ends through its exit work without waiting for the
// deletion, which stops at its next file and goes on at the next start.
TEST_F(SiteLeftoversTest, ALogoutDuringALeftoversDeletionEndsTheProgramAndTheNextStartDeletesTheRest)
{
    const QString site = siteWithThingsBeside();
    const QMap<QString, QByteArray> before = contents(places.path());
    const QString leftover = places.filePath(u".Velloran_Html.building-4242"_s);
    put(leftover + u'/' + QLatin1String(WebSiteMarker), "Velloran web site\n");
    for (int i = 1; i <= 2000; ++i)
        put(leftover + u"/Rec"_s + QString::number(i) + u".htm"_s, "<html></html>");
    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");

    // The deletion waits at its first file until the exit work has begun (its backup copy is there), a minute at
    // the most.
    DeletionHold hold(leftover);
    std::atomic<bool> ended{false};
    std::thread release([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!ended && QDir(backup.path()).isEmpty() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        hold.release();
    });
    bool asked = false;
    const bool over = runProgram(std::function<void()>(), [&] {
        if (!asked && hold.waited() > 0) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    });
    ended = true;
    release.join();
    ASSERT_TRUE(over);
    EXPECT_TRUE(asked) << "the deletion never began";
    expectAnOrdinaryEnd();
    EXPECT_TRUE(QFileInfo(leftover + u'/' + QLatin1String(WebSiteMarker)).isFile())
        << "the end waited for the deletion";

    startProgram();
    EXPECT_EQ(ui.messages(), QStringList());
    EXPECT_EQ(contents(places.path()), before);
    endProgram();
}

TEST_F(SiteLeftoversTest, ABuildKilledBetweenTheSwapsRenamesLeavesItsSiteStandingAfterTheNextStart)
{
    const QString site = siteWithThingsBeside();
    QMap<QString, QByteArray> besides = contents(places.path());
    besides.removeIf([](const auto &entry) { return entry.key().startsWith(u"/Velloran_Html/"_s); });
    int recordings = 0; // the building process's catalogue is made as this one
    {
        Connection catalogue;
        catalogue.open(programFile(u"Velloran.vlb"_s));
        recordings = catalogue.scalar(u"SELECT COUNT(*) FROM Rec"_s).toInt();
    }
    const std::unique_ptr<QProcess> build = startABuild("BuildKilledBetweenTheSwapsRenames", site);
    kill(*build);
    ASSERT_FALSE(QFileInfo::exists(site));

    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    startProgram();
    EXPECT_EQ(ui.messages(), QStringList());
    // The new site, whole.
    EXPECT_TRUE(QFileInfo(site + u'/' + QLatin1String(WebSiteMarker)).isFile());
    EXPECT_EQ(QDir(site).entryList({u"Rec[0-9]*.htm"_s}, QDir::Files).size(), recordings);
    EXPECT_TRUE(QFileInfo(site + u"/Recordings.htm"_s).isFile());
    QFile index(site + u"/Index.htm"_s);
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_NE(index.readAll(), QByteArray("<html>the previous site</html>\r\n"));
    QMap<QString, QByteArray> after = contents(places.path());
    after.removeIf([](const auto &entry) { return entry.key().startsWith(u"/Velloran_Html/"_s); });
    EXPECT_EQ(after, besides);
    endProgram();
}

// On a file system with neither exchange nor renames that refuse a taken name, a kill at any point of a build's swap,
// or of the next start's putting back of a site, leaves a whole site at the site's name after the start that follows:
// the new one once the old one was set aside, and nothing of the leftovers.
struct SiteKill
{
    const char *name;
    const char *swapPoint; // the end of the name the build's rename gave when it was killed
    bool putBackKilled;    // the next start was killed too, with the name claimed for the put-back
    bool newSite;          // the site that stands afterwards is the new one, else the previous one
};

class SiteKillPointTest : public SiteLeftoversTest, public ::testing::WithParamInterface<SiteKill>
{};

TEST_P(SiteKillPointTest, TheStartAfterItLeavesAWholeSite)
{
    const SiteKill &c = GetParam();
    const QString site = siteWithThingsBeside();
    const QMap<QString, QByteArray> previous = contents(site);
    QMap<QString, QByteArray> besides = contents(places.path());
    besides.removeIf([](const auto &entry) { return entry.key().startsWith(u"/Velloran_Html/"_s); });
    int recordings = 0; // the building process's catalogue is made as this one
    {
        Connection catalogue;
        catalogue.open(programFile(u"Velloran.vlb"_s));
        recordings = catalogue.scalar(u"SELECT COUNT(*) FROM Rec"_s).toInt();
    }
    kill(*startABuild("BuildKilledAtAPointOfItsSwap", site, QString::fromLatin1(c.swapPoint)));
    if (c.putBackKilled) {
        ASSERT_FALSE(QFileInfo::exists(site));
        kill(*startABuild("StartKilledPuttingTheSiteBack", site));
        ASSERT_TRUE(QFileInfo(site).isDir());
        ASSERT_TRUE(QDir(site).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    RenameExchangeMissing noExchange;
    RenameNoReplaceMissing noReplace(EINVAL, RenameNoReplaceMissing::Links::Missing);
    startProgram();
    EXPECT_EQ(ui.messages(), QStringList());
    if (c.newSite) {
        EXPECT_TRUE(QFileInfo(site + u'/' + QLatin1String(WebSiteMarker)).isFile());
        EXPECT_EQ(QDir(site).entryList({u"Rec[0-9]*.htm"_s}, QDir::Files).size(), recordings);
        EXPECT_TRUE(QFileInfo(site + u"/Recordings.htm"_s).isFile());
        EXPECT_NE(contents(site), previous);
    } else {
        EXPECT_EQ(contents(site), previous);
    }
    QMap<QString, QByteArray> after = contents(places.path());
    after.removeIf([](const auto &entry) { return entry.key().startsWith(u"/Velloran_Html/"_s); });
    EXPECT_EQ(after, besides);
    endProgram();
}

INSTANTIATE_TEST_SUITE_P(Kills, SiteKillPointTest,
                         ::testing::Values(SiteKill{"NewSiteNamedComplete", ".new", false, false},
                                           SiteKill{"OldSiteSetAside", ".old", false, true},
                                           SiteKill{"NewSiteInPlace", "/Velloran_Html", false, true},
                                           SiteKill{"PutBackAfterItsClaim", ".old", true, true}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vl::test
