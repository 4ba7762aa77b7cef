/*
 * Runs each window modally as a local object and reads its result fields after runModal returns,
 * while the window still exists.
 */
#include "recording/ui/recordingopeners.h"

#include "recording/ui/frmrec.h"
#include "recording/ui/frmreccheck.h"
#include "recording/ui/frmreclist.h"

namespace vl {

EditorResult openRecEditor(QWidget *owner, qint32 id, bool showCheck)
{
    frmRec w(owner);
    w.Id = id;
    // An existing recording never asks for the check, whatever showCheck says.
    w.ShowCheck = id == 0 && showCheck;
    w.runModal();
    return {w.MustRefresh, w.Id};
}

qint32 openRecList(QWidget *owner, qint32 workId, const QString &workTitle)
{
    frmRecList w(owner);
    w.ItemId = workId;
    w.WorkTitle = workTitle;
    w.runModal();
    return w.RetId;
}

void openRecCheck(QWidget *owner)
{
    frmRecCheck w(owner);
    w.runModal();
}

} // namespace vl
