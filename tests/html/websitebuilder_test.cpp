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

WebSiteOptions fromBits(const char *bits)
{
    WebSiteOptions o;
    bool *f[] = {&o.BuildCps,     &o.BuildPfr,    &o.BuildRec,  &o.BuildCus,
                 &o.BuildRecList, &o.SkipNoImage, &o.SkipNoDoc, &o.OnlyFirstDoc};
    for (int i = 0; i < 8; ++i)
        *f[i] = bits[i] == '1';
    return o;
}

QStringList pagesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}

QStringList leftovers(const QString &parent)
{
    return QDir(parent).entryList({QStringLiteral(".*building*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// What a cancelled build leaves is deleted by a process of its own: true once it has gone.
bool leftoversGone(const QString &parent)
{
    for (int i = 0; i < 3000 && !leftovers(parent).isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return leftovers(parent).isEmpty();
}

// ---------------------------------------------------------------------------------------------------------
// Every option combination: pages valid, links resolving, the count telling the truth.

class WebSiteOptionsTest : public WebSiteTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(WebSiteOptionsTest, EveryPageIsValidAndEveryLinkResolves)
{
    const WebSiteOptions o = fromBits(GetParam());
    auto b = builder(o);
    ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    const QStringList pages = pagesIn(outputDir());
    EXPECT_EQ(b->pagesWritten(), pages.size());
    EXPECT_EQ(b->CountPages(), pages.size());
    EXPECT_TRUE(pages.contains(QStringLiteral("Index.htm")));
    for (const QString &page : pages)
        EXPECT_TRUE(IsValidHtml401Strict(outputDir() + QLatin1Char('/') + page)) << page.toStdString();
    EXPECT_EQ(BrokenLinks(outputDir()), QStringList());
    EXPECT_TRUE(QFileInfo(outputDir() + QLatin1Char('/') + QLatin1String(WebSiteMarker)).isFile());
    EXPECT_EQ(leftovers(outputParent()), QStringList());

    // Names unique ignoring case, ASCII only.
    QSet<QString> lower;
    for (const QString &name : QDir(outputDir() + QStringLiteral("/images")).entryList(QDir::Files)) {
        EXPECT_FALSE(lower.contains(name.toLower())) << name.toStdString();
        lower.insert(name.toLower());
        for (QChar c : name)
            EXPECT_LT(c.unicode(), 128) << name.toStdString();
    }
    // A card page exactly when the card passes the filters of its chosen kind.
    for (const auto &[kind, chosen] :
         {std::pair{QStringLiteral("Cps"), o.BuildCps}, std::pair{QStringLiteral("Pfr"), o.BuildPfr},
          std::pair{QStringLiteral("Rec"), o.BuildRec}, std::pair{QStringLiteral("Cus"), o.BuildCus}})
        for (int id = 1; id <= 4; ++id)
            EXPECT_EQ(pages.contains(kind + QString::number(id) + QStringLiteral(".htm")),
                      chosen && b->HasCardPage(kind, id))
                << kind.toStdString() << id;
}

INSTANTIATE_TEST_SUITE_P(Combinations, WebSiteOptionsTest,
                         ::testing::Values("11111000", "11111100", "11111010", "11111110", "11111001", "00010000",
                                           "10100000", "01000111", "00100000"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

// ---------------------------------------------------------------------------------------------------------

class WebSiteBuilderTest : public WebSiteTest
{
protected:
    void build(const WebSiteOptions &o)
    {
        auto b = builder(o);
        ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    }
};

TEST_F(WebSiteBuilderTest, PagesMatchTheirGoldenText)
{
    build(allKinds());
    for (const char *name :
         {"Index.htm", "Composers.htm", "Custom.htm", "Cps1.htm", "Pfr2.htm", "Rec1.htm", "Rec3.htm", "Cus1.htm"}) {
        const QByteArray actual = sitePage(QString::fromLatin1(name));
        const QString golden = QStringLiteral(VL_HTML_GOLDEN_DIR "/site/") + QString::fromLatin1(name);
        if (qEnvironmentVariableIsSet("VL_UPDATE_GOLDEN")) {
            QDir().mkpath(QFileInfo(golden).absolutePath());
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(actual);
        }
        QFile in(golden);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << golden.toStdString();
        EXPECT_EQ(actual.toStdString(), in.readAll().toStdString()) << name;
    }
}

TEST_F(WebSiteBuilderTest, CardPagesShowWhatTheCatalogueHolds)
{
    build(allKinds());
    const QByteArray cps1 = sitePage(QStringLiteral("Cps1.htm"));
    // The first picture by OrderNbr, and only that one copied.
    EXPECT_TRUE(cps1.contains("src=\"images/11\" width=\"200\" alt=\"Portrait &quot;1&quot;\""));
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/images/11")));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/images/10")));
    // Two paragraphs joined by <br>, their markup characters escaped.
    EXPECT_TRUE(cps1.contains("         First &lt; para<br>Second &amp; para\r\n"));
    EXPECT_TRUE(cps1.contains("<b>Life &amp; &lt;works&gt;</b>"));
    EXPECT_TRUE(cps1.contains("The second text."));
    // Related recordings by title, linked to the pages of the build, with their performers.
    const qsizetype a = cps1.indexOf("<a href=\"Rec2.htm\">A &lt;script&gt;x&lt;/script&gt; (Plain) </a>");
    const qsizetype b =
        cps1.indexOf("<a href=\"Rec1.htm\">B Symphonies 5 &amp; 7 (Deutsche &lt;Gram&gt; &amp; Co) </a>");
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    EXPECT_TRUE(cps1.contains("          Gould /  Karajan\r\n"));

    // A picture row whose file is missing, or is no regular file, shows no picture.
    EXPECT_FALSE(sitePage(QStringLiteral("Pfr2.htm")).contains("<img style=\"border: 0\" src=\"images/12\""));
    EXPECT_FALSE(sitePage(QStringLiteral("Cus1.htm")).contains("images/14"));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/images/14")));
    // An empty document title gives an empty bold cell.
    EXPECT_TRUE(sitePage(QStringLiteral("Pfr1.htm")).contains("         <b></b>\r\n"));

    const QByteArray rec1 = sitePage(QStringLiteral("Rec1.htm"));
    EXPECT_TRUE(rec1.contains("<B>Support:</B> CD (2)  -  <B>Spars:</B> DDD"));
    EXPECT_TRUE(rec1.contains("src=\"images/CD.gif\" width=\"32\""));
    EXPECT_TRUE(rec1.contains("src=\"images/1Lab\" width=\"70\""));
    EXPECT_TRUE(rec1.contains("<B>Rating:</B>  Excellent\r\n<img style=\"border: 0\" src=\"images/heart.gif\""));
    EXPECT_TRUE(rec1.contains("<B>Notes:</B>  Note &lt;1&gt;"));
    // Artists as stored, linked to their pages; works by position, a lost composer shown as "Opus".
    EXPECT_TRUE(rec1.contains("<a href=\"Cps1.htm\">Ludwig van Beethoven</a> / <a href=\"Cps3.htm\">"));
    EXPECT_TRUE(rec1.contains("<a href=\"Pfr1.htm\">Herbert Karajan</a> / <a href=\"Pfr3.htm\">Glenn Gould</a>"));
    const qsizetype w1 = rec1.indexOf("         01.\r\n");
    const qsizetype w2 = rec1.indexOf("         02.\r\n");
    const qsizetype w10 = rec1.indexOf("         10.\r\n");
    EXPECT_GE(w1, 0);
    EXPECT_GT(w2, w1);
    EXPECT_GT(w10, w2);
    EXPECT_TRUE(rec1.contains("Symphony No. 5  Op. 67  (Allegro con brio)"));
    EXPECT_TRUE(rec1.contains(
        "         <b></b>\r\n      </td>\r\n      <td style=\"width: 5%; font-size: 10pt;\">\r\n         10."));
    EXPECT_TRUE(rec1.contains("Lost &lt;piece&gt;  Opus 3 "));
    EXPECT_TRUE(rec1.contains("<b>Smith &amp; &lt;b&gt;Sons&lt;/b&gt;</b>"));
    EXPECT_TRUE(rec1.contains("Prelude  "));

    // No support: the generic icon; no label: no logo cell; the logo copied once for two recordings.
    EXPECT_TRUE(sitePage(QStringLiteral("Rec2.htm")).contains("src=\"images/Support.gif\""));
    EXPECT_TRUE(sitePage(QStringLiteral("Rec3.htm")).contains("src=\"images/Support.gif\""));
    EXPECT_FALSE(sitePage(QStringLiteral("Rec3.htm")).contains("Lab\""));
    EXPECT_TRUE(sitePage(QStringLiteral("Rec4.htm")).contains("src=\"images/1Lab\""));
    EXPECT_FALSE(sitePage(QStringLiteral("Rec2.htm")).contains("Lab\" width"));
    // A damaged document still gives its block.
    EXPECT_TRUE(sitePage(QStringLiteral("Rec2.htm")).contains("<b>Damaged</b>"));

    // Relations: the gone composer left out, the others linked.
    const QByteArray cus1 = sitePage(QStringLiteral("Cus1.htm"));
    EXPECT_TRUE(cus1.contains("         <a href=\"Cps1.htm\">Ludwig van Beethoven 1770-1827</a>      </td>"));
    EXPECT_TRUE(cus1.contains("         <a href=\"Pfr3.htm\">Glenn Gould</a>      </td>"));
    EXPECT_TRUE(
        cus1.contains("<a href=\"Rec2.htm\">A &lt;script&gt;x&lt;/script&gt;</a> / <a href=\"Rec3.htm\">Zeta</a>"));
    EXPECT_TRUE(sitePage(QStringLiteral("Cus3.htm")).contains("<b>Related Composers: </b>      </td>"));
}

TEST_F(WebSiteBuilderTest, ListPagesLinkOnlyCardsWithAPage)
{
    WebSiteOptions o = allKinds();
    o.SkipNoImage = true;
    build(o);
    const QByteArray composers = sitePage(QStringLiteral("Composers.htm"));
    EXPECT_TRUE(composers.contains("<a href=\"Cps1.htm\">Beethoven Ludwig van 1770-1827</a>"));
    // Last name, two blanks, years when the first name is empty; escaped.
    EXPECT_TRUE(composers.contains("             Smith &amp; &lt;b&gt;Sons&lt;/b&gt;  1900\r\n"));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/Cps2.htm")));
    // A custom item in two sub-categories: listed twice, one page.
    const QByteArray custom = sitePage(QStringLiteral("Custom.htm"));
    EXPECT_EQ(custom.count("<a href=\"Cus1.htm\">Concert hall</a>"), 2);
    // The related recording without a picture is listed without a link.
    const QByteArray cps1 = sitePage(QStringLiteral("Cps1.htm"));
    EXPECT_TRUE(cps1.contains("          A &lt;script&gt;x&lt;/script&gt; (Plain) \r\n"));

    WebSiteOptions onlyCps;
    onlyCps.BuildCps = true;
    build(onlyCps);
    const QByteArray index = sitePage(QStringLiteral("Index.htm"));
    EXPECT_TRUE(index.contains("<a href=\"Composers.htm\">Composers</a>"));
    EXPECT_TRUE(index.contains("             Performers\r\n"));
    EXPECT_TRUE(index.contains("<title>My &lt;collection&gt;</title>"));
    // Recording pages not built: no related recordings, no links to recordings anywhere.
    EXPECT_FALSE(sitePage(QStringLiteral("Cps1.htm")).contains("Related recordings"));
}

// A browser names its tabs and bookmarks by the page title: each page is titled as it is headed.
TEST_F(WebSiteBuilderTest, PagesAreTitledAsTheyAreHeaded)
{
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (5, '  ')"));
    const struct
    {
        const char *mainTitle;
        const char *page;
        const char *title;
    } cases[] = {
        {"My <collection>", "Index.htm", "My &lt;collection&gt;"},
        {"", "Index.htm", "Home"},
        {"  ", "Index.htm", "Home"},
        {"", "Composers.htm", "Composers"},
        {"", "Custom.htm", "Custom"},
        {"", "Cps1.htm", "Beethoven Ludwig van 1770-1827"},
        {"", "Cps2.htm", "Smith &amp; &lt;b&gt;Sons&lt;/b&gt;  1900"},
        {"", "Pfr1.htm", "Karajan Herbert"},
        {"", "Rec1.htm", "B Symphonies 5 &amp; 7"},
        {"", "Cus2.htm", "Tour &lt;2024&gt; &amp; &quot;more&quot;"},
        {"", "Rec5.htm", "Rec5"}, // no name to show
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mainTitle) + " " + c.page);
        WebSiteEnvironment env = environment();
        env.settings.MainPageTitle = QString::fromLatin1(c.mainTitle);
        WebSiteBuilder b(cn, allKinds(), env);
        ASSERT_EQ(b.run(), WebSiteOutcome::Done) << b.message().toStdString();
        const QByteArray page = sitePage(QString::fromLatin1(c.page));
        EXPECT_TRUE(page.contains(QByteArray("<title>" + QByteArray(c.title) + "</title>")))
            << page.left(900).toStdString();
    }
}

TEST_F(WebSiteBuilderTest, EmptyListGivesAValidPage)
{
    cn.exec(QStringLiteral("DELETE FROM Cps"));
    WebSiteOptions o;
    o.BuildCps = true;
    auto b = builder(o);
    ASSERT_EQ(b->run(), WebSiteOutcome::Done);
    EXPECT_EQ(b->pagesWritten(), 2);
    EXPECT_TRUE(IsValidHtml401Strict(outputDir() + QStringLiteral("/Composers.htm")));
}

TEST_F(WebSiteBuilderTest, SnapshotTextsEqualTheCardWindowsTexts)
{
    auto b = builder(allKinds());
    b->loadSnapshot();
    for (qint32 rec = 1; rec <= 4; ++rec)
        EXPECT_EQ(b->snapshot().recPerformers.value(rec), RecPerformersNames(cn, rec)) << rec;
    EXPECT_EQ(WebSiteBuilder::RelatedRecSql(QStringLiteral("Rec")), QString());
    EXPECT_EQ(WebSiteBuilder::RelatedRecSql(QStringLiteral("Cus")), QString());
    for (const QString &kind : {QStringLiteral("Cps"), QStringLiteral("Pfr")})
        for (qint32 id = 1; id <= 3; ++id) {
            Recordset rs = cn.query(WebSiteBuilder::RelatedRecSql(kind), {id});
            QList<qint32> ids;
            while (rs.next())
                ids << qint32(rs.integer(0));
            EXPECT_EQ((kind == QLatin1String("Cps") ? b->snapshot().cpsRecs : b->snapshot().pfrRecs).value(id), ids)
                << kind.toStdString() << id;
        }
}

TEST_F(WebSiteBuilderTest, BackgroundIsCopiedAndNamedInTheSite)
{
    const QString bg = dataFolder(QStringLiteral("Media/my bg's (1)é.png"));
    QFile f(bg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNG");
    f.close();
    WebSiteEnvironment env = environment();
    env.settings.BackgroundImage = QStringLiteral("file://") + bg;
    WebSiteOptions o;
    o.BuildPfr = true;
    WebSiteBuilder b(cn, o, env);
    ASSERT_EQ(b.run(), WebSiteOutcome::Done);
    EXPECT_TRUE(sitePage(QStringLiteral("Index.htm")).contains("url('images/background-my_bg_s__1__.png')"));
    EXPECT_EQ(BrokenLinks(outputDir()), QStringList());
}

// A link in a data folder once put the file it names (any file of the machine) into the site.
TEST_F(WebSiteBuilderTest, OnlyTheDataFoldersOwnFilesArePublishedAndTheRestIsLogged)
{
    const QString secret = m_out.path() + QStringLiteral("/passwd");
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("root:x:0:0:secret line\n");
    f.close();
    const struct
    {
        const char *folder;
        qint32 id; // a card's file that the catalogue names and the fixture left without a file
        const char *why;
    } cases[] = {
        {"Images", 12, "it is a link"},             // Pfr2's picture
        {"Labels", 2, "it has other hard links"},   // the logo of Rec2's label, a second name of the secret
        {"Documents", 23, "it is a link"},          // Cus2's document, whose text a page would show
        {"Images", 14, "it is not a regular file"}, // the fixture's FIFO
        {"Images", 13, "it has other hard links"},  // a picture that was there
    };
    // A data folder that is itself a link (to another disk, say) is still the catalogue's own.
    WebSiteEnvironment env = environment();
    const QString linkedImages = m_out.path() + QStringLiteral("/images-elsewhere");
    ASSERT_TRUE(QFile::link(env.folders.Images, linkedImages));
    env.folders.Images = linkedImages;
    const QMap<QString, QString> folders{{QStringLiteral("Images"), env.folders.Images},
                                         {QStringLiteral("Labels"), env.folders.Labels},
                                         {QStringLiteral("Documents"), env.folders.Documents}};
    QStringList expected;
    for (const auto &c : cases) {
        const QString path = folders.value(QString::fromLatin1(c.folder)) + QLatin1Char('/') + QString::number(c.id);
        if (QString::fromLatin1(c.why) == QLatin1String("it is a link")) {
            ASSERT_TRUE(QFile::link(secret, path)) << path.toStdString();
        } else if (QString::fromLatin1(c.why) == QLatin1String("it has other hard links")) {
            QFile::remove(path);
            ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(path).constData()), 0)
                << path.toStdString();
        }
        expected << QStringLiteral("Skipped %1: %2.").arg(path, QString::fromLatin1(c.why));
    }

    WebSiteBuilder b(cn, allKinds(), env);
    ASSERT_EQ(b.run(), WebSiteOutcome::Done) << b.message().toStdString();
    const QMap<QString, QByteArray> site = TreeContents(outputDir());
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        EXPECT_FALSE(it.value().contains("secret line")) << it.key().toStdString();
    EXPECT_FALSE(site.contains(QStringLiteral("images/12")));
    EXPECT_FALSE(site.contains(QStringLiteral("images/2Lab")));
    EXPECT_TRUE(site.contains(QStringLiteral("images/11")));
    EXPECT_TRUE(site.contains(QStringLiteral("images/1Lab")));
    EXPECT_TRUE(sitePage(QStringLiteral("Cps1.htm")).contains("The second text."));
    EXPECT_EQ(BrokenLinks(outputDir()), QStringList());
    QStringList log = b.log();
    log.sort();
    expected.sort();
    EXPECT_EQ(log, expected);
}

// ---------------------------------------------------------------------------------------------------------
// The output folder: what is refused, what is replaced, what survives a failed build.

TEST_F(WebSiteBuilderTest, RefusedFoldersStayByteIdentical)
{
    const QString home = m_out.path() + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/docs"));
    QFile(home + QStringLiteral("/docs/letter.txt")).open(QIODevice::WriteOnly);
    QDir().mkpath(m_out.path() + QStringLiteral("/real"));
    QFile::link(m_out.path() + QStringLiteral("/real"), m_out.path() + QStringLiteral("/link"));
    QFile file(m_out.path() + QStringLiteral("/afile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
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
    QFile::link(outside, outputDir() + QStringLiteral("/images/out"));
    build(allKinds());
    EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/keep.txt")));
}

TEST_F(WebSiteBuilderTest, FailureAndCancelKeepTheOldSite)
{
    build(allKinds());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());

    {
        auto b = builder(allKinds());
        b->failWritingOf(QStringLiteral("Rec1.htm"));
        EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
        EXPECT_TRUE(b->message().contains(QStringLiteral("Rec1.htm")));
    }
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_EQ(leftovers(outputParent()), QStringList());

    {
        auto b = builder(allKinds());
        b->cancel();
        EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
    }
    {
        // Cancel from another thread while pages are being written.
        auto b = builder(allKinds());
        WebSiteBuilder *raw = b.get();
        // Pages are written by several workers, so the count can pass 3 between two hook calls.
        auto once = std::make_shared<std::atomic_bool>(false);
        b->setPageHook([raw, once](const QString &) {
            if (raw->pagesWritten() >= 3 && !once->exchange(true))
                std::thread([raw] { raw->cancel(); }).join();
        });
        EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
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
    WebSiteOptions o;
    o.BuildPfr = true;
    return o;
}

struct DiskFault
{
    const char *name;
    int error;
    // Arms the fault for the build; it holds while what is returned (or the builder) lives.
    std::shared_ptr<void> (*arm)(WebSiteBuilder &);
    friend void PrintTo(const DiskFault &fault, std::ostream *out) { *out << fault.name; }
};

class WebSiteDiskFaultTest : public WebSiteBuilderTest, public ::testing::WithParamInterface<DiskFault>
{};

TEST_P(WebSiteDiskFaultTest, PreviousSiteStaysByteIdenticalAndTheReasonIsGiven)
{
    build(performersOnly());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    auto b = builder(allKinds());
    const std::shared_ptr<void> fault = GetParam().arm(*b);
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_TRUE(b->message().contains(qt_error_string(GetParam().error))) << b->message().toStdString();
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, WebSiteDiskFaultTest,
                         ::testing::Values(DiskFault{"ClosesOverQuota", EDQUOT,
                                                     [](WebSiteBuilder &b) {
                                                         FailClosesOfPages(b, EDQUOT);
                                                         return std::shared_ptr<void>();
                                                     }},
                                           DiskFault{"FileSystemFlush", EIO,
                                                     [](WebSiteBuilder &) {
                                                         return std::shared_ptr<void>(
                                                             std::make_shared<DiskFlushFailure>(EIO));
                                                     }}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(WebSiteBuilderTest, SiteReachesTheDiskInOneFlushBeforeTheSwapAndOneAfter)
{
    build(performersOnly());
    const QString parent = QFileInfo(outputParent()).canonicalFilePath();
    bool newSiteInPlace = false;
    DiskFlushLog log([&](const QString &folder) {
        if (folder == parent)
            newSiteInPlace = QFile::exists(outputDir() + QStringLiteral("/Cps1.htm"));
    });
    build(allKinds());
    // Not a flush for each page or picture; the swap's rename is followed by its folder's flush.
    QList<DiskFlush> flushes = log.flushes();
    EXPECT_TRUE(log.unflushedRenames().isEmpty()) << log.unflushedRenames().join(u' ').toStdString();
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
    DiskFlushLog log({}, [&](const QString &path) {
        if (path.contains(QLatin1String("/.site.building-")))
            b->cancel();
    });
    EXPECT_EQ(b->run(), WebSiteOutcome::Cancelled);
    EXPECT_TRUE(b->cancelled()) << "the staging folder's flush was not seen";
    EXPECT_EQ(b->message(), QString());
    EXPECT_EQ(TreeContents(outputDir()), old);
    EXPECT_TRUE(leftoversGone(outputParent()));
}

TEST_F(WebSiteBuilderTest, FailedFlushAfterTheSwapSaysTheNewSiteIsInPlace)
{
    build(performersOnly());
    DiskFlushFailure failing(EIO, DiskFlushFailure::Flushes::OfFolders);
    auto b = builder(allKinds());
    EXPECT_EQ(b->run(), WebSiteOutcome::Unflushed);
    EXPECT_EQ(failing.failed(), 1);
    EXPECT_EQ(b->message(), QStringLiteral("The new web site is in ") + outputDir()
                                + QStringLiteral(", but its folder could not be flushed to disk: ")
                                + qt_error_string(EIO));
    EXPECT_EQ(b->siteFolder(), outputDir());
    EXPECT_TRUE(QFile::exists(outputDir() + QStringLiteral("/Cps1.htm")));
    EXPECT_EQ(leftovers(outputParent()), QStringList());
}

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

TEST_F(WebSiteBuilderTest, DatabaseFailureIsAnErrorNotAShortSite)
{
    build(allKinds());
    const QMap<QString, QByteArray> old = TreeContents(outputDir());
    cn.exec(QStringLiteral("DROP TABLE Relations"));
    auto b = builder(allKinds());
    EXPECT_EQ(b->run(), WebSiteOutcome::Failed);
    EXPECT_TRUE(b->message().startsWith(QStringLiteral("Database error #")));
    EXPECT_EQ(TreeContents(outputDir()), old);
}

} // namespace
} // namespace vl::test
