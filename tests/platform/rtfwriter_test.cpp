/*
 * Checks the RTF that documents are saved as, from three sides: the exact bytes written, what our
 * own reader gets back from them, and what the separate program unrtf makes of them when it is
 * installed. Documents are built through a QTextCursor with the two small format builders, and one
 * rich sample serves the round-trip, file and unrtf tests. The file tests go through RichText,
 * which loads RTF or plain text and saves to a path, and include saves that fail.
 */
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include "richtextdescribe.h"
#include "support/filesizelimit.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cerrno>

using vl::RichText;
using vl::RtfReader;
using vl::RtfWriter;

namespace {

// The letters in flags switch attributes on: b bold, i italic, u underline, s strike-out, ^
// superscript, _ subscript. "iu" gives italic and underlined; if both ^ and _ are given, subscript
// wins because it is set last.
QTextCharFormat fmt(const QString &family, qreal pt, const QString &flags = {}, QColor fg = {}, QColor bg = {})
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(pt);
    // Weight, italic, underline and strike-out are set even when off, so the format says "not
    // bold" outright instead of leaving it to a default.
    f.setFontWeight(flags.contains(QLatin1Char('b')) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(flags.contains(QLatin1Char('i')));
    f.setFontUnderline(flags.contains(QLatin1Char('u')));
    f.setFontStrikeOut(flags.contains(QLatin1Char('s')));
    if (flags.contains(QLatin1Char('^')))
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (flags.contains(QLatin1Char('_')))
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // A default QColor is invalid and stands for "no colour given". The property then stays unset,
    // which is not the same as black or white.
    if (fg.isValid())
        f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

// Lengths are in the units of QTextBlockFormat, not in twips. A negative fi makes a hanging first
// line.
QTextBlockFormat para(Qt::Alignment a, qreal li = 0, qreal fi = 0, qreal sa = 0)
{
    QTextBlockFormat b;
    b.setAlignment(a);
    b.setLeftMargin(li);
    b.setTextIndent(fi);
    b.setBottomMargin(sa);
    return b;
}

// The formats a document editor user makes: fonts, sizes, attributes, colours, alignment, spacing,
// characters beyond Windows-1252, and empty paragraphs.
void fillRichDocument(QTextDocument &doc)
{
    QTextCursor c(&doc);
    // A new document already has one block. Formatting that one, instead of inserting another,
    // avoids an empty paragraph at the top.
    c.setBlockFormat(para(Qt::AlignLeft));
    c.insertText(QStringLiteral("plain "), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("bold"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("b")));
    c.insertText(QStringLiteral(" "), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("red"), fmt(QStringLiteral("Verdana"), 8, {}, Qt::red));
    c.insertText(QStringLiteral(" blue"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("iu"), QColor(0, 0, 192)));
    c.insertBlock(para(Qt::AlignHCenter), fmt(QStringLiteral("Tahoma"), 9));
    // Mixes characters that Windows-1252 has (– ë €) with some it lacks (ř 日本), and an emoji that
    // needs two UTF-16 units, so each way of writing a character is used.
    c.insertText(QStringLiteral("Dvořák – Saint-Saëns € 日本 😀"),
                 fmt(QStringLiteral("Tahoma"), 10.5, QStringLiteral("bs")));
    c.insertBlock(para(Qt::AlignRight, 20, -10, 8), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("x"), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("2"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("^")));
    c.insertText(QStringLiteral("H"), fmt(QStringLiteral("Verdana"), 8, {}, {}, Qt::yellow));
    c.insertText(QStringLiteral("2"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("_")));
    // The backslash and braces must be escaped, while the tab, the line separator and the no-break
    // space have control words of their own.
    c.insertText(QStringLiteral("a\\b{c}\tend\u2028next line\u00A01st"), fmt(QStringLiteral("Courier New"), 12));
    // Gets no text, so the document has an empty paragraph between two filled ones, which must not
    // be dropped or merged.
    c.insertBlock(para(Qt::AlignJustify), fmt(QStringLiteral("Verdana"), 14));
    c.insertBlock(para(Qt::AlignLeft), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("after an empty line"), fmt(QStringLiteral("Verdana"), 8));
}

// Fills doc as above and saves it as name in dir; the path, or empty when the save failed.
QString saveRichDocument(const QTemporaryDir &dir, const QString &name, QTextDocument &doc)
{
    // doc is filled even if the save then fails; callers check the returned path before using it.
    fillRichDocument(doc);
    const QString path = dir.filePath(name);
    return RichText::saveFile(path, doc) ? path : QString();
}

// Compares whole output, so a change in order, line ends or blanks shows up. A control word is
// written where a format changes: " again red" adds just \b because the colour is still \cf1, and
// the second paragraph turns both off with \b0\cf0. In "\b0  \cf1" the first blank ends the
// control word and the second is the text.
TEST(RtfWriterTest, WritesTheFormWindowsEditorsWrite)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("plain "), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("bold"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("b")));
    c.insertText(QStringLiteral(" "), fmt(QStringLiteral("Verdana"), 8));
    c.insertText(QStringLiteral("red"), fmt(QStringLiteral("Verdana"), 8, {}, Qt::red));
    c.insertText(QStringLiteral(" again red"), fmt(QStringLiteral("Verdana"), 8, QStringLiteral("b"), Qt::red));
    c.insertBlock(para(Qt::AlignHCenter));
    c.insertText(QStringLiteral("centred"), fmt(QStringLiteral("Verdana"), 8));

    const QByteArray rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                               "{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana;}}\r\n"
                               "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                               "\\viewkind4\\uc1\\pard\\f0\\fs16 plain \\b bold\\b0  \\cf1 red\\b  again red\\par\r\n"
                               "\\pard\\qc\\b0\\cf0 centred\\par\r\n}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

// Entries follow first use: Tahoma is \f0 and Verdana \f1, blue is colour 1 and red colour 2. The
// blue background of d shares the entry of the blue text, hence \highlight1.
TEST(RtfWriterTest, FontsAndColoursGetOneEntryEach)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("a"), fmt(QStringLiteral("Tahoma"), 9, {}, Qt::blue));
    c.insertText(QStringLiteral("b"), fmt(QStringLiteral("Verdana"), 9, {}, Qt::red));
    c.insertText(QStringLiteral("c"), fmt(QStringLiteral("Tahoma"), 12, QStringLiteral("b"), Qt::blue));
    c.insertText(QStringLiteral("d"), fmt(QStringLiteral("Verdana"), 9, {}, {}, Qt::blue));
    const QByteArray rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\fswiss\\fcharset0 Verdana;}}"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\highlight1")) << rtf.constData();
}

struct CharCase
{
    QString text;
    // What must stand between \fs16 and \par. It begins with a blank when the text starts with an
    // ordinary character, since the blank ends the control word; a backslash ends it by itself, so
    // no blank is written before one.
    QByteArray rtf;
};

class RtfWriterChars : public ::testing::TestWithParam<CharCase>
{};

// The bytes are matched together with the words on both sides, so anything extra around the text
// fails too. The cast in the loop is needed because char may be signed, and a byte from 0x80 up
// would then be negative and pass the comparison.
TEST_P(RtfWriterChars, EscapesAndEncodes)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(GetParam().text, fmt(QStringLiteral("Verdana"), 8));
    const QByteArray rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.contains(QByteArray("\\fs16" + GetParam().rtf + "\\par"))) << rtf.constData();
    // Only ASCII goes into the file.
    for (char ch : rtf)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfWriterChars,
                         ::testing::Values(CharCase{u"a\\b{c}"_qs, " a\\\\b\\{c\\}"},
                                           CharCase{u"café € “q”"_qs, " caf\\'e9 \\'80 \\'93q\\'94"},
                                           CharCase{u"čř"_qs, "\\u269?\\u345?"},
                                           CharCase{u"日本"_qs, "\\u26085?\\u26412?"},
                                           CharCase{u"😀"_qs, "\\u-10179?\\u-8704?"}, CharCase{u"a\tb"_qs, " a\\tab b"},
                                           CharCase{u"a\u2028b"_qs, " a\\line b"}, CharCase{u"1\u00A02"_qs, " 1\\~2"},
                                           CharCase{u"\u00ADx"_qs, "\\-x"}, CharCase{u"x\uFFFC"_qs, " x"}));

TEST(RtfWriterTest, RoundTripKeepsTextAndFormats)
{
    QTextDocument doc;
    fillRichDocument(doc);
    // Taken before writing, so it would also show if the writer changed the document it was given.
    const QString before = describe(doc);

    QTextDocument back;
    const vl::RtfReadResult r = RtfReader::read(RtfWriter::write(doc), back);
    EXPECT_FALSE(r.damaged) << r.problem.toStdString();
    EXPECT_EQ(describe(back), before);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());

    // A second pass writes the same bytes.
    EXPECT_EQ(RtfWriter::write(back).toStdString(), RtfWriter::write(doc).toStdString());
}

class RtfRoundTripText : public ::testing::TestWithParam<QString>
{};

// The block count is compared besides the text because the final paragraph mark is easy to
// misread: "ends in a break\n" has two blocks, the second empty, and both must come back.
TEST_P(RtfRoundTripText, KeepsTheText)
{
    QTextDocument doc;
    doc.setPlainText(GetParam());
    QTextDocument back;
    RtfReader::read(RtfWriter::write(doc), back);
    EXPECT_EQ(back.toPlainText(), GetParam());
    EXPECT_EQ(back.blockCount(), doc.blockCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTripText,
                         ::testing::Values(u""_qs, u" leading and trailing "_qs, u"1st 2nd"_qs, u"\\par is text"_qs,
                                           u"{}{}}{"_qs, u"line\n\nafter two"_qs, u"ends in a break\n"_qs, u"\n"_qs,
                                           u"Ελληνικά русский עברית"_qs, u"mixed 日本語 and 한국어"_qs,
                                           u"tab\there"_qs));

TEST(RtfWriterTest, DocumentDefaultsFillUnsetFormats)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    // Plain text gets no font of its own, so the writer has to take family and size from the
    // document's default font.
    doc.setPlainText(QStringLiteral("x"));
    const QByteArray rtf = RtfWriter::write(doc);
    EXPECT_TRUE(rtf.contains("{\\f0\\fswiss\\fcharset0 Verdana;}")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\f0\\fs16 x\\par")) << rtf.constData();
}

// ---- plain text and files ----

TEST(RichTextTest, PlainTextAsReportsNeedIt)
{
    QTextDocument doc;
    RtfReader::read(R"({\rtf1 one\par two\line three\tab four{\pict 00}\par\par})", doc);
    // \line gives "\r\n" just as a paragraph does, and the picture leaves nothing behind. Of the
    // two final marks the first ends "four" and the second makes an empty paragraph, hence one
    // line end at the close.
    EXPECT_EQ(RichText::plainText(doc), u"one\r\ntwo\r\nthree\tfour\r\n"_qs);
    QTextDocument empty;
    EXPECT_EQ(RichText::plainText(empty), QString());
}

TEST(RichTextTest, LoadsRtfOrPlainText)
{
    QTextDocument doc;
    // Blanks in front of the header must not turn RTF into plain text.
    auto r = RichText::load("  {\\rtf1 \\b rich}", doc);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(doc.toPlainText(), u"rich"_qs);
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // Backslashes and braces alone do not make it RTF. C5 99 and C3 A1 are UTF-8 for ř and á, and
    // the "\r\n" becomes a single paragraph break.
    r = RichText::load("C:\\music\\{notes}\r\nDvo\xC5\x99\xC3\xA1k", doc);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(doc.toPlainText(), u"C:\\music\\{notes}\nDvořák"_qs);

    // E9 at the end is not valid UTF-8, so the bytes are read in a one-byte Western encoding,
    // where E9 is é.
    RichText::load("caf\xE9", doc);
    EXPECT_EQ(doc.toPlainText(), u"café"_qs);
}

TEST(RichTextTest, SavesAndLoadsFiles)
{
    QTemporaryDir dir;
    QTextDocument doc;
    const QString path = saveRichDocument(dir, QStringLiteral("12"), doc);
    ASSERT_FALSE(path.isEmpty());

    QTextDocument back;
    vl::RtfReadResult r;
    ASSERT_TRUE(RichText::loadFile(path, back, &r));
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(describe(back), describe(doc));

    QTextDocument untouched;
    untouched.setPlainText(QStringLiteral("kept"));
    // A load that fails must leave the document as it was, so the user's text is not replaced by
    // nothing.
    EXPECT_FALSE(RichText::loadFile(dir.filePath(QStringLiteral("missing")), untouched));
    EXPECT_EQ(untouched.toPlainText(), u"kept"_qs);
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(RichText::saveFile(dir.filePath(QStringLiteral("no/folder/1")), doc));
}

// A disk that fills up in the middle of a save: the system's reason comes back (a write cut short once gave
// "Unknown error"), and the file that was there stays whole.
TEST(RichTextFileTest, ASaveCutShortGivesTheSystemsReasonAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1"));
    QTextDocument old;
    old.setPlainText(QStringLiteral("kept"));
    ASSERT_TRUE(RichText::saveFile(path, old));
    // Opens the file anew at each call, so it gives what is on the disk at that moment.
    const auto bytes = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    // Both lengths are over the limit of 4096 bytes. The shorter text may fit in a write buffer
    // and fail only when that is flushed, the longer one while it is still being written; the
    // reason must come back either way.
    for (const int length : {6000, 40000}) {
        QTextDocument doc;
        doc.setPlainText(QString(length, QLatin1Char('x')));
        int error = 0;
        QString reason;
        {
            // Lives in a block of its own, so that its lifetime covers the save and not the checks
            // after it.
            vl::test::FileSizeLimit full(4 * 1024);
            EXPECT_FALSE(RichText::saveFile(path, doc, &error, &reason)) << length;
        }
        EXPECT_EQ(reason, QStringLiteral("File too large")) << length;
        EXPECT_EQ(error, EFBIG) << length;
        EXPECT_EQ(bytes(), before) << length;
        // Hidden files are listed as well, so a temporary file left over from the failed save
        // would be found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("1")}) << length;
    }
}

// ---- an independent reader ----

TEST(RtfOracleTest, UnrtfReadsOurFilesAlike)
{
    // Our reader and writer could share a misreading of RTF and still agree with each other in
    // every round trip. A reader written by others would show it.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf): the check against an independent "
                        "RTF reader is skipped";
    QTemporaryDir dir;
    QTextDocument doc;
    const QString path = saveRichDocument(dir, QStringLiteral("oracle.rtf"), doc);
    ASSERT_FALSE(path.isEmpty());

    QProcess p;
    p.start(unrtf, {QStringLiteral("--html"), path});
    // Waits up to a minute, so a program that hangs fails the test instead of blocking the run.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    // unrtf's HTML is parsed by Qt into a document again, so text and formats can be asked for in
    // the same way as in our own.
    QTextDocument seen;
    seen.setHtml(QString::fromUtf8(p.readAllStandardOutput()));

    // Same words in the same order (the other reader lays out blanks and breaks its own way).
    const auto words = [](const QString &s) {
        QString t = s;
        // Without the Unicode option \s does not match these two characters, so words on either
        // side of them would stay joined.
        t.replace(QChar::LineSeparator, QLatin1Char(' ')).replace(QChar::Nbsp, QLatin1Char(' '));
        return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    EXPECT_EQ(words(seen.toPlainText()), words(doc.toPlainText()));

    // Attributes of single words as the other reader understood them.
    const auto formatOf = [&](const QString &word) {
        // find() returns the first match, selected, and charFormat() then gives the format of the
        // character before the cursor, the last one of the word. The words asked for below must
        // therefore be formatted as expected where they first occur.
        QTextCursor c = seen.find(word);
        EXPECT_FALSE(c.isNull()) << word.toStdString();
        return c.charFormat();
    };
    EXPECT_EQ(formatOf(QStringLiteral("bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(QStringLiteral("plain")).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(QStringLiteral("red")).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatOf(QStringLiteral("blue")).foreground().color(), QColor(0, 0, 192));
    EXPECT_TRUE(formatOf(QStringLiteral("blue")).fontItalic());
    EXPECT_TRUE(formatOf(QStringLiteral("blue")).fontUnderline());
    // value(0) gives an empty string when no family came through, so the comparison fails instead
    // of the access.
    EXPECT_EQ(formatOf(QStringLiteral("plain")).fontFamilies().toStringList().value(0), u"Verdana"_qs);
    EXPECT_EQ(formatOf(QStringLiteral("Dvořák")).fontFamilies().toStringList().value(0), u"Tahoma"_qs);
    // Alignment belongs to the paragraph, so it is read from the block the word stands in.
    EXPECT_EQ(seen.find(QStringLiteral("Dvořák")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

} // namespace
