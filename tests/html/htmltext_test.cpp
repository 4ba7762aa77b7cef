/*
 * Checks how text becomes the bytes of an HTML page by comparing small strings with exact results.
 * Text takes two steps, HtmlText to escape it and PageBytes to store it as Latin-1, while
 * AppendHtmlPageBytes does both at once, and the loops require the two routes to agree. The last
 * test covers the separate filters for values that stand inside CSS.
 */
#include "html/htmltext.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(HtmlText, ShowsMarkupAsTypedAndDropsWhatNoPageMayHold)
{
    // The literals are split after a \x escape because the escape takes in every hex digit that
    // follows: \x01b in one piece would be the single character 0x1B, not a control character and
    // a b.
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("<b>Bach</b> & \"Sons\" 'x'"),
         QStringLiteral("&lt;b&gt;Bach&lt;/b&gt; &amp; &quot;Sons&quot; 'x'")},
        {QStringLiteral("a\x01"
                        "b\x1f"
                        "c\x7f"
                        "d"),
         QStringLiteral("abcd")},
        {QStringLiteral("tab\there\r\nline"), QStringLiteral("tab\there\r\nline")},
        {QString::fromUtf16(u"C1 \u0085\u009f end \uFFFE\uFDD0"), QStringLiteral("C1  end ")},
        {QString::fromUtf16(u"lone \xD800 surrogate"), QString::fromUtf16(u"lone \uFFFD surrogate")},
        {QString::fromUtf16(u"Dvo\u0159\u00e1k"), QString::fromUtf16(u"Dvo\u0159\u00e1k")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HtmlText(c.in), c.out) << c.in.toStdString();
        QByteArray bytes;
        AppendHtmlPageBytes(bytes, c.in);
        EXPECT_EQ(bytes, PageBytes(c.out)) << "straight to bytes: " << c.in.toStdString();
    }
}

TEST(HtmlText, StoresLatin1AsBytesAndEverythingElseAsCharacterReferences)
{
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"Saint-Sa\u00ebns")), QByteArray("Saint-Sa\xebns"));
    // U+0159 is 345 in decimal, past the last Latin-1 value 255, so it becomes a reference, while
    // U+00E1 fits and stays the one byte E1.
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"Dvo\u0159\u00e1k \u65e5")), QByteArray("Dvo&#345;\xe1k &#26085;"));
    // The pair D834 DD1E must give one reference, not two: 65536 + 52 * 1024 + 286 = 119070.
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"\U0001D11E clef")), QByteArray("&#119070; clef"));
}

// Characters outside the BMP and broken pairs, where the text is read in runs between the characters that
// need care.
TEST(HtmlText, PairsAndBrokenPairsAtEveryPlaceOfARun)
{
    // In D834 D834 DD1E the first unit has no partner and becomes U+FFFD, then the second must
    // still pair with DD1E. U+1FFFE is a noncharacter, so both of its halves go.
    const struct
    {
        QString in;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringView(u"\U0001D11E").toString(), QStringView(u"\U0001D11E").toString(), "&#119070;"},
        {QStringView(u"a\U0001D11Eb&").toString(), QStringView(u"a\U0001D11Eb&amp;").toString(), "a&#119070;b&amp;"},
        {QStringView(u"x\U0001FFFEy").toString(), QStringLiteral("xy"), "xy"},
        {QStringView(u"\xDC00"
                     u"end")
             .toString(),
         QStringView(u"\uFFFDend").toString(), "&#65533;end"},
        {QStringView(u"end\xD834").toString(), QStringView(u"end\uFFFD").toString(), "end&#65533;"},
        {QStringView(u"\xD834\xD834\xDD1E").toString(), QStringView(u"\uFFFD\U0001D11E").toString(),
         "&#65533;&#119070;"},
        {QStringView(u"\u00e9t\u00e9 \u0159\u00ff\u0100").toString(),
         QStringView(u"\u00e9t\u00e9 \u0159\u00ff\u0100").toString(), "\xe9t\xe9 &#345;\xff&#256;"},
        {QString(), QString(), QByteArray()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HtmlText(c.in), c.text) << c.in.toStdString();
        EXPECT_EQ(PageBytes(HtmlText(c.in)), c.bytes) << c.in.toStdString();
        QString text = QStringLiteral("<td>");
        AppendHtmlText(text, c.in);
        EXPECT_EQ(text, QStringLiteral("<td>") + c.text) << "added after what is there";
        // The buffer starts with a tag so that a function which overwrites instead of appending
        // fails here.
        QByteArray bytes("<tr>");
        AppendPageBytes(bytes, c.text);
        EXPECT_EQ(bytes, "<tr>" + c.bytes);
        bytes = "<tr>";
        AppendHtmlPageBytes(bytes, c.in);
        EXPECT_EQ(bytes, "<tr>" + c.bytes) << "straight to bytes";
    }
    // PageBytes on its own drops what is left of a broken pair.
    EXPECT_EQ(PageBytes(QStringView(u"a\xD800"
                                    u"b\xDC00")
                            .toString()),
              QByteArray("ab"));
}

TEST(HtmlText, KeepsFontNamesAndImageAddressesInsideTheirCssValue)
{
    EXPECT_EQ(CssFontName(QStringLiteral("Times New Roman")), QStringLiteral("Times New Roman"));
    EXPECT_EQ(CssFontName(QStringLiteral("Arial;} </style><script>x")), QStringLiteral("Arial stylescriptx"));
    EXPECT_EQ(CssUrl(QStringLiteral("C:/img/back.gif")), QStringLiteral("C:/img/back.gif"));
    // The slash stays in an address but goes from a font name; quotes, brackets, braces and
    // semicolons, which could end the CSS value, go from both.
    EXPECT_EQ(CssUrl(QStringLiteral("x');} </style><p>")), QStringLiteral("x /stylep"));
    // Letters past ASCII are percent-encoded from their UTF-8 bytes, C3 BC for U+00FC, although
    // the page itself is Latin-1.
    EXPECT_EQ(CssUrl(QString::fromUtf16(u"/bilder/m\u00fcller.png")), QStringLiteral("/bilder/m%C3%BCller.png"));
}

} // namespace
