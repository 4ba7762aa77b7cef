#pragma once

#include "items/cmit.h"

namespace vl {

// The item services on the program's open catalogue and data folders, for the windows.
CMIT ProgramItems();

} // namespace vl
