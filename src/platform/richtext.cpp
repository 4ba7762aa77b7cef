/*
 * Fills a QTextDocument from bytes that are RTF or plain text, and gives a document back as RTF or
 * as text with CRLF line ends. Loading tells the two apart by content, then sets the wrap mode by
 * whether any run without a blank exceeds LongRun characters. saveFile() writes RTF even when the
 * document came from plain text.
 */
#include "platform/richtext.h"

#include "platform/regularfile.h"
#include "platform/rtfwriter.h"
#include "platform/textfile.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>

namespace vl {

RtfReadResult RichText::load(const QByteArray &bytes, QTextDocument &doc)
{
    if (RtfReader::isRtf(bytes)) {
        // A view lays out what the reader adds as it goes: wrapped anywhere until the text is known.
        setWrapping(doc, true);
        const RtfReadResult r = RtfReader::read(bytes, doc);
        fitWrapping(doc);
        return r;
    }
    const bool undo = doc.isUndoRedoEnabled();
    // Keeps the load out of the undo history; turning undo off also drops the steps the document
    // had.
    doc.setUndoRedoEnabled(false);
    const QString text = TextFile::decode(bytes);
    // Set before the text goes in, so that a view lays it out once, and as it will show.
    setWrapping(doc, hasLongRun(text));
    doc.setPlainText(text);
    doc.setUndoRedoEnabled(undo);
    return {};
}

bool RichText::hasLongRun(QStringView text)
{
    qsizetype run = 0;
    for (QChar c : text) {
        // An embedded object ends a run just as a blank does.
        run = c.isSpace() || c == QChar::ObjectReplacementCharacter ? 0 : run + 1;
        if (run > LongRun)
            return true;
    }
    return false;
}

void RichText::setWrapping(QTextDocument &doc, bool anywhere)
{
    QTextOption option = doc.defaultTextOption();
    const QTextOption::WrapMode mode = anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Setting the option lays out the whole document again, so an unchanged mode is left alone.
    if (option.wrapMode() == mode)
        return;
    option.setWrapMode(mode);
    doc.setDefaultTextOption(option);
}

void RichText::fitWrapping(QTextDocument &doc)
{
    bool anywhere = false;
    // The length test is cheap and rules out blocks too short to hold a long run, so their text is
    // not copied.
    for (QTextBlock b = doc.begin(); b.isValid() && !anywhere; b = b.next())
        anywhere = b.length() > LongRun && hasLongRun(b.text());
    setWrapping(doc, anywhere);
}

bool RichText::loadFile(const QString &path, QTextDocument &doc, RtfReadResult *result, QString *why)
{
    QByteArray bytes;
    if (const RegularFile::Status s = RegularFile::read(path, bytes); s != RegularFile::Status::Ok) {
        // A missing file returns false with why untouched, which lets the caller tell it from one
        // that cannot be read.
        if (why && s != RegularFile::Status::Missing)
            *why = RegularFile::message(s, path);
        return false;
    }
    const RtfReadResult r = load(bytes, doc);
    if (result)
        *result = r;
    return true;
}

bool RichText::saveFile(const QString &path, const QTextDocument &doc, QFileDevice::FileError *error)
{
    QSaveFile f(path);
    const QByteArray rtf = RtfWriter::write(doc);
    // QSaveFile replaces the target only in commit(); if an earlier step fails, the file at path
    // stays as it was.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size() && f.commit();
    if (!ok && error)
        *error = f.error();
    return ok;
}

QString RichText::plainText(const QTextDocument &doc)
{
    QString out;
    // characterCount() already counts one separator per block; blockCount() adds room for the
    // second character of each CRLF.
    out.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The break goes before every block but the first, so the text does not end with one.
        if (b != doc.begin())
            out += QLatin1String("\r\n");
        QString t = b.text();
        t.remove(QChar::ObjectReplacementCharacter);
        t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
        out += t;
    }
    return out;
}

} // namespace vl
