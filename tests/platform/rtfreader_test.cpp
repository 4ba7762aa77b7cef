/*
 * Checks what the RTF reader makes of its input: the text, the formats and the report on damage.
 * Tables of named inputs drive three parameterized suites, one comparing plain text, one the
 * layout that describe() prints, and one damaged files whose readable part must survive. Single
 * tests after them cover limits on nesting and values, stored inputs that must write and read back
 * alike, and the two ways in: read(), which replaces a document, and insert(), which works at a
 * cursor. Line ends in expected plain text are "\r\n", as RichText::plainText() gives them.
 */
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include "richtextdescribe.h"
#include "support/qtprinters.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using vl::RichText;
using vl::RtfReader;

namespace {

// Reads into a fresh document, so nothing carries over between cases. The reader's report is
// passed on only to callers that ask for it.
QString plainOf(const QByteArray &rtf, vl::RtfReadResult *result = nullptr)
{
    QTextDocument doc;
    const vl::RtfReadResult r = RtfReader::read(rtf, doc);
    if (result)
        *result = r;
    return RichText::plainText(doc);
}

// Drops the reader's report, so a test that goes through here does not notice damage.
QString describeOf(const QByteArray &rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, doc);
    return describe(doc);
}

// ---- text: escapes, code pages, Unicode, groups and what is left out ----

// A named RTF input and what reading it must give: its plain text, or its layout as describe() writes it.
struct RtfCase
{
    const char *name;
    QByteArray rtf;
    // Plain text with "\r\n" between paragraphs for the text and damage suites, describe()
    // notation for the format suite.
    QString expected;
};

// Makes GoogleTest name the case in its messages. It is found through RtfCase's namespace and so
// has to stay beside it.
void PrintTo(const RtfCase &c, std::ostream *os)
{
    *os << c.name;
}

// The three suites share RtfCase but need a class each, because a table is tied to its tests by
// the fixture's name.
class RtfReaderText : public ::testing::TestWithParam<RtfCase>
{};

// Also asks that the input is not reported as damaged: unknown words, skipped destinations and
// pictures that do not decode are ordinary input.
TEST_P(RtfReaderText, GivesTheTextAWindowsEditorShows)
{
    vl::RtfReadResult r;
    EXPECT_EQ(plainOf(GetParam().rtf, &r), GetParam().expected);
    EXPECT_FALSE(r.damaged) << r.problem;
}

const RtfCase textCases[] = {
    {"plain", R"({\rtf1 Hello, world})", u"Hello, world"_qs},
    {"escaped symbols", R"({\rtf1 a\\b\{c\}d})", u"a\\b{c}d"_qs},
    {"source line breaks ignored", "{\\rtf1 ab\r\ncd\nef}", u"abcdef"_qs},
    {"control word eats one blank", R"({\rtf1 \b  two\b0 x})", u" twox"_qs},
    {"paragraphs, final mark closes the last", R"({\rtf1 one\par two\par})", u"one\r\ntwo"_qs},
    {"empty paragraph kept", R"({\rtf1 one\par\par two})", u"one\r\n\r\ntwo"_qs},
    {"final empty paragraph kept", R"({\rtf1 one\par\par})", u"one\r\n"_qs},
    {"backslash newline is a paragraph", "{\\rtf1 one\\\ntwo}", u"one\r\ntwo"_qs},
    {"line and tab", R"({\rtf1 a\line b\tab c})", u"a\r\nb\tc"_qs},
    {"specials", R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\~x\-y\_z})",
     u"—–‘’“”•\u00A0x\u00ADy\u2011z"_qs},
    {"default code page 1252", R"({\rtf1\ansi caf\'e9 \'80 \'93q\'94})", u"café € “q”"_qs},
    {"ansicpg 1250", R"({\rtf1\ansi\ansicpg1250 Dvo\'f8\'e1k})", u"Dvořák"_qs},
    {"ansicpg 1251 for a default-charset font",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fnil\fcharset1 Arial;}}\f0 \'cf\'f0\'e8\'e2\'e5\'f2})", u"Привет"_qs},
    {"fcharset 204 over ansicpg 1252",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset204 Arial;}})"
     R"(\f0 caf\'e9 \f1\'cf\'f0\'e8\'e2\'e5\'f2})",
     u"café Привет"_qs},
    {"fcharset 238", R"({\rtf1{\fonttbl{\f0\fcharset238 Tahoma;}}\f0 \'9ailha})", u"šilha"_qs},
    {"fcharset 161", R"({\rtf1{\fonttbl{\f0\fcharset161 Arial;}}\f0 \'c1\'e8\'de\'ed\'e1})", u"Αθήνα"_qs},
    {"fcharset 162", R"({\rtf1{\fonttbl{\f0\fcharset162 Arial;}}\f0 \'ddstanbul \'f0})", u"İstanbul ğ"_qs},
    {"fcharset 177", R"({\rtf1{\fonttbl{\f0\fcharset177 Arial;}}\f0 \'f9\'ec\'e5\'ed})", u"שלום"_qs},
    {"fcharset 178", R"({\rtf1{\fonttbl{\f0\fcharset178 Arial;}}\f0 \'da\'d1\'c8\'ed})", u"عربي"_qs},
    {"fcharset 186", R"({\rtf1{\fonttbl{\f0\fcharset186 Arial;}}\f0 R\'eega \'fb})", u"Rīga ū"_qs},
    {"fcharset 222", R"({\rtf1{\fonttbl{\f0\fcharset222 Tahoma;}}\f0 \'e4\'b7\'c2})", u"ไทย"_qs},
    {"cpg in the font entry wins", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 Arial;}}\f0 \'c4\'e0})", u"Да"_qs},
    {"Shift-JIS with literal trail bytes", R"({\rtf1{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'83e\'83X\'83g})",
     u"テスト"_qs},
    {"GBK", R"({\rtf1{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'d6\'d0\'ce\'c4})", u"中文"_qs},
    {"Big5", R"({\rtf1{\fonttbl{\f0\fcharset136 MingLiU;}}\f0 \'a4\'a4\'a4\'e5})", u"中文"_qs},
    {"Korean", R"({\rtf1{\fonttbl{\f0\fcharset129 Gulim;}}\f0 \'c7\'d1\'b1\'b9})", u"한국"_qs},
    {"unicode with default fallback", R"({\rtf1 \u269?\u345?x})", u"čřx"_qs},
    {"unicode negative", R"({\rtf1 \u-4064?})", u"\uF020"_qs},
    {"unicode surrogate pair", R"({\rtf1 \u-10179?\u-8704?!})", u"\U0001F600!"_qs},
    {"uc0", R"({\rtf1\uc0\u8364 x})", u"€x"_qs},
    {"uc2 skips two hex bytes", R"({\rtf1{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0\uc2\u26085\'93\'fa!})", u"日!"_qs},
    {"uc is group local", R"({\rtf1{\uc2\u233 xy}\u233 ab})", u"ééb"_qs},
    {"fallback skip stops at a brace", R"({\rtf1\uc3\u233?{b}c})", u"ébc"_qs},
    {"nested groups", R"({\rtf1 a{b{c{d}}e}f})", u"abcdef"_qs},
    {"unknown optional destination", R"({\rtf1 a{\*\unknowndest skip {me} too}b})", u"ab"_qs},
    {"unknown word ignored", R"({\rtf1 a\madeupword42 b})", u"ab"_qs},
    {"document parts skipped",
     R"({\rtf1{\fonttbl{\f0 Arial;}}{\stylesheet{\s1 Heading;}}{\info{\title T}{\author A}})"
     R"({\header head}{\footer foot}{\*\generator Editor;}body})",
     u"body"_qs},
    {"list markers not part of the text",
     R"({\rtf1{\pntext\f0\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item\par{\listtext 1.\tab}next})", u"item\r\nnext"_qs},
    {"picture that does not read left out, text around kept",
     R"({\rtf1 before{\pict\pngblip\picw10\pich10 89504e470d0a1a0a}after})", u"beforeafter"_qs},
    {"binary picture data with braces read as data", "{\\rtf1 before{\\pict\\bin6 }}{{\\x}after}", u"beforeafter"_qs},
    {"shape picture read once, its copy for old readers left out",
     R"({\rtf1 a{\*\shppict{\pict\pngblip 00}}{\nonshppict{\pict\wmetafile8 00}}b})", u"ab"_qs},
    {"object keeps its result", R"({\rtf1 a{\object\objemb{\*\objclass Paint}{\*\objdata 0102}{\result kept}}b})",
     u"akeptb"_qs},
    {"field keeps its result", R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x"}}{\fldrslt{site}}} now})",
     u"see site now"_qs},
    {"hidden text left out", R"({\rtf1 a{\v hidden}b\v c\v0 d})", u"abd"_qs},
    {"table cells and rows", R"({\rtf1\trowd\cellx100\cellx200 a\cell b\cell\row c})", u"a\tb\t\r\nc"_qs},
    {"font table without inner groups", R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\froman Times;}\f1 x})", u"x"_qs},
    {"blanks and NULs after the end", QByteArray("{\\rtf1 x}\r\n\0\0 ", 15), u"x"_qs},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderText, ::testing::ValuesIn(textCases));

// ---- formatting ----

class RtfReaderFormat : public ::testing::TestWithParam<RtfCase>
{};

// In the expected strings "<...>" holds a paragraph's settings, "[...]" the font, size and
// attributes of the text after it, and "|" separates paragraphs.
TEST_P(RtfReaderFormat, MapsToTextFormats)
{
    EXPECT_EQ(describeOf(GetParam().rtf), GetParam().expected);
}

// Macros rather than constants, because the compiler joins neighbouring string literals and the
// tables below build their inputs that way.
#define FONTS R"({\fonttbl{\f0\fswiss\fcharset0 Verdana;}{\f1\fnil Tahoma;}})"
// The empty first entry is colour 0, the automatic one, so \cf1 is red and \cf2 is #0000c0. The
// table has no entry 9, and \cf9 therefore falls back to the default colour.
#define COLORS R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue192;})"

// \fs counts half points, so \fs17 is 8.5 pt, and without it text is 12 pt. \plain goes back to
// the default font at 12 pt. Alignment counts as it stands at the paragraph mark: in "x\qc\par y"
// the x is centred although \qc follows it, and y is centred too because no \pard comes between.
// Inside a group the alignment ends with the closing brace.
const RtfCase formatCases[] = {
    {"defaults: deff font, 12 pt", "{\\rtf1\\deff1" FONTS "x}", u"[Tahoma 12]x"_qs},
    {"half points", "{\\rtf1" FONTS "\\f0\\fs16 a\\fs17 b\\fs21 c}", u"[Verdana 8]a[Verdana 8.5]b[Verdana 10.5]c"_qs},
    {"bold italic underline strike",
     "{\\rtf1" FONTS "\\fs16 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\strike e\\strike0\\uldb f\\ul0 g}",
     u"[Verdana 8]a[Verdana 8 b]b[Verdana 8 i]c[Verdana 8 u]d[Verdana 8 s]e[Verdana 8 u]f[Verdana 8]g"_qs},
    {"groups restore formatting", "{\\rtf1" FONTS "\\fs16 {\\b\\i x}y}", u"[Verdana 8 b i]x[Verdana 8]y"_qs},
    {"plain resets characters", "{\\rtf1" FONTS COLORS "\\f1\\fs30\\b\\cf1 x\\plain y}",
     u"[Tahoma 15 b #ff0000]x[Verdana 12]y"_qs},
    {"colours, auto and highlight",
     "{\\rtf1" FONTS COLORS "\\fs16 \\cf1 r\\cf2 b\\cf0 a\\highlight1 h\\highlight0 n\\cf9 z}",
     u"[Verdana 8 #ff0000]r[Verdana 8 #0000c0]b[Verdana 8]a[Verdana 8 bg#ff0000]h[Verdana 8]nz"_qs},
    {"super and subscript", "{\\rtf1" FONTS "\\fs16 x\\super 2\\nosupersub y\\sub 3\\nosupersub}",
     u"[Verdana 8]x[Verdana 8 sup]2[Verdana 8]y[Verdana 8 sub]3"_qs},
    {"alignment per paragraph", "{\\rtf1" FONTS "\\fs16\\pard\\qc c\\par\\pard\\qr r\\par\\qj j\\par\\pard l\\par}",
     u"<c>[Verdana 8]c|<r>[Verdana 8]r|<j>[Verdana 8]j|[Verdana 8]l"_qs},
    {"alignment given at the paragraph mark", "{\\rtf1" FONTS "\\fs16 x\\qc\\par y}",
     u"<c>[Verdana 8]x|<c>[Verdana 8]y"_qs},
    {"indents and spacing in twips", "{\\rtf1" FONTS "\\fs16\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 x\\par\\pard y}",
     u"<li720 ri360 fi-360 sb120 sa240>[Verdana 8]x|[Verdana 8]y"_qs},
    {"paragraph properties are group local", "{\\rtf1" FONTS "\\fs16{\\qc x\\par}y}",
     u"<c>[Verdana 8]x|[Verdana 8]y"_qs},
    {"a file as a Windows editor writes it",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}"
     "{\\f1\\fnil\\fcharset238 Verdana;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
     "{\\*\\generator Editor 10.0;}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\f0\\fs16\\lang9 Hello \\b bold\\b0\\par\r\n"
     "\\pard\\qc\\cf1\\f1 Dvo\\'f8\\'e1k\\cf0\\f0\\par\r\n}\r\n",
     u"<sa200>[Verdana 8]Hello [Verdana 8 b]bold|<c>[Verdana 8 #ff0000]Dvořák"_qs},
    {"font names decoded in their charset",
     R"({\rtf1{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1{\*\panose 020b0604}{\*\falt X}Arial;}}\f0 a\f1 b})",
     u"[宋体 12]a[Arial 12]b"_qs},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderFormat, ::testing::ValuesIn(formatCases));

// ---- damaged input ----

class RtfReaderDamaged : public ::testing::TestWithParam<RtfCase>
{};

// Both halves matter: the text that could be read must be there, and the caller must be told, with
// a reason, that something was wrong.
TEST_P(RtfReaderDamaged, KeepsWhatCanBeReadAndSaysSo)
{
    vl::RtfReadResult r;
    EXPECT_EQ(plainOf(GetParam().rtf, &r), GetParam().expected);
    EXPECT_TRUE(r.damaged);
    EXPECT_FALSE(r.problem.isEmpty());
}

// The reader goes on where it can. After \'zz the two letters stay as text, giving "azzb", and
// text after a stray closing brace is still read. A \bin count beyond the end of the data takes
// what is left, so the closing braces go with it. A number too long for \fs leaves the text around
// it whole, and input with no RTF header comes through as it is.
const RtfCase damagedCases[] = {
    {"cut off inside groups", R"({\rtf1 abc{\b def)", u"abcdef"_qs},
    {"cut off after a backslash", "{\\rtf1 abc\\", u"abc"_qs},
    {"cut off hex", R"({\rtf1 abc\'4)", u"abc"_qs},
    {"bad hex", R"({\rtf1 a\'zzb})", u"azzb"_qs},
    {"binary longer than the file", R"({\rtf1 a{\pict\bin9999 xy}})", u"a"_qs},
    {"cut off inside a picture", R"({\rtf1 a{\pict 0a0b0c)", u"a"_qs},
    {"stray closing brace", R"({\rtf1 a}b}c)", u"abc"_qs},
    {"number too long", R"({\rtf1 a\fs999999999999999999 b})", u"ab"_qs},
    {"not RTF at all", "just some words", u"just some words"_qs},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderDamaged, ::testing::ValuesIn(damagedCases));

TEST(RtfReaderTest, DeepNestingIsBounded)
{
    QByteArray rtf = "{\\rtf1 start";
    // One level of recursion or saved state for each of these braces could exhaust the stack or
    // memory, so the reader has to limit what it keeps.
    rtf += QByteArray(200000, '{');
    rtf += "deep";
    vl::RtfReadResult r;
    EXPECT_EQ(plainOf(rtf, &r), u"startdeep"_qs);
    // The groups are never closed, which counts as damage whatever the depth.
    EXPECT_TRUE(r.damaged);

    // Balanced but too deep: the text still comes through whole.
    QByteArray balanced = "{\\rtf1 a" + QByteArray(5000, '{') + "b" + QByteArray(5000, '}') + "c}";
    // Braces past the limit still have to be matched with their closers, or the c after 5000
    // closing braces would be taken at the wrong level. Just the text is checked here, not the
    // damage flag.
    EXPECT_EQ(plainOf(balanced), u"abc"_qs);
}

// A size of -4 half points is no size and gives the default 12 pt; 99999 becomes 1638 pt. Indents
// and spacing stop at 31680 twips, which is 22 inches of 1440, on either side of zero. With no
// font table the family shows as "-".
TEST(RtfReaderTest, OutOfRangeValuesAreClamped)
{
    QTextDocument doc;
    RtfReader::read(R"({\rtf1\fs-4 a\fs99999 b\li-99999999\sa99999999 c\par})", doc);
    EXPECT_EQ(describe(doc), u"<li-31680 sa31680>[- 12]a[- 1638]bc"_qs);
}

TEST(RtfReaderTest, FilesThatOnceFailedOpenAndWriteBackAlike)
{
    // Inputs found by fuzzing. Each opens without a crash or a hang, and our own RTF of what was read
    // reads back whole: same text, and written again the same bytes.
    const QDir dir(QStringLiteral(VL_TEST_DATA_DIR "/rtf"));
    const QStringList files = dir.entryList(QDir::Files);
    // With an empty or missing folder the loop would check nothing and the test would still pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        // Adds the name to any failure inside the loop, which would otherwise not tell which input
        // it came from.
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTextDocument doc;
        // The report of this first read is ignored, since these inputs may well be damaged. It is
        // the RTF written from them that must read without damage.
        RtfReader::read(f.readAll(), doc);
        const QByteArray written = vl::RtfWriter::write(doc);
        QTextDocument back;
        const vl::RtfReadResult r = RtfReader::read(written, back);
        EXPECT_FALSE(r.damaged) << r.problem.toStdString();
        EXPECT_EQ(back.toPlainText(), doc.toPlainText());
        // Compared as std::string so that a mismatch prints as readable text.
        EXPECT_EQ(vl::RtfWriter::write(back).toStdString(), written.toStdString());
    }
}

TEST(RtfReaderTest, ReadingReplacesTheDocumentAndClearsUndo)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old text"));
    QTextCursor(&doc).insertText(QStringLiteral("more "));
    // Makes sure there is something to undo; otherwise the check after the read would prove
    // nothing.
    ASSERT_TRUE(doc.isUndoAvailable());
    RtfReader::read(R"({\rtf1 new})", doc);
    EXPECT_EQ(doc.toPlainText(), u"new"_qs);
    EXPECT_FALSE(doc.isUndoAvailable());
    // Switching undo off would also make isUndoAvailable() false, so this checks that recording is
    // on again for later edits.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

// What matters is which paragraph keeps which format where old and new text meet.
TEST(RtfReaderTest, InsertPutsASheetBeforeADescription)
{
    // The work sheet: the sheet's RTF goes in front of a loaded description document.
    QTextDocument doc;
    RtfReader::read(R"({\rtf1{\fonttbl{\f0 Verdana;}}\pard\qc\f0\fs16 Lyrics\par\pard second\par})", doc);
    // A new cursor stands at position 0, in front of the centred first paragraph.
    QTextCursor cursor(&doc);
    const auto r = RtfReader::insert(
        R"({\rtf1{\fonttbl{\f0 Tahoma;}}\f0\fs18\b Title:   \b0 Mass\par\par\b DESCRIPTION:\par})", cursor);
    EXPECT_FALSE(r.damaged);
    // The sheet ends in \par, so the old first paragraph starts on its own line and keeps its
    // centring, and the sheet's paragraphs do not take that on. The double \par leaves one empty
    // paragraph, seen as "||".
    EXPECT_EQ(describe(doc), u"[Tahoma 9 b]Title:   [Tahoma 9]Mass||[Tahoma 9 b]DESCRIPTION:|"
                             "<c>[Verdana 8]Lyrics|[Verdana 8]second"_qs);

    // In the middle of a paragraph the text after the cursor stays in its paragraph.
    QTextDocument mid;
    RtfReader::read(R"({\rtf1 \qc headtail})", mid);
    QTextCursor c2(&mid);
    // Between "head" and "tail".
    c2.setPosition(4);
    RtfReader::insert(R"({\rtf1 \pard\qr X\par Y})", c2);
    EXPECT_EQ(RichText::plainText(mid), u"headX\r\nYtail"_qs);
    // The first paragraph now ends at the inserted \par and takes the inserted right alignment. Y
    // has no \par after it, so it joins "tail", whose paragraph stays centred. The mask leaves out
    // vertical flags, which alignment() may also hold.
    EXPECT_EQ(mid.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(mid.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

} // namespace
