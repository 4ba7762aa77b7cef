#pragma once

#include "support/testscreen.h"

namespace vl::test {

// The assembled program is tried on a common desktop screen, where every window of the program fits whole and a
// person's click reaches every control; the default test screen of 800 by 800 pixels cuts the widest windows.
inline const TestScreenRequest desktopScreen(1280, 1024);

} // namespace vl::test
