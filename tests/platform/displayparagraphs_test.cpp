#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vl::DisplayParagraphs;
using vl::RichText;
using vl::RtfWriter;

namespace {

struct LongParagraphCase
{
    const char *name;
    QByteArray file;
    QString text; // as RichText::plainText gives it
    int paragraphs;
};

QString repeated(const QString &s, int n)
{
    return s.repeated(n);
}

std::vector<LongParagraphCase> longParagraphCases()
{
    const QString x = repeated(QStringLiteral("x"), 10'000);
    const QString words = repeated(QStringLiteral("word "), 3'000);
    // A clef outside the basic plane after one letter, so that a part's end falls inside a surrogate pair.
    const QString clefs = QStringLiteral("a") + repeated(QString::fromUcs4(U"\U0001D11E"), 5'000);
    return {
        {"PlainUnbroken", x.toUtf8(), x, 1},
        {"PlainWords", words.toUtf8(), words, 1},
        {"PlainSurrogates", clefs.toUtf8(), clefs, 1},
        {"PlainLinesAround", QString(u"a\r\n"_s + x + u"\r\nb"_s).toUtf8(), QString(u"a\r\n"_s + x + u"\r\nb"_s), 3},
        {"RtfUnbroken", "{\\rtf1\\ansi " + x.toLatin1() + "\\par second}", x + QStringLiteral("\r\nsecond"), 2},
        {"RtfFormatsInside",
         "{\\rtf1\\ansi " + x.left(3000).toLatin1() + "{\\b " + x.left(3000).toLatin1() + "}" + x.left(3000).toLatin1()
             + "}",
         x.left(9000), 1},
    };
}

class LongParagraphs : public testing::TestWithParam<LongParagraphCase>
{};

int paragraphMarks(const QByteArray &rtf)
{
    return int(rtf.count("\\par\r\n"));
}

// Parts are short for the view, whole in every text and file made from the document.
TEST_P(LongParagraphs, AreShownInPartsAndKeptWhole)
{
    const LongParagraphCase &c = GetParam();
    QTextDocument doc;
    RichText::load(c.file, doc);
    EXPECT_GT(doc.blockCount(), c.paragraphs);
    int paragraphs = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        EXPECT_LE(b.length() - 1, DisplayParagraphs::PartLength);
        paragraphs += DisplayParagraphs::continuesPrevious(b) ? 0 : 1;
        const QString t = b.text();
        EXPECT_FALSE(!t.isEmpty() && (t.front().isLowSurrogate() || t.back().isHighSurrogate()))
            << "part " << b.blockNumber() << " cuts a character in two";
    }
    EXPECT_EQ(paragraphs, c.paragraphs);
    EXPECT_EQ(RichText::plainText(doc), c.text);

    const QByteArray saved = RtfWriter::write(doc);
    EXPECT_EQ(paragraphMarks(saved), c.paragraphs);
    QTextDocument again;
    RichText::load(saved, again);
    EXPECT_EQ(RichText::plainText(again), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongParagraphs, testing::ValuesIn(longParagraphCases()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST(DisplayParagraphsTest, WordsEndAPartWhereTheyCan)
{
    QTextDocument doc;
    RichText::load(repeated(QStringLiteral("word "), 3'000).toUtf8(), doc);
    for (QTextBlock b = doc.begin(); b.next().isValid(); b = b.next())
        EXPECT_TRUE(b.text().endsWith(QLatin1Char(' '))) << b.blockNumber();
}

// An editor loads whole up to the longest paragraph it edits; a longer one is shown in parts, with the rest.
TEST(DisplayParagraphsTest, ADocumentIsCutOnlyWhenAParagraphIsLongerThanAsked)
{
    const QByteArray file = "{\\rtf1\\ansi " + QByteArray(6'000, 'y') + "\\par " + QByteArray(10'000, 'x') + "\\par}";
    for (const auto &[cutAbove, blocks] : {std::pair<qsizetype, int>{20'000, 2}, {8'000, 5}, {10'000, 2}}) {
        QTextDocument doc;
        const vl::RtfReadResult read = RichText::load(file, doc, cutAbove);
        EXPECT_EQ(read.longestParagraph, 10'000) << cutAbove;
        EXPECT_EQ(doc.blockCount(), blocks) << cutAbove;
        EXPECT_EQ(RtfWriter::write(doc).count("\\par\r\n"), 2) << cutAbove;
    }
    QTextDocument plain;
    EXPECT_EQ(RichText::load(QByteArray(9'000, 'p') + "\nq", plain, 9'000).longestParagraph, 9'000);
    EXPECT_EQ(plain.blockCount(), 2);
}

TEST(DisplayParagraphsTest, ShortParagraphsAndListItemsStayWhole)
{
    const QByteArray item = QByteArray(6'000, 'x');
    QTextDocument doc;
    RichText::load("{\\rtf1\\ansi short\\par {\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}" + item + "\\par}",
                   doc);
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_TRUE(doc.begin().next().textList());
    EXPECT_EQ(doc.begin().next().text(), QString::fromLatin1(item));
}

// A paragraph break put into a part by a cursor (the work sheet's lines after a description) is saved as one:
// the new block carries the part's own number, which makes it no continuation.
TEST(DisplayParagraphsTest, ABreakPutIntoAPartIsSavedAsABreak)
{
    const QString x = repeated(QStringLiteral("x"), 10'000);
    QTextDocument doc;
    RichText::load(x.toUtf8(), doc);
    ASSERT_GE(doc.blockCount(), 3);

    QTextCursor c(doc.begin().next());
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
    const int breakAt = c.position() - 1; // less the part's own break before it
    c.insertBlock();

    QTextDocument again;
    RichText::load(RtfWriter::write(doc), again);
    EXPECT_EQ(RichText::plainText(again), x.left(breakAt) + QStringLiteral("\r\n") + x.mid(breakAt));
}

} // namespace
