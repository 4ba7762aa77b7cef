#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace vl {

struct RtfReadResult
{
    // True when the input was not well-formed; what could be read is in the document all the same.
    bool damaged = false;
    // The first fault found, for the user ("The document ends before it is complete." ...).
    QString problem;
};

// Reads RTF as rich-text boxes on Windows and our own writer make it: text, fonts, sizes, colours, bold,
// italic, underline, strike-through, super/subscript, highlight, alignment and paragraph spacing. Pictures,
// objects and parts it does not know are left out with the text around them kept. Any input ends in a
// bounded time without a crash.
class RtfReader
{
public:
    // True when bytes start (after blanks) with an RTF header.
    static bool isRtf(const QByteArray &bytes);
    // Replaces the whole content of doc. A final paragraph mark closes the last paragraph.
    static RtfReadResult read(const QByteArray &rtf, QTextDocument &doc);
    // Inserts at the cursor; every paragraph mark, the final one included, starts a new paragraph.
    static RtfReadResult insert(const QByteArray &rtf, QTextCursor &cursor);
};

} // namespace vl
