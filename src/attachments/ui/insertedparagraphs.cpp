#include "attachments/ui/insertedparagraphs.h"

#include "platform/ui/lineeditclipboard.h"

#include <QMimeData>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace vl {

namespace {

// The characters that end a block in a document's text: a paragraph's end, a frame's (a table cell's) start and
// end.
constexpr char16_t FrameStart = 0xFDD0;
constexpr char16_t FrameEnd = 0xFDD1;

} // namespace

// Where the text breaks into paragraphs. Plain text breaks where QTextCursor::insertText breaks it: also at LF, CR
// and CR LF (one break).
InsertedParagraphs::Pieces InsertedParagraphs::piecesOf(QStringView text, bool plainText)
{
    Pieces p;
    p.count = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool ends = c == QChar::ParagraphSeparator || c == FrameStart || c == FrameEnd
                       || (plainText && (c == u'\n' || c == u'\r'));
        if (!ends)
            continue;
        const qsizetype length = i - start;
        if (p.count == 0)
            p.first = length;
        else
            p.inner = std::max(p.inner, length);
        ++p.count;
        if (plainText && c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    p.last = text.size() - start;
    if (p.count == 0)
        p.first = p.last;
    ++p.count;
    return p;
}

InsertedParagraphs::InsertedParagraphs(const QMimeData &data, const QTextCursor &at, bool richText)
{
    read(data, *at.document(), richText);
    placeAt(at);
}

InsertedParagraphs::InsertedParagraphs(const QMimeData &data, const QTextCursor &moved, int dropAt, bool richText)
{
    read(data, *moved.document(), richText);
    placeMoved(moved, dropAt);
}

void InsertedParagraphs::placeAt(const QTextCursor &at)
{
    const QTextDocument &doc = *at.document();
    const QTextBlock first = doc.findBlock(at.selectionStart());
    const QTextBlock last = doc.findBlock(at.selectionEnd());
    m_head = at.selectionStart() - first.position();
    m_tail = last.position() + last.length() - 1 - at.selectionEnd();
    // The paragraphs of the selection become one, with the first one's format.
    m_intoList = first.textList() != nullptr;
    m_left = 0;
    // Nothing to put in leaves the selection too.
    m_longest.reset();
    if (m_nothing)
        m_longest = 0;
}

void InsertedParagraphs::placeMoved(const QTextCursor &moved, int dropAt)
{
    const QTextDocument &doc = *moved.document();
    const int start = moved.selectionStart(), end = moved.selectionEnd();
    const QTextBlock first = doc.findBlock(start);
    const QTextBlock last = doc.findBlock(end);
    const qsizetype firstStart = first.position();
    const qsizetype lastEnd = last.position() + last.length() - 1;
    // What is left of the selection's paragraphs, as one.
    const qsizetype left = (start - firstStart) + (lastEnd - end);
    m_left = 0;
    m_longest.reset();
    if (dropAt >= firstStart && dropAt <= lastEnd) {
        const qsizetype at = dropAt < start ? dropAt : dropAt <= end ? start : dropAt - (end - start);
        m_head = at - firstStart;
        m_tail = left - m_head;
        m_intoList = first.textList() != nullptr;
    } else {
        const QTextBlock into = doc.findBlock(dropAt);
        m_head = dropAt - into.position();
        m_tail = into.position() + into.length() - 1 - dropAt;
        m_intoList = into.textList() != nullptr;
        if (first != last)
            m_left = left;
    }
}

void InsertedParagraphs::read(const QMimeData &data, const QTextDocument &into, bool richText)
{
    // The choice QWidgetTextControl::insertFromMimeData makes in Qt 6.4.
    const QString markdown = QStringLiteral("text/markdown");
    const QString qtRichText = QStringLiteral("application/x-qrichtext");
    const QStringList formats = data.formats();
    if (!formats.isEmpty() && formats.first() == markdown) {
        m_fragment = QTextDocumentFragment::fromMarkdown(QString::fromUtf8(data.data(markdown)));
    } else if (richText && data.hasFormat(qtRichText)) {
        m_fragment = QTextDocumentFragment::fromHtml(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                                                         + QString::fromUtf8(data.data(qtRichText)),
                                                     &into);
    } else if (richText && data.hasHtml()) {
        m_fragment = QTextDocumentFragment::fromHtml(data.html(), &into);
    } else {
        // Plain text is measured on its own, so that a long one is refused without building it into a fragment.
        // Asked for once: an owner that does not answer (a hung program) keeps the window waiting out Qt's
        // timeout at every ask.
        m_plainText = TextOnce(data);
        m_nothing = m_plainText.isEmpty();
        m_pieces = piecesOf(m_plainText, true);
        return;
    }
    m_rich = true;
    m_nothing = m_fragment->isEmpty();
    m_pieces = piecesOf(m_fragment->toRawText(), false);
}

qsizetype InsertedParagraphs::joined() const
{
    if (m_pieces.count == 1)
        return std::max(m_left, m_head + m_pieces.first + m_tail);
    return std::max({m_left, m_head + m_pieces.first, m_pieces.inner, m_pieces.last + m_tail});
}

bool InsertedParagraphs::startsWithListItem()
{
    if (!m_startsWithListItem) {
        // Put in at the start of an empty document, the fragment's first paragraph gives its format to the
        // document's.
        QTextDocument scratch;
        QTextCursor(&scratch).insertFragment(fragment());
        m_startsWithListItem = scratch.begin().textList() != nullptr;
    }
    return *m_startsWithListItem;
}

qsizetype InsertedParagraphs::longest()
{
    if (m_longest)
        return *m_longest;
    m_longest = joined();
    // Qt puts a list item that goes in after text of a paragraph outside a list into a paragraph of its own.
    if (m_rich && m_head > 0 && m_pieces.first > 0 && !m_intoList && startsWithListItem()) {
        const qsizetype firstItem = m_pieces.first + (m_pieces.count == 1 ? m_tail : 0);
        const qsizetype rest = m_pieces.count == 1 ? 0 : std::max(m_pieces.inner, m_pieces.last + m_tail);
        m_longest = std::max({m_left, m_head, firstItem, rest});
    }
    return *m_longest;
}

bool InsertedParagraphs::fits(qsizetype limit)
{
    // Splitting a paragraph only shortens it: the joined count decides, unless it is over.
    return (m_longest ? *m_longest : joined()) <= limit || longest() <= limit;
}

QTextDocumentFragment InsertedParagraphs::fragment()
{
    if (!m_fragment)
        m_fragment = QTextDocumentFragment::fromPlainText(m_plainText);
    return *m_fragment;
}

} // namespace vl
