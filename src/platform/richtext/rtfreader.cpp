#include "platform/richtext/rtfreader.h"

#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/rtfparser.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vl {

bool RtfReader::isRtf(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

RtfReadResult RtfReader::read(const QByteArray &rtf, QTextDocument &doc, qsizetype cutAbove)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    // One change for the whole read: a view lays the document out once, not after every step of the reader
    // (three times for a document of one paragraph, each a whole layout of it).
    cursor.beginEditBlock();
    RtfParser parser(rtf, cursor, true);
    RtfReadResult r = parser.run();
    r.longestParagraph = DisplayParagraphs::split(doc, cutAbove);
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    if (!isRtf(rtf) && !r.damaged) {
        r.damaged = true;
        r.problem = QStringLiteral("The document is not in RTF.");
    }
    return r;
}

RtfReadResult RtfReader::insert(const QByteArray &rtf, QTextCursor &cursor)
{
    cursor.beginEditBlock();
    RtfParser parser(rtf, cursor, false);
    RtfReadResult r = parser.run();
    cursor.endEditBlock();
    if (!isRtf(rtf) && !r.damaged) {
        r.damaged = true;
        r.problem = QStringLiteral("The document is not in RTF.");
    }
    return r;
}

} // namespace vl
