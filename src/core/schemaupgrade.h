#pragma once

#include <QString>
#include <functional>

namespace vl {

class Connection;

// What the media step needs of the world outside the database.
struct UpgradeEnv
{
    QString mediaFolder;  // setting Media of section Data folders
    QString keyNamesFile; // WKeys.dat in the program folder
    // Shows the missing-folder message; true when the folder is missing.
    std::function<bool(const QString &folder)> reportMissingPath;
    // Says that the media folder (or a file in it) cannot be read, so the media step waits for a later start.
    std::function<void(const QString &path, const QString &reason)> reportUnreadableMedia;
    std::function<QString(const QString &path)> volumeName;
    std::function<QString(const QString &path)> driveTypeName;
    std::function<QString(const QString &file)> fileTypeName;

    // The program's own answers: the missing-folder message, the drive helpers and the file type names.
    static UpgradeEnv standard(const QString &mediaFolder, const QString &keyNamesFile);
};

enum class UpgradeOutcome {
    Completed,   // every pending step ran or was left for the next start after a failed schema change
    Interrupted, // a failure ended the upgrade; applied steps stay, the rest run at the next start
    EndProgram   // the media folder is missing: the program must end
};

// Creates the missing tables and applies each upgrade step not yet recorded in DbUpgrades, in order. Each
// step's schema change, its record and its data fixes land together or not at all.
UpgradeOutcome UpgradeDatabase(Connection &cn, const UpgradeEnv &env);

// Schema changes, with the engine's original type names. False when the change could not be made.
bool AddColumn(Connection &cn, const QString &table, const QString &column, const QString &type,
               const QString &defaultValue);
bool AlterColumnDefault(Connection &cn, const QString &table, const QString &column, const QString &type,
                        const QString &defaultValue);
bool AlterColumnType(Connection &cn, const QString &table, const QString &column, const QString &type, qint32 size);

// Gives every media row its folder, size, type and volume, and drops rows whose file is gone. A file that cannot
// be looked at may be there: false then, with the file and the reason in unreadable, and the caller's transaction
// must not be committed.
bool UpgradeMediaTable(Connection &cn, const UpgradeEnv &env, std::pair<QString, QString> *unreadable);

} // namespace vl
