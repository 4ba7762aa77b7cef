#pragma once

#include <QString>

namespace vl {

// The exit maintenance's work files beside the catalogue are named "<catalogue>.<step>-XXXXXX.vlwork" (and
// SQLite's "-journal" of one), the step one of the program's own (below) and the X's made unique when the file
// is created exclusively. Only a file of such a name is the program's: the start-up removes one that a killed
// exit left, and never a file of the user's, whatever it is called ("Temp.vlb", "<catalogue>.tmp",
// "<catalogue>.my-backup.vlwork").
enum class ExitWorkStep { Compact, Recopy };
QString ExitWorkFileTemplate(const QString &catalogueName, ExitWorkStep step); // with "XXXXXX"
inline constexpr int ExitWorkFileSuffixLength = 7;                             // ".vlwork"
bool IsExitWorkFile(const QString &fileName, const QString &catalogueName);

} // namespace vl
