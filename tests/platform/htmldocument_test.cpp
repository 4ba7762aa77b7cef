#include "platform/htmldocument.h"
#include "support/qtprinters.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(HtmlDocument, TextIsWhatTheBrowserShows)
{
    const std::pair<const char *, const char *> cases[] = {
        {"<p>Bach &amp; Sons &lt;b&gt; &eacute;t&#233;</p>", "Bach & Sons <b> été"},
        {"<p>  many\n\t blanks  &nbsp; here </p>", "many blanks here"},
        {"<p>one<script>var a = '<p>';</script><style>p{}</style>two</p>", "onetwo"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b c"},
        {"<p>unclosed <b>bold <i>italic</p> after", "unclosed bold italic after"},
    };
    for (const auto &[html, text] : cases)
        EXPECT_EQ(HtmlDocument::parse(html).text(), QString::fromUtf8(text)) << html;
}

TEST(HtmlDocument, ElementsByTagInDocumentOrderAnyCase)
{
    const HtmlDocument doc = HtmlDocument::parse("<DIV Class=\"a b\" id=x><Table class=t1><tr><td><A href=1>first</A>"
                                                 "<table class=t2><tr><td><a>inner</a></td></tr></table></td></tr>"
                                                 "</Table></DIV><div class=c>last");
    const QList<const HtmlElement *> divs = doc.elementsByTag(QStringLiteral("DIV"));
    ASSERT_EQ(divs.size(), 2);
    EXPECT_EQ(divs[0]->className(), QStringLiteral("a b"));
    EXPECT_EQ(divs[0]->attribute(QStringLiteral("ID")), QStringLiteral("x"));
    EXPECT_EQ(divs[1]->text(), QStringLiteral("last"));
    const QList<const HtmlElement *> tables = doc.elementsByTag(QStringLiteral("table"));
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->className(), QStringLiteral("t1"));
    const QList<const HtmlElement *> links = tables[0]->elementsByTag(QStringLiteral("a"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]->text(), QStringLiteral("first"));
    EXPECT_EQ(links[0]->attribute(QStringLiteral("href")), QStringLiteral("1"));
    EXPECT_EQ(tables[1]->elementsByTag(QStringLiteral("a")).size(), 1);
    QStringList all;
    for (const HtmlElement *e : tables[0]->elementsByTag(QStringLiteral("*")))
        all.append(e->tag());
    EXPECT_EQ(all, QStringList({"tbody", "tr", "td", "a", "table", "tbody", "tr", "td", "a"}));
}

TEST(HtmlDocument, BytesThatAreNoUtf8ReadAsLatin1)
{
    EXPECT_EQ(HtmlDocument::parse("<p>Dvo\xf8r\xe1k</p>").text(), QStringLiteral("Dvo\u00f8r\u00e1k"));
    EXPECT_EQ(HtmlDocument::parse("<p>Dvo\xc5\x99\xc3\xa1k</p>").text(), QStringLiteral("Dvo\u0159\u00e1k"));
    EXPECT_EQ(HtmlDocument::parse({}).text(), QString());
    EXPECT_TRUE(HtmlDocument::parse(QByteArray("\0\0<p>x", 6)).elementsByTag(QStringLiteral("p")).size() == 1);
}

} // namespace
