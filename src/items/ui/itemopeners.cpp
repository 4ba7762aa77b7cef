/*
 * Offers the item editors as free functions that take the owner with each call: they fill the
 * dialog's fields, run it modally and read MustRefresh and Id back before it is destroyed.
 */
#include "items/ui/itemopeners.h"

#include "core/ui/formregistry.h"
#include "items/ui/frmnewcps_pfr.h"
#include "items/ui/frmnewlabel.h"
#include "items/ui/frmnewuserdef.h"

namespace vl {

EditorResult openCpsPfrEditor(QWidget *owner, qint32 id, const QString &tipo, bool showCheck)
{
    frmNewCps_Pfr f(owner);
    f.Tipo = tipo;
    f.Id = id;
    f.ShowCheck = showCheck;
    f.runModal();
    return {f.MustRefresh, f.Id};
}

EditorResult openUserDefEditor(QWidget *owner, qint32 id, bool showCheck)
{
    frmNewUserDef f(owner);
    f.Id = id;
    f.ShowCheck = showCheck;
    f.runModal();
    return {f.MustRefresh, f.Id};
}

EditorResult openLabelEditor(QWidget *owner, qint32 id)
{
    frmNewLabel f(owner);
    f.Id = id;
    f.runModal();
    return {f.MustRefresh, f.Id};
}

void closeFormWindow(IFormWindow *window)
{
    // A window for which the registry gives no widget is left alone.
    if (QWidget *w = FormRegistry::widgetOf(window))
        w->close();
}

} // namespace vl
