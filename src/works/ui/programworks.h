#pragma once

#include "works/cwks.h"

namespace vl {

// The works services on the program's open catalogue and documents folder, for the windows.
CWKS ProgramWorks();

} // namespace vl
