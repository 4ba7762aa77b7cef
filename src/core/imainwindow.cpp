/*
 * Holds the pointer to the main window without owning it.
 */
#include "core/imainwindow.h"

namespace vl {

namespace {
IMainWindow *g_main = nullptr;
}

IMainWindow *mainWindow()
{
    return g_main;
}

void setMainWindow(IMainWindow *window)
{
    g_main = window;
}

} // namespace vl
