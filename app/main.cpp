#include "app/programstart.h"

#ifdef VL_TESTS_PROGRAM
#include "platform/rights/singleinstancelock.h"

#include <QFile>

#include <cstdlib>
#endif

int main(int argc, char **argv)
{
#ifdef VL_TESTS_PROGRAM
    // The tests' build alone: a test's run must neither stop a person's running copy nor be stopped by it.
    if (const char *state = std::getenv(vl::SingleInstanceLock::TestsStateVariable); state && *state)
        vl::SingleInstanceLock::placeDefaultLocksIn(QFile::decodeName(state));
#endif
    return vl::RunProgram(argc, argv);
}
