#pragma once

#include <QString>
#include <QStringList>

namespace vl {

// Result codes of opening a document.
namespace ShellResult {
constexpr qint32 FileNotFound = 2;
constexpr qint32 AccessDenied = 5;
constexpr qint32 Opened = 42; // opening: any value above 32 means success
} // namespace ShellResult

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
