#pragma once

#include "platform/settings/inifile.h"

#include <QString>

namespace vl {

// The settings file's values as the run sees them: written through the profile-file rules, saved together per
// action, and held for the run when the file cannot take them.

// The value (at most 255 characters), or empty when the file, section or key is missing. Never fails.
QString ReadIni(const QString &section, const QString &key, const QString &file);
// Writes the value verbatim, creating file, section and key as needed; false when it could not. A value the
// file could not take (a read-only folder, a settings file this process may not write) is held for the rest of the
// run: ReadIni gives it all the same. The file stays as it was, and the file and the reason go to the standard
// error stream.
bool WriteIni(const QString &section, const QString &key, const QString &value, const QString &file);
// While one is open, the values WriteIni writes go to their files in one save each, when it commits or ends: the
// values of one action reach the disk together (each save flushes the file and its folder, so a save per value
// would make the start, the exit and Apply slow). Reads in the scope see the values. A file that cannot take them
// stays as it was and the values are held for the run, as WriteIni holds them; the file and the reason go to the
// standard error stream. A scope opened inside another leaves the save to the outer one.
class SettingsWriteScope
{
public:
    SettingsWriteScope();
    ~SettingsWriteScope();
    SettingsWriteScope(const SettingsWriteScope &) = delete;
    SettingsWriteScope &operator=(const SettingsWriteScope &) = delete;

    // False when a file could not take the values written so far.
    bool commit();

private:
    IniWriteScope m_files;
};

// Why ConfigFile could not take a value this run (the system's reason); empty when every write went in.
QString ConfigFileWriteFailure();
// Notes why file could not be written when nothing was noted yet (a new file that could not be made).
void HoldWriteFailure(const QString &file, const QString &why);
// Forgets the values held for files that could not take them (a new run).
void ForgetHeldSettings();

} // namespace vl
