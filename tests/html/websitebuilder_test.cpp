/*
 * Builds web sites from the fixture's small catalogue into a temporary folder and checks what
 * lands on disk. The parameterised suite runs the builder under several option combinations and
 * tests what must hold whatever the options: valid HTML, resolving links and page counts that
 * agree. The other tests pin exact texts, titles, order, escaping and which files may be copied.
 * Their expected strings derive from the rows and files that WebSiteTest::SetUp inserts, so a
 * change there has to be followed here. Tests that need changed settings, the log or the snapshot
 * make their own builder instead of calling build.
 */
#include "card/recordingrows.h"
#include "html/reportfixture.h"
#include "html/websitefixture.h"
#include "html/websitefolder.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

// Turns a string of flags into options by position, so the test parameters stay short. "01000111"
// sets BuildPfr, SkipNoImage, SkipNoDoc and OnlyFirstDoc. Exactly eight characters are read, so a
// shorter string would be read past its end.
WebSiteOptions fromBits(const char *bits)
{
    WebSiteOptions o;
    // The order of this table is the meaning of each character in the parameters below; moving an
    // entry silently changes what every combination tests.
    bool *f[] = {&o.BuildCps,     &o.BuildPfr,    &o.BuildRec,  &o.BuildCus,
                 &o.BuildRecList, &o.SkipNoImage, &o.SkipNoDoc, &o.OnlyFirstDoc};
    for (int i = 0; i < 8; ++i)
        *f[i] = bits[i] == '1';
    return o;
}

QStringList pagesIn(const QString &folder)
{
    // Looks only at the top level of the folder, so files in images/ never count as pages.
    return QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
}
// ---------------------------------------------------------------------------------------------------------
// Every option combination: pages valid, links resolving, the count telling the truth.

class WebSiteOptionsTest : public WebSiteTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(WebSiteOptionsTest, EveryPageIsValidAndEveryLinkResolves)
{
    const WebSiteOptions o = fromBits(GetParam());
    auto b = builder(o);
    // A failed run stops the test here, since the checks below would only report the consequences
    // of a site that was not finished.
    ASSERT_EQ(b->run(), WebSiteOutcome::Done) << b->message().toStdString();
    const QStringList pages = pagesIn(outputDir());
    // Three counts must agree: the pages the run says it wrote, the number CountPages works out,
    // and the files really in the folder.
    EXPECT_EQ(b->pagesWritten(), pages.size());
    EXPECT_EQ(b->CountPages(), pages.size());
    EXPECT_TRUE(pages.contains(QStringLiteral("Index.htm")));
    for (const QString &page : pages)
        EXPECT_TRUE(IsValidHtml401Strict(outputDir() + QLatin1Char('/') + page)) << page.toStdString();
    EXPECT_EQ(BrokenLinks(outputDir()), QStringList());
    EXPECT_TRUE(QFileInfo(outputDir() + QLatin1Char('/') + QLatin1String(WebSiteMarker)).isFile());
    // A finished build must leave no hidden working folder beside the site, which is why the
    // parent is searched and not the site itself.
    EXPECT_EQ(leftovers(outputParent()), QStringList());

    // Names unique ignoring case, ASCII only.
    QSet<QString> lower;
    // On a file system that ignores case, two names differing only in case would be one file, so
    // each name is compared in lower case with those already seen.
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

// The flag string doubles as the test name. Google Test needs such names to be unique and made of
// letters, digits and underscores, so a combination may be listed only once.
INSTANTIATE_TEST_SUITE_P(Combinations, WebSiteOptionsTest,
                         ::testing::Values("11111000", "11111100", "11111010", "11111110", "11111001", "00010000",
                                           "10100000", "01000111", "00100000"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

// ---------------------------------------------------------------------------------------------------------

TEST_F(WebSiteBuilderTest, PagesMatchTheirGoldenText)
{
    build(allKinds());
    for (const char *name :
         {"Index.htm", "Composers.htm", "Custom.htm", "Cps1.htm", "Pfr2.htm", "Rec1.htm", "Rec3.htm", "Cus1.htm"}) {
        // Read without text translation, so the comparison further down covers the line endings
        // too. A missing page reads as empty and fails against its golden file.
        const QByteArray actual = sitePage(QString::fromLatin1(name));
        const QString golden = QStringLiteral(VL_HTML_GOLDEN_DIR "/site/") + QString::fromLatin1(name);
        // Being set is enough, whatever the value, even 0. The fresh page is then stored as the
        // golden file and the comparison below reads it back, so such a run accepts the current
        // output.
        if (qEnvironmentVariableIsSet("VL_UPDATE_GOLDEN")) {
            QDir().mkpath(QFileInfo(golden).absolutePath());
            // Closed at the end of this block, which puts the bytes in the file before it is
            // opened again for reading.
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
    // Document 21 is the composer's second one. It appears because allKinds leaves OnlyFirstDoc at
    // its default.
    EXPECT_TRUE(cps1.contains("The second text."));
    // Related recordings by title, linked to the pages of the build, with their performers.
    const qsizetype a = cps1.indexOf("<a href=\"Rec2.htm\">A &lt;script&gt;x&lt;/script&gt; (Plain) </a>");
    const qsizetype b =
        cps1.indexOf("<a href=\"Rec1.htm\">B Symphonies 5 &amp; 7 (Deutsche &lt;Gram&gt; &amp; Co) </a>");
    // indexOf gives -1 for a missing text, so these two checks together prove that both links
    // exist and that A comes before B, although recording 2 has the higher id.
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    // Gould before Karajan agrees with their Pos of 0 and 1. The artist line of Rec1.htm, checked
    // further down, expects the opposite order, the one in which the rows were inserted.
    EXPECT_TRUE(cps1.contains("          Gould /  Karajan\r\n"));

    // A picture row whose file is missing, or is no regular file, shows no picture.
    EXPECT_FALSE(sitePage(QStringLiteral("Pfr2.htm")).contains("<img style=\"border: 0\" src=\"images/12\""));
    EXPECT_FALSE(sitePage(QStringLiteral("Cus1.htm")).contains("images/14"));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/images/14")));
    // An empty document title gives an empty bold cell.
    EXPECT_TRUE(sitePage(QStringLiteral("Pfr1.htm")).contains("         <b></b>\r\n"));

    const QByteArray rec1 = sitePage(QStringLiteral("Rec1.htm"));
    // Recording 1 has UnitsNbr 2 and Spars DDD; the number of units stands in brackets after the
    // support.
    EXPECT_TRUE(rec1.contains("<B>Support:</B> CD (2)  -  <B>Spars:</B> DDD"));
    EXPECT_TRUE(rec1.contains("src=\"images/CD.gif\" width=\"32\""));
    // Logos share the images folder with pictures. The suffix keeps label 1 apart from a picture
    // with id 1.
    EXPECT_TRUE(rec1.contains("src=\"images/1Lab\" width=\"70\""));
    EXPECT_TRUE(rec1.contains("<B>Rating:</B>  Excellent\r\n<img style=\"border: 0\" src=\"images/heart.gif\""));
    EXPECT_TRUE(rec1.contains("<B>Notes:</B>  Note &lt;1&gt;"));
    // Artists as stored, linked to their pages; works by position, a lost composer shown as "Opus".
    EXPECT_TRUE(rec1.contains("<a href=\"Cps1.htm\">Ludwig van Beethoven</a> / <a href=\"Cps3.htm\">"));
    EXPECT_TRUE(rec1.contains("<a href=\"Pfr1.htm\">Herbert Karajan</a> / <a href=\"Pfr3.htm\">Glenn Gould</a>"));
    const qsizetype w1 = rec1.indexOf("         01.\r\n");
    const qsizetype w2 = rec1.indexOf("         02.\r\n");
    const qsizetype w10 = rec1.indexOf("         10.\r\n");
    // The works were inserted with Pos 1, 10 and 2. Finding 01, 02 and 10 in this order rules out
    // both insertion order and sorting as text, which would put 10 before 2.
    EXPECT_GE(w1, 0);
    EXPECT_GT(w2, w1);
    EXPECT_GT(w10, w2);
    // Put together from three rows: the title and 67 from the composition, "Op." from the
    // composer's CatAcr, and the excerpt in brackets from CompOnRec.
    EXPECT_TRUE(rec1.contains("Symphony No. 5  Op. 67  (Allegro con brio)"));
    // The work at position 10 names composer 99, who does not exist, so the composer cell before
    // it stays empty but is still written.
    EXPECT_TRUE(rec1.contains(
        "         <b></b>\r\n      </td>\r\n      <td style=\"width: 5%; font-size: 10pt;\">\r\n         10."));
    EXPECT_TRUE(rec1.contains("Lost &lt;piece&gt;  Opus 3 "));
    EXPECT_TRUE(rec1.contains("<b>Smith &amp; &lt;b&gt;Sons&lt;/b&gt;</b>"));
    EXPECT_TRUE(rec1.contains("Prelude  "));

    // No support: the generic icon; no label: no logo cell; the logo copied once for two recordings.
    EXPECT_TRUE(sitePage(QStringLiteral("Rec2.htm")).contains("src=\"images/Support.gif\""));
    // Recording 3 does have a SupportID, 999, but it is expected to look the same as recording 2,
    // which has none.
    EXPECT_TRUE(sitePage(QStringLiteral("Rec3.htm")).contains("src=\"images/Support.gif\""));
    EXPECT_FALSE(sitePage(QStringLiteral("Rec3.htm")).contains("Lab\""));
    EXPECT_TRUE(sitePage(QStringLiteral("Rec4.htm")).contains("src=\"images/1Lab\""));
    // Recording 2 has a label, but no logo file was written for label 2, so no image may be shown
    // for it.
    EXPECT_FALSE(sitePage(QStringLiteral("Rec2.htm")).contains("Lab\" width"));
    // A damaged document still gives its block.
    EXPECT_TRUE(sitePage(QStringLiteral("Rec2.htm")).contains("<b>Damaged</b>"));

    // Relations: the gone composer left out, the others linked.
    const QByteArray cus1 = sitePage(QStringLiteral("Cus1.htm"));
    // Matching through to the closing cell proves that the relation to composer 999 leaves neither
    // a name nor a dangling separator.
    EXPECT_TRUE(cus1.contains("         <a href=\"Cps1.htm\">Ludwig van Beethoven 1770-1827</a>      </td>"));
    EXPECT_TRUE(cus1.contains("         <a href=\"Pfr3.htm\">Glenn Gould</a>      </td>"));
    EXPECT_TRUE(
        cus1.contains("<a href=\"Rec2.htm\">A &lt;script&gt;x&lt;/script&gt;</a> / <a href=\"Rec3.htm\">Zeta</a>"));
    // Custom item 3 has no relations at all; the heading stays and the cell after it is empty.
    EXPECT_TRUE(sitePage(QStringLiteral("Cus3.htm")).contains("<b>Related Composers: </b>      </td>"));
}

TEST_F(WebSiteBuilderTest, ListPagesLinkOnlyCardsWithAPage)
{
    WebSiteOptions o = allKinds();
    // Of the composers only number 1 has a picture row, so 2 and 3 lose their pages but stay in
    // the list as plain text.
    o.SkipNoImage = true;
    build(o);
    const QByteArray composers = sitePage(QStringLiteral("Composers.htm"));
    EXPECT_TRUE(composers.contains("<a href=\"Cps1.htm\">Beethoven Ludwig van 1770-1827</a>"));
    // Last name, two blanks, years when the first name is empty; escaped.
    EXPECT_TRUE(composers.contains("             Smith &amp; &lt;b&gt;Sons&lt;/b&gt;  1900\r\n"));
    EXPECT_FALSE(QFile::exists(outputDir() + QStringLiteral("/Cps2.htm")));
    // A custom item in two sub-categories: listed twice, one page.
    const QByteArray custom = sitePage(QStringLiteral("Custom.htm"));
    // The only picture row of Cus1 is 14, whose file is a FIFO. The page is still expected under
    // SkipNoImage, so the row decides and not the file.
    EXPECT_EQ(custom.count("<a href=\"Cus1.htm\">Concert hall</a>"), 2);
    // The related recording without a picture is listed without a link.
    const QByteArray cps1 = sitePage(QStringLiteral("Cps1.htm"));
    EXPECT_TRUE(cps1.contains("          A &lt;script&gt;x&lt;/script&gt; (Plain) \r\n"));

    // Builds again into the same output folder, so the pages read from here on belong to a site
    // with composers only.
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
    // The title is two blanks, not empty, to prove that a blank title also falls back to the
    // page's own name, Rec5.
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (5, '  ')"));
    const struct
    {
        // Matters for the Index.htm rows; the card and list pages take their titles from their own
        // headings, so those rows leave it empty.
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
    // Every case runs a complete build into the same folder, and the trace names the title and
    // page that failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mainTitle) + " " + c.page);
        WebSiteEnvironment env = environment();
        env.settings.MainPageTitle = QString::fromLatin1(c.mainTitle);
        WebSiteBuilder b(cn, allKinds(), env);
        ASSERT_EQ(b.run(), WebSiteOutcome::Done) << b.message().toStdString();
        const QByteArray page = sitePage(QString::fromLatin1(c.page));
        // Searching for the whole element, both tags included, makes any extra text around the
        // title a failure.
        EXPECT_TRUE(page.contains(QByteArray("<title>" + QByteArray(c.title) + "</title>")))
            << page.left(900).toStdString();
    }
}

TEST_F(WebSiteBuilderTest, EmptyListGivesAValidPage)
{
    // With no composers left the list has no entries, a case to check apart because HTML 4.01
    // Strict does not allow an empty list or table.
    cn.exec(QStringLiteral("DELETE FROM Cps"));
    WebSiteOptions o;
    o.BuildCps = true;
    auto b = builder(o);
    ASSERT_EQ(b->run(), WebSiteOutcome::Done);
    // Index.htm and Composers.htm; no card is left to get a page.
    EXPECT_EQ(b->pagesWritten(), 2);
    EXPECT_TRUE(IsValidHtml401Strict(outputDir() + QStringLiteral("/Composers.htm")));
}

TEST_F(WebSiteBuilderTest, SnapshotTextsEqualTheCardWindowsTexts)
{
    auto b = builder(allKinds());
    // Only the data is loaded and no site is written, so the texts can be compared directly with
    // those the card code reads from the database.
    b->loadSnapshot();
    for (qint32 rec = 1; rec <= 4; ++rec)
        EXPECT_EQ(b->snapshot().recPerformers.value(rec), RecPerformersNames(cn, rec)) << rec;
    // Recordings and custom items have no related recordings query, which is told by an empty
    // string.
    EXPECT_EQ(WebSiteBuilder::RelatedRecSql(QStringLiteral("Rec")), QString());
    EXPECT_EQ(WebSiteBuilder::RelatedRecSql(QStringLiteral("Cus")), QString());
    for (const QString &kind : {QStringLiteral("Cps"), QStringLiteral("Pfr")})
        for (qint32 id = 1; id <= 3; ++id) {
            Recordset rs = cn.query(WebSiteBuilder::RelatedRecSql(kind), {id});
            QList<qint32> ids;
            while (rs.next())
                ids << qint32(rs.integer(0));
            // Lists compare in order, so the snapshot must sort as the query does. A card without
            // recordings has an empty list on both sides.
            EXPECT_EQ((kind == QLatin1String("Cps") ? b->snapshot().cpsRecs : b->snapshot().pfrRecs).value(id), ids)
                << kind.toStdString() << id;
        }
}

TEST_F(WebSiteBuilderTest, BackgroundIsCopiedAndNamedInTheSite)
{
    // Each blank, apostrophe, bracket and accented letter becomes one underscore, so "my bg's
    // (1)é.png" ends as "my_bg_s__1__.png" behind the prefix. An apostrophe left in the name would
    // end the url('...') early.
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
    // Lies beside the site folder and outside the data folders; its text is the mark searched for
    // in every published file.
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
    // Uses the linked path for Images, because the expected log lines must name each file by the
    // path the builder was given.
    const QMap<QString, QString> folders{{QStringLiteral("Images"), env.folders.Images},
                                         {QStringLiteral("Labels"), env.folders.Labels},
                                         {QStringLiteral("Documents"), env.folders.Documents}};
    QStringList expected;
    for (const auto &c : cases) {
        const QString path = folders.value(QString::fromLatin1(c.folder)) + QLatin1Char('/') + QString::number(c.id);
        // The reason serves twice: it selects how the file is planted and is the text expected in
        // the log. The FIFO matches neither branch because SetUp has already made it.
        if (QString::fromLatin1(c.why) == QLatin1String("it is a link")) {
            ASSERT_TRUE(QFile::link(secret, path)) << path.toStdString();
        } else if (QString::fromLatin1(c.why) == QLatin1String("it has other hard links")) {
            // A hard link cannot replace an existing file, and picture 13 exists. For label 2
            // there is nothing to remove and the result is ignored.
            QFile::remove(path);
            // Hard links work only within one file system, so the temporary folder and the data
            // folders must share one; the assertion reports it otherwise.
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
    // Ordinary files must still be published, this one through the linked Images folder.
    EXPECT_TRUE(site.contains(QStringLiteral("images/11")));
    EXPECT_TRUE(site.contains(QStringLiteral("images/1Lab")));
    EXPECT_TRUE(sitePage(QStringLiteral("Cps1.htm")).contains("The second text."));
    // A refused file must not be referred to either, or its link would point at nothing.
    EXPECT_EQ(BrokenLinks(outputDir()), QStringList());
    QStringList log = b.log();
    // Sorted so that the order of the messages does not matter. A missing, extra or repeated line
    // still fails, as exactly one is expected for each of the five files.
    log.sort();
    expected.sort();
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace vl::test
