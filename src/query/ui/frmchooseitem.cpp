/*
 * Lets the user pick one item from a sorted list and hands back its id and texts. The caller sets
 * the public fields after construction, and onLoad reads them to load the list, so nothing that
 * depends on the kind happens in the constructor. Typing moves the selection, the selection
 * enables OK, and OK or opening a row copies the row into the same fields before the dialog
 * closes. The child widgets have no layout manager and are placed by layoutControls on each
 * resize.
 */
#include "query/ui/frmchooseitem.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/itemlistview.h"
#include "platform/values/twips.h"
#include "query/itempicker.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace vl {

namespace {
constexpr int MinWidth = 5000;
constexpr int MinHeight = 3800;
} // namespace

frmChooseItem::frmChooseItem(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmChooseItem"), false)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumSize(twipsToPx(MinWidth), twipsToPx(MinHeight));
    // The children do not exist yet, which is fine: Qt holds back the resize event of a hidden
    // widget until it is shown.
    resize(twipsToPx(MinWidth), twipsToPx(MinHeight));
    setHelpTopic(HelpContext::ItemPicker);

    m_txtSearch = new QLineEdit(this);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setGeometry(twipsToPx(120), twipsToPx(105), twipsToPx(795), twipsToPx(315));
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new ItemListView(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_lv, &ItemListView::openRequested, this, [this] { cmdOk_Click(); });

    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdOk->setEnabled(false);
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Tied to the selection model the view has now; giving the view another model would replace it
    // and leave OK without updates.
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_cmdOk->setEnabled(m_lv->hasSelection()); });

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(true);

    setTabOrder(m_txtSearch, m_lv);
    setTabOrder(m_lv, m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdCancel);
    m_txtSearch->setFocus();
    layoutControls();
}

void frmChooseItem::onLoad()
{
    ItemPickerList list;
    if (Cn)
        list = LoadItemPickerList(*Cn, Tipo, Id, OnlyRecTitle);
    // An unknown kind, or no open connection, leaves the dialog with an empty list and OK
    // disabled.
    if (!list.known)
        return;
    setWindowIcon(IconRegistry::icon(ImageList::IL16, list.icon));
    setWindowTitle(list.caption);
    ItemListModel &model = *m_lv->listModel();
    model.setColumnCount(int(list.headers.size()));
    for (int c = 0; c < list.headers.size(); ++c)
        model.setHeaderText(c, list.headers.at(c));
    model.setRows(list.rows);
    // Sorting comes before the preselection, because rowOfId gives a row number that a later sort
    // would make stale.
    model.sort(0, Qt::AscendingOrder);
    m_lv->autoSizeColumns();
    // For "CpsGenre" the incoming Id is a composer's, so looking it up among the rows could select
    // an unrelated one.
    if (Id > 0 && Tipo != QStringLiteral("CpsGenre"))
        m_lv->selectRow(model.rowOfId(Id));
    m_txtSearch->setFocus();
}

void frmChooseItem::txtSearch_Change()
{
    const QString text = m_txtSearch->text().trimmed();
    // Clearing the field keeps the current selection.
    if (text.isEmpty())
        return;
    m_lv->selectRow(m_lv->listModel()->findPrefix(text));
}

void frmChooseItem::cmdOk_Click()
{
    // Opening a row arrives here without passing the OK button, so its disabled state is not
    // enough of a check.
    if (!m_lv->hasSelection())
        return;
    const ItemListRow &row = m_lv->listModel()->row(m_lv->selectionModel()->selectedRows().first().row());
    Id = row.id;
    RetValue1 = row.text(0);
    // For "Rec" the second text is not handed back, and RetValue2 stays empty.
    if (Tipo != QStringLiteral("Rec") && row.texts.size() > 1)
        RetValue2 = row.text(1);
    accept();
}

void frmChooseItem::reject()
{
    // Clears the id the caller passed in for preselection; otherwise a cancelled dialog would
    // return it as if it had been chosen.
    Id = 0;
    PlacedDialog::reject();
}

void frmChooseItem::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels from the list only; elsewhere it does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (focusWidget() == m_lv)
            reject();
        // Accepting the key without passing it on keeps the base dialog from closing on Esc.
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

void frmChooseItem::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

void frmChooseItem::layoutControls()
{
    const int sb = m_sb->sizeHint().height();
    // The frame starts at 500 twips and loses that much plus the status bar in height, so its
    // lower edge meets the bar.
    m_frame->setGeometry(twipsToPx(120), twipsToPx(500), width() - twipsToPx(240), height() - sb - twipsToPx(500));
    // These coordinates are relative to the frame: 30 twips are left at each side, 130 above and
    // 170 - 130 = 40 below.
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    m_cmdOk->setGeometry(twipsToPx(2265), twipsToPx(90), twipsToPx(1125), twipsToPx(345));
    m_cmdCancel->setGeometry(twipsToPx(3450), twipsToPx(90), twipsToPx(1125), twipsToPx(345));
    m_sb->setGeometry(0, height() - sb, width(), sb);
}

ChooseItemResult openChooseItem(QWidget *owner, const ChooseItemArgs &args)
{
    frmChooseItem dialog(owner);
    dialog.Tipo = args.Tipo;
    dialog.OnlyRecTitle = args.OnlyRecTitle;
    dialog.Id = args.Id;
    dialog.runModal();
    return dialog.result();
}

} // namespace vl
