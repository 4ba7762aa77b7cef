// The test program runs on an X server with a window manager, as on a desktop.
#include "support/testxserver.h"

namespace {
const vl::test::TestWindowManagerRequest windowManager;
} // namespace
