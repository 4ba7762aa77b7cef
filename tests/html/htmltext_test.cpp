#include "html/htmltext.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(HtmlText, ShowsMarkupAsTypedAndDropsWhatNoPageMayHold)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("<b>Bach</b> & \"Sons\" 'x'"), QStringLiteral("&lt;b&gt;Bach&lt;/b&gt; &amp; &quot;Sons&quot; 'x'")},
        {QStringLiteral("a\x01" "b\x1f" "c\x7f" "d"), QStringLiteral("abcd")},
        {QStringLiteral("tab\there\r\nline"), QStringLiteral("tab\there\r\nline")},
        {QString::fromUtf16(u"C1 \u0085\u009f end \uFFFE\uFDD0"), QStringLiteral("C1  end ")},
        {QString::fromUtf16(u"lone \xD800 surrogate"), QString::fromUtf16(u"lone \uFFFD surrogate")},
        {QString::fromUtf16(u"Dvo\u0159\u00e1k"), QString::fromUtf16(u"Dvo\u0159\u00e1k")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlText(c.in), c.out) << c.in.toStdString();
}

TEST(HtmlText, StoresLatin1AsBytesAndEverythingElseAsCharacterReferences)
{
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"Saint-Sa\u00ebns")), QByteArray("Saint-Sa\xebns"));
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"Dvo\u0159\u00e1k \u65e5")), QByteArray("Dvo&#345;\xe1k &#26085;"));
    EXPECT_EQ(PageBytes(QString::fromUtf16(u"\U0001D11E clef")), QByteArray("&#119070; clef"));
}

TEST(HtmlText, KeepsFontNamesAndImageAddressesInsideTheirCssValue)
{
    EXPECT_EQ(CssFontName(QStringLiteral("Times New Roman")), QStringLiteral("Times New Roman"));
    EXPECT_EQ(CssFontName(QStringLiteral("Arial;} </style><script>x")), QStringLiteral("Arial stylescriptx"));
    EXPECT_EQ(CssUrl(QStringLiteral("C:/img/back.gif")), QStringLiteral("C:/img/back.gif"));
    EXPECT_EQ(CssUrl(QStringLiteral("x');} </style><p>")), QStringLiteral("x /stylep"));
    EXPECT_EQ(CssUrl(QString::fromUtf16(u"/bilder/m\u00fcller.png")), QStringLiteral("/bilder/m%C3%BCller.png"));
}

} // namespace
