/*
 * Builds a frmItem for a nonzero id and shows it, framed as an MDI child when an area is given.
 */
#include "card/ui/cardopeners.h"

#include "card/ui/frmitem.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vl {

bool openCardWindow(QMdiArea *area, qint32 id, const QString &kind)
{
    if (id == 0)
        return false;
    auto *card = new frmItem(id, kind);
    if (area) {
        QMdiSubWindow *frame = area->addSubWindow(card);
        // Closing the frame deletes it together with the card inside.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        area->setActiveSubWindow(frame);
    } else {
        card->show();
    }
    return true;
}

} // namespace vl
