/*
 * Turns a text file of personages into trimmed lines marked as name or heading. ReadPersonageFile
 * checks the file and hands its text to ParsePersonageText, which needs no file.
 */
#include "works/personagefile.h"

#include "platform/files/filefolders.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vl {

QList<PersonageLine> ParsePersonageText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QList<PersonageLine> out;
    const QStringList lines = text.split(breaks);
    for (const QString &raw : lines) {
        QString line;
        line.reserve(raw.size());
        // A tab is itself a control character, so it is tested first and becomes a space instead
        // of being dropped.
        for (QChar c : raw)
            if (c == QLatin1Char('\t')
                || !(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format))
                line += c == QLatin1Char('\t') ? QLatin1Char(' ') : c;
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Tested after trimming, so "  - Act I" is a heading too.
        out << PersonageLine{line, line.startsWith(QLatin1Char('-'))};
    }
    return out;
}

std::optional<QList<PersonageLine>> ReadPersonageFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("The file cannot be read.");
        return std::nullopt;
    }
    // Checked before reading; exactly 1048576 bytes still passes.
    if (info.size() > MaxPersonageFileSize) {
        if (error)
            *error = QStringLiteral("The file is too large for a list of personages (more than 1 MB).");
        return std::nullopt;
    }
    return ParsePersonageText(ReadTextFile(path));
}

} // namespace vl
