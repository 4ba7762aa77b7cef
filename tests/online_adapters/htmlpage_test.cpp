/*
 * Pins down how raw page bytes become text, readability flags and links, and how the small helpers
 * for percentages, search criteria, hosts and counts round and refuse. The page tests mostly go
 * through HtmlPage::fromHtml, which takes bytes, a content type and an address, and then compare
 * the public results. The helper tests call free functions directly. No test shares state with
 * another, so they can run in any order.
 */
#include "online/adapters/htmlpage.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {
QString innerTextOf(const QByteArray &html)
{
    // Naming the charset in the header settles decoding up front, so these cases turn on layout
    // alone.
    const HtmlPage page = HtmlPage::fromHtml(html, "text/html; charset=utf-8", QUrl(u"http://a.test/"_s));
    return page.text;
}
} // namespace

TEST(InnerText, LinesAsThePageShowsThem)
{
    struct Case
    {
        const char *html;
        const char *text;
    };
    // Blocks start a new line, paragraphs are set apart by a blank one, and cells of a row are
    // joined by a space. Line ends are CRLF. Two breaks after "b" give "b\r\n\r\nc": the first
    // ends the line, the second leaves an empty one.
    const Case cases[] = {
        {"<p>a</p><p>b</p>", "a\r\n\r\nb"},
        {"a<br>b<br><br>c", "a\r\nb\r\n\r\nc"},
        {"<div>a</div><div>b</div>", "a\r\nb"},
        {"<ul><li>a<li>b</ul>", "a\r\nb"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\r\nc"},
        {"  lots \n of\t\tspace  ", "lots of space"},
        {"<p> a </p>  <p>\n b</p>", "a\r\n\r\nb"},
        {"x<script>var s = '<p>no</p>';</script>y<style>p{}</style>", "xy"},
        {"Caf&eacute; &amp; &lt;b&gt;", "Café & <b>"},
        {"<p></p><p></p>", ""},
        {"<p>Composer: A<br>Performers: B</p>", "Composer: A\r\nPerformers: B"},
        {"a<span> b </span>c", "a b c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(innerTextOf(QByteArray("<html><body>") + c.html + "</body></html>"), QString::fromUtf8(c.text))
            << c.html;
}

TEST(HtmlPage, NestingIsMeasuredOnTheParsedTree)
{
    // Rows, cells, items and paragraphs whose end tags HTML lets a page leave out: the parser closes them,
    // so a long table or list nests no deeper than a short one.
    QByteArray rows;
    // No row, cell or paragraph is closed here. If each row nested in the one before, the tree
    // would be over 1100 levels deep.
    for (int i = 1; i <= 1100; ++i)
        rows += "<tr><td>" + QByteArray::number(i) + "<td>Cantata<td><p>vocal\n";
    const HtmlPage table =
        HtmlPage::fromHtml("<html><body><table>" + rows + "</table>", "text/html", QUrl(u"http://a.test/"_s));
    EXPECT_TRUE(table.readable);
    EXPECT_EQ(table.tags(QStringLiteral("tr")).size(), 1100);
    EXPECT_TRUE(table.text.endsWith(QStringLiteral("1100 Cantata\r\n\r\nvocal"))) << table.text.right(40).toStdString();

    const struct
    {
        const char *what;
        QByteArray html;
        // Depth decides this, not length: 3000 list items are siblings and stay readable, while
        // 3000 open divs are refused because a stray </span> closes none of them.
        bool readable;
    } cases[] = {
        {"items", "<ul>" + QByteArray("<li>item").repeated(3000) + "</ul>", true},
        {"paragraphs", QByteArray("<p>text").repeated(3000), true},
        {"options", "<select>" + QByteArray("<option>x").repeated(3000) + "</select>", true},
        {"void elements", QByteArray("<br><img src=x><input>").repeated(3000) + "x", true},
        {"100,000 levels", QByteArray("<div>").repeated(100000) + "x", false},
        {"levels the parser keeps open past stray end tags", QByteArray("<div></span>").repeated(3000) + "x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlPage::fromHtml(c.html, "text/html", QUrl(u"http://a.test/"_s)).readable, c.readable) << c.what;
}

TEST(DecodePage, HeaderThenMetaThenWindows1252)
{
    struct Case
    {
        QByteArray body, contentType;
        QString text;
    };
    // Byte 0x80 tells the fallback apart from ISO-8859-1, where it is a control character and not
    // the euro sign. The space after \x80 must stay, since a hex escape would swallow the "caf"
    // that follows.
    const Case cases[] = {
        {"<p>caf\xc3\xa9</p>", "text/html; charset=UTF-8", QStringLiteral("café")},
        {"<p>caf\xe9</p>", "text/html; charset=iso-8859-1", QStringLiteral("café")},
        {"<meta charset=\"utf-8\"><p>caf\xc3\xa9</p>", "text/html", QStringLiteral("café")},
        {"<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"><p>\xe2\x82\xac</p>", "",
         QStringLiteral("€")},
        {"<p>\x80 caf\xe9</p>", "text/html", QStringLiteral("€ café")},
        {"<p>caf\xe9</p>", "text/html; charset=no-such-set", QStringLiteral("café")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HtmlPage::fromHtml(c.body, c.contentType, QUrl(u"http://a.test/"_s)).text, c.text) << c.body.data();
}

TEST(HtmlPage, LinksResolveAgainstTheFinalAddressAndStayOnTheWeb)
{
    HtmlPage page;
    // Setting the address is enough for link(), so nothing is parsed. A relative link replaces
    // "list.aspx?q=1", query included.
    page.url = QUrl(u"http://shop.test/dir/list.aspx?q=1"_s);
    EXPECT_EQ(page.link(u"Album.aspx?id=7"_s), QStringLiteral("http://shop.test/dir/Album.aspx?id=7"));
    EXPECT_EQ(page.link(u"/x y"_s), QStringLiteral("http://shop.test/x%20y"));
    EXPECT_EQ(page.link(u"https://other.test/a"_s), QStringLiteral("https://other.test/a"));
    EXPECT_EQ(page.link(u"javascript:alert(1)"_s), QString());
    EXPECT_EQ(page.link(u"file:///etc/passwd"_s), QString());
    // Plain URL resolution would turn an empty reference into the page's own address; here it must
    // give no link.
    EXPECT_EQ(page.link(u""_s), QString());
}

TEST(SiteText, PercentHalvesToEven)
{
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38.
    const int expected[] = {12, 25, 38, 50, 62, 75, 88, 100};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Percent(k, 8), expected[k - 1]) << k;
    EXPECT_EQ(Percent(1, 3), 33);
    EXPECT_EQ(Percent(2, 3), 67);
    // A zero total gives 0 instead of a division by zero.
    EXPECT_EQ(Percent(1, 0), 0);
}

TEST(SiteText, CriteriaCannotAddParameters)
{
    EXPECT_EQ(EncodeCriterion(QStringLiteral("La Traviata"), QStringLiteral("%20")), QStringLiteral("La%20Traviata"));
    // The second argument is what a space becomes. Left bare, "&" would begin a new parameter and
    // "#" would end the query.
    EXPECT_EQ(EncodeCriterion(QStringLiteral("Bach & Sons=1#x"), QStringLiteral("+")),
              QStringLiteral("Bach+%26+Sons%3D1%23x"));
    EXPECT_EQ(EncodeCriterion(QStringLiteral("Dvořák"), QStringLiteral("+")), QStringLiteral("Dvo%C5%99%C3%A1k"));
}

TEST(SiteText, OnlyTheSiteItselfCounts)
{
    const QString host = QStringLiteral("shop.test:8080");
    EXPECT_TRUE(OnHost(QStringLiteral("http://shop.test:8080/a"), host));
    EXPECT_TRUE(OnHost(QStringLiteral("http://SHOP.test:8080/a"), host));
    EXPECT_FALSE(OnHost(QStringLiteral("http://shop.test:9090/a"), host));
    // A host that merely begins with the site's name must not match, so a prefix comparison would
    // fail here.
    EXPECT_FALSE(OnHost(QStringLiteral("http://shop.test.evil:8080/a"), host));
    EXPECT_FALSE(OnHost(QStringLiteral("ftp://shop.test:8080/a"), host));
    EXPECT_TRUE(OnHost(QStringLiteral("https://shop.test/a"), QStringLiteral("shop.test")));
}

TEST(SiteText, LeadingDigits)
{
    EXPECT_EQ(LeadingDigits(QStringLiteral("2 CD")), 2);
    // Spaces are skipped even between digits, so "1 2" reads as 12, and the "C" ends the number.
    EXPECT_EQ(LeadingDigits(QStringLiteral(" 1 2CD")), 12);
    EXPECT_EQ(LeadingDigits(QStringLiteral("CD")), 0);
    EXPECT_EQ(LeadingDigits(QString()), 0);
}
