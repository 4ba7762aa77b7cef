/*
 * Runs each editor as a local modal dialog: inputs go into its public fields, runModal returns
 * once it is closed, and the result is read from the same object.
 */
#include "items/ui/itemeditorsui.h"

#include "core/ui/formregistry.h"
#include "items/ui/frmnewcps_pfr.h"
#include "items/ui/frmnewlabel.h"
#include "items/ui/frmnewuserdef.h"

namespace vl {

EditorResult ItemEditorsUi::EditCpsPfr(qint32 id, const QString &tipo, bool showCheck)
{
    frmNewCps_Pfr f(m_owner);
    f.Tipo = tipo;
    f.Id = id;
    f.ShowCheck = showCheck;
    f.runModal();
    return {f.MustRefresh, f.Id};
}

EditorResult ItemEditorsUi::EditUserDef(qint32 id, bool showCheck)
{
    frmNewUserDef f(m_owner);
    f.Id = id;
    f.ShowCheck = showCheck;
    f.runModal();
    // For a new item Id now holds the new id, or 0 when none was stored.
    return {f.MustRefresh, f.Id};
}

EditorResult ItemEditorsUi::EditLabel(qint32 id)
{
    frmNewLabel f(m_owner);
    f.Id = id;
    f.runModal();
    return {f.MustRefresh, f.Id};
}

void ItemEditorsUi::Unload(IFormWindow *window)
{
    if (QWidget *w = FormRegistry::widgetOf(window))
        w->close();
}

} // namespace vl
