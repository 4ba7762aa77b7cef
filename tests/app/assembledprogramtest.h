#pragma once

// The assembled program over the fresh catalogue of MainWindowTest: the real window factory and main window,
// made when the test has set up what they read, and taken down in the order the program takes them down.

#include "app/programwindows.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"
#include "app/desktopscreen.h"
#include "support/mainwindowtest.h"

#include <QMdiArea>
#include <QPointer>

#include <memory>

namespace vl::test {

class AssembledProgramTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        setModalRunner({});
        if (m_closeChildren && frame)
            frame->mdiArea()->closeAllSubWindows();
        delete frame.data();
        program.reset();
        MainWindowTest::TearDown();
    }

    // The program's windows and its main window, not shown yet. With closeChildren, the child windows close
    // before the main window goes, as a user's last closes would.
    void startProgram(bool closeChildren = true)
    {
        m_closeChildren = closeChildren;
        program = std::make_unique<ProgramWindows>();
        frame = program->createMainWindow();
    }

    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;

private:
    bool m_closeChildren = true;
};

} // namespace vl::test
