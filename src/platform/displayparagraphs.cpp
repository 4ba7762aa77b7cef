#include "platform/displayparagraphs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace vl {

namespace {

// A part's number; a paragraph's first part has none.
constexpr int PartNumber = QTextFormat::UserProperty + 0x5250;
// The paragraph's own spacing and first-line indent, kept on a part that does not show them.
constexpr int OwnTopMargin = QTextFormat::UserProperty + 0x5251;
constexpr int OwnTextIndent = QTextFormat::UserProperty + 0x5252;
constexpr int OwnBottomMargin = QTextFormat::UserProperty + 0x5253;
// Marks the clipboard data made here, so that putting it there is not taken for a new copy.
const QString JoinedCopy = QStringLiteral("application/x-velloran-joined-paragraphs");

struct Hidden
{
    int shown;
    int own;
};
constexpr Hidden HiddenAtStart[] = {{QTextFormat::BlockTopMargin, OwnTopMargin},
                                    {QTextFormat::TextIndent, OwnTextIndent}};
constexpr Hidden HiddenAtEnd[] = {{QTextFormat::BlockBottomMargin, OwnBottomMargin}};

// Numbers only need to differ from a neighbour's; documents are read on more than one thread.
std::atomic<int> lastPartNumber{0};

int newPartNumber()
{
    return ++lastPartNumber;
}

int partNumber(const QTextBlock &b)
{
    return b.blockFormat().intProperty(PartNumber);
}

QTextBlockFormat ownFormat(QTextBlockFormat f)
{
    const auto restore = [&f](const Hidden &h) {
        if (!f.hasProperty(h.own))
            return;
        // A value the user gave the part itself wins over the one kept.
        if (f.doubleProperty(h.shown) == 0)
            f.setProperty(h.shown, f.property(h.own));
        f.clearProperty(h.own);
    };
    for (const Hidden &h : HiddenAtStart)
        restore(h);
    for (const Hidden &h : HiddenAtEnd)
        restore(h);
    f.clearProperty(PartNumber);
    return f;
}

// How a part of a paragraph of format own shows: no first-line indent or spacing where a part meets another.
QTextBlockFormat shownFormat(QTextBlockFormat f, int number, bool continues, bool continued)
{
    const auto hide = [&f](const Hidden &h) {
        const double v = f.doubleProperty(h.shown);
        if (v == 0)
            return;
        f.setProperty(h.own, v);
        f.setProperty(h.shown, 0.0);
    };
    if (continues) {
        f.setProperty(PartNumber, number);
        for (const Hidden &h : HiddenAtStart)
            hide(h);
    }
    if (continued) {
        for (const Hidden &h : HiddenAtEnd)
            hide(h);
    }
    return f;
}

bool continues(const QTextBlock &b)
{
    if (!b.isValid())
        return false;
    const QTextBlock prev = b.previous();
    if (!prev.isValid() || b.textList() || prev.textList())
        return false;
    const int n = partNumber(b);
    return n != 0 && n != partNumber(prev);
}

// Joins the parts of every paragraph into one block with the paragraph's own format: a copy for the clipboard.
void joinParts(QTextDocument &doc)
{
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat own = ownFormat(b.blockFormat());
        while (continues(b.next())) {
            c.setPosition(b.position() + b.length() - 1);
            c.deleteChar();
        }
        c.setPosition(b.position());
        c.setBlockFormat(own);
    }
    c.endEditBlock();
}

// A copy with the parts joined, made into HTML or text when a paste asks for it, as Qt's own copy is.
class JoinedSelection : public QMimeData
{
public:
    explicit JoinedSelection(const QTextDocumentFragment &fragment) : m_fragment(fragment) {}

    QStringList formats() const override
    {
        return {QStringLiteral("text/html"), QStringLiteral("text/plain"), JoinedCopy};
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        if (format == QLatin1String("text/html"))
            return m_fragment.toHtml();
        if (format == QLatin1String("text/plain"))
            return m_fragment.toPlainText();
        return QMimeData::retrieveData(format, type);
    }

private:
    QTextDocumentFragment m_fragment;
};

// Keeps a document's parts in order as it is edited, by any cursor on it. It acts after an edit, joined to the
// edit's own undo step where Qt allows (typing and single deletions are steps of their own), and never after an
// undo or a redo: those bring back a document as it was after this keeper had acted.
class PartKeeper : public QObject
{
public:
    explicit PartKeeper(QTextDocument &doc) : QObject(&doc), m_doc(doc)
    {
        connect(&doc, &QTextDocument::contentsChange, this,
                [this](int from, int removed, int added) { noteChange(from, removed, added); });
        // Qt reports it after contentsChange and before contentsChanged: Backspace moves the caret back onto
        // the place of what it deleted, Delete leaves it there.
        connect(&doc, &QTextDocument::cursorPositionChanged, this, [this](const QTextCursor &c) {
            if (!m_busy && m_change.known && c.position() == m_change.from)
                m_caretCameBack = true;
        });
        connect(&doc, &QTextDocument::contentsChanged, this, [this] { mend(); });
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (app && QThread::currentThread() == app->thread())
            connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                    [this](QClipboard::Mode mode) { copied(mode); });
    }

private:
    struct Change
    {
        int from = 0;
        int added = 0;
        bool known = false; // Qt tells where only to a document with a layout
    };

    // Where the parts' ends are, kept up with each change, so that one deleted alone is known afterwards.
    void countGlues()
    {
        m_glues.clear();
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
            if (continues(b))
                m_glues.push_back(b.position() - 1);
        }
        m_blocks = m_doc.blockCount();
    }

    void noteChange(int from, int removed, int added)
    {
        if (m_busy)
            return;
        m_change = {from, added, true};
        m_caretCameBack = false;
        const auto first = std::lower_bound(m_glues.begin(), m_glues.end(), from);
        const auto end = std::lower_bound(first, m_glues.end(), from + removed);
        m_glueDeleted = removed == 1 && added == 0 && end - first == 1;
        // A change over parts' ends that keeps them (a format, text typed over), or one that may bring parts in
        // (a paste, a load), is counted afresh.
        m_recount = m_recount || (end != first && !m_glueDeleted) || added > 1;
        const auto kept = m_glues.erase(first, end);
        for (auto it = kept; it != m_glues.end(); ++it)
            *it += added - removed;
    }

    bool added(const QTextBlock &b) const
    {
        const int separator = b.position() - 1;
        return m_change.known && separator >= m_change.from && separator < m_change.from + m_change.added;
    }

    bool touched(const QTextBlock &b) const
    {
        return m_change.known && b.position() <= m_change.from + m_change.added
            && b.position() + b.length() > m_change.from;
    }

    void editing()
    {
        if (m_editing)
            return;
        m_edit = QTextCursor(&m_doc);
        m_edit.joinPreviousEditBlock();
        m_editing = true;
    }

    void setFormat(const QTextBlock &b, const QTextBlockFormat &f)
    {
        editing();
        QTextCursor(b).setBlockFormat(f);
    }

    // Qt keeps either block's format when two join (the later one's when the first is empty): keep is set again.
    void removeSeparatorAt(int position, const QTextBlockFormat &keep)
    {
        editing();
        QTextCursor c(&m_doc);
        c.setPosition(position);
        c.deleteChar();
        c.setBlockFormat(keep);
    }

    void mend()
    {
        if (m_busy)
            return;
        const Change change = std::exchange(m_change, {});
        const bool glueDeleted = std::exchange(m_glueDeleted, false) && change.known;
        const bool backspace = std::exchange(m_caretCameBack, false);
        if (m_doc.isUndoRedoEnabled() && m_doc.availableRedoSteps() > 0) {
            countGlues();
            m_recount = false;
            return;
        }
        m_busy = true;
        m_change = change;
        if (glueDeleted) {
            // A part's end is no character: the key deletes the character it would delete in the whole paragraph.
            editing();
            QTextCursor c(&m_doc);
            c.setPosition(change.from);
            if (backspace)
                c.deletePreviousChar();
            else
                c.deleteChar();
        }
        QTextBlock first = m_doc.begin();
        QTextBlock last = m_doc.lastBlock();
        if (change.known) {
            first = m_doc.findBlock(change.from);
            if (first.previous().isValid())
                first = first.previous();
            last = m_doc.findBlock(change.from + change.added);
            if (!last.isValid())
                last = m_doc.lastBlock();
            if (last.next().isValid())
                last = last.next();
        }
        numbers(first, last);
        while (continues(first))
            first = first.previous();
        while (continues(last.next()))
            last = last.next();
        const QTextBlock stop = last.next();
        emptyParts(first, stop);
        formats(first, stop);
        const bool edited = m_editing;
        if (m_editing) {
            m_edit.endEditBlock();
            m_edit = QTextCursor(); // a cursor kept on the document would move with its edits
            m_editing = false;
        }
        if (edited || !change.known || std::exchange(m_recount, false) || m_doc.blockCount() != m_blocks)
            countGlues();
        m_change = {};
        m_busy = false;
    }

    // A block whose number is its predecessor's got it by a break typed inside a part (Qt gives a new block the
    // format of the one it was cut from): it starts a paragraph. In a paste it is a copied part and gets a
    // number of its own.
    void numbers(const QTextBlock &first, const QTextBlock &last)
    {
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            const int n = partNumber(b);
            const QTextBlock prev = b.previous();
            if (n != 0 && (!prev.isValid() || b.textList() || prev.textList())) {
                setFormat(b, ownFormat(b.blockFormat()));
            } else if (n != 0 && n == partNumber(prev)) {
                const bool pasted = m_change.added > 1;
                if (added(b) && pasted)
                    renumber(b);
                else if (!added(b) && added(prev) && pasted)
                    renumber(prev);
                else
                    setFormat(b, ownFormat(b.blockFormat()));
            }
            if (b == last)
                break;
        }
    }

    void renumber(const QTextBlock &b)
    {
        QTextBlockFormat f = b.blockFormat();
        f.setProperty(PartNumber, newPartNumber());
        setFormat(b, f);
    }

    // A part left empty would show as an empty line inside its paragraph: it is joined to its neighbour.
    void emptyParts(const QTextBlock &first, const QTextBlock &stop)
    {
        for (QTextBlock b = first; b.isValid() && b != stop;) {
            if (b.length() == 1 && b != first && continues(b)) {
                const QTextBlock prev = b.previous();
                removeSeparatorAt(b.position() - 1, prev.blockFormat());
                b = prev;
                continue;
            }
            if (b.length() == 1 && continues(b.next())) {
                removeSeparatorAt(b.position(), b.blockFormat());
                continue;
            }
            b = b.next();
        }
    }

    // A paragraph format set on one part is the paragraph's; each part shows it as a part.
    void formats(const QTextBlock &first, const QTextBlock &stop)
    {
        std::vector<QTextBlock> parts;
        for (QTextBlock p = first; p.isValid() && p != stop;) {
            parts.assign(1, p);
            for (QTextBlock n = p.next(); n.isValid() && n != stop && continues(n); n = n.next())
                parts.push_back(n);
            QTextBlockFormat own = ownFormat(p.blockFormat());
            for (const QTextBlock &q : parts) {
                if (ownFormat(q.blockFormat()) == own)
                    continue;
                for (const QTextBlock &t : parts) {
                    if (touched(t)) {
                        own = ownFormat(t.blockFormat());
                        break;
                    }
                }
                break;
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                const QTextBlockFormat f =
                    shownFormat(own, i == 0 ? 0 : partNumber(parts[i]), i > 0, i + 1 < parts.size());
                if (parts[i].blockFormat() != f)
                    setFormat(parts[i], f);
            }
            p = parts.back().next();
        }
    }

    // The text box the document is shown in: the one with the focus, else the one that owns it.
    QObject *view() const
    {
        const auto shows = [this](QObject *o) {
            return o && o->isWidgetType() && qvariant_cast<QTextDocument *>(o->property("document")) == &m_doc;
        };
        if (QObject *focus = QGuiApplication::focusObject(); shows(focus))
            return focus;
        for (QObject *o = m_doc.parent(); o; o = o->parent()) {
            if (shows(o))
                return o;
        }
        return nullptr;
    }

    // Qt puts a selection on the clipboard as HTML and plain text, which know nothing of parts: a selection that
    // takes a part's end would paste as two paragraphs. The copy is made again with the parts joined.
    void copied(QClipboard::Mode mode)
    {
        QClipboard *board = QGuiApplication::clipboard();
        const QMimeData *data = board->mimeData(mode);
        // The selection clipboard changes with every selection made: a large one would be copied each time.
        if (m_busy || mode != QClipboard::Clipboard || !data || data->hasFormat(JoinedCopy))
            return;
        QObject *box = view();
        if (!box)
            return;
        QInputMethodQueryEvent query(Qt::ImAbsolutePosition | Qt::ImCursorPosition | Qt::ImAnchorPosition);
        QCoreApplication::sendEvent(box, &query);
        // Both relative places are counted from the start of the caret's block.
        const int caret = query.value(Qt::ImAbsolutePosition).toInt();
        const int anchor =
            caret - query.value(Qt::ImCursorPosition).toInt() + query.value(Qt::ImAnchorPosition).toInt();
        if (caret == anchor)
            return;
        QTextCursor selection(&m_doc);
        selection.setPosition(anchor);
        selection.setPosition(caret, QTextCursor::KeepAnchor);
        bool crosses = false;
        for (QTextBlock b = m_doc.findBlock(selection.selectionStart()).next();
             b.isValid() && b.position() <= selection.selectionEnd() && !crosses; b = b.next())
            crosses = continues(b);
        if (!crosses)
            return;
        const QTextDocumentFragment fragment(selection);
        if (data->text() != fragment.toPlainText())
            return; // not this selection's copy
        QTextDocument joined;
        joined.setDefaultFont(m_doc.defaultFont());
        QTextCursor(&joined).insertFragment(fragment);
        joinParts(joined);
        m_busy = true;
        board->setMimeData(new JoinedSelection(QTextDocumentFragment(&joined)), mode);
        m_busy = false;
    }

    QTextDocument &m_doc;
    Change m_change;
    std::vector<int> m_glues; // the positions of the separators before continuing parts, in order
    int m_blocks = 0;
    bool m_glueDeleted = false;
    bool m_recount = false;
    bool m_caretCameBack = false;
    QTextCursor m_edit;
    bool m_editing = false;
    bool m_busy = false;
};

// How far back from a part's end a blank is looked for, so that a part ends at a word where it can.
constexpr int BlankReach = 512;

int cutAt(const QString &text, int from)
{
    int cut = from + DisplayParagraphs::PartLength;
    for (int i = cut; i > cut - BlankReach; --i) {
        if (text.at(i - 1).isSpace())
            return i;
    }
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return cut;
}

} // namespace

void DisplayParagraphs::split(QTextDocument &doc)
{
    bool made = false;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A list item's parts would each be items of their own.
        if (block.length() <= PartLength + 1 || block.textList())
            continue;
        const QTextBlockFormat own = ownFormat(block.blockFormat());
        const QString text = block.text();
        QTextCursor cursor(&doc);
        const int start = block.position();
        cursor.setPosition(start);
        cursor.setBlockFormat(shownFormat(own, 0, false, true));
        // Each break put in moves the text after it on by one position.
        for (int from = 0, breaks = 0; text.size() - from > PartLength; ++breaks) {
            from = cutAt(text, from);
            cursor.setPosition(start + from + breaks);
            const bool more = text.size() - from > PartLength;
            cursor.insertBlock(shownFormat(own, newPartNumber(), true, more), cursor.charFormat());
        }
        block = cursor.block();
        made = true;
    }
    if (made)
        keep(doc);
}

void DisplayParagraphs::keep(QTextDocument &doc)
{
    for (QObject *child : doc.children()) {
        if (dynamic_cast<PartKeeper *>(child))
            return;
    }
    new PartKeeper(doc);
}

bool DisplayParagraphs::continuesPrevious(const QTextBlock &block)
{
    return continues(block);
}

QTextBlockFormat DisplayParagraphs::paragraphFormat(const QTextBlock &block)
{
    QTextBlock first = block;
    while (continues(first))
        first = first.previous();
    return ownFormat(first.blockFormat());
}

} // namespace vl
