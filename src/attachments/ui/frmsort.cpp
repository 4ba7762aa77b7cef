/*
 * Lists the titles of a card's documents or images, lets the user move the current row up or down
 * and hands back the ids in the resulting order. openSort sets ItemId and Tipo after construction
 * and before runModal, because loadRows, called from onLoad, selects the rows by them. Each row
 * carries its id as text under LvTagRole, so the id moves with the row, and Done collects the ids
 * from top to bottom. Cancel leaves ArrSorted empty, so a caller has to look at RetBool first.
 */
#include "attachments/ui/frmsort.h"

#include "attachments/attachmentfiles.h"
#include "attachments/docstore.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/listrow.h"
#include "core/reports.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "platform/database/connection.h"
#include "platform/values/twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTreeWidget>

#include <exception>

namespace vl {

namespace {
constexpr int FixedHeight = 4560; // twips
constexpr int MinWidth = 6000;

struct Button
{
    int index;
    const char *caption;
    int top;
};
// Listed from top to bottom, as the buttons appear. The index is the case in cmdArr_Click and the
// slot in m_cmd, not the position: Done (3) stands above Cancel (2). It must stay within 0 to 5,
// the size of m_cmd.
constexpr std::array<Button, 6> Buttons = {{{0, "Move up", 120},
                                            {1, "Move down", 540},
                                            {4, "Report", 1500},
                                            {3, "Done", 1935},
                                            {2, "Cancel", 2355},
                                            {5, "Help", 2790}}};
} // namespace

// Builds the controls only. Texts that depend on the table, and the rows themselves, wait for
// onLoad, since ItemId and Tipo are not yet set here.
frmSort::frmSort(QWidget *owner, Table table, const QString &cardCaption)
    : PlacedDialog(owner, QStringLiteral("frmSort"), false), m_table(table), m_cardCaption(cardCaption)
{
    m_picForm = new HeaderBand(this);
    m_picForm->setObjectName(QStringLiteral("PicForm"));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(1);
    m_lv->setHeaderHidden(true);
    m_lv->setRootIsDecorated(false);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->resize(twipsToPx(1365), twipsToPx(3300));
    for (const Button &b : Buttons) {
        auto *cmd = new QPushButton(QString::fromLatin1(b.caption), m_frame1);
        cmd->setObjectName(QStringLiteral("cmdArr(%1)").arg(b.index));
        cmd->setGeometry(twipsToPx(120), twipsToPx(b.top), twipsToPx(1125), twipsToPx(345));
        // Push buttons in a QDialog are auto-default, so Enter would press whichever one has the
        // focus. With that off, Done stays the default button.
        cmd->setAutoDefault(false);
        connect(cmd, &QPushButton::clicked, this, [this, i = b.index] { cmdArr_Click(i); });
        m_cmd[std::size_t(b.index)] = cmd;
    }
    m_cmd[3]->setDefault(true);
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    // Minimum and maximum height are equal, so only the width can be changed. At 96 dpi, with 1440
    // twips to the inch, 6000 by 4560 twips are 400 by 304 pixels.
    setMinimumSize(twipsToPx(MinWidth), twipsToPx(FixedHeight));
    setMaximumHeight(twipsToPx(FixedHeight));
    resize(twipsToPx(MinWidth), twipsToPx(FixedHeight));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Trasparente")));
}

void frmSort::onLoad()
{
    const bool images = m_table == Table::Images;
    setWindowTitle(QLatin1Char(' ') + m_cardCaption);
    m_picForm->setIconKey(QStringLiteral("Sort"));
    m_picForm->setTitle(images ? QStringLiteral("Sort images") : QStringLiteral("Sort documents"));
    m_picForm->setHint(images ? QStringLiteral("Rebuild the appearance order of the images")
                              : QStringLiteral("Rebuild the appearance order of the documents"));
    m_lv->setHeaderLabels({images ? QStringLiteral("Images title") : QStringLiteral("Doc title")});
    setHelpTopic(images ? HelpContext::SortImages : HelpContext::SortDocuments);
    m_rowIconKey = images ? QStringLiteral("Images") : QStringLiteral("Doc");
    loadRows();
    // With fewer than two rows there is nothing to reorder, so both move buttons are disabled.
    m_cmd[0]->setEnabled(m_lv->topLevelItemCount() >= 2);
    m_cmd[1]->setEnabled(m_lv->topLevelItemCount() >= 2);
    layoutForm();
}

void frmSort::loadRows()
{
    m_lv->clear();
    if (!Cn)
        return;
    std::vector<ImageDocRow> rows;
    try {
        if (m_table == Table::Images)
            rows =
                OwnedFileTable(*Cn, {},
                               {QStringLiteral("Images"), QStringLiteral("ImageID"), QStringLiteral("ImageTitle"), 250})
                    .rows(ItemId, Tipo);
        else
            rows = DocumentRows(*Cn, ItemId, Tipo);
    } catch (const std::exception &) {
        // A list that cannot be read stays empty.
    }
    const QIcon icon = IconRegistry::icon(ImageList::IL16, m_rowIconKey);
    int position = 0;
    for (const ImageDocRow &r : rows) {
        auto *item = new QTreeWidgetItem(m_lv, {r.Title});
        item->setIcon(0, icon);
        item->setData(0, LvTagRole, QString::number(r.ID));
        item->setData(0, LvIconKeyRole, m_rowIconKey);
        // The key holds the position at loading, counted from 1: the third row gets "3:k" and
        // keeps it wherever it is moved.
        item->setData(0, Qt::UserRole + 100, QStringLiteral("%1:k").arg(++position));
    }
    // NoUpdate makes the first row current without selecting it, so the move buttons have a row to
    // act on while nothing is highlighted.
    if (m_lv->topLevelItemCount() > 0)
        m_lv->setCurrentItem(m_lv->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void frmSort::cmdArr_Click(int index)
{
    switch (index) {
    case 0:
        move(-1);
        break;
    case 1:
        move(1);
        break;
    case 2:
        RetBool = false;
        reject();
        break;
    case 3:
        // The order is read from the list as it stands: rows 11, 12, 13 with the last one moved up
        // once give 11, 13, 12.
        ArrSorted.clear();
        for (int i = 0; i < m_lv->topLevelItemCount(); ++i)
            ArrSorted << m_lv->topLevelItem(i)->data(0, LvTagRole).toString().toLongLong();
        RetBool = true;
        accept();
        break;
    case 4:
        report();
        break;
    case 5:
        sendHelpKey();
        break;
    default:
        break;
    }
}

// Moves the current row alone, even when several are selected; at either end of the list it stays
// put. Within this class the name hides QWidget::move, so positioning the dialog itself needs a
// qualified call.
void frmSort::move(int by)
{
    QTreeWidgetItem *current = m_lv->currentItem();
    if (m_lv->topLevelItemCount() > 0 && current) {
        const int p = m_lv->indexOfTopLevelItem(current);
        const int to = p + by;
        if (to >= 0 && to < m_lv->topLevelItemCount()) {
            // takeTopLevelItem releases the row without deleting it, so its id and icon survive.
            // The target index holds after the removal in both directions: of five rows, moving
            // row 2 down leaves four and inserts at 3.
            m_lv->takeTopLevelItem(p);
            m_lv->insertTopLevelItem(to, current);
            // The moved row is the one selected, so that the user sees where it went.
            m_lv->setCurrentItem(current, 0, QItemSelectionModel::ClearAndSelect);
        }
    }
    // The click took the focus to the button; the list gets it back even if no row moved.
    m_lv->setFocus();
}

void frmSort::report()
{
    // The report takes the list's own model, so it shows the order on screen, including moves not
    // yet confirmed with Done.
    ListReport(m_cardCaption, {m_table == Table::Cards ? QStringLiteral("Documents") : QStringLiteral("Images")},
               *m_lv->model());
}

void frmSort::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutForm();
}

void frmSort::layoutForm()
{
    const int w = pxToTwips(width());
    const int h = pxToTwips(height());
    const int band = pxToTwips(m_picForm->height());
    const int sb = pxToTwips(m_sb->sizeHint().height());
    m_picForm->setGeometry(0, 0, width(), m_picForm->height());
    m_sb->setGeometry(0, height() - twipsToPx(sb), width(), twipsToPx(sb));
    // The 240 are a margin of 120 on each side. At a width of 6000 the list's frame gets 6000 -
    // 1365 - 240 = 4395 and ends at 4515, where the button frame starts; that one ends at 5880.
    // The lower bound of 0 keeps a small window from giving negative sizes.
    const int frameWidth = std::max(0, w - pxToTwips(m_frame1->width()) - 240);
    const int frameHeight = std::max(0, h - sb - band);
    m_frame->setGeometry(twipsToPx(120), twipsToPx(band), twipsToPx(frameWidth), twipsToPx(frameHeight));
    m_frame1->move(twipsToPx(frameWidth + 120), twipsToPx(band));
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), std::max(0, twipsToPx(frameWidth - 60)),
                      std::max(0, twipsToPx(frameHeight - 170)));
    m_lv->setColumnWidth(0, std::max(0, m_lv->viewport()->width() - twipsToPx(150)));
}

SortResult openSort(QWidget *owner, frmSort::Table table, qint32 itemId, const QString &tipo,
                    const QString &cardCaption)
{
    frmSort dlg(owner, table, cardCaption);
    dlg.ItemId = itemId;
    dlg.Tipo = tipo;
    dlg.runModal();
    return {dlg.RetBool, dlg.ArrSorted};
}

} // namespace vl
