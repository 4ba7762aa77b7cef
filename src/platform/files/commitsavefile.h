#pragma once

#include <QFileDevice>
#include <QString>

#include <sys/types.h>

namespace vl {

class SaveFile;

// What became of a new file committed in the place of an old one (or of none).
struct FileCommit
{
    enum class State {
        Kept,      // the new file was dropped: what stood there stays as it was
        Unflushed, // the new file is in place, but its folder could not be flushed: a crash may undo the rename
        Replaced,  // in place and on the disk
    };
    State state = State::Kept;
    // The system's reason when not Replaced.
    QString why;
    // The device's error code when not Replaced (a save file's own, else WriteError).
    QFileDevice::FileError error = QFileDevice::NoError;
    // The system's error number behind why when not Replaced.
    int systemError = 0;

    bool done() const { return state == State::Replaced; }
    bool inPlace() const { return state != State::Kept; }
    // The words for an Unflushed commit of `file`: it is there, only its folder's flush failed.
    QString unflushedWords(const QString &file) const;
};

// Opens a save file: 0, or the system's error number, also for a folder at its name.
int OpenSaveFile(SaveFile &file, QIODevice::OpenMode mode);

// Commits a save file only when all of it reached the disk; every writer through a save file commits here. The
// buffered rest is written (Qt once renamed a cut-short file over the old one when the disk could not take it and
// reported success), the new file takes the old one's owner and mode (as CloseWrittenFile does), is flushed to
// disk and its close is checked: when one fails, or a write failed on the way, the new file is dropped, the old
// one stays as it was, and why is given. It is then renamed over the name in the folder the open settled on, and
// the folder is flushed.
FileCommit CommitSaveFile(SaveFile &file);

// The same commit for a file the caller wrote on `fd` under the name `temporary` in target's folder: owner and
// mode taken, flushed, closed with its result checked, renamed over target in one step, the folder flushed. fd is
// closed in every case; the temporary file is removed unless it took target's place. `newMode` is the mode of a
// file that is new at target (-1: the one it was made with). The rename replaces the entry at target as itself,
// so the owner and mode follow PlaceOver's rule: only a plain file there passes them on; in the place of a link
// (or anything else) the file is new, the process's own, and takes nothing of what the link points to.
FileCommit CommitWrittenFile(int fd, const QString &temporary, const QString &target, mode_t newMode = mode_t(-1));

// The part of CommitWrittenFile before the rename, for a caller that places the file itself: owner and mode
// taken by the same rule, flushed, closed with its result checked. The exact mode of the plain file replaced and,
// when this process runs as root, its owner and group, so that a run as root never takes a user's file; outside
// root the group is kept where the user may set it. fd is closed in every case. 0, or the system's
// error number.
int CloseWrittenFile(int fd, const QString &target, mode_t newMode = mode_t(-1));

// Puts the file written whole at `from` (in to's folder, already flushed) in to's place in one step, replacing the
// entry at `to` as itself: a link there goes as a link, and nothing it points to changes. The new file keeps the
// owner and mode of a plain file it replaces (as CloseWrittenFile); in the place of anything else it is a new file
// of the folder. The folder is flushed after. On Kept, `from` stays for the caller to remove.
FileCommit PlaceOver(const QString &from, const QString &to);

// Flushes a folder's entries to disk, so that a rename into it (or a file made in it) survives a crash: a file
// flushed on its own may come back under its old name, or not at all. False with errno set when the folder is
// not there or its flush failed; a folder the system cannot flush counts as flushed: a file system that cannot
// flush a folder at all (EINVAL, EROFS) and a folder this process may write but not read (EACCES, a drop folder).
bool FlushFolder(const QString &folder);

} // namespace vl
