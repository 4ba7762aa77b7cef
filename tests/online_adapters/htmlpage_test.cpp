#include "online/adapters/htmlpage.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {
QString innerTextOf(const QByteArray &html)
{
    const HtmlPage page = HtmlPage::fromHtml(html, "text/html; charset=utf-8", QUrl("http://a.test/"));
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

TEST(InnerText, DeepMarkupIsNotParsed)
{
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    const HtmlPage page = HtmlPage::fromHtml(deep + "x", "text/html", QUrl("http://a.test/"));
    EXPECT_FALSE(page.readable);
    // Unclosed paragraphs and void elements do not count as nesting.
    QByteArray flat;
    for (int i = 0; i < 5000; ++i)
        flat += "<br><img src=x><input>";
    EXPECT_FALSE(NestsTooDeep(flat, 2000));
}

TEST(DecodePage, HeaderThenMetaThenWindows1252)
{
    struct Case
    {
        QByteArray body, contentType;
        QString text;
    };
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
        EXPECT_EQ(HtmlPage::fromHtml(c.body, c.contentType, QUrl("http://a.test/")).text, c.text) << c.body.data();
}

TEST(HtmlPage, LinksResolveAgainstTheFinalAddressAndStayOnTheWeb)
{
    HtmlPage page;
    page.url = QUrl("http://shop.test/dir/list.aspx?q=1");
    EXPECT_EQ(page.link("Album.aspx?id=7"), QStringLiteral("http://shop.test/dir/Album.aspx?id=7"));
    EXPECT_EQ(page.link("/x y"), QStringLiteral("http://shop.test/x%20y"));
    EXPECT_EQ(page.link("https://other.test/a"), QStringLiteral("https://other.test/a"));
    EXPECT_EQ(page.link("javascript:alert(1)"), QString());
    EXPECT_EQ(page.link("file:///etc/passwd"), QString());
    EXPECT_EQ(page.link(""), QString());
}

TEST(SiteText, PercentHalvesToEven)
{
    const int expected[] = {12, 25, 38, 50, 62, 75, 88, 100};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Percent(k, 8), expected[k - 1]) << k;
    EXPECT_EQ(Percent(1, 3), 33);
    EXPECT_EQ(Percent(2, 3), 67);
    EXPECT_EQ(Percent(1, 0), 0);
}

TEST(SiteText, CriteriaCannotAddParameters)
{
    EXPECT_EQ(EncodeCriterion(QStringLiteral("La Traviata"), QStringLiteral("%20")),
              QStringLiteral("La%20Traviata"));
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
    EXPECT_FALSE(OnHost(QStringLiteral("http://shop.test.evil:8080/a"), host));
    EXPECT_FALSE(OnHost(QStringLiteral("ftp://shop.test:8080/a"), host));
    EXPECT_TRUE(OnHost(QStringLiteral("https://shop.test/a"), QStringLiteral("shop.test")));
}

TEST(SiteText, LeadingDigits)
{
    EXPECT_EQ(LeadingDigits(QStringLiteral("2 CD")), 2);
    EXPECT_EQ(LeadingDigits(QStringLiteral(" 1 2CD")), 12);
    EXPECT_EQ(LeadingDigits(QStringLiteral("CD")), 0);
    EXPECT_EQ(LeadingDigits(QString()), 0);
}
