#include "platform/richtext/richtext.h"

#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace vl {

RtfReadResult RichText::load(const QByteArray &bytes, QTextDocument &doc, qsizetype cutAbove)
{
    if (RtfReader::isRtf(bytes)) {
        // A view lays out what the reader adds as it goes: wrapped anywhere until the text is known.
        setWrapping(doc, true);
        RtfReadResult r = RtfReader::read(bytes, doc, cutAbove);
        fitWrapping(doc);
        return r;
    }
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    const QString text = TextFile::decode(bytes);
    doc.clear();
    // Set before the text goes in, so that a view lays it out once, and as it will show.
    setWrapping(doc, hasLongRun(text));
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.insertText(text);
    RtfReadResult r;
    r.longestParagraph = DisplayParagraphs::split(doc, cutAbove);
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    return r;
}

bool RichText::hasLongRun(QStringView text, qsizetype *run)
{
    qsizetype own = 0;
    qsizetype &n = run ? *run : own;
    for (QChar c : text) {
        n = c.isSpace() || c == QChar::ObjectReplacementCharacter ? 0 : n + 1;
        if (n > LongRun)
            return true;
    }
    return false;
}

void RichText::setWrapping(QTextDocument &doc, bool anywhere)
{
    QTextOption option = doc.defaultTextOption();
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    doc.setDefaultTextOption(option);
}

void RichText::fitWrapping(QTextDocument &doc)
{
    // A run goes on through the parts a long paragraph is shown in: each part is short, but laid out at word
    // boundaries every line of a part would search the whole of its run for a break.
    bool anywhere = false;
    qsizetype run = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && !anywhere; b = b.next()) {
        if (!DisplayParagraphs::continuesPrevious(b))
            run = 0;
        anywhere = hasLongRun(b.text(), &run);
    }
    setWrapping(doc, anywhere);
}

bool RichText::loadFile(const QString &path, QTextDocument &doc, RtfReadResult *result, QString *why,
                        qsizetype cutAbove)
{
    QByteArray bytes;
    if (const RegularFile::Status s = RegularFile::read(path, bytes); s != RegularFile::Status::Ok) {
        if (why && s != RegularFile::Status::Missing)
            *why = RegularFile::message(s, path);
        return false;
    }
    const RtfReadResult r = load(bytes, doc, cutAbove);
    if (result)
        *result = r;
    return true;
}

bool RichText::saveFile(const QString &path, const QTextDocument &doc, int *systemError, QString *reason)
{
    QString why;
    // A file in place whose folder could not be flushed is saved: the words "not saved" would be false.
    const int error = SaveFileWhole(path, RtfWriter::write(doc), &why);
    if (error == 0)
        return true;
    if (systemError)
        *systemError = error;
    if (reason)
        *reason = why;
    return false;
}

QString RichText::plainText(const QTextDocument &doc)
{
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin() && !DisplayParagraphs::continuesPrevious(b))
            out += QLatin1String("\r\n");
        QString t = b.text();
        t.remove(QChar::ObjectReplacementCharacter);
        t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        out += t;
    }
    return out;
}

} // namespace vl
