/*
 * Checks that lists and pictures keep their shape when RTF is read into a QTextDocument, written
 * out and read again. A round-trip test compares the document with what is expected, writes it,
 * reads those bytes into a second document and compares the two; writing the second must give the
 * same bytes, so that repeated saves change nothing. The helpers at the top reduce a document to
 * values that compare easily. Pictures and objects that cannot be kept have a table of their own,
 * which checks the reader's counts and the text that remains.
 */
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using vl::RtfReader;
using vl::RtfWriter;

namespace {

// Each paragraph as "style indent:text" for list items ("disc1:One", "decimal2:Two") or its text alone.
QString outline(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString text = b.text();
        // A picture takes up one replacement character in the block's text; a readable word stands
        // for it here.
        text.replace(QChar::ObjectReplacementCharacter, QLatin1String("[picture]"));
        if (const QTextList *list = b.textList()) {
            static const QHash<int, QString> names{
                {QTextListFormat::ListDisc, u"disc"_s},        {QTextListFormat::ListDecimal, u"decimal"_s},
                {QTextListFormat::ListLowerAlpha, u"alpha"_s}, {QTextListFormat::ListUpperAlpha, u"ALPHA"_s},
                {QTextListFormat::ListLowerRoman, u"roman"_s}, {QTextListFormat::ListUpperRoman, u"ROMAN"_s}};
            const QTextListFormat f = list->format();
            QString start;
            // The "@" part appears for lists that carry this property: a list starting at 3 gives
            // "decimal1@3:a", one without it "disc1:One".
            if (f.hasProperty(vl::RtfListStartProperty))
                start = QLatin1Char('@') + QString::number(f.intProperty(vl::RtfListStartProperty));
            text = names.value(f.style(), u"?"_s) + QString::number(f.indent()) + start + QLatin1Char(':') + text;
        }
        blocks << text;
    }
    return blocks.join(QLatin1Char('|'));
}

// How many lists the paragraphs form.
int listCount(const QTextDocument &doc)
{
    // Blocks of one list share one QTextList object, so counting distinct pointers counts lists,
    // even where two lists look the same in outline().
    QSet<const QTextList *> lists;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.textList())
            lists.insert(b.textList());
    return int(lists.size());
}

// A plain red image run through Qt's own encoder, so the tests hold real PNG or JPEG data that the
// reader can decode.
QByteArray encoded(const char *format, QSize size = {6, 4})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The encoded bytes as the document stores them, with the size the text format asks for, which may
// differ from the image's own pixels.
struct ShownPicture
{
    QByteArray bytes;
    double width = 0, height = 0;
};

// Walks the fragments in text order and looks each image up by its name, the key under which the
// document stores the resource. The bytes come out only if the resource is held as a byte array;
// one held as a decoded image would give an empty array.
QList<ShownPicture> pictures(const QTextDocument &doc)
{
    QList<ShownPicture> found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                found << ShownPicture{doc.resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray(),
                                      f.width(), f.height()};
            }
    return found;
}

// ---- lists ----

struct ListCase
{
    const char *name;
    QByteArray rtf;
    const char *outline;
    // Needed besides the outline, which reads the same whether two neighbouring items belong to
    // one list or to two.
    int lists;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// ListCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

// Carries nothing but the parameter. The plain TEST further down uses the same suite name but not
// this class; the cases here run under the prefix "Cases/".
class RtfLists : public ::testing::TestWithParam<ListCase>
{};

TEST_P(RtfLists, ReadAsListsAndWrittenBackAsLists)
{
    QTextDocument doc;
    const vl::RtfReadResult r = RtfReader::read(GetParam().rtf, doc);
    EXPECT_FALSE(r.damaged) << r.problem.toStdString();
    EXPECT_EQ(outline(doc), QString::fromUtf8(GetParam().outline));
    EXPECT_EQ(listCount(doc), GetParam().lists);

    const QByteArray written = RtfWriter::write(doc);
    QTextDocument back;
    RtfReader::read(written, back);
    EXPECT_EQ(outline(back), outline(doc)) << written.constData();
    EXPECT_EQ(listCount(back), GetParam().lists);
    // The outline and the count could match while markers or indents drift; equal bytes rule that
    // out.
    EXPECT_EQ(RtfWriter::write(back), written);
}

// Old-style lists take their look from \pn: \pnstart3 with \pndec gives "decimal1@3", and b stays
// in a's list because no \pard comes between them. The \ls cases have no list table, so the marker
// decides: "b)" means letters and "iv." roman numerals. There \ilvl1 gives indent 2, and dot,
// inner, the two numbered items, letter and roman make five lists.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfLists,
    ::testing::Values(
        ListCase{"bullets of a rich-text box",
                 R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\pard{\pntext\f1\'b7\tab})"
                 R"({\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}\fi-720\li720 One\par{\pntext\f1\'b7\tab}Two\par)"
                 R"(\pard After\par})",
                 "disc1:One|disc1:Two|After", 1},
        ListCase{"numbers from 3",
                 R"({\rtf1\pard{\pntext 3.\tab}{\*\pn\pnlvlbody\pnindent0\pnstart3\pndec{\pntxta.}}\fi-360\li720 a\par)"
                 R"({\pntext 4.\tab}b\par})",
                 "decimal1@3:a|decimal1@3:b", 1},
        ListCase{"letters and roman numbers",
                 R"({\rtf1\pard{\*\pn\pnlvlbody\pnucltr}x\par\pard{\*\pn\pnlvlbody\pnlcrm}y\par})", "ALPHA1:x|roman1:y",
                 2},
        ListCase{
            "list table paragraphs known by their markers",
            R"({\rtf1{\listtext\f1\'b7\tab}\pard\fi-360\li720\ls1\ilvl0 dot\par)"
            R"({\listtext\f1 o\tab}\pard\fi-360\li1440\ls1\ilvl1 inner\par)"
            R"({\listtext 1.\tab}\pard\fi-360\li720\ls2 first\par{\listtext 2.\tab}\pard\fi-360\li720\ls2 second\par)"
            R"({\listtext b)\tab}\pard\ls3 letter\par{\listtext iv.\tab}\pard\ls4 roman\par\pard plain\par})",
            "disc1:dot|disc2:inner|decimal1:first|decimal1:second|alpha1:letter|roman1:roman|plain", 5},
        ListCase{"a plain paragraph ends a list",
                 R"({\rtf1\pard{\*\pn\pnlvlblt}a\par\pard b\par\pard{\*\pn\pnlvlblt}c\par})", "disc1:a|b|disc1:c", 2}));

// A long numbered run is kept as several lists; each goes on from the number the one before ended with, and
// the file saves and reads back with every paragraph's number.
TEST(RtfLists, ALongNumberedRunKeepsItsNumbersThroughASave)
{
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}})";
    // Markers run from 3 to 4402, while \pnstart3 is repeated in each paragraph and so must not
    // restart the numbering.
    for (int i = 0; i < 4400; ++i)
        rtf += R"({\pntext\f0 )" + QByteArray::number(i + 3)
             + R"(.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart3\pndec{\pntxta.}}\fi-360\li720 Item\par)";
    rtf += "}";
    // Notes a list's start number when the list differs from the last one seen. A list without the
    // property would show up as 0.
    const auto starts = [](const QTextDocument &doc) {
        QList<int> found;
        const QTextList *last = nullptr;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.textList() && b.textList() != last) {
                last = b.textList();
                found << last->format().intProperty(vl::RtfListStartProperty);
            }
        return found;
    };
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    // The lists hold 2000, 2000 and 400 paragraphs: 3 to 2002, 2003 to 4002, and 4003 to 4402.
    EXPECT_EQ(starts(doc), (QList<int>{3, 2003, 4003}));

    const QByteArray written = RtfWriter::write(doc);
    // The first and last numbers, and the two on either side of the first break, where a number
    // could be skipped or given twice.
    for (int n : {3, 2002, 2003, 4402})
        EXPECT_TRUE(written.contains(QByteArray(" " + QByteArray::number(n) + ".\\tab}"))) << n;
    EXPECT_FALSE(written.contains(" 4403.\\tab}"));
    QTextDocument back;
    RtfReader::read(written, back);
    EXPECT_EQ(starts(back), starts(doc));
    EXPECT_EQ(RtfWriter::write(back), written);
}

// ---- pictures ----

TEST(RtfPictures, PngAndJpegAreShownWithTheirBytesAndSizeAndWrittenBackUnchanged)
{
    const QByteArray png = encoded("PNG", {6, 4}), jpeg = encoded("JPEG", {8, 8});
    // Three forms of picture data: hex digits with a goal size, a \shppict whose \nonshppict twin
    // must not appear as a further picture, and raw bytes after \bin. The count after \bin must be
    // exact, since raw PNG data may contain braces that only the count keeps from being read as
    // RTF.
    const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw6\\pich4\\picwgoal900\\pichgoal600 " + png.toHex()
                         + "}b{\\*\\shppict{\\pict\\jpegblip\\picscalex50\\picscaley50 " + jpeg.toHex()
                         + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}c{\\pict\\pngblip\\bin"
                         + QByteArray::number(png.size()) + " " + png + "}}";
    QTextDocument doc;
    const vl::RtfReadResult r = RtfReader::read(rtf, doc);
    EXPECT_FALSE(r.damaged) << r.problem.toStdString();
    // The metafile inside \nonshppict is a second copy of a picture already shown, so it does not
    // count as lost.
    EXPECT_TRUE(r.keepsEverything());
    EXPECT_EQ(outline(doc), u"a[picture]b[picture]c[picture]"_s);
    const QList<ShownPicture> shown = pictures(doc);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].bytes, png);
    // Goal sizes are in twips, 15 to a pixel: 900 / 15 = 60 and 600 / 15 = 40. They win over the 6
    // by 4 pixels of the image.
    EXPECT_EQ(shown[0].width, 60);
    EXPECT_EQ(shown[0].height, 40);
    EXPECT_EQ(shown[1].bytes, jpeg);
    // No goal size here, so the image's 8 pixels are scaled by 50 percent to 4.
    EXPECT_EQ(shown[1].width, 4);
    EXPECT_EQ(shown[2].bytes, png);

    const QByteArray written = RtfWriter::write(doc);
    EXPECT_TRUE(written.contains("\\jpegblip")) << written.constData();
    QTextDocument back;
    EXPECT_TRUE(RtfReader::read(written, back).keepsEverything());
    const QList<ShownPicture> again = pictures(back);
    // An ASSERT, because the loop below indexes three entries and must not run on a shorter list.
    ASSERT_EQ(again.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again[i].bytes, shown[i].bytes) << i;
        EXPECT_EQ(again[i].width, shown[i].width) << i;
        EXPECT_EQ(again[i].height, shown[i].height) << i;
    }
    EXPECT_EQ(RtfWriter::write(back), written);
}

// Leaving something out is not damage: the read succeeds, the counts tell what was lost, and the
// surrounding text closes up. An object shown as a metafile counts once, as an object and not also
// as a picture, and a hidden picture does not count at all.
TEST(RtfPictures, WhatCannotBeKeptIsCountedAndTheTextAroundItStays)
{
    const struct
    {
        const char *name;
        QByteArray rtf;
        int pictures, objects;
        const char *text;
    } cases[] = {
        {"metafile", R"({\rtf1 a{\pict\wmetafile8\picw10\pich10 0100090000}b})", 1, 0, "ab"},
        {"enhanced metafile and bitmap", R"({\rtf1{\pict\emfblip 01}{\pict\dibitmap0 02}x})", 2, 0, "x"},
        {"PNG whose data does not read", R"({\rtf1 a{\pict\pngblip 89504e47}b})", 1, 0, "ab"},
        {"object with its shown text", R"({\rtf1 a{\object\objemb{\*\objdata 0102}{\result kept}}b})", 0, 1, "akeptb"},
        {"object shown as a metafile", R"({\rtf1{\object\objemb{\*\objdata 01}{\result{\pict\wmetafile8 01}}}x})", 0, 1,
         "x"},
        {"floating shape with its fallback text",
         R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn pib}{\sv{\pict\pngblip 00}}}}{\shprslt fallback}}b})", 0, 1, "afallbackb"},
        {"hidden picture", R"({\rtf1{\v{\pict\wmetafile8 01}}x})", 0, 0, "x"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        const vl::RtfReadResult r = RtfReader::read(c.rtf, doc);
        EXPECT_EQ(r.unkeptPictures, c.pictures) << c.name;
        EXPECT_EQ(r.unkeptObjects, c.objects) << c.name;
        EXPECT_EQ(r.keepsEverything(), c.pictures == 0 && c.objects == 0) << c.name;
        EXPECT_FALSE(r.damaged) << c.name;
        EXPECT_EQ(doc.toPlainText(), QString::fromLatin1(c.text)) << c.name;
    }
}

TEST(RtfPictures, AnImageOfAnotherFormatIsWrittenAsPng)
{
    QTextDocument doc;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Stored as a decoded image, so there are no original PNG or JPEG bytes to pass on and the
    // writer has to encode it.
    doc.addResource(QTextDocument::ImageResource, QUrl(u"pasted"_s), image);
    QTextCursor c(&doc);
    QTextImageFormat f;
    f.setName(u"pasted"_s);
    c.insertImage(f);
    const QByteArray written = RtfWriter::write(doc);
    // The format sets no width or height, so the image's pixels decide: 5 * 15 = 75 and 3 * 15 =
    // 45 twips.
    EXPECT_TRUE(written.contains("\\pngblip\\picw5\\pich3\\picwgoal75\\pichgoal45")) << written.constData();
    QTextDocument back;
    RtfReader::read(written, back);
    const QList<ShownPicture> shown = pictures(back);
    ASSERT_EQ(shown.size(), 1);
    QImage read;
    ASSERT_TRUE(read.loadFromData(shown[0].bytes));
    EXPECT_EQ(read.size(), QSize(5, 3));
    // PNG loses nothing, so the colour can be compared exactly.
    EXPECT_EQ(read.pixelColor(2, 1), QColor(Qt::blue));
}

} // namespace
