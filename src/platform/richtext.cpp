#include "platform/richtext.h"

#include "platform/regularfile.h"
#include "platform/rtfwriter.h"
#include "platform/textfile.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

namespace vl {

RtfReadResult RichText::load(const QByteArray &bytes, QTextDocument &doc)
{
    if (RtfReader::isRtf(bytes)) {
        const RtfReadResult r = RtfReader::read(bytes, doc);
        // The reader's last step (the final paragraph joined with the empty one its mark opened, given back
        // its character format) leaves that block with no lines in a view that had laid the document out
        // already, so a document of one paragraph showed blank until the view's width changed.
        doc.markContentsDirty(0, doc.characterCount());
        return r;
    }
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.setPlainText(TextFile::decode(bytes));
    doc.setUndoRedoEnabled(undo);
    return {};
}

bool RichText::loadFile(const QString &path, QTextDocument &doc, RtfReadResult *result, QString *why)
{
    QByteArray bytes;
    if (const RegularFile::Status s = RegularFile::read(path, bytes); s != RegularFile::Status::Ok) {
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
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size() && f.commit();
    if (!ok && error)
        *error = f.error();
    return ok;
}

QString RichText::plainText(const QTextDocument &doc)
{
    QString out;
    out.reserve(doc.characterCount() + doc.blockCount());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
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
