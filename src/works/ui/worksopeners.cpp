/*
 * Hands the editor its ids, runs it, then reads back the change flag and work id.
 */
#include "works/ui/worksopeners.h"

#include "works/ui/frmnewcomposition.h"

namespace vl {

WorkEditorResult openWorkEditor(QWidget *owner, qint32 cpsId, qint32 workId)
{
    frmNewComposition dlg(owner);
    dlg.IdCps = cpsId;
    dlg.IdWork = workId;
    dlg.runModal();
    return {dlg.IsChanged, dlg.IdWork};
}

} // namespace vl
