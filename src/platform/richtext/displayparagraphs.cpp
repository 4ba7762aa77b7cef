#include "platform/richtext/displayparagraphs.h"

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

// Puts a copy from a text box showing the document's parts on the clipboard again with the parts joined.
class PartCopy : public QObject
{
public:
    explicit PartCopy(QTextDocument &doc) : QObject(&doc), m_doc(doc)
    {
        // Documents are also read on other threads, which have no clipboard.
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (app && QThread::currentThread() == app->thread())
            connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
                    [this](QClipboard::Mode mode) { copied(mode); });
    }

private:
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
        // The selection clipboard changes with every selection made: a large one would be copied each time.
        if (m_busy || mode != QClipboard::Clipboard)
            return;
        const QMimeData *data = board->mimeData(mode);
        // Only a copy made in this program can be one to join. Another program's data (which Qt holds as its
        // internal kind) is never asked about: that program may not answer, and the window would wait out Qt's
        // timeout each time the clipboard changes hands.
        if (!data || data->inherits("QInternalMimeData") || data->hasFormat(JoinedCopy))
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

qsizetype DisplayParagraphs::split(QTextDocument &doc, qsizetype whenLongerThan)
{
    qsizetype longest = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        longest = std::max<qsizetype>(longest, block.length() - 1);
    if (longest <= whenLongerThan)
        return longest;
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
    const QList<QObject *> children = doc.children();
    const bool copies = std::any_of(children.begin(), children.end(),
                                    [](QObject *o) { return dynamic_cast<PartCopy *>(o) != nullptr; });
    if (made && !copies)
        new PartCopy(doc);
    return longest;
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
