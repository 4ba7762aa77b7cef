#pragma once

#include <QString>

namespace vl {

// The folder that holds the program and its shipped files (a portable program). Tests point it at a
// temporary folder of their own.
class ProgramFolder
{
public:
    static QString path();
    static void setPath(const QString &path);
    // Full path of a file in the program folder.
    static QString file(const QString &name);

    // The list the build writes of the folder's own files: one line per file, its SHA-256 (hex), its size
    // and its name, separated by blanks.
    static QString manifestName() { return QStringLiteral("ProgramFiles.sha256"); }
    // False when the list names the file and the file differs from it (damaged, cut short, replaced).
    // A file the list does not name, or a folder without the list, cannot be checked and passes.
    static bool matchesManifest(const QString &name);
};

} // namespace vl
