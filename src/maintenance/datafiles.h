#pragma once

#include <QString>

namespace vl {

// The attachment files of the data folders: a file named by its row's id alone, directly in the folder of
// its kind. Only a folder that bears its kind's fixed name is ever written, so a mistyped setting cannot
// turn a removal loose on some other folder.

// "Velloran_Images", "Velloran_Docs", "Velloran_Labels".
QString ImagesFolderName();
QString DocsFolderName();
QString LabelsFolderName();

// True when folder exists and its own name is exactly folderName.
bool IsNamedDataFolder(const QString &folder, const QString &folderName);
// True when name is a plain file name (no separator, not "." or "..", not empty).
bool IsPlainFileName(const QString &name);
// Deletes folder/name: a link is removed itself, never what it points to; a folder is never removed.
// True when nothing of that name is left. error gets the reason of a failure, errorNumber the system's error
// number behind it (0 when the name itself is refused).
bool RemoveDataFile(const QString &folder, const QString &name, QString *error = nullptr, int *errorNumber = nullptr);

} // namespace vl
