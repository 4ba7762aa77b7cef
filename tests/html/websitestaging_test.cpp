#include "card/recordingrows.h"
#include "html/reportfixture.h"
#include "html/websitefixture.h"
#include "html/websitefolder.h"
#include "platform/connection.h"
#include "platform/recordset.h"
#include "support/diskflushfailure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/stat.h>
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

TEST_F(WebSiteBuilderTest, UnderRootTheSiteBelongsToTheOwnerOfItsFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files away";
    const uid_t user = 4321;
    const gid_t group = 4322;
    ASSERT_EQ(::chown(QFile::encodeName(outputParent()).constData(), user, group), 0);
    build(allKinds());
    QStringList paths{outputDir()};
    for (QDirIterator it(outputDir(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        paths << it.next();
    EXPECT_GT(paths.size(), 20);
    QStringList others;
    for (const QString &path : paths) {
        struct stat st
        {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || st.st_uid != user || st.st_gid != group)
            others << path;
    }
    EXPECT_EQ(others, QStringList());
}

} // namespace
} // namespace vl::test
