#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace vl {

// One line of a personage list file: a name, or a heading (it starts with "-") that is shown, never taken.
struct PersonageLine
{
    QString text;
    bool heading = false;
};

// Reads a personage list file: lines split at CR LF, LF or CR, control characters dropped, blanks trimmed,
// empty lines skipped. The text is UTF-8 or, failing that, Windows-1252. None, with the reason in error, for
// a file that cannot be read or is larger than MaxPersonageFileSize.
std::optional<QList<PersonageLine>> ReadPersonageFile(const QString &path, QString *error = nullptr);
QList<PersonageLine> ParsePersonageText(const QString &text);

constexpr qint64 MaxPersonageFileSize = 1024 * 1024;

} // namespace vl
