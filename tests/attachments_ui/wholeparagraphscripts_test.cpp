// Random edit scripts run through the document editor's window and through a plain text box fed the same input:
// the editor saves what the plain box holds. Set VL_PARAGRAPH_SCRIPTS (count) and VL_PARAGRAPH_SEED for a
// longer run by hand (docs/richtext.md).
#include "attachmentsuitest.h"

#include "attachments/ui/frmrtb.h"
#include "platform/displayparagraphs.h"
#include "platform/richtext.h"
#include "platform/rtfwriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace vl;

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

qsizetype longestParagraph(const QTextDocument &doc)
{
    qsizetype longest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length() - 1);
    return longest;
}

// Where a view that shows parts would end the first part of the paragraph that starts at block: after a blank
// within the last 512 characters before PartLength.
int partEnd(const QTextBlock &block)
{
    const QString text = block.text();
    const int cut = std::min<int>(DisplayParagraphs::PartLength, int(text.size()));
    for (int i = cut; i > cut - 512 && i > 0; --i) {
        if (text.at(i - 1).isSpace())
            return block.position() + i;
    }
    return block.position() + cut;
}

// Qt's insertion of pasted or dropped data, for the reference's own test of the limit.
QTextDocumentFragment fragmentOf(const QMimeData &data, const QTextDocument &doc)
{
    if (data.hasHtml())
        return QTextDocumentFragment::fromHtml(data.html(), &doc);
    return QTextDocumentFragment::fromPlainText(data.text());
}

bool wouldExceed(const QTextEdit &box, const QMimeData &data, int anchor, int position)
{
    const std::unique_ptr<QTextDocument> trial(box.document()->clone());
    QTextCursor c(trial.get());
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    c.insertFragment(fragmentOf(data, *trial));
    return longestParagraph(*trial) > Limit;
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

// One text box in its top-level window, given input as the window system gives it.
struct Driven
{
    QWidget *window;
    QTextEdit *box;

    QWindow *handle() const { return window->windowHandle(); }
    QTextDocument &doc() const { return *box->document(); }
    void focus() const
    {
        QApplication::setActiveWindow(window);
        box->setFocus();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) const { QTest::keyClick(handle(), k, mods); }
    void keys(QKeySequence::StandardKey k) const { QTest::keySequence(handle(), QKeySequence(k)); }
    void type(const QString &text) const
    {
        for (QChar ch : text)
            QTest::keyClick(handle(), ch.toLatin1());
    }
    void select(int anchor, int position) const
    {
        QTextCursor c(&doc());
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    // The place of a position in the window, scrolled into sight; the caret stays where it is, as it does
    // while the mouse drags something over the text.
    QPoint point(int position) const
    {
        QTextCursor at(&doc());
        at.setPosition(position);
        QRect r = box->cursorRect(at);
        if (!box->viewport()->rect().contains(r)) {
            QScrollBar *bar = box->verticalScrollBar();
            bar->setValue(bar->value() + r.center().y() - box->viewport()->height() / 2);
            r = box->cursorRect(at);
        }
        return box->viewport()->mapTo(window, r.center());
    }
    void tripleClick(int position) const
    {
        const QPoint at = point(position);
        QTest::mouseDClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void drop(const QMimeData &data, int position) const
    {
        const QPoint at = point(position);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle(), &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle(), &drop);
    }
};

// The reference: a plain text box with the document whole, as the editor shows it.
class Reference
{
public:
    Reference()
    {
        m_window.setWindowTitle(u"Reference"_s);
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_box = new QTextEdit(&m_window);
        layout->addWidget(m_box);
        // Shown before any text goes in: its font is settled, and the document's default font stays as set.
        m_window.show();
    }
    Driven driven() { return {&m_window, m_box}; }
    void load(const QByteArray &rtf, QSize boxSize)
    {
        m_box->document()->setDefaultFont(QFont(u"Verdana"_s, 8));
        RichText::load(rtf, *m_box->document(), std::numeric_limits<qsizetype>::max());
        m_box->document()->clearUndoRedoStacks();
        m_box->moveCursor(QTextCursor::Start);
        m_window.resize(boxSize);
    }
    QTextEdit &box() { return *m_box; }

private:
    QWidget m_window;
    QTextEdit *m_box;
};

enum class Op {
    Caret,
    Type,
    Enter,
    Backspace,
    Delete,
    WordBackspace,
    WordDelete,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
    PartEnd,
    TripleClick,
    Cut,
    Copy,
    Paste,
    PasteText,
    Drop,
    Bold,
    Align,
    Undo,
    Redo,
};

// One step of a script, its places resolved on the editor's document as it stands.
struct Step
{
    Step(Op o, int first = 0, int second = 0, QString words = {}) : op(o), a(first), b(second), text(std::move(words))
    {}
    Op op;
    int a = 0;
    int b = 0;
    QString text;
    QString describe() const
    {
        static const char *names[] = {"Caret",          "Type",        "Enter",       "Backspace",   "Delete",
                                      "Ctrl+Backspace", "Ctrl+Delete", "Shift+Left",  "Shift+Right", "Shift+Up",
                                      "Shift+Down",     "PartEnd",     "TripleClick", "Cut",         "Copy",
                                      "Paste",          "PasteText",   "Drop",        "Bold",        "Align",
                                      "Undo",           "Redo"};
        return u"%1(%2,%3%4)"_s.arg(QString::fromLatin1(names[int(op)]))
            .arg(a)
            .arg(b)
            .arg(text.isEmpty() ? QString() : u",\""_s + text.left(12) + u"\" "_s + QString::number(text.size()));
    }
};

class ScriptMaker
{
public:
    explicit ScriptMaker(quint64 seed) : m_random(seed) {}

    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(n)); }

    // A place: near where a part would end, at a paragraph's edge, or anywhere.
    int place(const QTextDocument &doc)
    {
        const int last = doc.characterCount() - 1;
        const QTextBlock longBlock = doc.findBlockByNumber(1);
        const int kind = below(10);
        if (kind < 4 && longBlock.isValid())
            return std::clamp(partEnd(longBlock) + below(7) - 3, 0, last);
        if (kind < 6) {
            const QTextBlock b = doc.findBlockByNumber(below(doc.blockCount()));
            return std::clamp(below(2) ? b.position() : b.position() + b.length() - 1, 0, last);
        }
        return below(last + 1);
    }

    QString word()
    {
        static const QString letters = u"abcdefghij klmnopqrstuvwxyz"_s;
        QString w;
        for (int i = 0, n = 1 + below(5); i < n; ++i)
            w += letters.at(below(int(letters.size())));
        return w;
    }

    Step next(const QTextDocument &doc, const Step *previous)
    {
        // After a one-character selection at a part's end comes the key the user pressed on it.
        if (previous && previous->op == Op::PartEnd && below(10) < 7)
            return below(2) ? Step{Op::Delete} : Step{Op::Type, 0, 0, u"x"_s};
        const int roll = below(100);
        if (roll < 12)
            return {Op::Caret, place(doc)};
        if (roll < 24)
            return {Op::Type, 0, 0, word()};
        if (roll < 28)
            return {Op::Enter};
        if (roll < 33)
            return {Op::Backspace};
        if (roll < 38)
            return {Op::Delete};
        if (roll < 41)
            return {Op::WordBackspace};
        if (roll < 44)
            return {Op::WordDelete};
        if (roll < 48)
            return {Op::ShiftLeft, 1 + below(12)};
        if (roll < 52)
            return {Op::ShiftRight, 1 + below(12)};
        if (roll < 54)
            return {Op::ShiftUp, 1 + below(3)};
        if (roll < 56)
            return {Op::ShiftDown, 1 + below(3)};
        if (roll < 62)
            return {Op::PartEnd, below(2)};
        if (roll < 66)
            return {Op::TripleClick, place(doc)};
        if (roll < 70)
            return {Op::Cut};
        if (roll < 74)
            return {Op::Copy};
        if (roll < 78)
            return {Op::Paste};
        if (roll < 82)
            return {Op::PasteText, 0, 0, pasteText()};
        if (roll < 87) {
            const int from = place(doc);
            const int last = doc.characterCount() - 1;
            return {Op::Drop, from, std::clamp(from + below(80) - 40, 0, last), QString::number(place(doc))};
        }
        if (roll < 90)
            return {Op::Bold};
        if (roll < 93)
            return {Op::Align, below(3)};
        if (roll < 97)
            return {Op::Undo};
        return {Op::Redo};
    }

    QString pasteText()
    {
        switch (below(4)) {
        case 0:
            return word();
        case 1:
            return word() + u"\n"_s + word() + u"\n"_s + word();
        default:
            // A long line: with the paragraph around it, under or over the limit.
            return QString(int(Limit) - 600 + below(1200), QLatin1Char('z'));
        }
    }

private:
    QRandomGenerator64 m_random;
};

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

class WholeParagraphScripts : public test::AttachmentsUiTest
{
protected:
    void SetUp() override
    {
        AttachmentsUiTest::SetUp();
        frmRTB::setParagraphLimitForTests(Limit);
        // Typed into: each editor becomes the active window.
        modals.reset();
        modals = std::make_unique<test::ModalScripts>(true);
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s);
        id = addDoc(cps, u"Cps"_s, u"Programme"_s, 1, u"placeholder"_s);
    }
    void TearDown() override
    {
        frmRTB::setParagraphLimitForTests(0);
        AttachmentsUiTest::TearDown();
    }
    void store(const QByteArray &rtf)
    {
        QFile f(docFile(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rtf);
    }
    QByteArray stored()
    {
        QFile f(docFile(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // One step through the editor's window and, unless the editor shows the document read-only, the same
    // input to the reference, with the editor's own commands done to the reference as the editor does them.
    void apply(const Step &s, const Driven &editor, Reference *reference, int &refused)
    {
        const int undoBefore = editor.doc().availableUndoSteps();
        editor.focus();
        const auto pasteInto = [&](const Driven &d) {
            // The editor gives the whole text its font and size after every paste, and puts the caret first.
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            const QTextCursor at = d.box->textCursor();
            if (data && wouldExceed(*d.box, *data, at.anchor(), at.position())) {
                ++refused;
                return;
            }
            d.box->paste();
            QTextCursor all(&d.doc());
            all.select(QTextCursor::Document);
            QTextCharFormat f;
            f.setFontFamilies({u"Verdana"_s});
            f.setFontPointSize(8);
            all.mergeCharFormat(f);
            d.box->setTextCursor(QTextCursor(&d.doc()));
        };
        std::unique_ptr<QMimeData> dragged;
        if (s.op == Op::Drop) {
            // What Qt puts in a drag of the selection.
            QTextCursor c(&editor.doc());
            c.setPosition(s.a);
            c.setPosition(s.b, QTextCursor::KeepAnchor);
            const QTextDocumentFragment fragment(c);
            dragged = std::make_unique<QMimeData>();
            dragged->setHtml(fragment.toHtml());
            dragged->setText(fragment.toPlainText());
        }
        const int dropAt = s.text.toInt();
        for (const bool isEditor : {true, false}) {
            if (!isEditor && !reference)
                break;
            const Driven d = isEditor ? editor : reference->driven();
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
                const int end = longBlock.isValid() ? partEnd(longBlock) : last;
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
                if (!isEditor && wouldExceed(*d.box, *dragged, at, at)) {
                    ++refused;
                    break;
                }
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

    qint32 cps = 0;
    qint32 id = 0;
};

struct Found
{
    int scripts = 0;
    int steps = 0;
    int refusals = 0;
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
    ScriptMaker maker(seed * Shards + quint64(shard));
    frmItem *card = open(cps, u"Cps"_s);
    ASSERT_TRUE(card);
    Reference reference;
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
        int refused = 0;
        bool editable = true;
        QByteArray expected;
        // One script in ten opens the editor from the card and saves through it, as the user does; the others
        // open it alone and take the RTF a save would write, which keeps the run short.
        const bool viaCard = n % 10 == 0;
        QByteArray written;
        const auto runScript = [&](QDialog &d) {
            auto &editor = static_cast<frmRTB &>(d);
            const Driven driven{&d, editor.RTB()};
            editable = editor.isEditable();
            if (!readOnly)
                reference.load(original, editor.RTB()->size());
            Reference *ref = editable ? &reference : nullptr;
            const Step *previous = nullptr;
            Step step{Op::Caret};
            for (int i = 0, steps = 3 + maker.below(6); i < steps; ++i) {
                step = i == 0 ? Step{Op::Caret, maker.place(driven.doc())} : maker.next(driven.doc(), previous);
                script << step.describe();
                const int before = driven.doc().characterCount();
                apply(step, driven, ref, refused);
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
        found.refusals += refused;
        if (!editable)
            found.differences << where + u": the document under the limit was shown read-only"_s;
        if (messages.filter(RefusedPaste).size() != refused || messages.size() != refused)
            found.differences << where + u": %1 refusals expected, messages: "_s.arg(refused) + messages.join(u"; "_s);
        const QByteArray saved = viaCard ? stored() : written;
        if (saved != expected) {
            const auto at = std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first;
            const qsizetype from = std::max<qsizetype>(0, (at - saved.begin()) - 40);
            found.differences << where + u": saved differs at byte %1: \""_s.arg(at - saved.begin())
                                     + QString::fromLatin1(saved.mid(from, 100)) + u"\" against \""_s
                                     + QString::fromLatin1(expected.mid(from, 100)) + u"\""_s;
        }
    }
    std::printf("shard %d of %d: %d scripts of %d steps in all (seed %llu): %d pastes or drops refused, %d drops "
                "and %d triple-clicks took effect\n",
                shard + 1, Shards, found.scripts, found.steps, static_cast<unsigned long long>(seed), found.refusals,
                found.drops, found.tripleClicks);
    EXPECT_TRUE(found.differences.isEmpty()) << found.differences.join(u"\n"_s).toStdString();
    EXPECT_EQ(found.scripts, count - (total * shard) / Shards);
    EXPECT_GT(found.refusals, 0) << "pastes over the limit were tried";
    EXPECT_GT(found.drops, 0);
    EXPECT_GT(found.tripleClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WholeParagraphScriptShard, ::testing::Range(0, Shards));

} // namespace
