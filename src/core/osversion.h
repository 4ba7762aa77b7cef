#pragma once

#include <QString>

namespace vl {

// The operating-system code of a Windows version record: platform 0 Win32s, 1 the 9x family, 2 NT.
QString OsCodeFor(int platformId, int major, int minor, const QString &servicePack);
// The running system's code; Linux has no such version record, so the code is empty.
QString GetOsCode();
// Ends the program (ProgramEnd, after a system-modal message) on a system the program does not support.
void CheckOsVersion(const QString &osCode);
// The system's temporary folder with its trailing separator.
QString GetTempFolder();
// The text up to its first NUL character.
QString TrimNull(const QString &text);

} // namespace vl
