/*
 * Lists the recordings that contain one work and returns the one picked. ItemId and WorkTitle must
 * be set before onLoad() runs, since it builds the title and the list from them. A double-click
 * goes through chooseSelected(), which puts the recording's id in RetId and accepts the dialog.
 */
#include "recording/ui/frmreclist.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/listrows.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "platform/values/twips.h"
#include "recording/reclistsdata.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTreeWidget>

namespace vl {

namespace {
constexpr int MinWidth = 6100;
constexpr int MinHeight = 2700;
} // namespace

frmRecList::frmRecList(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmRecList"), false)
{
    setSizeGripEnabled(true);
    setMinimumSize(twipsToPx(MinWidth), twipsToPx(MinHeight));
    resize(twipsToPx(7200), twipsToPx(4800));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Recordings")));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setIconKey(QStringLiteral("Recordings"));
    m_band->setTitle(QStringLiteral("Recordings that contains this work"));
    m_band->setHint(QStringLiteral("Double-click on item to show the related card."));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setAllColumnsShowFocus(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setHeaderLabels({QStringLiteral("Recordings")});
    // The tree's own sorting is not turned on, so the header must be made clickable for
    // sectionClicked to reach SortLvColumn().
    m_lv->header()->setSectionsClickable(true);
    m_lv->setToolTip(QStringLiteral("Double-click item to select"));
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lv, c); });
    RightDoubleClickIsAPress(*m_lv);
    connect(m_lv, &QTreeWidget::itemDoubleClicked, this, [this] { chooseSelected(); });
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    setHelpTopic(HelpContext::RecordingsOfWork);
}

void frmRecList::onLoad()
{
    setWindowTitle(QStringLiteral(" Recordings list for: ") + WorkTitle);
    FillRecList();
    layoutControls();
}

void frmRecList::FillRecList()
{
    // Cleared before the query, so a failed read shows an empty list and not the rows of an
    // earlier fill.
    m_lv->clear();
    QList<RecOfWork> rows;
    try {
        rows = RecListsData::RecordingsOfWork(*Cn, ItemId);
    } catch (const std::exception &) {
        return; // the window opens with an empty list
    }
    QList<QTreeWidgetItem *> items;
    for (const RecOfWork &r : rows) {
        auto *item = new QTreeWidgetItem({r.text});
        // The id travels with the item, so chooseSelected() still finds the right recording after
        // the rows have been sorted.
        item->setData(0, LvTagRole, r.recId);
        // An icon name that is empty or not in the registry leaves the row without a picture and
        // without an icon key.
        if (!r.icon.isEmpty() && IconRegistry::contains(ImageList::IL16, r.icon)) {
            item->setIcon(0, IconRegistry::icon(ImageList::IL16, r.icon));
            item->setData(0, LvIconKeyRole, r.icon);
        }
        items << item;
    }
    // The items are created without a parent and added in one call; from here the tree owns them.
    m_lv->addTopLevelItems(items);
}

void frmRecList::chooseSelected()
{
    const QList<QTreeWidgetItem *> sel = m_lv->selectedItems();
    // With nothing selected the dialog stays open and RetId is unchanged.
    if (sel.isEmpty())
        return;
    // Set before accept(), so the id is in place when the dialog finishes.
    RetId = sel.first()->data(0, LvTagRole).toInt();
    accept();
}

void frmRecList::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

void frmRecList::layoutControls()
{
    const int band = m_band->height();
    const int sb = m_sb->sizeHint().height();
    m_band->setGeometry(0, 0, width(), band);
    m_frame->setGeometry(twipsToPx(100), band, width() - twipsToPx(200), height() - sb - band);
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    // Uses the viewport, not the frame, so the single column fills just the area in which rows are
    // drawn. The list must have its new geometry first.
    m_lv->setColumnWidth(0, m_lv->viewport()->width());
    m_sb->setGeometry(0, height() - sb, width(), sb);
}

} // namespace vl
