#pragma once

#include <QString>
#include <QStringList>

namespace vl {

// Operation flags callers pass, as the old shell file operation knew them.
namespace ShellFlags {
constexpr qint32 Silent = 0x4;          // no progress
constexpr qint32 NoConfirmation = 0x10; // answer yes to every question
constexpr qint32 FilesOnly = 0x80;      // a wildcard source takes files only
constexpr qint32 SimpleProgress = 0x100;
} // namespace ShellFlags

// Result codes of the file operations and of opening a document.
namespace ShellResult {
constexpr qint32 Ok = 0;
constexpr qint32 FileNotFound = 2;
constexpr qint32 AccessDenied = 5;
constexpr qint32 Cancelled = 1223;
constexpr qint32 Opened = 42; // opening: any value above 32 means success
} // namespace ShellResult

// Copies a file or folder (a last component with wildcards copies the matching entries). An existing folder
// as destination receives the copy under the source's name; otherwise the destination is the new name.
// Each file is written beside its destination and renamed into place, so an interrupted copy never leaves
// a half file under the destination's name. Progress shows unless Silent. 0 on success.
qint32 ShellCopy(const QString &source, const QString &destination, qint32 flags);
// Deletes a file or a folder with its contents. Returns true when the delete FAILED, false when it succeeded.
bool ShellDelete(const QString &path, qint32 flags);

// Opens a document or folder with the desktop's handler, or an http, https or mailto address with the
// user's browser or mail program. Programs, scripts and desktop entries are never started: they are refused
// with a message, and so is a target no handler on the desktop takes. Returns a value above 32 on success.
qint32 ShellRun(const QString &target);
qint32 ShellOpen(const QString &target);

// The multiple-file open dialog titled "Select the files": folder and file names (without folder) of the
// chosen files; false on cancel, leaving files as they were.
bool SelectFiles(QString &folder, QStringList &files);
// The folder browser: the chosen folder with a trailing "/"; false on cancel, leaving path as it was.
bool BrowseForFolder(const QString &title, QString &path);

} // namespace vl
