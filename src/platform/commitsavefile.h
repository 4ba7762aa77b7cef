#pragma once

#include <QString>

class QSaveFile;

namespace vl {

// Commits a QSaveFile only when all of it reached the disk. Qt 6.4 writes the buffered rest of the file in
// commit() and, when the disk cannot take it, still renames the cut-short file over the old one and reports
// success: the old file was lost. Here the rest is written first; when that fails, the new file is dropped, the
// old one stays as it was, and why (the system's reason) is given.
bool CommitSaveFile(QSaveFile &file, QString *why = nullptr);

} // namespace vl
