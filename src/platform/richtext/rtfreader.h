#pragma once

#include "platform/richtext/displayparagraphs.h"

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;

namespace vl {

struct RtfReadResult
{
    // True when the input was not well-formed; what could be read is in the document all the same.
    bool damaged = false;
    // The first fault found, for the user ("The document ends before it is complete." ...).
    QString problem;
    // Read but not kept in the document, so a save from it would lose them: pictures of other kinds than PNG
    // and JPEG or whose data cannot be read, and embedded objects (their shown picture or text is kept).
    int unkeptPictures = 0;
    int unkeptObjects = 0;
    // The length of the longest paragraph read, in characters.
    qsizetype longestParagraph = 0;
    bool keepsEverything() const { return unkeptPictures == 0 && unkeptObjects == 0; }
};

// Reads RTF as rich-text boxes on Windows and our own writer make it: text, fonts, sizes, colours, bold,
// italic, underline, strike-through, super/subscript, highlight, alignment and paragraph spacing, PNG and
// JPEG pictures (their bytes kept as the document's image resources) and bulleted or numbered paragraphs as
// lists. Other pictures, objects and parts it does not know are left out with the text around them kept;
// the result counts the pictures and objects left out. Any input ends in a bounded time without a crash.
// The first number of a numbered list, kept on the list's format for the writer (Qt's list format holds
// none).
inline constexpr int RtfListStartProperty = QTextFormat::UserProperty + 0x5246;
// The deepest list indent read and written (nine levels, as the list table has).
inline constexpr int RtfMaxListIndent = 9;

class RtfReader
{
public:
    // True when bytes start (after blanks) with an RTF header.
    static bool isRtf(const QByteArray &bytes);
    // Replaces the whole content of doc. A final paragraph mark closes the last paragraph. When a paragraph is
    // longer than cutAbove, the long paragraphs are shown in parts (DisplayParagraphs).
    static RtfReadResult read(const QByteArray &rtf, QTextDocument &doc,
                              qsizetype cutAbove = DisplayParagraphs::PartLength);
    // Inserts at the cursor; every paragraph mark, the final one included, starts a new paragraph.
    static RtfReadResult insert(const QByteArray &rtf, QTextCursor &cursor);
};

} // namespace vl
