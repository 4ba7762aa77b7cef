/*
 * Runs the same keystrokes in two editors, one showing a long paragraph split into several blocks
 * ("parts") and one holding it whole, and requires both to save the same result. Each script gets
 * places counted in the paragraphs' own text, which Editor turns into document positions, so one
 * script fits both. saved() writes a document to RTF and loads it again, expectSame() compares two
 * such results, and expectShownAsSaved() checks the blocks on screen. The comparison is made as
 * loaded, after the edit, after Undo and after Redo, in that order, because each step builds on
 * the one before.
 */
#include "platform/displayparagraphs.h"
#include "platform/richtext.h"
#include "platform/rtfwriter.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using vl::DisplayParagraphs;
using vl::RichText;
using vl::RtfWriter;

namespace {

// A 9,000-character paragraph with its own first-line indent and spacing, between two short ones.
QByteArray longParagraphFile()
{
    QByteArray words;
    // right(5) cuts the leading 1, giving "00000" to "01499". With the blank, 1,500 words of six
    // characters make 9,000, and as no word repeats, a lost or moved piece shows up in the
    // comparison.
    for (int i = 0; i < 1500; ++i)
        words += QByteArray::number(100000 + i).right(5) + ' ';
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\sa120 Opening "
           "line.\\par\\pard\\fi360\\sb240\\sa120 "
         + words + "\\par\\pard\\sa120 Closing line.\\par}";
}

// The same document as loaded, without parts: what every edit is measured against.
void joinParts(QTextDocument &doc)
{
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Read before the joining, while the block still has the format it was loaded with; it is
        // put back once the parts are gone.
        const QTextBlockFormat own = DisplayParagraphs::paragraphFormat(b);
        // Each deletion draws the next part into b, so b.next() is then the part after it. The
        // loop ends when the next block starts a paragraph of its own or there is none.
        while (DisplayParagraphs::continuesPrevious(b.next())) {
            // A block's length includes its separator, so this is the place just before it, and
            // deleteChar() removes the break without touching text.
            c.setPosition(b.position() + b.length() - 1);
            c.deleteChar();
        }
        c.setPosition(b.position());
        c.setBlockFormat(own);
    }
}

// At the join of two parts one place in the text has two caret positions: after the last character
// of a part, or before the first of the next. Editing must come out the same from both.
enum class Side { PartEnd, NextPartStart };

// A text box in a window of its own, driven as the window system drives it. Places in the text are counted in
// the paragraphs' own text (a paragraph break is one character, a part's end none).
class Editor
{
public:
    // The layout hands the text box to m_window, which deletes it. The checks here use EXPECT,
    // because ASSERT returns from the function and cannot be used in a constructor.
    explicit Editor(bool parts) : m_box(new QTextEdit)
    {
        m_window.resize(700, 500);
        auto *layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_box);
        if (parts) {
            RichText::load(longParagraphFile(), *m_box->document());
        } else {
            QTextDocument loaded;
            RichText::load(longParagraphFile(), loaded);
            QTextCursor(m_box->document()).insertFragment(QTextDocumentFragment(&loaded));
            // Leaves one block for each paragraph, which the test confirms by counting three
            // blocks.
            joinParts(*m_box->document());
        }
        // Otherwise the Undo key could go on to take back the loading itself.
        m_box->document()->clearUndoRedoStacks();
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_box->setFocus();
    }

    QTextDocument &doc() { return *m_box->document(); }
    QTextEdit &box() { return *m_box; }

    // Walks the blocks, keeping in counted the place where the current block starts. "Opening
    // line." has 13 characters, so the long paragraph starts at place 14. If its first part held
    // 4,000 characters, place 4014 would be position 4014 at the part's end, but position 4015 at
    // the next part's start, because the separator between parts takes a document position and no
    // place.
    int position(int place, Side side = Side::PartEnd)
    {
        int counted = 0;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) {
            // A real paragraph break counts as one character; the break before a continuing part
            // adds nothing.
            if (b != doc().begin() && !DisplayParagraphs::continuesPrevious(b))
                ++counted;
            const int length = b.length() - 1;
            const bool atEnd = place == counted + length;
            // At a part's end with NextPartStart asked for, this block is passed over. The next
            // one starts at the same place and matches instead.
            if (place >= counted && place <= counted + length
                && !(atEnd && side == Side::NextPartStart && DisplayParagraphs::continuesPrevious(b.next())))
                return b.position() + place - counted;
            counted += length;
        }
        // ADD_FAILURE marks the test as failed and lets the function return a value, which ASSERT
        // would not allow here.
        ADD_FAILURE() << "no place " << place;
        return 0;
    }

    void caret(int place, Side side = Side::PartEnd) { select(place, place, side); }

    // The same side applies to both ends of the selection, and the caret is left at the end given
    // by to.
    void select(int from, int to, Side side = Side::PartEnd)
    {
        QTextCursor c(&doc());
        c.setPosition(position(from, side));
        c.setPosition(position(to, side), QTextCursor::KeepAnchor);
        m_box->setTextCursor(c);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the window and not to the text box, so Qt passes it to the widget with
        // the focus. The box must have the focus before this is called.
        QTest::keyClick(m_window.windowHandle(), k, mods);
    }

    // Takes the platform's own binding for the command, so the scripts name no fixed key
    // combinations.
    void keys(QKeySequence::StandardKey k) { QTest::keySequence(m_window.windowHandle(), QKeySequence(k)); }

    void type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(m_window.windowHandle(), ch.toLatin1());
    }

private:
    QWidget m_window;
    QTextEdit *m_box;
};

// Where the first part of the long paragraph ends, and where its second part ends, in the paragraphs' text.
struct Ends
{
    int paragraph; // the long paragraph's start
    int first;
    int second;
};

// Needs a document that is still in parts and not yet edited; in the whole document the block
// after the long paragraph is the closing line.
Ends partEnds(QTextDocument &doc)
{
    const QTextBlock start = doc.begin().next();
    const int paragraph = doc.begin().length();
    const int first = paragraph + start.length() - 1;
    // The join of two parts counts as nothing, so the second end is the first plus the second
    // part's characters, without its separator.
    return {paragraph, first, first + start.next().length() - 1};
}

struct Saved
{
    QString text;
    int paragraphs = 0;
    QList<QTextBlockFormat> formats;
    QByteArray rtf;
};

// Loading the RTF again may split a long paragraph into parts once more, so blocks that continue a
// paragraph are skipped: paragraphs and formats describe the file, not the display.
Saved saved(const QTextDocument &doc)
{
    Saved s;
    s.rtf = RtfWriter::write(doc);
    QTextDocument back;
    RichText::load(s.rtf, back);
    s.text = RichText::plainText(back);
    for (QTextBlock b = back.begin(); b.isValid(); b = b.next()) {
        if (DisplayParagraphs::continuesPrevious(b))
            continue;
        ++s.paragraphs;
        s.formats.append(DisplayParagraphs::paragraphFormat(b));
    }
    return s;
}

// The texts are compared inside EXPECT_TRUE so that a failure names the first differing character
// instead of printing thousands of them twice. std::mismatch is given both ends, so it stops
// safely when one text is shorter.
void expectSame(const Saved &parts, const Saved &whole, const char *when)
{
    EXPECT_EQ(parts.paragraphs, whole.paragraphs) << when;
    EXPECT_EQ(parts.text.size(), whole.text.size()) << when;
    EXPECT_TRUE(parts.text == whole.text)
        << when << ": texts differ from character "
        << std::mismatch(parts.text.begin(), parts.text.end(), whole.text.begin(), whole.text.end()).first
               - parts.text.begin();
    EXPECT_TRUE(parts.formats == whole.formats) << when << ": paragraph formats differ";
    EXPECT_TRUE(parts.rtf == whole.rtf) << when << ": the saved files differ";
}

// What the view shows is what is saved: no part is empty (an empty line inside a paragraph) and only a
// paragraph's first part shows its first-line indent and space above.
void expectShownAsSaved(QTextDocument &doc, const char *when)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat own = DisplayParagraphs::paragraphFormat(b);
        if (DisplayParagraphs::continuesPrevious(b)) {
            // An empty block still has a length of 1 for its separator, so real text needs more
            // than 1.
            EXPECT_GT(b.length(), 1) << when << ": empty part " << b.blockNumber();
            EXPECT_EQ(b.blockFormat().textIndent(), 0) << when << ": part " << b.blockNumber();
            EXPECT_EQ(b.blockFormat().topMargin(), 0) << when << ": part " << b.blockNumber();
            // Alignment, unlike indent and space above, has to show on every part, or a centred
            // paragraph would be centred in one piece only.
            EXPECT_EQ(b.blockFormat().alignment(), own.alignment()) << when << ": part " << b.blockNumber();
        } else {
            EXPECT_EQ(b.blockFormat().textIndent(), own.textIndent()) << when << ": paragraph " << b.blockNumber();
            EXPECT_EQ(b.blockFormat().topMargin(), own.topMargin()) << when << ": paragraph " << b.blockNumber();
        }
        // The first part of a split paragraph is no continuation, so the check above misses it;
        // this one covers it.
        if (DisplayParagraphs::continuesPrevious(b.next())) {
            EXPECT_GT(b.length(), 1) << when << ": empty part " << b.blockNumber();
        }
    }
}

struct EditScript
{
    const char *name;
    // The places were measured before the edit in the document with parts, and both editors are
    // given the same ones.
    std::function<void(Editor &, const Ends &)> run;
};

// Many scripts come in pairs that start from the same place on either side of a join. The lambdas
// capture by value because they run long after this function has returned.
std::vector<EditScript> editScripts()
{
    const auto typed = [](const char *text) { return QString::fromLatin1(text); };
    return {
        {"TypeAtPartEnd",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first);
             e.type(typed("X"));
         }},
        {"TypeAtNextPartStart",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first, Side::NextPartStart);
             e.type(typed("X"));
         }},
        {"EnterAtPartEndThenType",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first);
             e.key(Qt::Key_Return);
             e.type(typed("NEW"));
         }},
        {"EnterAtNextPartStartThenType",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first, Side::NextPartStart);
             e.key(Qt::Key_Return);
             e.type(typed("NEW"));
         }},
        {"EnterTwiceAtPartEnd",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first);
             e.key(Qt::Key_Return);
             e.key(Qt::Key_Return);
             e.type(typed("NEW"));
         }},
        {"EnterInsideLaterPartThenType",
         [=](Editor &e, const Ends &at) {
             // 100 characters past the join, so the new paragraph starts in the middle of the
             // second part and its remaining text must no longer count as a continuation.
             e.caret(at.first + 100);
             e.key(Qt::Key_Return);
             e.type(typed("NEW"));
         }},
        {"BackspaceAtPartEnd",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first);
             e.key(Qt::Key_Backspace);
         }},
        {"BackspaceAtNextPartStart",
         [=](Editor &e, const Ends &at) {
             // The caret stands at the start of a block, where Backspace would normally just join
             // two blocks. Here it must remove the last character of the previous part, as it does
             // in the whole paragraph.
             e.caret(at.first, Side::NextPartStart);
             e.key(Qt::Key_Backspace);
         }},
        {"DeleteAtPartEnd",
         [=](Editor &e, const Ends &at) {
             // The mirror case: Delete before a join must take the first character of the next
             // part, not just the break.
             e.caret(at.first);
             e.key(Qt::Key_Delete);
         }},
        {"DeleteAtNextPartStart",
         [=](Editor &e, const Ends &at) {
             e.caret(at.first, Side::NextPartStart);
             e.key(Qt::Key_Delete);
         }},
        {"SelectionAcrossPartEndDeleted",
         [=](Editor &e, const Ends &at) {
             e.select(at.first - 20, at.first + 20);
             e.key(Qt::Key_Delete);
         }},
        {"SelectionAcrossPartEndCut",
         [=](Editor &e, const Ends &at) {
             e.select(at.first - 20, at.first + 20);
             e.keys(QKeySequence::Cut);
         }},
        {"SelectionAcrossPartEndRetyped",
         [=](Editor &e, const Ends &at) {
             e.select(at.first - 20, at.first + 20);
             e.type(typed("Y"));
         }},
        {"WholeLaterPartDeleted",
         [=](Editor &e, const Ends &at) {
             // With NextPartStart both ends lie at the start of a part, so the selection covers
             // the second part and its separator. Nothing of it may stay behind as an empty line.
             e.select(at.first, at.second, Side::NextPartStart);
             e.key(Qt::Key_Backspace);
         }},
        {"CentredInLaterPart",
         [=](Editor &e, const Ends &at) {
             // The caret is in the second part, ten characters before its end, yet the whole
             // paragraph must become centred, first part included.
             e.caret(at.second - 10);
             e.box().setAlignment(Qt::AlignCenter);
         }},
        {"CentredInFirstPart",
         [=](Editor &e, const Ends &at) {
             e.caret(at.paragraph + 10);
             e.box().setAlignment(Qt::AlignCenter);
         }},
        {"CopiedAcrossPartEndPastedInside",
         [=](Editor &e, const Ends &at) {
             // Takes 30 characters on each side of the join. Each editor copies for itself, so
             // each pastes what its own document put on the clipboard.
             e.select(at.first - 30, at.first + 30);
             e.keys(QKeySequence::Copy);
             e.caret(at.paragraph + 5);
             e.keys(QKeySequence::Paste);
         }},
        {"CopiedAcrossPartEndPastedInOpeningLine",
         [=](Editor &e, const Ends &at) {
             e.select(at.first - 30, at.first + 30);
             e.keys(QKeySequence::Copy);
             e.caret(3);
             e.keys(QKeySequence::Paste);
         }},
        {"SelectAllAndRetype",
         [=](Editor &e, const Ends &) {
             e.keys(QKeySequence::SelectAll);
             e.type(typed("fresh"));
         }},
        {"LongLinePastedInLaterPart",
         [=](Editor &e, const Ends &at) {
             // One line of 10,000 characters, longer than the paragraph that receives it, goes
             // into the middle of the second part.
             QGuiApplication::clipboard()->setText(QString(10'000, QLatin1Char('z')));
             e.caret(at.first + 50);
             e.keys(QKeySequence::Paste);
         }},
    };
}

class LongParagraphEdits : public testing::TestWithParam<EditScript>
{};

// The same keys in a document shown in parts and in the same document whole save the same text, paragraphs
// and formats, after the edit, after Undo and after Redo.
TEST_P(LongParagraphEdits, SaveWhatTheWholeParagraphSaves)
{
    Editor parts(true);
    Editor whole(false);
    // Three parts with the opening and closing lines make five blocks. With fewer, the second
    // part's end would not be a join, and the scripts that rely on it would test something else.
    ASSERT_GE(parts.doc().blockCount(), 5) << "the long paragraph is shown in three parts";
    ASSERT_EQ(whole.doc().blockCount(), 3);
    const Ends at = partEnds(parts.doc());
    expectSame(saved(parts.doc()), saved(whole.doc()), "as loaded");

    for (Editor *e : {&parts, &whole}) {
        // Both windows exist at once and one of them is active, so each must be made active and
        // given the focus before its keys are sent.
        QApplication::setActiveWindow(e->box().window());
        e->box().setFocus();
        GetParam().run(*e, at);
    }
    expectSame(saved(parts.doc()), saved(whole.doc()), "after the edit");
    expectShownAsSaved(parts.doc(), "after the edit");

    // One press of each key is compared, even for scripts of several keystrokes. Both documents
    // must therefore group their undo steps alike and stand at the same point afterwards.
    for (const auto &[key, when] : {std::pair{QKeySequence::Undo, "after Undo"}, {QKeySequence::Redo, "after Redo"}}) {
        for (Editor *e : {&parts, &whole}) {
            QApplication::setActiveWindow(e->box().window());
            e->box().setFocus();
            e->keys(key);
        }
        expectSame(saved(parts.doc()), saved(whole.doc()), when);
        expectShownAsSaved(parts.doc(), when);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LongParagraphEdits, testing::ValuesIn(editScripts()),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// Copies by fragment and clone keep the parts joined: the work description is saved from such a copy.
TEST(LongParagraphEditsTest, FragmentsAndClonesSaveOneParagraph)
{
    Editor parts(true);
    const Saved loaded = saved(parts.doc());
    // The fragment goes into an empty document that RichText::load never saw, so the marks that
    // join the parts have to travel with the blocks themselves.
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&parts.doc()));
    expectSame(saved(copy), loaded, "fragment");
    const std::unique_ptr<QTextDocument> clone(parts.doc().clone());
    expectSame(saved(*clone), loaded, "clone");
}

} // namespace
