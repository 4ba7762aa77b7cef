#pragma once

#include <QString>

#include <functional>

namespace vl {

// The exit maintenance's work files are named "<file>.<step>-<run>-XXXXXX.vlwork" (and SQLite's "-journal" of one),
// the step one of the program's own (below), the run the process, computer and boot that made it, and the X's made
// unique when the file is created exclusively (an older version's name has no run): beside the
// catalogue for its compaction and recopy, in the backup folder for each copy made there until it is complete.
// Only a file of such a name is the program's: the start-up removes one that a killed exit left beside the
// catalogue and one left in the backup folder (as the next copy there does), and never a file of the user's,
// whatever it is called ("Temp.vlb", "<catalogue>.tmp", "<catalogue>.my-backup.vlwork", "Velloran.vlb.part").
enum class ExitWorkStep { Compact, Recopy, Copy };
QString ExitWorkFileTemplate(const QString &fileName, ExitWorkStep step); // with "XXXXXX"
inline constexpr int ExitWorkFileSuffixLength = 7;                        // ".vlwork"
// A work file of the compaction or the recopy of the catalogue catalogueName.
bool IsExitWorkFile(const QString &fileName, const QString &catalogueName);
// A work file of a copy in the backup folder: of "Velloran.vlb" or "Velloran.bak", or of the pair
// "Velloran-<8 hex>" that goes beside another catalogue's copies.
bool IsBackupHalfCopy(const QString &fileName);
// Removes from folder the work files that isWorkFile names, left by an exit that was killed: this user's plain files
// that no run holds (a run holds its work file locked while it writes it). Where the file system takes no lock (some
// network file systems), only those whose run has ended by their name: a process of this computer that is gone,
// or one of an earlier boot of it.
void RemoveExitWorkFiles(const QString &folder, const std::function<bool(const QString &)> &isWorkFile);

} // namespace vl
