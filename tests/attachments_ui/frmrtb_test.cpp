/*
 * Tests the document editor from opening a stored RTF file to saving it, including files it must
 * refuse or show read-only. Tests of stored documents write raw RTF into a composer's document,
 * open the card and run Edit_Doc with a script for the editor window, then look at the file and
 * the messages. Tests of keys, pasting and undo create the editor directly with empty arguments
 * and work on its text box. Answers to questions are queued ahead of the action that asks, since
 * that action does not return before it is answered.
 */
#include "attachmentsuitest.h"

#include "attachments/ui/frmrtb.h"
#include "platform/richtext/richtext.h"
#include "support/fifoinplace.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocale>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QUrl>

#include <optional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class DocumentEditorTest : public test::AttachmentsUiTest
{
protected:
    // Finds an action by its object name and not by its visible text. The result is null when
    // there is none, and callers use it without a check.
    static QAction *action(QDialog &d, const char *name) { return d.findChild<QAction *>(QString::fromLatin1(name)); }
    static QTextEdit *rtb(QDialog &d) { return d.findChild<QTextEdit *>(u"RTB"_s); }
    // A document of the composer's card stored as the given RTF.
    qint32 addRtfDoc(const QByteArray &rtf)
    {
        // addDoc creates both the row and its file; the file's content is then replaced, so that a
        // test decides the exact bytes the editor reads.
        const qint32 id = addDoc(cps, u"Cps"_s, u"Programme"_s, 1, u"placeholder"_s);
        QFile f(docFile(id));
        if (f.open(QIODevice::WriteOnly))
            f.write(rtf);
        return id;
    }
    // A file that can't be opened reads as empty, which then fails the comparison with the
    // original bytes.
    QByteArray fileBytes(qint32 id)
    {
        QFile f(docFile(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // textCursor returns a copy, so the moved cursor has to be set back before the keys are sent.
    static void typeAtEnd(QDialog &d, const QString &text)
    {
        QTextCursor c = rtb(d)->textCursor();
        c.movePosition(QTextCursor::End);
        rtb(d)->setTextCursor(c);
        QTest::keyClicks(rtb(d), text);
    }
    void SetUp() override
    {
        // The base class prepares what addComposer needs, so it comes first.
        AttachmentsUiTest::SetUp();
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s);
    }
    qint32 cps = 0;
};

// PNG loses nothing, so the pixels stay exactly red and can be counted after painting.
QByteArray redPng()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each paragraph's text, a list item's with its list style ("bullet:First"), pictures as "[picture]".
QString outline(const QTextDocument &doc)
{
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // text returns a copy, so putting in the marker does not touch the document. Qt keeps a
        // picture in the text as one object replacement character.
        QString text = b.text().replace(QChar::ObjectReplacementCharacter, QLatin1String("[picture]"));
        // A list of a style other than the filled disc is reported as numbered.
        if (const QTextList *list = b.textList())
            text = (list->format().style() == QTextListFormat::ListDisc ? QStringLiteral("bullet:")
                                                                        : QStringLiteral("numbered:"))
                 + text;
        blocks << text;
    }
    // The bar makes paragraph breaks visible in a comparison, as in "Intro
    // [picture]|bullet:First".
    return blocks.join(QLatin1Char('|'));
}

// Walks the fragments to the first one with an image format, then fetches the picture's bytes from
// the document's resources under the name in that format. The result is empty if the document has
// no picture.
QByteArray firstPicture(const QTextDocument &doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return doc
                    .resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))
                    .toByteArray();
    return {};
}

// Counts exact matches only; a pixel blended with its surroundings by smoothing is left out.
int redPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0))
                ++n;
    return n;
}

TEST_F(DocumentEditorTest, ADocumentsPictureAndBulletListShowInTheEditorAndSurviveItsSave)
{
    const QByteArray png = redPng();
    // The picture's goal of 600 by 450 twips is 40 by 30 pixels at 15 twips each. The bullets are
    // written the old way, with a marker text in front of each paragraph and a numbering group
    // before the first.
    const qint32 id =
        addRtfDoc(R"({\rtf1\ansi{\fonttbl{\f0 Verdana;}{\f1\fcharset2 Symbol;}}\pard\f0\fs16 Intro )"
                  "{\\pict\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450 "
                  + png.toHex()
                  + "}"
                    R"(\par{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}}\fi-720\li720 First\par)"
                    R"({\pntext\f1\'b7\tab}Second\par\pard End\par})");
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        EXPECT_EQ(outline(*rtb(d)->document()), u"Intro [picture]|bullet:First|bullet:Second|End"_s);
        // The picture is painted, not only held.
        QApplication::processEvents();
        // The picture has 1200 pixels. Asking for more than 600 red ones proves that it is painted
        // while leaving room for scaling at its edges.
        EXPECT_GT(redPixels(rtb(d)->viewport()->grab().toImage()), 30 * 20);
        snapshot(d, u"DocumentEditorPictureAndList.png"_s);
        // Changes the last paragraph, away from the picture and the list, so the save has
        // something to write and neither should differ afterwards.
        typeAtEnd(d, u" and more"_s);
        action(d, "Save")->trigger();
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"; "_s).toStdString();
    QTextDocument stored;
    RtfReadResult read;
    ASSERT_TRUE(RichText::loadFile(docFile(id), stored, &read));
    // Reading the saved file again must find nothing that would have to be dropped.
    EXPECT_TRUE(read.keepsEverything());
    EXPECT_EQ(outline(stored), u"Intro [picture]|bullet:First|bullet:Second|End and more"_s);
    // The picture is compared byte for byte, so encoding it anew on saving would fail here.
    EXPECT_EQ(firstPicture(stored), png);
}

TEST_F(DocumentEditorTest, WhatTheEditorCannotKeepIsNamedAndTheStoredFileStaysUnlessTheUserAgrees)
{
    // Holds two things that the editor cannot keep, a metafile picture and an embedded object. The
    // object's result text, "shown", is ordinary text and does stay.
    const qint32 id = addRtfDoc(R"({\rtf1\ansi Text {\pict\wmetafile8\picw10\pich10 0100090000}and )"
                                R"({\object\objemb{\*\objclass Paint}{\*\objdata 0102}{\result shown}}\par})");
    const QByteArray original = fileBytes(id);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        // The script is registered for frmRTB, so the dialog it receives is that class.
        auto &editor = static_cast<frmRTB &>(d);
        // The warning came up while the document was loading, before this script started.
        ASSERT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(ui->messages().first().contains(
            u"1 picture in a format other than PNG or JPEG and 1 embedded object, which the editor cannot"_s));
        typeAtEnd(d, u" edited"_s);
        // No keeps the stored file; the save and the closing that asked for it do not happen.
        ui->answerMessage(MsgResult::No);
        action(d, "Save")->trigger();
        EXPECT_TRUE(ui->messages().last().startsWith(u"Saving will remove from the document 1 picture"_s));
        // A declined save leaves the change pending, so it is neither lost nor written.
        EXPECT_TRUE(editor.isModified());
        EXPECT_EQ(fileBytes(id), original);
        ui->answerMessage(MsgResult::Yes); // save the changes?
        ui->answerMessage(MsgResult::No);  // ... without what cannot be kept?
        // Uses up both answers in the order they were queued. Refusing the second cancels the
        // save, and with it the closing.
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(fileBytes(id), original);
        // Yes lets the save go on, once.
        ui->answerMessage(MsgResult::Yes);
        action(d, "Save")->trigger();
        EXPECT_FALSE(editor.isModified());
        // Remembered so that the next save can be shown to ask nothing: one Yes holds for as long
        // as the editor is open.
        const qsizetype asked = ui->messages().size();
        typeAtEnd(d, u" again"_s);
        action(d, "Save")->trigger();
        EXPECT_EQ(ui->messages().size(), asked);
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    QTextDocument stored;
    ASSERT_TRUE(RichText::loadFile(docFile(id), stored));
    // The metafile is gone, the object has become its result text, and both edits are at the end.
    EXPECT_EQ(stored.toPlainText(), u"Text and shown edited again"_s);
}

// A document file that is no regular file once blocked the program for ever (a FIFO) or read until memory ran
// out (a link to /dev/zero).
class SpecialDocumentFile : public DocumentEditorTest, public testing::WithParamInterface<const char *>
{};

TEST_P(SpecialDocumentFile, IsRefusedByNameAndNothingWaits)
{
    // The document is stored as a regular file first, so that its row and path exist. The file at
    // that path is then swapped for the special one.
    const qint32 id = addRtfDoc("{\\rtf1 placeholder}");
    const QString path = docFile(id);
    const QString kind = QString::fromLatin1(GetParam());
    // Keeps the FIFO for the rest of the test, and stays empty for the other kinds.
    std::optional<test::FifoInPlace> fifo;
    if (kind == u"fifo"_s) {
        fifo.emplace(path);
        ASSERT_TRUE(fifo->made());
    } else if (kind == u"device"_s) {
        ASSERT_TRUE(test::LinkToDevZero(path));
    } else {
        // The name has to be free before a folder can take it.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkdir(path));
    }
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    bool shown = false;
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        // Shows that the editor still opened, though with an empty document, instead of the
        // command giving up without a window.
        shown = true;
        EXPECT_TRUE(rtb(d)->document()->isEmpty());
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    EXPECT_TRUE(shown);
    if (fifo) {
        // If something had to unblock the FIFO, then the editor had been waiting to read from it.
        EXPECT_FALSE(fifo->unblocked()) << "the editor waited on the FIFO";
    }
    // Looks for the message among all that came, so other messages do not matter, but the full
    // path has to be in it.
    EXPECT_TRUE(ui->messages().contains(QStringLiteral("%1 is not a regular file and is not read.").arg(path)))
        << ui->messages().join(u"; "_s).toStdString();
}

// Each name is compared in the test above; a name other than "fifo" or "device" takes the folder
// branch.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialDocumentFile, testing::Values("fifo", "device", "folder"));

// Reading list paragraphs once took time in the square of their number: 50,000 bullets took 149 s, with the
// old numbering group's marker and the list table's alike, and numbered paragraphs as long.
struct LongListCase
{
    const char *name;
    const char *marker; // %1: the paragraph's number
    // The list style that each paragraph has to show in the editor.
    QTextListFormat::Style style;
};

// GoogleTest finds this function by its name and argument type and prints the case's name with it,
// in place of the raw bytes of the struct.
void PrintTo(const LongListCase &c, std::ostream *os)
{
    *os << c.name;
}

class LongList : public DocumentEditorTest, public testing::WithParamInterface<LongListCase>
{};

TEST_P(LongList, OpensInTheEditorWholeAndIsSavedNumberedAsItWas)
{
    // Enough paragraphs for work that grows with the square of their number to run past the time
    // limit below.
    constexpr int Items = 50000;
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Verdana;}{\f1\fcharset2 Symbol;}}\pard\f0\fs16 )";
    // Markers count from 1 but the item texts from 0, so the last paragraph is marked 50000 and
    // reads "Item 49999". A bullet marker has no %1 and is left as it is.
    for (int i = 0; i < Items; ++i)
        rtf += QString::fromLatin1(GetParam().marker).arg(i + 1).toLatin1() + QByteArray(R"(\fi-720\li720 Item )")
             + QByteArray::number(i) + "\\par\n";
    rtf += "}";
    const qint32 id = addRtfDoc(rtf);
    QElapsedTimer clock;
    // Started before the card opens, so the measured time covers opening the card as well as
    // loading the document.
    clock.start();
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    int items = 0;
    QString last;
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        for (QTextBlock b = rtb(d)->document()->begin(); b.isValid(); b = b.next())
            if (b.textList() && b.textList()->format().style() == GetParam().style)
                ++items;
        // Read before the "y" is typed, as that letter lands in this paragraph.
        last = rtb(d)->document()->lastBlock().text();
        // A guard against the old minutes, not a measure.
        EXPECT_LT(clock.elapsed(), 60000);
        // One small change, so that the save has something to write and rewrites the whole list.
        typeAtEnd(d, u"y"_s);
        action(d, "Save")->trigger();
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    // A paragraph that lost its list or got another style is missing from this count.
    EXPECT_EQ(items, Items);
    EXPECT_EQ(last, QStringLiteral("Item %1").arg(Items - 1));
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join(u"; "_s).toStdString();
    // Every paragraph is saved with the marker it showed in the file: numbers run on from 1 to the last.
    const QString saved = QString::fromLatin1(fileBytes(id));
    // Captures the text between a marker group's font number and its tab. The match is as short as
    // possible, so it cannot run on into the next paragraph's marker.
    static const QRegularExpression shownMarker(QStringLiteral(R"(\{\\pntext\\f\d+ ?(.*?)\\tab\})"));
    int n = 0, wrong = 0;
    QString bullet;
    for (const QRegularExpressionMatch &m : shownMarker.globalMatch(saved)) {
        // Bullets have no number to expect, so the first one found becomes the model for the rest.
        if (++n == 1)
            bullet = m.captured(1);
        const QString expected =
            GetParam().style == QTextListFormat::ListDecimal ? QStringLiteral("%1.").arg(n) : bullet;
        // Counts a mismatch only when there is one and reports the first four, so a broken
        // numbering does not print 50,000 failures.
        if (m.captured(1) != expected && ++wrong < 5)
            ADD_FAILURE() << "paragraph " << n << " saved with " << m.captured(1).toStdString();
    }
    // Also catches paragraphs that were saved without a marker, which the loop would pass over.
    EXPECT_EQ(n, Items);
}

// The two listtext cases refer to list 1, but the file has no list table. The marker text is
// therefore what tells a bullet from a number there.
INSTANTIATE_TEST_SUITE_P(
    Markers, LongList,
    testing::Values(
        LongListCase{"pntext bullets", R"({\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}})",
                     QTextListFormat::ListDisc},
        LongListCase{"listtext bullets", R"({\listtext\f1\'b7\tab}\ls1)", QTextListFormat::ListDisc},
        LongListCase{"pntext numbers",
                     R"({\pntext\f0 %1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}})",
                     QTextListFormat::ListDecimal},
        LongListCase{"listtext numbers", R"({\listtext\f0 %1.\tab}\ls1\ilvl0)", QTextListFormat::ListDecimal}));

// One unbroken 2 MB line once froze the view for two minutes in Qt's text layout. A line that long is over the
// longest paragraph the editor edits: it shows read-only, says why and how to change it, and changes nothing.
TEST_F(DocumentEditorTest, ADocumentOfOneLongUnbrokenLineShowsReadOnlyAndStaysAsItWas)
{
    // 2,097,152 characters without a blank, so there is no place to break the line between words.
    const QByteArray line(2 * 1024 * 1024, 'x');
    const QByteArray file = "{\\rtf1\\ansi " + line + "}";
    const qint32 id = addRtfDoc(file);
    QElapsedTimer clock;
    clock.start();
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    // Stays -1 if the script never runs, which the check for at least 0 below would then catch.
    qint64 shown = -1;
    modals->on(u"frmRTB"_s, [&](QDialog &d) {
        QApplication::processEvents();
        // Grabbing the view forces it to be laid out and painted, so the time taken includes that
        // work.
        rtb(d)->viewport()->grab();
        shown = clock.elapsed();
        EXPECT_TRUE(rtb(d)->isReadOnly());
        // From here on editing is tried by typing, by the bold and centre keys, and by the paste
        // and clear commands. None of them may change the text compared below.
        typeAtEnd(d, u"y"_s);
        rtb(d)->selectAll();
        QTest::keyClick(rtb(d), Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(rtb(d), Qt::Key_E, Qt::ControlModifier);
        action(d, "mnuEditPaste")->trigger();
        action(d, "mnuEditClear")->trigger();
        EXPECT_FALSE(action(d, "Save")->isEnabled());
        EXPECT_FALSE(action(d, "Bold")->isEnabled());
        EXPECT_TRUE(action(d, "Copy")->isEnabled()) << "the text can still be copied";
        // Triggering a disabled action has no effect in Qt, and the stored bytes are compared at
        // the end to confirm it.
        action(d, "Save")->trigger();
        EXPECT_EQ(RichText::plainText(*rtb(d)->document()), QString::fromLatin1(line));
        d.close();
    });
    run(*card, CardCommand::Edit_Doc);
    // A guard against the old minutes, not a measure.
    EXPECT_GE(shown, 0);
    EXPECT_LT(shown, 60000);
    ASSERT_EQ(ui->messages().size(), 1);
    // The number in the message is written with the locale's separators, so the expected text is
    // built through QLocale too.
    EXPECT_TRUE(ui->messages().first().contains(QLocale().toString(2 * 1024 * 1024) + u" characters"_s))
        << ui->messages().first().toStdString();
    EXPECT_TRUE(ui->messages().first().contains(u"File > Open"_s));
    EXPECT_EQ(fileBytes(id), file) << "the stored document is left as it was";
}

// A paste that would make a paragraph longer than the editor edits is refused, and the document stays as it
// was; a shorter one goes in.
TEST_F(DocumentEditorTest, APasteThatWouldMakeAParagraphOverTheLimitIsRefused)
{
    // Created without a stored document and shown without blocking, so the test can send keys
    // directly and needs no window script.
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, u"Doc"_s});
    editor.show();
    QTextEdit *box = editor.RTB();
    box->setFocus();
    QTest::keyClicks(box, u"Intro short"_s);
    // "Intro short" has 11 characters, so the pasted first line brings that paragraph to exactly
    // ParagraphLimit. The second line makes the second block.
    QApplication::clipboard()->setText(QString(int(frmRTB::ParagraphLimit) - 11, QLatin1Char('z')) + u"\nnext"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->document()->blockCount(), 2) << "a paragraph of exactly the limit goes in";
    EXPECT_TRUE(ui->messages().isEmpty());
    // One more character in the full paragraph would make it ParagraphLimit + 1, the number that
    // the refusal names.
    box->moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(u"z"_s);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(QLocale().toString(frmRTB::ParagraphLimit + 1) + u" characters"_s))
        << ui->messages().first().toStdString();
    // A block's length includes its separator, which is taken off before comparing.
    EXPECT_EQ(box->document()->firstBlock().length() - 1, frmRTB::ParagraphLimit);
    editor.hide();
}

TEST_F(DocumentEditorTest, FormatKeysRunTheCommandsTheirMenusAndButtonsName)
{
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, u"Doc"_s});
    editor.show();
    QTextEdit *box = editor.RTB();
    box->setFocus();
    QTest::keyClicks(box, u"some words"_s);
    // Fetches a new cursor each time, because one taken before a key press would be an old copy.
    const auto selectAll = [box] {
        box->selectAll();
        return box->textCursor();
    };
    const struct
    {
        Qt::Key key;
        const char *what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        bool (*holds)(const QTextCursor &);
    } keys[] = {
        {Qt::Key_B, "bold", [](const QTextCursor &c) { return c.charFormat().fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, "italic", [](const QTextCursor &c) { return c.charFormat().fontItalic(); }},
        {Qt::Key_U, "underline", [](const QTextCursor &c) { return c.charFormat().fontUnderline(); }},
        {Qt::Key_E, "centre", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignHCenter; }},
        {Qt::Key_R, "right", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignRight; }},
        {Qt::Key_L, "left", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignLeft; }},
    };
    // The rows build on each other: the alignment goes from centre to right to left, so the check
    // for left starts from another state and can't pass by default.
    for (const auto &k : keys) {
        selectAll();
        QTest::keyClick(box, k.key, Qt::ControlModifier);
        // The key must not type a letter over the selected text.
        EXPECT_EQ(box->toPlainText(), u"some words"_s) << k.what;
        EXPECT_TRUE(k.holds(selectAll())) << k.what;
    }
    // The same key again takes the attribute off; the toolbar button shows the state.
    selectAll();
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_LT(selectAll().charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(action(editor, "Bold")->isChecked());
    // Taking bold off must leave the italic from the loop above in place.
    EXPECT_TRUE(action(editor, "Italic")->isChecked());
    EXPECT_EQ(action(editor, "mnuEditAlignCenter")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    editor.hide();
}

TEST_F(DocumentEditorTest, TheToolbarUndoAndRedoFollowTheEditMenuWithoutOpeningIt)
{
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, u"Doc"_s});
    editor.show();
    QTextEdit *box = editor.RTB();
    QAction *undo = action(editor, "Undo"), *redo = action(editor, "Redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    QTest::keyClicks(box, u"typed"_s);
    EXPECT_TRUE(undo->isEnabled());
    // The menu's entry has to agree already, although the menu has not been opened yet.
    EXPECT_EQ(undo->isEnabled(), action(editor, "mnuEditUndo")->isEnabled());
    // The five typed letters form one step, so a single undo empties the text.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    // Redo has to bring back the whole word and swap the two buttons' states again.
    redo->trigger();
    EXPECT_EQ(box->toPlainText(), u"typed"_s);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Opening the menu still names the step.
    auto *menu = editor.findChild<QMenu *>(u"mnuEdit"_s);
    // popup returns at once, where exec would hold the test until the menu closed.
    menu->popup(QPoint(0, 0));
    // After the redo, typing is once more the step to be undone, so the menu names it.
    EXPECT_EQ(action(editor, "mnuEditUndo")->text(), u"&Undo Typing"_s);
    snapshot(*menu, u"DocumentEditorEditMenu.png"_s);
    menu->hide();
    editor.hide();
}

} // namespace
