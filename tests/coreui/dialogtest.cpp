/*
 * Replaces blocking modal runs for one test; TearDown undoes SetUp's steps in reverse order.
 */
#include "dialogtest.h"

#include "core/globals.h"
#include "platform/ui/modalrunner.h"

namespace vl::test {

void DialogTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ui = std::make_unique<ScriptedInteractive>();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    setModalRunner([this](QDialog &d) {
        ++modalRuns;
        d.show();
        if (m_script)
            m_script(d);
        // A script that accepted or rejected the dialog has hidden it already, so that result
        // stands.
        if (d.isVisible())
            d.close();
        return d.result();
    });
}

void DialogTest::TearDown()
{
    setModalRunner({});
    ConfigFile.clear();
    ui.reset();
    ProgramFolderTest::TearDown();
}

} // namespace vl::test
