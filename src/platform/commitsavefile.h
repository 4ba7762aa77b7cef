#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

namespace vl {

// Commits a QSaveFile only when all of it reached the disk; every writer through a save file commits here.
// Qt 6.4 writes the buffered rest of the file in commit() and, when the disk cannot take it, still renames the
// cut-short file over the old one and reports success; it also ignores a failed flush to disk (EIO, EDQUOT on
// a network file system), after which the new file's data may never arrive, and a failed close. Here the rest is
// written, the file flushed to disk and a close checked first; when one fails, the new file is dropped, the old
// one stays as it was, and why (the system's reason, with the device's error code in error) is given. After the
// rename the folder is flushed (FlushFolder); when that fails the new file is in place but may not survive a
// crash, and the commit fails with the reason all the same.
bool CommitSaveFile(QSaveFile &file, QString *why = nullptr, QFileDevice::FileError *error = nullptr);

// Flushes a folder's entries to disk, so that a rename into it (or a file made in it) survives a crash: a file
// flushed on its own may come back under its old name, or not at all. False with errno set when the folder
// cannot be opened or flushed; a file system that cannot flush a folder at all (EINVAL, EROFS) counts as flushed.
bool FlushFolder(const QString &folder);

} // namespace vl
