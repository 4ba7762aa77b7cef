#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vl {

// Finding and opening the catalogue at start-up. The routines that end the program throw ProgramEnd
// after telling the user why.

// The files that must stand in the program folder, in the order they are looked for.
QStringList RequiredProgramFiles();

// A configuration file that is there but cannot be read ends the program, saying so, before anything is
// read from it: read as empty, every setting would seem missing and the default catalogue be opened.
void CheckConfigFileReadable();
// Checks that the configuration file can be read, takes its paths along when the program folder was copied
// or moved, locates the database (setting Database of section Data folders, else Velloran.vlb in the program
// folder, else a file dialog) and checks the required program files.
void CheckProgramFiles();
// The open-file dialog over the splash; true when a file named exactly Velloran.vlb was picked. The pick is
// written to the settings by OpenDatabase, once it opened, so a file that does not open is asked for again at
// the next start.
bool ChooseDatabaseFile();
// "Unable to locate <name>!" and the end of the program.
[[noreturn]] void FatalStartError(const QString &fileName);
// Opens Cn on DataFolders.Database; a database that does not open, or a file without the catalogue's own
// tables (left untouched), ends the program with "Database error #". A file picked in the dialog at this start
// is written to the settings once it opened. A read-only one opens after a warning. The open and its check of
// the file run on a thread of their own while this thread's events run, so the splash shown before paints.
bool OpenDatabase();
// Removes what a killed exit maintenance left beside the catalogue: only files under the program's own work
// names (exitworkfiles.h), and only when they are regular files of this user.
void RemoveLeftoverWorkFiles(const QString &dbPath);
// Closes and releases Cn (at exit).
void CloseDatabase();

// What start-up does with the splash window while these routines run: stop its timer while the file dialog
// is open, close it before a fatal message.
struct SplashControl
{
    std::function<void(bool enabled)> setTimerEnabled;
    std::function<void()> close;
};
void setSplashControl(SplashControl control);

} // namespace vl
