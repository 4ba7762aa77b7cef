#pragma once

#include <QString>

namespace vl {

class Connection;
struct MaintenanceSettingsRec;

// The exit maintenance of the catalogue file. Each operation first closes the connection it is given (null
// when none is open). The live file is never
// deleted: a new file is written beside it (under a name created for it, never one that was there),
// flushed to disk, and renamed over it in one step, so a failure at any point leaves the old file whole.
// A catalogue reached through a link is replaced at the link's target, keeping its mode and group. Copies
// show the progress window, whose cancel stops them.

// Compacts the database through a copy beside it under a work name of the program's own (exitworkfiles.h).
// False after a failure, once its message was shown.
bool CompactDb(Connection *cn, const QString &dbPath);
// Rewrites the database file through a fresh copy under a work name of the program's own. False after a
// cancel, or after a failure once its message ("... could not be copied: <reason>") was shown.
bool RecopyDbFile(Connection *cn, const QString &dbPath);
// Copies the backup file (when present) and the database into `destFolder` as "Velloran.bak" and
// "Velloran.vlb", each replacing the file there (an older copy, a damaged file) only once the new one is complete.
// A copy there of another catalogue (by its identity), or a file another program holds or that cannot be read, is
// never replaced: the two go beside it as "Velloran-<id>.vlb" and ".bak", and the user is told why.
// Refuses, silently, a destination that is the database's own folder; says so when the folder is missing or
// a copy fails (the copying then ends).
// Each of the two must pass SQLite's check before it replaces its copy there (the catalogue's check is skipped
// when catalogueChecked: the compaction checked what it wrote); one that fails it is not copied, and a message names
// it and this catalogue's own copy kept there, or that the folder was kept as it was. A damaged catalogue stops the
// copying. knownId is the catalogue's identity as read before a step that closed cn (a damaged file may not give it
// again); empty, it is read from cn.
void CopyDbToDestFolder(Connection *cn, const QString &dbPath, const QString &backupPath, const QString &destFolder,
                        bool catalogueChecked = false, QString knownId = {});

// The database path with every ".vlb" (any case) replaced by ".bak".
QString BackupPathOf(const QString &dbPath);
// True when the folder is the database's own folder: the same text (letter case aside) or the same folder
// reached another way (a link, "./", ".."), also the folder of the file a linked database names.
bool IsDatabaseFolder(const QString &destFolder, const QString &dbPath);

// The steps of the exit maintenance on the database `db` as the settings ask (a switch is on when it is 1),
// with the refusal of a backup folder that is the database's own. Lets pending events run after each step.
// False when it stopped at that refusal. Nothing runs on a catalogue `cn` could open only for reading, nor
// without a database path.
bool RunExitMaintenance(Connection *cn, const QString &db, const MaintenanceSettingsRec &settings);

} // namespace vl
