/*
 * Opens the shared-lists manager over owner(), setting its list kind before runModal.
 */
#include "mainwin/ui/mainwindowfactory.h"

#include "mainwin/ui/frmmanagefull.h"

namespace vl {

void MainWindowFactory::manageFull(const QString &listKind)
{
    frmManageFull window(owner());
    window.Tipo = listKind;
    window.runModal();
}

} // namespace vl
