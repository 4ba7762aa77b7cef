/*
 * Builds the toolbox pane and runs its two views: a tree whose nodes fill one list, and a full
 * list of one kind with commands, a search field and a letter filter. Toolbar buttons, menu
 * entries, clicks and Enter all arrive through Qt signals and end in a few methods that read the
 * catalogue through Cn and replace the rows of a list model. ListKind says which kind those reads
 * ask for, and each view button remembers its own kind, so the two views can show different kinds.
 * The lists may be refilled while events run, so ids are copied out before long work starts.
 */
#include "mainwin/ui/toolboxpane.h"

#include "classification/browsequeries.h"
#include "core/class1.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "core/ui/itemlistview.h"
#include "core/ui/splitter.h"
#include "core/ui/viewclicks.h"
#include "core/windowplacement.h"
#include "items/ui/itemdeletionrun.h"
#include "items/ui/programitems.h"
#include "mainwin/ui/mainwinactions.h"
#include "mainwin/ui/mdiparts.h"
#include "platform/database/dberror.h"
#include "platform/desktop/eventpump.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

namespace vl {

namespace {

// The etched grip bar at the top of the toolbox pane.
class GripBar : public QWidget
{
public:
    explicit GripBar(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("PicLines")); }

protected:
    // Draws three etched grooves, each a light line with a dark one directly below it: i = 0, 1, 2
    // gives y = 4, 8, 12 with the dark lines at 5, 9, 13. The lines run under the whole bar; the
    // labels on top hide them where they stand.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Mid);
        for (int i = 0; i < 3; ++i) {
            const int y = 4 + i * 4;
            p.setPen(light);
            p.drawLine(4, y, width() - 8, y);
            p.setPen(dark);
            p.drawLine(4, y + 1, width() - 8, y + 1);
        }
    }
};

// The layout makes content a child of the frame, but the frame itself has no parent yet: the
// caller must hand it to a layout or a splitter, which is where it gets its owner.
QFrame *paneFrame(const QString &name, QWidget *content)
{
    auto *f = new QFrame;
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(content);
    return f;
}

} // namespace

// The order matters: the toolbars and m_searchLayout must exist before the Setup methods at the
// end fill them. The pane starts in the manage view, with the splitter of the browse view hidden
// and the Manage button pressed, which agrees with the initial ToolboxMode of 3. Only a reference
// to actions is kept, so that object must outlive the pane.
ToolboxPane::ToolboxPane(const MainWinActions &actions, QWidget *parent) : QWidget(parent), m_actions(actions)
{
    setObjectName(QStringLiteral("picToolbox"));
    auto *layout = new QVBoxLayout(this);
    // Room on both sides for the sizing band of the pane's splitter.
    layout->setContentsMargins(8, 2, 10, 6);
    layout->setSpacing(4);

    m_picLines = new GripBar(this);
    m_picLines->setFixedHeight(twipsToPx(300));
    m_picLines->setCursor(resCursor(ResCursorGrip, Qt::SizeAllCursor));
    auto *gl = new QHBoxLayout(m_picLines);
    gl->setContentsMargins(10, 0, 6, 0);
    m_lblToolbox0 = new QLabel(QStringLiteral("Toolbox"), m_picLines);
    m_lblToolbox0->setObjectName(QStringLiteral("lblToolbox0"));
    QFont bold = m_lblToolbox0->font();
    bold.setBold(true);
    m_lblToolbox0->setFont(bold);
    // A filled background covers the grooves the bar paints beneath the label; without it they
    // would run through the text.
    m_lblToolbox0->setAutoFillBackground(true);
    m_lblToolbox1 = new QLabel(QStringLiteral("x"), m_picLines);
    m_lblToolbox1->setObjectName(QStringLiteral("lblToolbox1"));
    m_lblToolbox1->setToolTip(QStringLiteral("Hide"));
    // A child widget shows its parent's cursor unless it has one of its own, so both labels set
    // theirs to be rid of the grip cursor.
    m_lblToolbox1->setCursor(resCursor(ResCursorLink, Qt::PointingHandCursor));
    m_lblToolbox0->setCursor(Qt::ArrowCursor);
    m_lblToolbox1->setAutoFillBackground(true);
    gl->addWidget(m_lblToolbox0);
    gl->addStretch(1);
    gl->addWidget(m_lblToolbox1);
    layout->addWidget(m_picLines);

    // The view switch above the kind chooser: both fit the narrowest pane.
    m_tbrToolbox = newPaneToolbar(QStringLiteral("tbrToolbox"));
    m_tbrToolbox->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tbrToolboxChoose = newPaneToolbar(QStringLiteral("tbrToolboxChoose"));
    layout->addWidget(m_tbrToolbox);
    layout->addWidget(m_tbrToolboxChoose);
    auto *sep = new QFrame(this);
    sep->setFrameShape(QFrame::HLine);
    sep->setFrameShadow(QFrame::Sunken);
    layout->addWidget(sep);

    // Browse view.
    m_tv = new QTreeWidget;
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setIconSize(QSize(16, 16));
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->viewport()->installEventFilter(this);
    // The event filter tests for a button press only, while Qt reports the second press of a quick
    // pair as a double click; this call deals with that case.
    RightDoubleClickIsAPress(*m_tv);
    // A click and an activation can both be reported for one action of the user, for example on a
    // double click. nodeClicked ignores the node it handled last, so the list is still loaded only
    // once.
    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { nodeClicked(n); });
    // Enter on a node loads it as a click does, for those who browse with the keyboard.
    connect(m_tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { nodeClicked(n); });
    m_lv1 = new ItemListView;
    m_lv1->setObjectName(QStringLiteral("LV1"));
    m_lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The card is opened with the tag the list got when it was filled, not with ListKind, so the
    // id and its kind come from the same fill.
    connect(m_lv1, &ItemListView::openRequested, this, [this](qint32 id) { OpenCard(id, m_lv1->Tag()); });
    m_frameTV = paneFrame(QStringLiteral("FrameTV"), m_tv);
    m_frame1 = paneFrame(QStringLiteral("Frame1"), m_lv1);
    m_picToSplit = new Splitter(this, 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    layout->addWidget(m_picToSplit, 1);

    // Manage view: the list commands, then the quick search and the letter filter on a row of their own.
    m_tbrList = newPaneToolbar(QStringLiteral("tbrList"));
    layout->addWidget(m_tbrList);
    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    m_searchLayout = new QHBoxLayout(m_searchRow);
    m_searchLayout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_searchRow);
    m_lv2 = new ItemListView;
    m_lv2->setObjectName(QStringLiteral("LV2"));
    m_lv2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_lv2, &ItemListView::openRequested, this, [this](qint32 id) { OpenCard(id, m_lv2->Tag()); });
    OpenPopupOnRequest(*m_lv2, *this, [this](const QPoint &pos) {
        m_actions.toolboxMenu->popup(m_lv2->viewport()->mapToGlobal(pos));
    });
    m_frame2 = paneFrame(QStringLiteral("Frame2"), m_lv2);
    layout->addWidget(m_frame2, 1);

    // The splitter of the browse view: tree above, LV1 below; the window restores its place.
    m_picToSplit->setPanes(m_frameTV, m_frame1);
    m_picToSplit->setMinPaneSize(60);
    m_picToSplit->hide();

    // These calls add the buttons, then the loop below gives both view buttons the starting kind
    // as their Tag, which switchView reads. It must come after SetupTbrToolbox, since before that
    // the toolbar has no actions.
    SetupTbrToolbox();
    SetupTbrToolboxChoose();
    SetupTbrList();
    wireToolboxMenu();
    for (QAction *a : m_tbrToolbox->actions())
        a->setProperty("Tag", ListKind);
}

// An item view receives its mouse events on the viewport, so the filter is installed there and
// compares against it. Returning true ends the event before the tree handles it; everything else
// goes on to the base class.
bool ToolboxPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tv->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click loads nothing and leaves the node clicked last selected.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QToolBar *ToolboxPane::newPaneToolbar(const QString &name)
{
    auto *t = new QToolBar(this);
    t->setObjectName(name);
    t->setIconSize(QSize(16, 16));
    t->setStyleSheet(QStringLiteral("QToolBar { border: none; }"));
    return t;
}

// The two buttons share an exclusive group, so checking one releases the other. They act on
// triggered, which a setChecked call from code does not emit, so switchView can check a button
// without calling itself again.
void ToolboxPane::SetupTbrToolbox()
{
    auto *group = new QActionGroup(this);
    const auto add = [&](const QString &key, const QString &image, const QString &tip, bool pressed) {
        QAction *a = m_tbrToolbox->addAction(IconRegistry::icon(ImageList::IL16, image), key);
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setCheckable(true);
        a->setChecked(pressed);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, key] { switchView(key == QLatin1String("Browse") ? 2 : 3); });
        return a;
    };
    m_manageButton = add(QStringLiteral("Manage"), QStringLiteral("Manage"), QStringLiteral("Manage collection"), true);
    m_browseButton =
        add(QStringLiteral("Browse"), QStringLiteral("Class"), QStringLiteral("Browse classifications"), false);
}

// Adds one button per kind, in ascending order. switchView and chooseKind rely on this order: they
// find the button of a kind at position kind - First, so with First at 1, kind 3 is at position 2.
// listedKind must know each kind in the range, as its result is used untested here.
void ToolboxPane::SetupTbrToolboxChoose()
{
    m_kindGroup = new QActionGroup(this);
    for (qint16 k = ItemKind::First; k <= ItemKind::LastWithCard; ++k) {
        const ItemKind::Info *info = listedKind(k);
        QAction *a = m_tbrToolboxChoose->addAction(IconRegistry::icon(ImageList::IL16, info->icon), QString());
        a->setObjectName(info->keyPrefix);
        a->setToolTip(info->tooltip);
        a->setCheckable(true);
        a->setChecked(k == ListKind);
        m_kindGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, k] { chooseKind(k); });
    }
}

// Each button's object name is the key that listCommand compares with, and EnableTbrList looks the
// buttons up by the same names, so a renamed key must change in all three places. Everything
// starts disabled until PopolaLV2 has run and knows the row count.
void ToolboxPane::SetupTbrList()
{
    const auto add = [this](const QString &key, const QString &image, const QString &tip) {
        QAction *a = m_tbrList->addAction(IconRegistry::icon(ImageList::IL16, image), QString());
        a->setObjectName(key);
        a->setToolTip(tip);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, key] { listCommand(key); });
    };
    add(QStringLiteral("GoToCard"), QStringLiteral("GoToCard"), QStringLiteral("Go to card"));
    add(QStringLiteral("Refresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh list"));
    m_tbrList->addSeparator();
    add(QStringLiteral("New"), QStringLiteral("Add"), QStringLiteral("Add new item"));
    add(QStringLiteral("Edit"), QStringLiteral("Edit"), QStringLiteral("Edit item"));
    add(QStringLiteral("Delete"), QStringLiteral("Delete"), QStringLiteral("Delete item"));
    add(QStringLiteral("Migrate"), QStringLiteral("AU"), QStringLiteral("Migrate item"));
    m_txtList = new QLineEdit;
    m_txtList->setObjectName(QStringLiteral("txtList"));
    m_txtList->setMinimumWidth(twipsToPx(670));
    m_txtList->setPlaceholderText(QStringLiteral("Find"));
    m_txtList->setEnabled(false);
    m_txtList->setClearButtonEnabled(true);
    m_searchLayout->addWidget(m_txtList, 1);
    connect(m_txtList, &QLineEdit::textChanged, this, [this](const QString &t) { quickSearch(t); });
    m_filterButton = new QToolButton;
    m_filterButton->setObjectName(QStringLiteral("Filter"));
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Filter")));
    m_filterButton->setToolTip(QStringLiteral("Filter"));
    // This mode splits the button in two: the arrow opens the letter menu, while the button's own
    // face emits clicked, which removes the filter.
    m_filterButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_filterMenu = new QMenu(m_filterButton);
    m_filterMenu->setObjectName(QStringLiteral("FilterMenu"));
    // The caption carries an ampersand for the keyboard mnemonic and later a mark, so the bare
    // letter is kept as the action's data. The filter and the rebuilding of captions both read it
    // from there.
    for (char c = 'A'; c <= 'Z'; ++c)
        m_filterMenu->addAction(QStringLiteral("&") + QLatin1Char(c))->setData(QString(QLatin1Char(c)));
    m_filterButton->setMenu(m_filterMenu);
    m_filterButton->setEnabled(false);
    connect(m_filterMenu, &QMenu::triggered, this, [this](QAction *a) { letterFilter(a); });
    connect(m_filterButton, &QToolButton::clicked, this, [this] { removeLetterFilter(); });
    m_filterButton->setAutoRaise(true);
    m_searchLayout->addWidget(m_filterButton);
}

void ToolboxPane::wireToolboxMenu()
{
    // Each menu action is paired with the key of the matching list button, so menu and toolbar
    // share the code in listCommand. The keys are string literals, which live as long as the
    // program, so the lambdas may keep the bare pointers.
    const std::pair<QAction *, const char *> items[] = {
        {m_actions.toolboxGoto, "GoToCard"}, {m_actions.toolboxRefresh, "Refresh"},
        {m_actions.toolboxAdd, "New"},       {m_actions.toolboxEdit, "Edit"},
        {m_actions.toolboxDelete, "Delete"}, {m_actions.toolboxMigrate, "Migrate"},
    };
    for (const auto &entry : items) {
        QAction *item = entry.first;
        const char *key = entry.second;
        connect(item, &QAction::triggered, this, [this, item, key] {
            try {
                listCommand(QString::fromLatin1(key));
            } catch (const std::exception &e) {
                // A window that fails to open leaves the main window as it was.
                qCWarning(lcMdi, "%s failed: %s", qPrintable(item->objectName()), e.what());
            }
        });
    }
    QMenu *menu = m_actions.toolboxMenu;
    // Entries are enabled by whether the list is on view, not by its row count as the toolbar
    // buttons are. An entry can therefore be chosen on an empty list, and listCommand has to cope
    // with no selection and no current row.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const bool on = isItemListVisible() && ToolboxSettings.Visible;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                a->setEnabled(on);
    });
}

// Mode 2 means browse and any other value means manage, stored as 3. No list is refilled here: the
// view comes back with the rows it had, and ListKind is set back to the kind remembered by its
// button. For example, with kind 1 in the manage view, choosing kind 3 while browsing and then
// switching back makes ListKind 1 again, matching the rows still in LV2.
void ToolboxPane::switchView(qint16 mode)
{
    const bool browse = mode == 2;
    m_lblToolbox0->setText(browse ? QStringLiteral("Browse") : QStringLiteral("Manage"));
    m_tbrList->setVisible(!browse);
    m_searchRow->setVisible(!browse);
    m_frame2->setVisible(!browse);
    m_picToSplit->setVisible(browse);
    ToolboxMode = browse ? 2 : 3;
    QAction *button = browse ? m_browseButton : m_manageButton;
    button->setChecked(true);
    const qint16 kind = qint16(button->property("Tag").toInt());
    if (ItemKind::hasCard(kind)) {
        ListKind = kind;
        m_kindGroup->actions().value(kind - ItemKind::First)->setChecked(true);
    }
}

// Only the view on show is refilled, and only its button remembers the new kind; the other view
// keeps its own. Choosing the kind already shown is not filtered out, so it reads the list again.
// The old rows and header go first, so that they are not taken for the new kind while the read is
// running.
void ToolboxPane::chooseKind(qint16 kind)
{
    if (!ItemKind::hasCard(kind))
        return;
    ListKind = kind;
    m_kindGroup->actions().value(kind - ItemKind::First)->setChecked(true);
    if (ToolboxMode != 2) {
        m_manageButton->setProperty("Tag", kind);
        m_lv2->listModel()->clear();
        m_lv2->listModel()->setHeaderText(0, QString());
        PopolaLV2(0);
    } else {
        m_browseButton->setProperty("Tag", kind);
        m_lv1->listModel()->clear();
        m_lv1->listModel()->setHeaderText(0, QString());
        PopolaTV();
    }
}

// ---- Lists and tree ----

void ToolboxPane::PopolaLV2(qint32 selectId)
{
    // Every fill begins unfiltered, with the search field empty and the filter button back in its
    // plain state. Signals are blocked so that emptying the field does not call quickSearch on
    // rows about to be replaced.
    m_txtList->blockSignals(true);
    m_txtList->clear();
    m_txtList->blockSignals(false);
    m_filterTag = 0;
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Filter")));
    m_filterButton->setToolTip(QStringLiteral("Filter"));
    if (const ItemKind::Info *info = listedKind(ListKind))
        m_lv2->setTag(info->code);
    if (Cn) {
        // The first screen is painted as soon as it is read and the rest added after it in the same call, so
        // no click comes in between. A sorted list waits for all its rows: only then is its first screen known.
        ItemListModel *model = m_lv2->listModel();
        // Until the count is known the header names the kind only, not the list shown before.
        const QString caption = ItemKind::isValid(ListKind) ? ItemKind::info(ListKind)->caption : QString();
        const ItemRowsFirstStep first{FirstScreenRows, [this, model, &caption](const ItemListBytes &rows) {
                                          model->setHeaderText(0, caption);
                                          m_lv2->paintFirstScreen(rows);
                                      }};
        // The callback holds caption by reference and is itself passed by address, so both must
        // stay alive until ListRows returns. The full set of rows then replaces the first screen,
        // and only now can the header give the count.
        model->setRows(ProgramItems().ListRows(ListKind, {}, model->sortColumn() < 0 ? &first : nullptr));
        model->setHeaderText(0, CMIT::ListHeader(ListKind, model->rowCount()));
        m_lv2->autoSizeColumns();
    }
    // Must follow setRows, since the row has to be in the list to be found. Callers pass 0 when
    // nothing is to be selected.
    if (selectId > 0)
        m_lv2->selectById(selectId);
    EnableTbrList();
}

// Works from the number of rows, not from the selection. With one row, Edit, Delete and GoToCard
// are enabled but Migrate and the search field are not; they need two. An empty list leaves New,
// Refresh and the filter button. Separators have no object name and match none of the keys.
void ToolboxPane::EnableTbrList()
{
    const int n = m_lv2->count();
    for (QAction *a : m_tbrList->actions()) {
        const QString key = a->objectName();
        if (key == QLatin1String("New") || key == QLatin1String("Refresh"))
            a->setEnabled(true);
        else if (key == QLatin1String("Edit") || key == QLatin1String("Delete") || key == QLatin1String("GoToCard"))
            a->setEnabled(n >= 1);
        else if (key == QLatin1String("Migrate"))
            a->setEnabled(n >= 2);
    }
    m_filterButton->setEnabled(true);
    m_txtList->setEnabled(n >= 2);
}

// Rebuilds the tree for ListKind: the kind at the root, categories below it, sub-categories below
// those, and Unclassified last. When the read fails or Cn is null the tree is still built, with
// just the root and Unclassified. LvTagRole decides what a click loads: a sub-category carries its
// id, Unclassified carries 0, and the root and the categories carry nothing.
void ToolboxPane::PopolaTV()
{
    const ItemKind::Info *info = listedKind(ListKind);
    if (!info)
        return;
    QList<CategoryNode> tree;
    try {
        if (Cn)
            tree = BrowseQueries::classTree(*Cn, ListKind);
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "classification tree:" << e.what();
    }
    // Deletes every node, which leaves m_lastNode pointing at freed memory. Were it kept, a new
    // node created at the same address would be taken for the one already shown and its click
    // ignored.
    m_tv->clear();
    // A node of the old tree is gone: the next click on any node loads.
    m_lastNode = nullptr;
    m_rootNode = new QTreeWidgetItem(m_tv, {info->caption});
    m_rootNode->setIcon(0, IconRegistry::icon(ImageList::IL16, info->icon));
    const QIcon cat = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvClass"));
    const QIcon sub = IconRegistry::icon(ImageList::IL16, QStringLiteral("TvSubClass"));
    for (const CategoryNode &c : tree) {
        auto *cn = new QTreeWidgetItem(m_rootNode, {c.name});
        cn->setIcon(0, cat);
        for (const SubCategoryNode &s : c.subCategories) {
            auto *sn = new QTreeWidgetItem(cn, {s.name});
            sn->setIcon(0, sub);
            sn->setData(0, LvTagRole, s.id);
        }
        cn->setExpanded(true);
    }
    auto *unclassified = new QTreeWidgetItem(m_rootNode, {QStringLiteral("Unclassified")});
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
    unclassified->setData(0, LvTagRole, 0);
    m_rootNode->setExpanded(true);
}

// Loads the list for a node unless it was the last one handled, so clicking the same node twice
// does not read again. The list is emptied before the tag is looked at, which means the root or a
// category leaves it empty and without a header. Otherwise the header takes the node's text and
// row count, such as "Unclassified (12)".
void ToolboxPane::nodeClicked(QTreeWidgetItem *node)
{
    if (!node || node == m_lastNode)
        return;
    m_lastNode = node;
    m_lv1->listModel()->setHeaderText(0, QString());
    m_lv1->listModel()->clear();
    const QVariant tag = node->data(0, LvTagRole);
    // An invalid QVariant converts to 0, the tag of Unclassified, so without this test a click on
    // a category would list the unclassified items.
    if (!tag.isValid())
        return;
    const qint32 id = tag.toInt();
    if (id == 0)
        PopolaLV1Unclassified();
    else
        PopolaLV1(id);
    m_lv1->listModel()->setHeaderText(0, node->text(0) + QStringLiteral(" (") + QString::number(m_lv1->count())
                                             + QLatin1Char(')'));
}

// Fills LV1 with the items of one sub-category under the current kind. After a DbError the list
// shows the rows gathered before it, possibly none. When there are rows the list takes the focus
// with its first row selected, so the keyboard can go on from there.
void ToolboxPane::PopolaLV1(qint32 subCategoryId)
{
    const ItemKind::Info *info = listedKind(ListKind);
    if (!info || !Cn)
        return;
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : BrowseQueries::subCategoryItems(*Cn, ListKind, subCategoryId))
            rows.append(ItemListRow{r.id, {r.text}, info->icon, {}});
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "sub-category list:" << e.what();
    }
    m_lv1->listModel()->setRows(rows);
    m_lv1->setTag(info->code);
    m_lv1->autoSizeColumns();
    if (m_lv1->count() > 0) {
        m_lv1->setFocus();
        m_lv1->selectRow(0);
    }
}

// Works like PopolaLV1 for the items without a classification, except that it neither selects a
// row nor moves the focus, which stays in the tree.
void ToolboxPane::PopolaLV1Unclassified()
{
    const ItemKind::Info *info = listedKind(ListKind);
    if (!info || !Cn)
        return;
    m_lv1->setTag(info->code);
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : BrowseQueries::unclassifiedItems(*Cn, ListKind))
            rows.append(ItemListRow{r.id, {r.text}, info->icon, {}});
    } catch (const DbError &e) {
        qCWarning(lcMdi) << "unclassified list:" << e.what();
    }
    m_lv1->listModel()->setRows(rows);
    m_lv1->autoSizeColumns();
}

// Runs at each change of the search field and looks only through the rows already loaded, without
// reading the catalogue. Blanks around the text do not count, and a field left blank keeps the
// current selection.
void ToolboxPane::quickSearch(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return;
    m_lv2->selectRow(m_lv2->listModel()->findPrefix(s));
}

bool ToolboxPane::isItemListVisible() const
{
    // isVisible is also false when a parent is hidden, so this is false both in the browse view
    // and when the whole pane is hidden.
    return m_lv2->isVisible();
}

void ToolboxPane::ReloadBrowsePane()
{
    // The node shown before comes back when it is still there; a deleted one leaves the list empty.
    const QVariant shown = m_lastNode ? m_lastNode->data(0, LvTagRole) : QVariant();
    // Deletes the node that m_lastNode points to, which is why its tag was copied beforehand. It
    // also clears m_lastNode, so the nodeClicked call below is not skipped as a repeat.
    PopolaTV();
    m_lv1->listModel()->clear();
    m_lv1->listModel()->setHeaderText(0, QString());
    if (!shown.isValid())
        return;
    for (QTreeWidgetItemIterator it(m_tv); *it; ++it) {
        const QVariant tag = (*it)->data(0, LvTagRole);
        // The validity test keeps the untagged root and categories out: their tags would convert
        // to 0 and match when Unclassified was the node shown.
        if (tag.isValid() && tag.toInt() == shown.toInt()) {
            m_tv->setCurrentItem(*it);
            nodeClicked(*it);
            return;
        }
    }
}

// ---- The item list's commands ----

void ToolboxPane::listCommand(const QString &key)
{
    if (!Cn)
        return;
    if (key == QLatin1String("GoToCard")) {
        // At most ten cards at a time, in list order.
        const QList<qint32> ids = m_lv2->selectedIds();
        const QString kind = m_lv2->Tag();
        for (qsizetype i = 0; i < ids.size() && i < 10; ++i) {
            OpenCard(ids.at(i), kind);
            LetEventsRun();
        }
    } else if (key == QLatin1String("Refresh")) {
        PopolaLV2(0);
    } else if (key == QLatin1String("New")) {
        ProgramItems().AggiungiItem(ListKind, true);
    } else if (key == QLatin1String("Edit")) {
        // Edit works on the current row, whereas GoToCard and Delete take the whole selection. An
        // id of 0 means there is no current item, and nothing happens.
        if (const qint32 id = m_lv2->currentId())
            ProgramItems().ModificaItem(ListKind, id, QString());
    } else if (key == QLatin1String("Migrate")) {
        const QModelIndex cur = m_lv2->currentIndex();
        if (!cur.isValid())
            return;
        // A reference into the model's rows, not to be used after PopolaLV2 has replaced them. The
        // list is read again only when Migra returns true.
        const ItemListRow &row = m_lv2->listModel()->row(cur.row());
        if (ProgramItems().Migra(ListKind, row.id, row.texts.value(0)))
            PopolaLV2(0);
    } else if (key == QLatin1String("Delete")) {
        deleteSelected();
    }
}

void ToolboxPane::deleteSelected()
{
    // Events run while it deletes: a second Delete waits for this one to end.
    if (m_deleting)
        return;
    // Ids and texts are taken together, before the question is asked, so that the names the user
    // confirms belong to the ids that are deleted.
    const QList<qint32> ids = m_lv2->selectedIds();
    const QStringList texts = m_lv2->selectedTexts();
    if (ids.isEmpty())
        return;
    CMIT cmit = ProgramItems();
    if (!cmit.ConfermaEliminazione(CMIT::DeletionNames(texts, QStringLiteral("\r\n"))))
        return;
    m_deleting = true;
    if (ListKind == ItemKind::Composer)
        cmit.CloseAllOpenFormWork(ids);
    // The item to select afterwards is the one right below the last selected row, found now while
    // the rows are still there. With rows 2 to 4 selected out of ten, counted from 0, it is the id
    // in row 5. When the last selected row ends the list, next stays 0 and nothing is selected.
    qint32 next = 0;
    const int last = m_lv2->listModel()->rowOfId(ids.last());
    if (last >= 0 && last + 1 < m_lv2->count())
        next = m_lv2->listModel()->rowId(last + 1);
    const ItemDeletionRun run = DeleteItemsWithStop(cmit, m_lv2->window(), QStringLiteral("Delete item(s)"), ListKind,
                                                    ids, texts, QStringLiteral("\r\n"));
    m_deleting = false;
    if (run.done.failure) {
        // After a failed commit the catalogue cannot be read until SQLite has undone it on disk, which a disk
        // that still fails does not let it: the list is not read again but loses what the deletion knows is
        // gone, and what is left of the selection stays selected.
        ItemListModel *model = m_lv2->listModel();
        model->removeIds(QSet<qint32>(run.done.deleted.cbegin(), run.done.deleted.cend()));
        model->setHeaderText(0, CMIT::ListHeader(ListKind, model->rowCount()));
        m_lv2->selectIds(run.done.failed);
        // The other two branches get this through PopolaLV2, which is not called here; the removed
        // rows may have taken the count below what some buttons need.
        EnableTbrList();
    } else if (run.done.stopped) {
        // The list shows what is left, the rest of the selection still selected for another Delete.
        const QList<qint32> left = run.notTried(ids);
        PopolaLV2(left.first());
        m_lv2->selectIds(left);
    } else {
        PopolaLV2(next);
    }
    // The close box that stopped the deletion is done now; other closes meanwhile waited for it by themselves
    // (ProgramEnding).
    if (run.closeAsked)
        run.closeAsked->close();
}

// Reads the list again with only the items for the chosen letter. Setting m_filterTag to 1 turns a
// click on the button's face into the command that removes the filter, and the icon and tooltip
// change to say so.
void ToolboxPane::letterFilter(QAction *entry)
{
    if (!entry || !Cn)
        return;
    m_filterTag = 1;
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("NoFilter")));
    m_filterButton->setToolTip(QStringLiteral("Filter remove"));
    const QString letter = entry->data().toString();
    m_lv2->listModel()->setRows(ProgramItems().ListRows(ListKind, letter));
    m_lv2->listModel()->setHeaderText(0, CMIT::ListHeader(ListKind, m_lv2->count()));
    // All captions are rebuilt before the new one is marked, so only one letter bears the mark:
    // going from C to M turns C back into "&C" and adds the mark to "&M".
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
    entry->setText(QStringLiteral("&") + letter + QStringLiteral(" \u00AB"));
}

// Does nothing unless a letter is in force, so a click on the unfiltered button costs no read.
// PopolaLV2 resets the tag, icon and tooltip along with the rows; the marked menu caption is not
// its concern and is restored here.
void ToolboxPane::removeLetterFilter()
{
    if (m_filterTag != 1)
        return;
    PopolaLV2(0);
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
}

} // namespace vl
