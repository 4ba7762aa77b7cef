#include "recording/ui/recordingopeners.h"

#include "recording/ui/frmrec.h"

namespace vl {

EditorResult openRecEditor(QWidget *owner, qint32 id, bool showCheck)
{
    frmRec w(owner);
    w.Id = id;
    w.ShowCheck = id == 0 && showCheck;
    w.runModal();
    return {w.MustRefresh, w.Id};
}

} // namespace vl
