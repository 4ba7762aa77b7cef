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
#include <cstdio>
#include <cstring>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------------------------------------
// What an earlier build left (one killed, or whose deletion the program's end cut short) goes at the next build:
// only folders named as the builder names them, holding its marker, never a link; whatever else is named like them
// stays as it is.

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A staging folder as a build leaves it when it is killed: the marker, pictures and pages.
void putStaging(const QString &folder, int pages = 3)
{
    put(folder + QLatin1Char('/') + QLatin1String(WebSiteMarker), "Velloran web site\n");
    put(folder + QStringLiteral("/images/Logo.gif"), "GIF89a");
    for (int i = 1; i <= pages; ++i)
        put(folder + QStringLiteral("/Rec%1.htm").arg(i), "<html>an unfinished page</html>");
}

// Owner, group and mode of every entry under a folder, by relative path.
QMap<QString, QString> OwnersAndModes(const QString &folder)
{
    QMap<QString, QString> out;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat st
        {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            out[path.mid(folder.size())] =
                QStringLiteral("%1:%2 %3").arg(st.st_uid).arg(st.st_gid).arg(st.st_mode, 0, 8);
    }
    return out;
}

// One round of a person's loop over a running build in parent: each staging folder's images folder is renamed aside
// and a link to target put in its place. Plain system calls: it runs in a forked child.
void SwapStagingForALink(const char *parent, const char *target, std::atomic<int> &swaps)
{
    DIR *dir = ::opendir(parent);
    if (dir == nullptr)
        return;
    char staging[4096];
    char aside[4096];
    while (const dirent *e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, ".site.building-", 15) != 0 || std::strstr(e->d_name, ".aside") != nullptr)
            continue;
        std::snprintf(staging, sizeof staging, "%s/%s", parent, e->d_name);
        std::snprintf(aside, sizeof aside, "%s/%s.aside", parent, e->d_name);
        struct stat st
        {};
        if (::lstat(staging, &st) == 0 && S_ISDIR(st.st_mode) && ::rename(staging, aside) == 0
            && ::symlink(target, staging) == 0)
            ++swaps;
    }
    ::closedir(dir);
}

WebSiteOptions fromRecordings()
{
    WebSiteOptions o;
    o.BuildRec = true;
    return o;
}

TEST_F(WebSiteBuilderTest, LeftoversOfEarlierBuildsGoAndWhatIsNamedLikeThemStays)
{
    const QString parent = outputParent();
    QTemporaryDir outside;
    putStaging(outside.filePath(QStringLiteral("marked")));
    // A build killed during its staging, a second one of the same process, an old site put aside for deletion.
    const QStringList ours{u".site.building-4242"_s, u".site.building-4242-1"_s, u".site.building-77.old"_s};
    for (const QString &name : ours)
        putStaging(parent + QLatin1Char('/') + name);
    const struct
    {
        const char *name;
        void (*make)(const QString &path, const QString &outside);
    } kept[] = {
        {"no marker", [](const QString &p, const QString &) { put(p + u"/.site.building-99/notes.txt"_s, "mine"); }},
        {"other pid", [](const QString &p, const QString &) { putStaging(p + u"/.site.building-12a"_s); }},
        {"no pid", [](const QString &p, const QString &) { putStaging(p + u"/.site.building-"_s); }},
        {"other site", [](const QString &p, const QString &) { putStaging(p + u"/.other.building-5"_s); }},
        {"not hidden", [](const QString &p, const QString &) { putStaging(p + u"/site.building-5"_s); }},
        {"more after", [](const QString &p, const QString &) { putStaging(p + u"/.site.building-5.bak"_s); }},
        {"link", [](const QString &p, const QString &o) { QFile::link(o + u"/marked"_s, p + u"/.site.building-6"_s); }},
        {"file", [](const QString &p, const QString &) { put(p + u"/.site.building-8"_s, "a file of mine"); }},
        {"marker a folder",
         [](const QString &p, const QString &) {
             put(p + u"/.site.building-10/"_s + QLatin1String(WebSiteMarker) + u"/inside"_s, "mine");
         }},
        {"marker a link",
         [](const QString &p, const QString &o) {
             put(p + u"/.site.building-11/page.htm"_s, "mine");
             QFile::link(o + u"/marked/"_s + QLatin1String(WebSiteMarker),
                         p + u"/.site.building-11/"_s + QLatin1String(WebSiteMarker));
         }},
        {"beside", [](const QString &p, const QString &) { put(p + u"/notes.txt"_s, "the person's notes"); }},
    };
    for (const auto &k : kept)
        k.make(parent, outside.path());
    // Another user's, where this process may make one.
    putStaging(parent + u"/.site.building-13"_s);
    const bool chowned =
        ::chown(QFile::encodeName(parent + u"/.site.building-13"_s).constData(), ::getuid() + 1, ::getgid()) == 0;
    if (!chowned)
        QDir(parent + u"/.site.building-13"_s).removeRecursively();
    QMap<QString, QByteArray> keptBefore = TreeContents(parent);
    keptBefore.removeIf([&](const auto &entry) {
        return std::any_of(ours.begin(), ours.end(), [&](const QString &name) { return entry.key().startsWith(name); });
    });
    const QMap<QString, QByteArray> outsideBefore = TreeContents(outside.path());

    auto b = builder(allKinds());
    ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    EXPECT_EQ(b->unremovedFolders(), QStringList());
    QMap<QString, QByteArray> after = TreeContents(parent);
    after.removeIf([](const auto &entry) { return entry.key().startsWith(QLatin1String("site/")); });
    EXPECT_EQ(after, keptBefore);
    EXPECT_EQ(TreeContents(outside.path()), outsideBefore);
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
    if (chowned)
        ::chown(QFile::encodeName(parent + u"/.site.building-13"_s).constData(), ::getuid(), ::getgid());
}

TEST_F(WebSiteBuilderTest, ALeftoverThatCannotBeDeletedIsToldAndGoesNextTime)
{
    const QString leftover = outputParent() + QStringLiteral("/.site.building-4242");
    putStaging(leftover);
    {
        DeletionFailure failing(leftover + QStringLiteral("/images/Logo.gif"), EACCES);
        auto b = builder(allKinds());
        ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
        EXPECT_EQ(b->unremovedFolders(),
                  QStringList{QStringLiteral("The folder ") + leftover + QStringLiteral(" cannot be deleted: ")
                              + qt_error_string(EACCES)});
        EXPECT_GE(failing.failed(), 1);
        // Still known as the builder's.
        EXPECT_TRUE(QFileInfo(leftover + QLatin1Char('/') + QLatin1String(WebSiteMarker)).isFile());
    }
    auto b = builder(allKinds());
    ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    EXPECT_EQ(b->unremovedFolders(), QStringList());
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

// The marker goes last: a deletion cut short (a cancel, the program's end) leaves a folder the next build knows.
TEST_F(WebSiteBuilderTest, ADeletionCutShortLeavesTheMarkerForTheNextTime)
{
    const QString leftover = outputParent() + QStringLiteral("/.site.building-4242");
    const QString marker = leftover + QLatin1Char('/') + QLatin1String(WebSiteMarker);
    putStaging(leftover, 40);
    const int entries = int(QDir(leftover).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size());
    int asked = 0;
    bool markerWentEarly = false;
    // Stopped near the end.
    EXPECT_EQ(RemoveWebSiteLeftovers(outputDir(),
                                     [&] {
                                         markerWentEarly = markerWentEarly || !QFile::exists(marker);
                                         return ++asked >= entries;
                                     }),
              QStringList());
    EXPECT_FALSE(markerWentEarly);
    ASSERT_TRUE(QFileInfo(marker).isFile());
    const qsizetype left = QDir(leftover).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size();
    EXPECT_GE(left, 2);
    EXPECT_LT(left, entries);
    EXPECT_EQ(RemoveWebSiteLeftovers(outputDir()), QStringList());
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

// A build still under way holds its folders locked: another program's sweep leaves them, and takes them once the
// lock is gone.
TEST_F(WebSiteBuilderTest, ALockedLeftoverStaysUntilItsBuildEnds)
{
    const QString running = outputParent() + u"/.site.building-4242"_s;
    putStaging(running);
    const int fd = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const QMap<QString, QByteArray> before = TreeContents(running);
    EXPECT_EQ(RemoveWebSiteLeftovers(outputDir()), QStringList());
    EXPECT_EQ(TreeContents(running), before);
    ::close(fd);
    EXPECT_EQ(RemoveWebSiteLeftovers(outputDir()), QStringList());
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

// A swap without atomic exchange killed between its renames leaves the site's name empty: a whole site beside it
// is put back, the new one before the old; an unfinished staging folder never is. A put-back killed where renames
// cannot refuse a taken name leaves an empty folder at the name, which counts as empty.
struct PutBack
{
    const char *name;
    QStringList beside;       // folders left beside the site, each with its marker and a page naming it
    bool siteThere;           // a site stands at the name
    const char *standing;     // whose page the site shows afterwards, "" for no site
    bool emptyFolder = false; // an empty folder stands at the name
};

class SitePutBackTest : public WebSiteBuilderTest, public ::testing::WithParamInterface<PutBack>
{};

TEST_P(SitePutBackTest, AWholeSiteStandsAtTheNameAndTheRestGoes)
{
    const PutBack &c = GetParam();
    if (c.siteThere) {
        put(outputDir() + QLatin1Char('/') + QLatin1String(WebSiteMarker), "Velloran web site\n");
        put(outputDir() + u"/Index.htm"_s, "site");
    }
    if (c.emptyFolder) {
        ASSERT_TRUE(QDir().mkpath(outputDir()));
    }
    for (qsizetype i = 0; i < c.beside.size(); ++i) {
        const QString folder = outputParent() + QLatin1Char('/') + c.beside[i];
        putStaging(folder);
        put(folder + u"/Index.htm"_s, c.beside[i].toUtf8());
        // Oldest first, a minute apart.
        const struct timespec changed[2] = {{1700000000 + 60 * i, 0}, {1700000000 + 60 * i, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), changed, 0), 0);
    }
    EXPECT_EQ(RemoveWebSiteLeftovers(outputDir()), QStringList());
    EXPECT_EQ(leftovers(outputParent()), QStringList());
    QFile index(outputDir() + u"/Index.htm"_s);
    EXPECT_EQ(index.open(QIODevice::ReadOnly) ? index.readAll() : QByteArray(), QByteArray(c.standing));
    if (*c.standing != 0) {
        EXPECT_TRUE(QFileInfo(outputDir() + QLatin1Char('/') + QLatin1String(WebSiteMarker)).isFile());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SitePutBackTest,
    ::testing::Values(
        PutBack{"NewBeforeOld", {u".site.building-7.new"_s, u".site.building-7.old"_s}, false, ".site.building-7.new"},
        PutBack{"OldAlone", {u".site.building-7.old"_s}, false, ".site.building-7.old"},
        PutBack{"LatestNew", {u".site.building-7.new"_s, u".site.building-9-1.new"_s}, false, ".site.building-9-1.new"},
        PutBack{"UnfinishedNever", {u".site.building-7"_s}, false, ""},
        PutBack{"SiteThere", {u".site.building-7.new"_s, u".site.building-7.old"_s}, true, "site"},
        PutBack{"EmptyFolderThere",
                {u".site.building-7.new"_s, u".site.building-7.old"_s},
                false,
                ".site.building-7.new",
                true},
        PutBack{"EmptyFolderWithoutAWholeSite", {u".site.building-7"_s}, false, "", true}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A name in the staging folder that turned into a link fails its write as a full disk would: the build says so and
// the link's target stays as it was.
TEST_F(WebSiteBuilderTest, APageNameTakenByALinkFailsTheBuildAndFollowsNothing)
{
    QTemporaryDir outside;
    const QString target = outside.filePath(u"kept.htm"_s);
    put(target, "kept");
    auto b = builder(allKinds());
    std::atomic<bool> planted{false};
    b->setPageHook([&](const QString &) {
        // The main page is written last.
        if (!planted.exchange(true))
            QFile::link(target, b->siteFolder() + u"/Index.htm"_s);
    });
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_EQ(b->message(), u"The page Index.htm cannot be written: "_s + qt_error_string(EEXIST));
    EXPECT_EQ(TreeContents(outside.path()), (QMap<QString, QByteArray>{{u"kept.htm"_s, "kept"}}));
    EXPECT_FALSE(QFileInfo::exists(outputDir()));
    EXPECT_TRUE(leftoversGone(outputParent()));
}

// Root's site named in a folder reached through a person's link into a folder of root's (0700): the build fails
// on opening that folder, and root's folder stays as it was.
TEST_F(WebSiteBuilderTest, AnOutputFolderBehindAnotherUsersLinkTakesNothingOfRoots)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user's (lchown) needs root";
    const uid_t person = 4321;
    QTemporaryDir roots;
    put(roots.filePath(u"secret"_s), "root's own");
    ASSERT_EQ(::chmod(QFile::encodeName(roots.path()).constData(), 0700), 0);
    const QMap<QString, QByteArray> rootsBefore = TreeContents(roots.path());
    const QMap<QString, QString> ownersBefore = OwnersAndModes(roots.path());
    const QByteArray link = QFile::encodeName(outputParent() + u"/pub"_s);
    ASSERT_EQ(::symlink(QFile::encodeName(roots.path()).constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), person, person), 0);

    auto b = builder(allKinds(), outputParent() + u"/pub/site"_s);
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_TRUE(b->message().endsWith(qt_error_string(EACCES))) << b->message().toStdString();
    EXPECT_EQ(TreeContents(roots.path()), rootsBefore);
    EXPECT_EQ(OwnersAndModes(roots.path()), ownersBefore);
}

// Root builds into a person's folder while the person, as fast as they can, swaps the staging folder for a link to
// a folder of root's: every file goes into the folder made or fails, and root's folder stays as it was.
TEST_F(WebSiteBuilderTest, ASwappedStagingFolderTakesNothingOfRoots)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a person's rights need root to take";
    const uid_t person = 4321;
    const gid_t group = 4322;
    cn.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO Rec (RecID, RecTitle) SELECT 100 + i, printf('Recording %03d', i) FROM n"_s);
    cn.exec(u"INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) "
            "SELECT RecID + 900, 'Cover', RecID, 'Rec', 1 FROM Rec WHERE RecID > 100"_s);
    for (int id = 1001; id <= 1300; ++id)
        writeData(u"Images"_s, id, "a picture " + QByteArray::number(id));
    QTemporaryDir roots;
    const QString pictures = roots.filePath(u"pictures"_s);
    // Named as a picture of the site is.
    put(pictures + u"/1001"_s, "root's own");
    put(pictures + u"/notes/2"_s, "root's too");
    ::chmod(QFile::encodeName(pictures + u"/1001"_s).constData(), 0600);
    const QMap<QString, QByteArray> rootsBefore = TreeContents(roots.path());
    const QMap<QString, QString> ownersBefore = OwnersAndModes(roots.path());
    ASSERT_EQ(::chown(QFile::encodeName(outputParent()).constData(), person, group), 0);

    auto *swaps = static_cast<std::atomic<int> *>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(swaps, MAP_FAILED);
    new (swaps) std::atomic<int>(0);
    const QByteArray parent = QFile::encodeName(outputParent());
    const QByteArray target = QFile::encodeName(pictures);
    const pid_t loop = ::fork();
    ASSERT_GE(loop, 0);
    if (loop == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0
            || ::setresuid(person, person, person) != 0)
            ::_exit(1);
        for (;;)
            SwapStagingForALink(parent.constData(), target.constData(), *swaps);
    }
    auto b = builder(fromRecordings());
    // The pages wait for the loop's first swap, so that it comes while the build runs however busy the machine is.
    b->setPageHook([swaps, loop](const QString &) {
        while (swaps->load() == 0 && ::waitpid(loop, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const WebSiteOutcome outcome = b->run();
    ::kill(loop, SIGKILL);
    ::waitpid(loop, nullptr, 0);
    EXPECT_TRUE(outcome == WebSiteOutcome::Done || outcome == WebSiteOutcome::Failed) << b->message().toStdString();
    EXPECT_GT(swaps->load(), 0);
    ::munmap(swaps, sizeof(std::atomic<int>));
    EXPECT_EQ(TreeContents(roots.path()), rootsBefore);
    EXPECT_EQ(OwnersAndModes(roots.path()), ownersBefore);
}

} // namespace
} // namespace vl::test
