#pragma once

#include <QIcon>
#include <QString>

namespace vl {

// What the desktop tells about a file: its type name and icon from the MIME database and the icon theme.
// Each distinct icon gets a small positive index for the life of the program, so that lists store one image
// per icon however many files share it. Index 0 means the desktop has no icon for the file.
struct FileShellInfo
{
    int iconIndex = 0;
    QIcon icon;
    QString typeName;
    QString displayName;
    QString mimeType;
};

// False for an empty path or a file that does not exist; info is then left empty.
bool queryFileInfo(const QString &path, FileShellInfo &info);

// The type name of a file ("Plain text document"); empty when the file cannot be described.
QString GetFileTypeName(const QString &path);

// Forgets the cached types and icons, after the icon theme has changed.
void resetFileTypeCache();

// The image-list key of an icon index: the index followed by "K".
QString fileIconKey(int iconIndex);

} // namespace vl
