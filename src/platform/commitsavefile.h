#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

namespace vl {

// Commits a QSaveFile only when all of it reached the disk; every writer through a save file commits here.
// Qt 6.4 writes the buffered rest of the file in commit() and, when the disk cannot take it, still renames the
// cut-short file over the old one and reports success; it also ignores a failed flush to disk (EIO, EDQUOT on
// a network file system), after which the new file's data may never arrive. Here the rest is written and the
// file flushed to disk first; when either fails, the new file is dropped, the old one stays as it was, and why
// (the system's reason, with the device's error code in error) is given.
bool CommitSaveFile(QSaveFile &file, QString *why = nullptr, QFileDevice::FileError *error = nullptr);

} // namespace vl
