#pragma once

#include <QString>
#include <functional>

namespace vl {

// The exit maintenance of the catalogue file. Each operation closes Cn first. The live file is never
// deleted: a new file is written beside it, flushed to disk, and renamed over it in one step, so a failure
// at any point leaves the old file whole.

// Compacts the database through a copy "Temp.vlb" beside it. False after a failure, once its message was shown.
bool CompactDb(const QString &dbPath);
// Rewrites the database file through a fresh copy (path + ".tmp"). progress(done, total) returns false to
// cancel. False after a failure or a cancel, without a message.
bool RecopyDbFile(const QString &dbPath, const std::function<bool(qint64, qint64)> &progress = {});
// Copies the backup file (when present) and the database into MaintenanceSettings.DestFolder as
// "Velloran.bak" and "Velloran.vlb", each replacing the older copy there only once the new one is complete.
// Refuses, silently, a destination that is the database's own folder.
void CopyDbToDestFolder(const QString &dbPath, const QString &backupPath);

// The database path with every ".vlb" (any case) replaced by ".bak".
QString BackupPathOf(const QString &dbPath);
// True when the folder is the database's own folder: the same text (letter case aside) or the same folder
// reached another way (a link, "./", "..").
bool IsDatabaseFolder(const QString &destFolder, const QString &dbPath);

// The steps of the exit maintenance as section Maintenance asks (a switch is on when it is 1), with the
// refusal of a backup folder that is the database's own. Lets pending events run after each step. False
// when it stopped at that refusal.
bool RunExitMaintenance();

} // namespace vl
