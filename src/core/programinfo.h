#pragma once

#include <QString>

namespace vl {

// The program's name and version as the splash window, the registry and the CDDB requests show them.
QString ProgramTitle();
int ProgramVersionMajor();
int ProgramVersionMinor();
int ProgramVersionRevision();

} // namespace vl
