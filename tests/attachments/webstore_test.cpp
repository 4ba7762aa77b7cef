/*
 * Checks web links from the text a user types to the rows of the Web table. The first tests cover
 * free functions that pack an id and URL into a tag, judge the texts and work out the address to
 * open. The later ones run WebStore on a fresh catalogue, where the same length and blank rules
 * make a refused link throw before anything is stored.
 */
#include "attachments/webstore.h"

#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

namespace vl::test {
namespace {

TEST(WebLinkTag, GivesBackTheIdAndTheWholeUrl)
{
    // The URL has two # signs of its own, so reading the tag back must not cut the URL at either
    // of them.
    const QString url = QStringLiteral("https://example.org/page#part#2");
    const QString tag = webLinkTag(42, url);
    EXPECT_EQ(webIdFromTag(tag), 42);
    EXPECT_EQ(webUrlFromTag(tag), url);
}

TEST(WebLinkCheck, RequiresTextAfterTrimmingAndRefusesOverlongTexts)
{
    const struct
    {
        QString alias, url;
        WebLinkProblem expected;
    } cases[] = {
        {QStringLiteral("Site"), QStringLiteral("https://example.org"), WebLinkProblem::Ok},
        {QStringLiteral("   "), QStringLiteral("https://example.org"), WebLinkProblem::AliasBlank},
        {QStringLiteral("Site"), QStringLiteral(" \t "), WebLinkProblem::UrlBlank},
        {QString(101, QLatin1Char('a')), QStringLiteral("x.org"), WebLinkProblem::AliasTooLong},
        {QString(100, QLatin1Char('a')), QStringLiteral("x.org"), WebLinkProblem::Ok},
        {QStringLiteral("Site"), QStringLiteral("http://x.org/") + QString(237, QLatin1Char('p')), WebLinkProblem::Ok},
        {QStringLiteral("Site"), QStringLiteral("http://x.org/") + QString(238, QLatin1Char('p')),
         WebLinkProblem::UrlTooLong},
        // Blanks around a text do not count against its length.
        {QStringLiteral("  Site  "), QStringLiteral("  ") + QString(250, QLatin1Char('u')) + QStringLiteral("  "),
         WebLinkProblem::Ok},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkWebLink(c.alias, c.url), c.expected) << c.alias.toStdString() << " " << c.url.toStdString();
}

TEST(WebLinkOpen, AHostWithoutSchemeOpensAsHttpAndAnythingElseAsItStands)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"example.org/a?b=1#c", "http://example.org/a?b=1#c"},
        {"www.example.org:8080/x", "http://www.example.org:8080/x"},
        {"https://example.org", "https://example.org"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"/usr/bin/tool", "/usr/bin/tool"},
        {"notes", "notes"},
        {" www.example.org ", "http://www.example.org"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webUrlToOpen(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

class WebStoreTest : public FreshCatalogueTest
{};

TEST_F(WebStoreTest, LinksAreStoredTrimmedPerCardAndTwiceWhenAddedTwice)
{
    WebStore store(cn);
    const QString url = QStringLiteral("https://example.org/it's#top");
    const qint32 a = store.InsertLink(7, QStringLiteral("Cps"), QStringLiteral("  Home  "), QStringLiteral(" ") + url);
    const qint32 b = store.InsertLink(7, QStringLiteral("Cps"), QStringLiteral("Home"), url);
    // Same owner number but another kind: LoadWeb has to match both, or the count below would be
    // 3.
    store.InsertLink(7, QStringLiteral("Pfr"), QStringLiteral("Other card"), url);
    EXPECT_NE(a, b);
    const QList<WebLinkRow> rows = store.LoadWeb(QStringLiteral("Cps"), 7);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].alias, QStringLiteral("Home"));
    EXPECT_EQ(rows[0].url, url);

    EXPECT_TRUE(store.UpdateLink(a, QStringLiteral("Start"), QStringLiteral("www.example.org")));
    EXPECT_EQ(store.LoadLink(a).alias, QStringLiteral("Start"));
    // An id without a row is reported by the return value, whereas texts that break the rules
    // throw.
    EXPECT_FALSE(store.UpdateLink(9999, QStringLiteral("x"), QStringLiteral("y")));
}

TEST_F(WebStoreTest, RefusedLinksStoreNothing)
{
    WebStore store(cn);
    EXPECT_THROW(store.InsertLink(1, QStringLiteral("Cps"), QStringLiteral(" "), QStringLiteral("x.org")),
                 std::invalid_argument);
    // One character over the limit of 250.
    EXPECT_THROW(store.InsertLink(1, QStringLiteral("Cps"), QStringLiteral("a"), QString(251, QLatin1Char('u'))),
                 std::invalid_argument);
    const qint32 id = store.InsertLink(1, QStringLiteral("Cps"), QStringLiteral("a"), QStringLiteral("x.org"));
    // The blank URL must be refused before the row is touched, so the old URL is still there
    // afterwards.
    EXPECT_THROW(store.UpdateLink(id, QStringLiteral("a"), QStringLiteral("  ")), std::invalid_argument);
    EXPECT_EQ(store.LoadLink(id).url, QStringLiteral("x.org"));
    // The one row is the valid link; neither refused insert left anything behind.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Web")).toInt(), 1);
}

TEST_F(WebStoreTest, RemovingSeveralLinksDeletesExactlyThose)
{
    WebStore store(cn);
    QList<qint32> ids;
    for (int i = 0; i < 4; ++i)
        ids << store.InsertLink(3, QStringLiteral("Rec"), QStringLiteral("L%1").arg(i), QStringLiteral("x.org"));
    // The ids leave a gap at ids[1], so a delete by range from first to last would take one row
    // too many. The result is the number of rows deleted.
    EXPECT_EQ(store.Remove_Web({ids[0], ids[2], ids[3]}), 3);
    const QList<WebLinkRow> rows = store.LoadWeb(QStringLiteral("Rec"), 3);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, ids[1]);
}

} // namespace
} // namespace vl::test
