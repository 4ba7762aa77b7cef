/*
 * Runs the web site builder against temporary folders and checks what becomes of the output folder
 * and of whatever lies beside it. Most tests take the same path: a first build puts a site in
 * place, TreeContents records its bytes, then a second builder runs with a fault, a cancel or a
 * flush log set up, and the folder is compared or probed again. The fault and log objects work
 * only while they live, so they are made after the first build and stay in scope across the second
 * run.
 */
#include "html/websitefixture.h"
#include "html/websitefolder.h"
#include "platform/database/connection.h"
#include "support/diskflushfailure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------------------------------------
// The output folder: what is refused, what is replaced, what survives a failed build.

TEST_F(WebSiteBuilderTest, RefusedFoldersStayByteIdentical)
{
    // This folder holds a file and no site marker, which is what gets it refused; an empty folder
    // would be taken, as the next test shows.
    const QString home = m_out.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/docs"));
    QFile(home + QStringLiteral("/docs/letter.txt")).open(QIODevice::WriteOnly);
    QDir().mkpath(m_out.path() + QStringLiteral("/real"));
    // The link leads to an empty folder, which would be accepted under its own name, so only the
    // link itself can cause the refusal.
    QFile::link(m_out.path() + QStringLiteral("/real"), m_out.path() + QStringLiteral("/link"));
    QFile file(m_out.path() + QStringLiteral("/afile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Closing writes out the buffered byte, so the first snapshot already sees the file's final
    // content.
    file.close();

    const struct
    {
        QString output;
        const char *why;
    } cases[] = {
        {QStringLiteral(""), "empty"},
        {QStringLiteral("relative/site"), "relative"},
        {QStringLiteral("/"), "root"},
        {home, "a folder of someone else's files"},
        {m_out.path() + QStringLiteral("/afile"), "a file"},
        {m_out.path() + QStringLiteral("/link"), "a link"},
        {programFolder(), "the program folder"},
        {dataFolder(QStringLiteral("Images")), "a data folder"},
        {programFile(QStringLiteral("data")), "a folder holding the data folders"},
        {m_out.path() + QStringLiteral("/missing/site"), "a missing parent"},
    };
    for (const auto &c : cases) {
        // Both trees are read again for each case, so that a change is reported with the case that
        // made it and not with a later one.
        const QMap<QString, QByteArray> before = TreeContents(m_out.path());
        const QMap<QString, QByteArray> programBefore = TreeContents(programFolder());
        auto b = builder(allKinds(), c.output);
        EXPECT_EQ(b->run(), WebSiteOutcome::Refused) << c.why;
        EXPECT_FALSE(b->message().isEmpty()) << c.why;
        EXPECT_EQ(TreeContents(m_out.path()), before) << c.why;
        EXPECT_EQ(TreeContents(programFolder()), programBefore) << c.why;
    }
}

TEST_F(WebSiteBuilderTest, ReplacesOnlyItsOwnSite)
{
    // A missing folder is made; an empty one is taken.
    build(allKinds());
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Index.htm")));
    // The next build replaces the marked site whole: nothing of the old one stays.
    QFile stale(outputDir() + QStringLiteral("/Stale.htm"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // This build asks for fewer kinds of page than the first. Cps1.htm belongs to the first site
    // only, so writing the new pages over the old folder would leave it behind, just like the
    // stray file.
    WebSiteOptions o;
    o.BuildPfr = true;
    build(o);
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/Stale.htm")));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Pfr1.htm")));
    EXPECT_EQ(leftovers(outputParent()), QStringList());

    const QString empty = m_out.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    auto b = builder(o, empty);
    EXPECT_EQ(b->run(), WebSiteOutcome::Done);
    EXPECT_TRUE(QFile::exists(empty + QStringLiteral("/Index.htm")));
}

TEST_F(WebSiteBuilderTest, DeletingTheOldSiteNeverFollowsLinks)
{
    build(allKinds());
    const QString outside = m_out.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile keep(outside + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The link is planted inside the site that the next build deletes. A deletion that walked
    // through it would empty the outside folder and take keep.txt with it.
    QFile::link(outside, outputDir() + QStringLiteral("/images/out"));
    build(allKinds());
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/keep.txt")));
}

TEST_F(WebSiteBuilderTest, FailureAndCancelKeepTheOldSite)
{
    build(allKinds());
    // One snapshot serves all three builds below, since none of them may change the site.
    const QMap<QString, QByteArray> old = TreeContents(outputDir());

    {
        auto b = builder(allKinds());
        // Only this page's writing fails; the message has to name it so that the user can tell
        // which page stopped the build.
        b->failWritingOf(QStringLiteral("Rec1.htm"));
        EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
        EXPECT_TRUE(b->message().contains(QStringLiteral("Rec1.htm")));
    }
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_EQ(leftovers(outputParent()), QStringList());

    {
        auto b = builder(allKinds());
        // The cancel comes before run(), which must honour it and not clear it when it starts.
        b->cancel();
        EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
    }
    {
        // Cancel from another thread while pages are being written.
        auto b = builder(allKinds());
        // The builder keeps the hook, so the hook takes a plain pointer to it; the builder
        // outlives its own run.
        WebSiteBuilder *raw = b.get();
        // Pages are written by several workers, so the count can pass 3 between two hook calls.
        auto once = std::make_shared<std::atomic_bool>(false);
        // exchange() returns false to the first caller only, so one cancel is sent. If two workers
        // both read a count of 4, the first gets false and cancels, and the second gets true and
        // goes on. The join makes sure the cancel has been made before that worker continues.
        b->setPageHook([raw, once](const QString &) {
            if (raw->pagesWritten() >= 3 && !once->exchange(true))
                std::thread([raw] { raw->cancel(); }).join();
        });
        EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
        // Fewer pages than planned proves that the build stopped part way and was not merely
        // labelled cancelled at its end.
        EXPECT_LT(b->pagesWritten(), b->CountPages());
    }
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_TRUE(leftoversGone(outputParent()));
}

// ---------------------------------------------------------------------------------------------------------
// How the site reaches the disk: a failed close or flush keeps the previous site, a good build flushes once
// before the swap and once after it.

WebSiteOptions performersOnly()
{
    // A site built from these options has no Cps1.htm, so in the tests below that page tells the
    // new site from the previous one.
    WebSiteOptions o;
    o.BuildPfr = true;
    return o;
}

struct DiskFault
{
    const char *name;
    // The error number the armed fault produces; the test looks for its system text in the
    // builder's message.
    int error;
    // Arms the fault for the build; it holds while what is returned (or the builder) lives.
    std::shared_ptr<void> (*arm)(WebSiteBuilder &);
    // GoogleTest finds this function by argument lookup and prints the fault's name in place of
    // the raw bytes of the struct.
    friend void PrintTo(const DiskFault &fault, std::ostream *out) { *out << fault.name; }
};

class WebSiteDiskFaultTest : public WebSiteBuilderTest, public ::testing::WithParamInterface<DiskFault>
{};

TEST_P(WebSiteDiskFaultTest, PreviousSiteStaysByteIdenticalAndTheReasonIsGiven)
{
    build(performersOnly());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    auto b = builder(allKinds());
    // The result must be kept in a variable: if it were dropped, the flush fault would be
    // destroyed before run() starts.
    const std::shared_ptr<void> fault = GetParam().arm(*b);
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_TRUE(b->message().contains(qt_error_string(GetParam().error))) << b->message().toStdString();
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, WebSiteDiskFaultTest,
                         ::testing::Values(DiskFault{"ClosesOverQuota", EDQUOT,
                                                     [](WebSiteBuilder &b) {
                                                         // Only a lambda without captures converts to the
                                                         // plain function pointer in DiskFault, so each one
                                                         // repeats its error number, which must match the one
                                                         // given beside the name.
                                                         FailClosesOfPages(b, EDQUOT);
                                                         return std::shared_ptr<void>();
                                                     }},
                                           DiskFault{"FileSystemFlush", EIO,
                                                     [](WebSiteBuilder &) {
                                                         // A shared_ptr to void still remembers how to
                                                         // destroy the real object, so the fault is properly
                                                         // disarmed when the last copy goes.
                                                         return std::shared_ptr<void>(
                                                             std::make_shared<DiskFlushFailure>(EIO));
                                                     }}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(WebSiteBuilderTest, SiteReachesTheDiskInOneFlushBeforeTheSwapAndOneAfter)
{
    build(performersOnly());
    // Folder paths are compared as text, so links in the temporary path are resolved first;
    // otherwise the same folder could be spelled in two ways and never match.
    const QString parent = QFileInfo(outputParent()).canonicalFilePath();
    bool newSiteInPlace = false;
    // The callback looks at the site at the moment its parent folder is flushed. Finding Cps1.htm
    // then shows that the swap came first.
    DiskFlushLog log([&](const QString &folder) {
        if (folder == parent)
            newSiteInPlace = QFile::exists(outputDir() + QStringLiteral("/Cps1.htm"));
    });
    build(allKinds());
    // Not a flush for each page or picture; the swap's rename is followed by its folder's flush.
    QList<DiskFlush> flushes = log.flushes();
    EXPECT_TRUE(log.unflushedRenames().isEmpty()) << log.unflushedRenames().join(u' ').toStdString();
    // The log records renames among the flushes; they are taken out so that the count of 2 covers
    // real flushes only.
    flushes.removeIf([](const DiskFlush &f) { return f.renamed; });
    ASSERT_EQ(flushes.size(), 2);
    EXPECT_TRUE(flushes[0].fileSystem);
    EXPECT_TRUE(flushes[0].path.startsWith(parent + QStringLiteral("/.site.building-")))
        << flushes[0].path.toStdString();
    EXPECT_EQ(flushes[1], (DiskFlush{parent, true}));
    EXPECT_TRUE(newSiteInPlace);
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

TEST_F(WebSiteBuilderTest, CancelAfterTheSwapKeepsTheNewSiteAndStillDeletesTheOld)
{
    build(performersOnly());
    const QString parent = QFileInfo(outputParent()).canonicalFilePath();
    auto b = builder(allKinds());
    // The folder's flush after the swap comes just before the old site's deletion.
    DiskFlushLog log([&](const QString &folder) {
        // By now the new site stands at its name, so the cancel can no longer turn the outcome
        // into Cancelled, nor may it stop the deletion of the old site.
        if (folder == parent)
            b->cancel();
    });
    EXPECT_EQ(b->run(), WebSiteOutcome::Done);
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
    EXPECT_TRUE(leftoversGone(outputParent()));
}

// The flush of a large site takes seconds: a cancel meanwhile keeps the previous site, and the new one goes.
TEST_F(WebSiteBuilderTest, CancelDuringTheFlushOfTheStagingFolderKeepsThePreviousSite)
{
    build(performersOnly());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    auto b = builder(allKinds());
    // The first callback is left empty; the second one receives the path through which the file
    // system is flushed, which here lies in the staging folder.
    DiskFlushLog log({}, [&](const QString &path) {
        if (path.contains(QLatin1String("/.site.building-")))
            b->cancel();
    });
    EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
    EXPECT_TRUE(b->cancelled()) << "the staging folder's flush was not seen";
    // A cancel is the user's own wish and not an error, so there is no reason to report.
    EXPECT_EQ(b->message(), QString());
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_TRUE(leftoversGone(outputParent()));
}

TEST_F(WebSiteBuilderTest, FailedFlushAfterTheSwapSaysTheNewSiteIsInPlace)
{
    build(performersOnly());
    // Only folder flushes fail, so the flush before the swap succeeds and the error falls on the
    // one that follows it. With all flushes failing, the build would end earlier as Failed and
    // keep the old site.
    DiskFlushFailure failing(EIO, DiskFlushFailure::Flushes::OfFolders);
    auto b = builder(allKinds());
    EXPECT_EQ(b->run(), WebSiteOutcome::Unflushed);
    EXPECT_EQ(failing.failed(), 1);
    EXPECT_EQ(b->message(), QStringLiteral("The new web site is in ") + outputDir()
                                + QStringLiteral(", but its folder could not be flushed to disk: ")
                                + qt_error_string(EIO));
    // The builder must name the final folder here and no longer its staging folder.
    EXPECT_EQ(b->siteFolder(), outputDir());
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
    // The old site is deleted even though the flush failed.
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

TEST_F(WebSiteBuilderTest, DatabaseFailureIsAnErrorNotAShortSite)
{
    build(allKinds());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    // The table goes only after the first build, so that there is a good site to lose when a query
    // of the second build fails.
    cn.exec(QStringLiteral("DROP TABLE Relations"));
    auto b = builder(allKinds());
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_TRUE(b->message().startsWith(QStringLiteral("Database error #")));
    EXPECT_EQ(TreeContents(outputDir()), old);
}

} // namespace
} // namespace vl::test
