// Random edit scripts run through the document editor's window and through a plain text box fed the same input:
// the editor saves what the plain box holds. Set VL_PARAGRAPH_SCRIPTS (count) and VL_PARAGRAPH_SEED for a
// longer run by hand (docs/richtext.md).
#include "editscriptmaker.h"
#include "paragraphlimittest.h"
#include "plaintextreference.h"
#include "textboxinput.h"

#include "attachments/ui/frmrtb.h"
#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfwriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace vl;
using test::EditScriptMaker;
using test::EditStep;
using test::PlainTextReference;
using test::TextBoxInput;
using Op = EditStep::Op;

namespace {

// Lowered for the run, so that paragraphs just under and just over it are quick to edit; above PartLength, so
// that a document over it is shown in parts.
constexpr qsizetype Limit = 4500;
static_assert(Limit > DisplayParagraphs::PartLength + 100);

const QString RefusedPaste = u"would make a paragraph of"_s;
const QString ShownReadOnly = u"is shown read-only"_s;

// An opening line with a bold word, a long paragraph of words with its own first-line indent and spacing and a
// bold run, and a closing line.
QByteArray documentFile(qsizetype longLength)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Verdana"_s, 8));
    QTextCursor c(&doc);
    QTextBlockFormat opening;
    opening.setBottomMargin(8);
    c.setBlockFormat(opening);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(u"Opening line, "_s);
    c.insertText(u"bold"_s, bold);
    c.insertText(u" and plain."_s, QTextCharFormat());
    QTextBlockFormat own;
    own.setTextIndent(24);
    own.setTopMargin(16);
    own.setBottomMargin(8);
    c.insertBlock(own, QTextCharFormat());
    QString words;
    for (int i = 0; words.size() < longLength; ++i)
        words += u"w%1 "_s.arg(i % 10000, 4, 10, QLatin1Char('0'));
    words.truncate(longLength);
    c.insertText(words.left(2000));
    c.insertText(words.mid(2000, 300), bold);
    c.insertText(words.mid(2300), QTextCharFormat());
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(u"Closing line."_s);
    return RtfWriter::write(doc);
}

// Whether Qt's own insertion of the data into the box's document makes a paragraph over the limit.
bool wouldExceed(const QTextEdit &box, const QMimeData &data, int anchor, int position)
{
    return PlainTextReference::longestParagraph(
               *PlainTextReference::afterInsert(*box.document(), data, anchor, position))
         > Limit;
}

// As the editor decides: every character of the selection (the caret's format without one) is bold.
bool wholeSelection(const QTextCursor &cursor, bool bold)
{
    const auto test = [bold](const QTextCharFormat &f) { return (f.fontWeight() >= QFont::Bold) == bold; };
    if (!cursor.hasSelection())
        return test(cursor.charFormat());
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    for (QTextBlock b = cursor.document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() > start && f.position() < end && !test(f.charFormat()))
                return false;
        }
    return true;
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// What a script's pastes and drops came to.
struct Tally
{
    int refused = 0;      // pastes refused with the message
    int refusedDrops = 0; // drops over the limit, refused as they passed
    int emptyDrops = 0;   // drops that would put nothing in, refused as they passed
    int wrongAnswers = 0; // drops the editor answered otherwise than the plain box's rule
};

class WholeParagraphScripts : public test::ParagraphLimitTest
{
protected:
    WholeParagraphScripts() : ParagraphLimitTest(Limit) {}

    // One step through the editor's window and, unless the editor shows the document read-only, the same
    // input to the reference, with the editor's own commands done to the reference as the editor does them.
    void apply(const EditStep &s, const TextBoxInput &editor, PlainTextReference *reference, Tally &tally)
    {
        const int undoBefore = editor.doc().availableUndoSteps();
        editor.focus();
        const auto pasteInto = [&](const TextBoxInput &d) {
            // The editor gives the whole text its font and size after every paste, in the same step of Undo,
            // and puts the caret first.
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            QTextCursor at = d.box->textCursor();
            if (data && wouldExceed(*d.box, *data, at.anchor(), at.position())) {
                ++tally.refused;
                return;
            }
            at.beginEditBlock();
            d.box->paste();
            QTextCursor all(&d.doc());
            all.select(QTextCursor::Document);
            QTextCharFormat f;
            f.setFontFamilies({u"Verdana"_s});
            f.setFontPointSize(8);
            all.mergeCharFormat(f);
            at.endEditBlock();
            d.box->setTextCursor(QTextCursor(&d.doc()));
        };
        std::unique_ptr<QMimeData> dragged;
        bool dragsNothing = false;
        Qt::DropAction editorAnswer = Qt::IgnoreAction;
        if (s.op == Op::Drop) {
            // What Qt puts in a drag of the selection.
            QTextCursor c(&editor.doc());
            c.setPosition(s.a);
            c.setPosition(s.b, QTextCursor::KeepAnchor);
            const QTextDocumentFragment fragment(c);
            dragsNothing = fragment.isEmpty();
            dragged = std::make_unique<QMimeData>();
            dragged->setHtml(fragment.toHtml());
            dragged->setText(fragment.toPlainText());
        }
        const int dropAt = s.text.toInt();
        for (const bool isEditor : {true, false}) {
            if (!isEditor && !reference)
                break;
            const TextBoxInput d = isEditor ? editor : reference->input();
            d.focus();
            const int last = d.doc().characterCount() - 1;
            switch (s.op) {
            case Op::Caret:
                d.select(std::min(s.a, last), std::min(s.a, last));
                break;
            case Op::Type:
                d.type(s.text);
                break;
            case Op::Enter:
                d.key(Qt::Key_Return);
                break;
            case Op::Backspace:
                d.key(Qt::Key_Backspace);
                break;
            case Op::Delete:
                d.key(Qt::Key_Delete);
                break;
            case Op::WordBackspace:
                d.key(Qt::Key_Backspace, Qt::ControlModifier);
                break;
            case Op::WordDelete:
                d.key(Qt::Key_Delete, Qt::ControlModifier);
                break;
            case Op::ShiftLeft:
            case Op::ShiftRight:
            case Op::ShiftUp:
            case Op::ShiftDown: {
                const Qt::Key k = s.op == Op::ShiftLeft  ? Qt::Key_Left
                                : s.op == Op::ShiftRight ? Qt::Key_Right
                                : s.op == Op::ShiftUp    ? Qt::Key_Up
                                                         : Qt::Key_Down;
                for (int i = 0; i < s.a; ++i)
                    d.key(k, Qt::ShiftModifier);
                break;
            }
            case Op::PartEnd: {
                // Exactly the place where a part would end selected, from either side.
                const QTextBlock longBlock = d.doc().findBlockByNumber(1);
                const int end = longBlock.isValid() ? EditScriptMaker::partEnd(longBlock) : last;
                if (s.a == 0) {
                    d.select(std::min(end, last), std::min(end, last));
                    d.key(Qt::Key_Left, Qt::ShiftModifier);
                } else {
                    d.select(std::max(end - 1, 0), std::max(end - 1, 0));
                    d.key(Qt::Key_Right, Qt::ShiftModifier);
                }
                break;
            }
            case Op::TripleClick:
                d.tripleClick(std::min(s.a, last));
                break;
            case Op::Cut:
                d.keys(QKeySequence::Cut);
                break;
            case Op::Copy:
                d.keys(QKeySequence::Copy);
                break;
            case Op::PasteText:
                QGuiApplication::clipboard()->setText(s.text);
                [[fallthrough]];
            case Op::Paste:
                if (isEditor)
                    d.keys(QKeySequence::Paste);
                else
                    pasteInto(d);
                break;
            case Op::Drop: {
                const int at = std::min(dropAt, last);
                if (isEditor) {
                    editorAnswer = d.drop(*dragged, at);
                    break;
                }
                // Refused while the drag passes, without a message, and the other program is told no action: a
                // drop that would put nothing in (the caret stays where it was) and one over the limit.
                const bool over = !dragsNothing && wouldExceed(*d.box, *dragged, at, at);
                tally.emptyDrops += dragsNothing;
                tally.refusedDrops += over;
                if ((editorAnswer == Qt::IgnoreAction) != (dragsNothing || over))
                    ++tally.wrongAnswers;
                if (!dragsNothing && !over)
                    d.drop(*dragged, at);
                break;
            }
            case Op::Bold:
                if (isEditor) {
                    d.key(Qt::Key_B, Qt::ControlModifier);
                } else {
                    // As many merges as the editor made steps of Undo: how many a format change makes is the
                    // format tests' matter, what it does to the text is this test's.
                    const QTextCursor c = d.box->textCursor();
                    const bool all = wholeSelection(c, true);
                    if (all || wholeSelection(c, false)) {
                        QTextCharFormat f;
                        f.setFontWeight(all ? QFont::Normal : QFont::Bold);
                        const int merges = std::max(1, editor.doc().availableUndoSteps() - undoBefore);
                        for (int i = 0; i < merges; ++i)
                            d.box->mergeCurrentCharFormat(f);
                    }
                }
                break;
            case Op::Align: {
                static const Qt::Key keys[] = {Qt::Key_L, Qt::Key_E, Qt::Key_R};
                static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
                if (isEditor)
                    d.key(keys[s.a], Qt::ControlModifier);
                else
                    d.box->setAlignment(alignments[s.a]);
                break;
            }
            case Op::Undo:
                if (isEditor)
                    d.keys(QKeySequence::Undo);
                else
                    d.doc().undo();
                break;
            case Op::Redo:
                if (isEditor)
                    d.keys(QKeySequence::Redo);
                else
                    d.doc().redo();
                break;
            }
        }
    }
};

struct Found
{
    int scripts = 0;
    int steps = 0;
    int refusals = 0;
    int emptyDrops = 0;   // drops that would put nothing in, refused
    int drops = 0;        // drops that put text in
    int tripleClicks = 0; // triple-clicks that selected a whole paragraph
    QStringList differences;
};

// The scripts run in four shards, each a test of its own with a generator of its own, so that CTest runs them side
// by side and none comes near a test's time limit under the sanitizers.
constexpr int Shards = 4;

class WholeParagraphScriptShard : public WholeParagraphScripts, public ::testing::WithParamInterface<int>
{};

TEST_P(WholeParagraphScriptShard, SaveWhatAPlainTextBoxHoldsAndChangeNothingInADocumentOverTheLimit)
{
    const int shard = GetParam();
    const int total = environmentNumber("VL_PARAGRAPH_SCRIPTS", 1000);
    const int count = (total * (shard + 1)) / Shards;
    const quint64 seed = quint64(environmentNumber("VL_PARAGRAPH_SEED", 72));
    EditScriptMaker maker(seed * Shards + quint64(shard), Limit);
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    PlainTextReference reference;
    Found found;
    const QByteArray under = documentFile(Limit - 40);
    const QByteArray over = documentFile(Limit + 40);
    for (int n = (total * shard) / Shards; n < count && found.differences.size() < 5; ++n) {
        // One script in five on a document over the limit.
        const bool readOnly = n % 5 == 4;
        const QByteArray original = readOnly ? over : under;
        store(original);
        ui->clear();
        QStringList script;
        Tally tally;
        bool editable = true;
        QByteArray expected;
        // One script in ten opens the editor from the card and saves through it, as the user does; the others
        // open it alone and take the RTF a save would write, which keeps the run short.
        const bool viaCard = n % 10 == 0;
        QByteArray written;
        const auto runScript = [&](QDialog &d) {
            auto &editor = static_cast<frmRTB &>(d);
            const TextBoxInput driven{&d, editor.RTB()};
            editable = editor.isEditable();
            if (!readOnly)
                reference.load(original, editor.RTB()->size());
            PlainTextReference *ref = editable ? &reference : nullptr;
            const EditStep *previous = nullptr;
            EditStep step{Op::Caret};
            for (int i = 0, steps = 3 + maker.below(6); i < steps; ++i) {
                step = i == 0 ? EditStep{Op::Caret, maker.place(driven.doc())} : maker.next(driven.doc(), previous);
                script << step.describe();
                const int before = driven.doc().characterCount();
                apply(step, driven, ref, tally);
                if (step.op == Op::Drop && driven.doc().characterCount() > before)
                    ++found.drops;
                if (step.op == Op::TripleClick) {
                    const QTextCursor c = driven.box->textCursor();
                    const QTextBlock b = driven.doc().findBlock(c.selectionStart());
                    // The paragraph and its break, as Qt selects it.
                    found.tripleClicks +=
                        c.selectionStart() == b.position() && c.selectionEnd() >= b.position() + b.length() - 1;
                }
                previous = &step;
                ++found.steps;
            }
            if (ref)
                expected = RtfWriter::write(*ref->box().document());
            QAction *save = d.findChild<QAction *>(u"Save"_s);
            if (viaCard) {
                if (save->isEnabled())
                    save->trigger();
                d.close();
            } else {
                written = save->isEnabled() ? RtfWriter::write(*editor.RTB()->document()) : original;
                d.hide();
            }
        };
        if (viaCard) {
            modals->on(u"frmRTB"_s, runScript);
            run(*card, CardCommand::Edit_Doc);
        } else {
            frmRTB editor(nullptr, RtbArgs{QString::number(id), u"Programme"_s, 0, true, u"Doc"_s});
            // Small, so that each key repaints little.
            editor.resize(480, 320);
            editor.show();
            QApplication::setActiveWindow(&editor);
            runScript(editor);
        }
        ++found.scripts;
        const QStringList messages = ui->messages();
        const QString where = u"script %1 (seed %2): %3"_s.arg(n).arg(seed).arg(script.join(u' '));
        if (readOnly) {
            if (editable || messages.filter(ShownReadOnly).size() != 1)
                found.differences << where + u": the document over the limit was not shown read-only"_s;
            if (stored() != original || (!viaCard && written != original))
                found.differences << where + u": the document over the limit changed"_s;
            if (messages.size() != 1)
                found.differences << where + u": messages " + messages.join(u"; "_s);
            continue;
        }
        found.refusals += tally.refused + tally.refusedDrops;
        found.emptyDrops += tally.emptyDrops;
        const int refused = tally.refused;
        if (!editable)
            found.differences << where + u": the document under the limit was shown read-only"_s;
        if (messages.filter(RefusedPaste).size() != refused || messages.size() != refused)
            found.differences << where + u": %1 refusals expected, messages: "_s.arg(refused) + messages.join(u"; "_s);
        if (tally.wrongAnswers > 0)
            found.differences << where
                                     + u": %1 drops answered otherwise than the plain box takes them"_s.arg(
                                         tally.wrongAnswers);
        const QByteArray saved = viaCard ? stored() : written;
        if (saved != expected) {
            const auto at = std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first;
            const qsizetype from = std::max<qsizetype>(0, (at - saved.begin()) - 40);
            found.differences << where + u": saved differs at byte %1: \""_s.arg(at - saved.begin())
                                     + QString::fromLatin1(saved.mid(from, 100)) + u"\" against \""_s
                                     + QString::fromLatin1(expected.mid(from, 100)) + u"\""_s;
        }
    }
    std::printf("shard %d of %d: %d scripts of %d steps in all (seed %llu): %d pastes or drops refused, %d empty "
                "drops refused, %d drops and %d triple-clicks took effect\n",
                shard + 1, Shards, found.scripts, found.steps, static_cast<unsigned long long>(seed), found.refusals,
                found.emptyDrops, found.drops, found.tripleClicks);
    EXPECT_TRUE(found.differences.isEmpty()) << found.differences.join(u"\n"_s).toStdString();
    EXPECT_EQ(found.scripts, count - (total * shard) / Shards);
    EXPECT_GT(found.refusals, 0) << "pastes over the limit were tried";
    EXPECT_GT(found.drops, 0);
    EXPECT_GT(found.tripleClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WholeParagraphScriptShard, ::testing::Range(0, Shards));

} // namespace
