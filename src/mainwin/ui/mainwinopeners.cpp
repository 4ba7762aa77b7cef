/*
 * Opens the same manager for callers that pass the owner widget themselves.
 */
#include "mainwin/ui/mainwinopeners.h"

#include "mainwin/ui/frmmanagefull.h"

namespace vl {

void openManageFull(QWidget *owner, const QString &listKind)
{
    frmManageFull window(owner);
    window.Tipo = listKind;
    window.runModal();
}

} // namespace vl
