/*
 * Runs each dialog modally as a local object: the caller's values go into its public fields before
 * runModal, and a result is read back from the same fields before the dialog is destroyed on
 * return.
 */
#include "attachments/ui/mediaopeners.h"

#include "attachments/ui/frmfileinfo.h"
#include "attachments/ui/frmmediapath.h"
#include "attachments/ui/frmnewweb.h"

namespace vl {

qint32 openNewWeb(QWidget *owner, qint32 relatedId, const QString &kind, const QString &title, qint32 webId)
{
    frmNewWeb dlg(owner);
    dlg.RelatedId = relatedId;
    dlg.Tipo = kind;
    dlg.Titolo = title;
    dlg.Id = webId;
    dlg.runModal();
    // Id starts as webId, so a dialog that leaves it alone hands the caller's own value back.
    return dlg.Id;
}

bool openMediaPath(QWidget *owner, const QList<qint32> &ids, const QStringList &folders)
{
    frmMediaPath dlg(owner);
    dlg.SelectedItems = !ids.isEmpty();
    dlg.varTags = ids;
    dlg.varPaths = folders;
    dlg.runModal();
    return dlg.RetBool;
}

void openFileInfo(QWidget *owner, const QString &path)
{
    frmFileInfo dlg(owner);
    dlg.UserFile = path;
    dlg.runModal();
}

} // namespace vl
