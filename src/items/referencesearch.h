#pragma once

#include <QList>
#include <QString>

namespace vl {

// One entry of a reference list of composers or performers. Performers have no date note and no acronym.
struct ReferenceEntry
{
    qint32 id = 0;
    QString lastName;
    QString firstName;
    QString born;
    QString death;
    QString dateNote;
    QString catAcr;
};

// Searches the reference lists shipped in the program folder by a part of a name.
class ReferenceSearch
{
public:
    // The list file of "Cps" or "Pfr" in the program folder.
    static QString FilePath(const QString &tipo);
    // The entries whose last or first name holds the text (letter case ignored), in file order. The text is
    // matched as typed: no character in it has a pattern meaning. Throws RecordsetError when the file cannot
    // be read.
    static QList<ReferenceEntry> Search(const QString &path, const QString &tipo, const QString &text);
    // Every entry of the list, in file order. Throws RecordsetError.
    static QList<ReferenceEntry> Entries(const QString &path, const QString &tipo);
};

} // namespace vl
