#pragma once

#include "platform/richtext/rtfreader.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QTextDocument;

namespace vl {

// The rich-text files of the catalogue (documents, work descriptions, exports) as text documents.
class RichText
{
public:
    // RTF is read as RTF; anything else is taken as plain text (UTF-8, or Windows-1252 when not valid UTF-8),
    // as rich-text boxes load a text file. The document's wrapping is set as fitWrapping sets it. When a
    // paragraph is longer than cutAbove, the long paragraphs are shown in parts (DisplayParagraphs): views that
    // only show a document keep the default, an editor passes the longest paragraph it edits.
    static RtfReadResult load(const QByteArray &bytes, QTextDocument &doc,
                              qsizetype cutAbove = DisplayParagraphs::PartLength);
    // Qt's layout of a paragraph wrapped at word boundaries takes time in the square of its longest run
    // without a blank (a 2 MB line froze a view for two minutes). A document holding a run longer than LongRun
    // is shown wrapped anywhere, which lays out in time in proportion to its length; any other at word
    // boundaries. Only the view's wrapping changes: the text and what is saved stay as they are.
    static void fitWrapping(QTextDocument &doc);
    static constexpr qsizetype LongRun = 5000;
    // False when the file cannot be read or is no regular file; doc is then left as it was and why, when
    // given, names the file and the reason (left empty for a missing file).
    static bool loadFile(const QString &path, QTextDocument &doc, RtfReadResult *result = nullptr,
                         QString *why = nullptr, qsizetype cutAbove = DisplayParagraphs::PartLength);
    // Writes the document as RTF through a temporary file, so a failed write leaves the old file whole.
    // systemError and reason, when given, receive the system's error number and its reason on failure.
    static bool saveFile(const QString &path, const QTextDocument &doc, int *systemError = nullptr,
                         QString *reason = nullptr);
    // The text as a rich-text box gives it: paragraphs and line breaks as CR LF, tabs kept, formatting and
    // pictures dropped, no line break after the last paragraph.
    static QString plainText(const QTextDocument &doc);

private:
    // run, when given, is the length of the run the text goes on from, and is left at the run it ends in.
    static bool hasLongRun(QStringView text, qsizetype *run = nullptr);
    static void setWrapping(QTextDocument &doc, bool anywhere);
};

} // namespace vl
