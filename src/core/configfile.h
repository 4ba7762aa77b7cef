#pragma once

#include "core/settingswritescope.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace vl {

struct ColorSettingsRec;

// vrc.cfg: one value at a time through the profile-file rules, the defaults of a new file, the keys added
// to older files, and the readers that fill the settings records of globals.h. Every caller passes
// ConfigFile as the file.

// The file names the program folder its paths were written for (ProgramFolder, section Data folders). When
// the program runs from another folder (the folder was copied or moved), every path setting inside the old
// folder is written as the same path inside this one; paths elsewhere stay as the user set them. When the old
// folder's catalogue is still there and this folder's own is no copy of it, the user is asked which one to
// open; Cancel ends the start (ProgramEnd) with nothing changed. A file older than the key gets this folder's
// name; its paths are never changed on a guess: where its Database names a catalogue outside this folder while
// this folder holds one of its own, the user is asked the same. Nothing for a missing file.
void FollowProgramFolder();
// Start-up: creates the file with its defaults when missing (ends the program with a message naming the file and
// the reason when it cannot), reads every section, says once when the file cannot take what the start wrote,
// records the install path and version in the registry.
void LoadSettings();
// Writes a new file with every default; false when a write failed.
bool WriteDefaultSettings();
void ReadAllSettings();
// Writes the keys that older files lack, and any of them that reads empty.
void UpgradeSettingsFile();

void ReadColorSettings();
// The twenty keys of section Colors in file order ("MdiBack", "CpsBC" ...), and the field of a record that
// bears a key's name (nullptr for another name).
QStringList ColorKeysInFileOrder();
qint32 *ColorField(ColorSettingsRec &colors, const QString &key);
void ReadDataFolders();
void ReadProxySettings();
void ReadMaintenanceSettings();
void ReadMiscSettings();
void ReadReportSettings();
void ReadToolboxSettings();
void ReadRuntimeSettings();

// Writes RuntimeSettings back to section Runtime (at exit).
void SaveRuntimeSettings();
// Writes section Toolbox as the main window leaves it (at exit).
void WriteToolboxSettings(qint32 width, bool visible, qint16 position);
// Records InstallPath and Version under the current user ("User") or the machine ("Machine") in the
// program's registry; false when that scope could not be written.
bool WriteRegistryInfo(const QString &kind);

// The proxy password goes to the desktop keyring. Where no keyring is available the user is told once
// and the password is kept for this run only. Sets ProxySettings.Password either way. The keyring is opened
// only to store a new or changed password or to remove a stored one; the settings file marks whether it
// holds one, so start-up opens it only then.
void WriteProxyPassword(const QString &password);

// The CDDB server a new file gets, and that replaces a web address typed into FreeDB.
QString DefaultFreeDbHost();
// The program's own access key of the product-search service, which a file gets when it has none; the
// service's host, partner tag and secret key are the user's.
QString DefaultProductSearchAccessKey();
// The registry key of the install information.
QString RegistryInfoKey();
// Text forms the file uses: a 16-bit number with a leading blank when not negative (" 1", "-1").
QString NumberWithSign(qint64 n);

// How the readers convert texts; exposed for tests of the rules.
// The leading number of the text, 0 when there is none.
qint64 LeadingNumber(const QString &text);
// The whole text as a number, rounded half to even; nothing when empty or not a number.
std::optional<qint64> WholeNumber(const QString &text);
// A number (true when not 0) or "True"/"False"; nothing otherwise.
std::optional<bool> BooleanValue(const QString &text);

} // namespace vl
