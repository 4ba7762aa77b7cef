#pragma once

#include <QByteArray>
#include <QString>

namespace vl {

// What a run as root may take from where it was started: a folder only root can change. Root owns it and every
// folder above it, and none of them lets another user write, but for a shared folder above it with the sticky
// bit (/tmp), where only an entry's owner may rename or remove the entry.
//
// By path, for a value of the environment: the folder or file the path leads to (links followed). A path that is
// not there yet is judged by the nearest folder above it that is there, which must let no one else write (else
// someone could make the name first). `shared`: the folder itself may be a shared one with the sticky bit, as a
// temporary folder is (what root makes in it stays root's).
bool OnlyRootMayChange(const QByteArray &path, bool shared = false);

// The same for a folder that is open (an O_PATH or O_DIRECTORY descriptor), judged on the descriptor and the folders
// above it as they are reached from it, not by its path: empty when only root may change it, else why not, naming
// the folder (by `path`, the path it was opened by) and who else may change it.
QString WhoElseMayChange(int folder, const QString &path);

} // namespace vl
