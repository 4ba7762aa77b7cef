/*
 * Sets up the program folder first, then the seam, settings path and modal scripts, and takes them
 * down in reverse order.
 */
#include "dialogtest.h"

#include "core/globals.h"

namespace vl::test {

void DialogTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ui = std::make_unique<ScriptedInteractive>();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    m_modals = std::make_unique<ModalScripts>();
}

void DialogTest::TearDown()
{
    m_modals.reset();
    ConfigFile.clear();
    ui.reset();
    ProgramFolderTest::TearDown();
}

} // namespace vl::test
