#pragma once

#include <QByteArray>

class QTextDocument;

namespace vl {

// Writes a text document as RTF in the form rich-text boxes on Windows write: one font-table entry per font
// used, one colour-table entry per colour used (entry 0 is "automatic"), \pard and the alignment for each
// paragraph, Windows-1252 characters as \'hh and all others as \uN with a '?' fallback.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &doc);
};

} // namespace vl
