#pragma once

#include "app/windowfactory.h"
#include "html/ui/reportdialogs.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/linedropguard.h"
#include "platform/ui/lineeditclipboard.h"
#include "platform/ui/qtfileprogress.h"

namespace vl {

// The windows of the program wired together: the window registry, the window factory (also the item
// editors), the file-progress window, the line edits' clipboard asks and their drop guard are installed while
// this object lives; the main window it creates owns every window opened after it.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // A new main window; its checks at the end of the load run once the event loop shows it.
    MDI *createMainWindow();

    WindowFactory &windows() { return m_windows; }

private:
    WindowFactory m_windows;
    QtFileProgress m_fileProgress;
    ReportDialogs m_reportDialogs;
    LineEditClipboard m_lineEditPastes;
    LineEditDropGuard m_lineEditDrops;
};

} // namespace vl
