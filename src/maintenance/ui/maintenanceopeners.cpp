/*
 * Each opener builds its dialog on the stack and runs it modally, so the window is gone on return;
 * where a result is handed back, it is read from the closed dialog before that.
 */
#include "maintenance/ui/maintenanceopeners.h"

#include "maintenance/ui/frmalign.h"
#include "maintenance/ui/frmcleanup.h"
#include "maintenance/ui/frmmasschanges.h"
#include "maintenance/ui/frmmigrate.h"
#include "maintenance/ui/frmstat.h"

namespace vl {

void openAlign(QWidget *owner)
{
    frmAlign w(owner);
    w.runModal();
}

bool openCleanup(QWidget *owner)
{
    frmCleanup w(owner);
    w.runModal();
    return w.MustRestart();
}

void openStat(QWidget *owner)
{
    frmStat w(owner);
    w.runModal();
}

void openMassChanges(QWidget *owner, const QString &tipo, qint32 id)
{
    frmMassChanges w(owner, tipo, id);
    // The window opens only if fill() succeeds.
    if (w.fill())
        w.runModal();
}

bool openMigrate(QWidget *owner, qint16 kind, qint32 idFrom, const QString &name)
{
    frmMigrate w(owner, kind, idFrom, name);
    w.runModal();
    return w.RetBool();
}

} // namespace vl
