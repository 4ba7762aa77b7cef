/*
 * Builds what the document editor is compared with: a plain QTextEdit filled from RTF, and copies
 * of a document after Qt itself has inserted pasted or dropped data. The box in the shown window
 * takes live input once load() has filled it. The insertions run on a clone in a temporary box, so
 * the document passed in keeps its text.
 */
#include "plaintextreference.h"

#include "platform/richtext/richtext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace vl::test {

namespace {

// A plain text box whose own insertion of data can be called.
class InsertingBox : public QTextEdit
{
public:
    explicit InsertingBox(QTextDocument *doc) { setDocument(doc); }
    using QTextEdit::insertFromMimeData;
};

QTextCursor span(QTextDocument *doc, int anchor, int position)
{
    QTextCursor c(doc);
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    return c;
}

} // namespace

PlainTextReference::PlainTextReference()
{
    m_window.setWindowTitle(u"Reference"_s);
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new QTextEdit(&m_window);
    layout->addWidget(m_box);
    // Shown before any text goes in: its font is settled, and the document's default font stays as set.
    m_window.show();
}

void PlainTextReference::load(const QByteArray &rtf, QSize boxSize)
{
    m_box->document()->setDefaultFont(QFont(u"Verdana"_s, 8));
    RichText::load(rtf, *m_box->document(), std::numeric_limits<qsizetype>::max());
    // Empties both stacks, so an Undo sent to the box stops at the loaded text.
    m_box->document()->clearUndoRedoStacks();
    m_box->moveCursor(QTextCursor::Start);
    m_window.resize(boxSize);
}

std::unique_ptr<QTextDocument> PlainTextReference::afterInsert(const QTextDocument &doc, const QMimeData &data,
                                                               int anchor, int position)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Declared after the copy, so the box is destroyed first; setDocument() takes no ownership,
    // and the caller gets the document.
    InsertingBox box(copy.get());
    box.setTextCursor(span(copy.get(), anchor, position));
    box.insertFromMimeData(&data);
    return copy;
}

std::unique_ptr<QTextDocument> PlainTextReference::afterMove(const QTextDocument &doc, const QMimeData &data, int start,
                                                             int end, int dropAt)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    InsertingBox box(copy.get());
    // As Qt's drop does it when the drag moves the box's own selection.
    QTextCursor insertion = span(copy.get(), dropAt, dropAt);
    insertion.beginEditBlock();
    // The insertion cursor already exists, so Qt shifts it as the text goes: moving 2 to 5 with
    // dropAt 9 leaves it at 6.
    span(copy.get(), start, end).removeSelectedText();
    box.setTextCursor(insertion);
    box.insertFromMimeData(&data);
    insertion.endEditBlock();
    return copy;
}

qsizetype PlainTextReference::longestParagraph(const QTextDocument &doc)
{
    qsizetype longest = 0;
    // A block's length counts its separator: "abc" has length 4 and counts as 3.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        longest = std::max<qsizetype>(longest, b.length() - 1);
    return longest;
}

} // namespace vl::test
