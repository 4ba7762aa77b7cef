/*
 * Shows the documents of a card in a modal list and returns the id of the one double-clicked.
 * OpenDocList sets Id, Tipo and Titolo, onLoad reads them to fill the list, and LV_DblClick stores
 * the choice in RetId and closes the dialog. Without such a choice RetId keeps its 0, so the three
 * inputs must be set before the dialog runs and RetId read after it.
 */
#include "attachments/ui/frmdoclist.h"

#include "attachments/docstore.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/listrow.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "platform/values/twips.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QStatusBar>
#include <QTreeWidget>

#include <exception>

namespace vl {

frmDocList::frmDocList(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmDocList"), false)
{
    m_picForm = new HeaderBand(this);
    m_picForm->setObjectName(QStringLiteral("PicForm"));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(1);
    m_lv->setHeaderHidden(true);
    m_lv->setRootIsDecorated(false);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Mouse events over the rows arrive at the viewport, not at the tree widget itself, so the
    // filter has to sit there.
    m_lv->viewport()->installEventFilter(this);
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    setMinimumSize(twipsToPx(5500), twipsToPx(3600));
    resize(twipsToPx(6000), twipsToPx(4500));
    setHelpTopic(HelpContext::DocumentList);
}

void frmDocList::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Doc")));
    m_picForm->setIconKey(QStringLiteral("DocList"));
    m_picForm->setTitle(QStringLiteral("List of related documents"));
    m_picForm->setHint(QStringLiteral("Double-click on item to make the document current"));
    setWindowTitle(Titolo);
    if (!Cn)
        return;
    std::vector<ImageDocRow> rows;
    try {
        rows = DocumentRowsUnordered(*Cn, Id, Tipo);
    } catch (const std::exception &) {
        // The rows read so far are none; the list stays empty.
    }
    const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("Doc"));
    for (const ImageDocRow &r : rows) {
        auto *item = new QTreeWidgetItem(m_lv, {r.Title});
        item->setIcon(0, icon);
        // The id travels as text in the item's tag, such as "42", and LV_DblClick turns it back
        // into a number.
        item->setData(0, LvTagRole, QString::number(r.ID));
    }
    layoutForm();
}

void frmDocList::LV_DblClick()
{
    QTreeWidgetItem *item = m_lv->currentItem();
    // An item can be current without being selected, so both are checked before a choice is taken.
    if (!item || !LvHasSelection(*m_lv))
        return;
    RetId = qint32(item->data(0, LvTagRole).toString().toLongLong());
    accept();
}

bool frmDocList::eventFilter(QObject *watched, QEvent *event)
{
    // Anywhere in the list, also below the rows: the row still selected is chosen.
    if (watched == m_lv->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        LV_DblClick();
        // True stops the event here, so the tree does not handle the double-click as well.
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmDocList::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutForm();
}

void frmDocList::layoutForm()
{
    const int sbHeight = m_sb->sizeHint().height();
    m_picForm->setGeometry(0, 0, width(), m_picForm->height());
    m_sb->setGeometry(0, height() - sbHeight, width(), sbHeight);
    const int top = m_picForm->height();
    // The frame keeps 120 twips free at each side and the list another 30: a width of 6000 gives a
    // frame of 5760 and a list of 5700. The floor of 0 prevents negative sizes in a very small
    // window.
    const int frameWidth = std::max(0, width() - twipsToPx(240));
    const int frameHeight = std::max(0, height() - sbHeight - top);
    m_frame->setGeometry(twipsToPx(120), top, frameWidth, frameHeight);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), std::max(0, frameWidth - twipsToPx(60)),
                      std::max(0, frameHeight - twipsToPx(170)));
    // The column takes the width of the viewport, so this must follow the list's new geometry.
    m_lv->setColumnWidth(0, m_lv->viewport()->width());
}

qint32 OpenDocList(QWidget *owner, qint32 id, const QString &kind, const QString &title)
{
    frmDocList dlg(owner);
    dlg.Id = id;
    dlg.Tipo = kind;
    dlg.Titolo = title;
    dlg.runModal();
    return dlg.RetId;
}

} // namespace vl
