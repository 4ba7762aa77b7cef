#include "classification/ui/frmclass.h"

#include "classification/classtables.h"
#include "classification/globalviewcells.h"
#include "classification/ui/classreadfailure.h"
#include "classification/ui/frmclassitem.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/icardwindow.h"
#include "core/imainwindow.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "items/cmit.h"
#include "items/savefailure.h"
#include "core/reports.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace vl {

namespace {

constexpr int NodeKeyRole = Qt::UserRole + 2;

const QString ItemsTag = QStringLiteral("Items");
const QString GlobalTag = QStringLiteral("Glo");

// Tags and keys read "number#word": the number is a node's level (tags) or a row's id (keys).
int leadingNumber(const QString &s)
{
    return s.section(QLatin1Char('#'), 0, 0).toInt();
}

// The word after the "#" of a key: "Glo", "Cat", "CpsClass", "CpsSubCat"; empty for a kind's root.
QString keyType(const QString &key)
{
    return key.contains(QLatin1Char('#')) ? key.section(QLatin1Char('#'), 1) : QString();
}

QString keyOf(const QTreeWidgetItem *n)
{
    return n ? n->data(0, NodeKeyRole).toString() : QString();
}

QString tagOf(const QTreeWidgetItem *n)
{
    return n ? n->data(0, LvTagRole).toString() : QString();
}

int levelOf(const QTreeWidgetItem *n)
{
    return n ? leadingNumber(tagOf(n)) : -1;
}

// The wait cursor for as long as it lives.
struct Hourglass
{
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

struct MenuItem
{
    const char *menu;
    const char *name;
    const char *caption;
    bool enabled;
    const char *icon;
    const char *help;
};

constexpr MenuItem menuItems[] = {
    {"mnuFile", "mnuFileReport", "Report", false, "Report", "Make a report from list"},
    {"mnuFile", "mnuFileClose", "Close", true, "Exit", "Close the form"},
    {"mnuCat", "mnuCatNewCat", "New category", false, "Add", "Add a new category"},
    {"mnuCat", "mnuCatRenameCat", "Rename category", false, "Rename", "Rename selected category"},
    {"mnuCat", "mnuCatRemoveCat", "Delete category", false, "Delete", "Delete selected category"},
    {"mnuCat", "mnuCatSep", "-", false, "", ""},
    {"mnuCat", "mnuCatNewSubCat", "New sub-category", false, "Add", "Add a new sub-category"},
    {"mnuCat", "mnuCatRenameSubCat", "Rename sub-category", false, "Rename", "Rename selected sub-category"},
    {"mnuCat", "mnuCatRemoveSubCat", "Delete sub-category", false, "Delete", "Delete selected sub-category"},
    {"mnuItems", "mnuItemsClassify", "Classify", false, "Class", "Classify the items"},
    {"mnuHelp", "mnuHelpHelp", "&Help", true, "Help", "Help"},
};

} // namespace

frmClass::frmClass(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmClass"), false)
{
    setMinimumSize(twipsToPx(7700), twipsToPx(5600));
    resize(twipsToPx(7700), twipsToPx(5600));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);

    m_tv = new QTreeWidget;
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setIconSize(QSize(16, 16));
    m_tv->setMouseTracking(true);
    m_tv->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tv->installEventFilter(this);
    m_tv->viewport()->installEventFilter(this);
    m_lv = new ItemListView;
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lv->installEventFilter(this);
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QVBoxLayout(frame1);
    f1->setContentsMargins(twipsToPx(60), twipsToPx(130), twipsToPx(30), twipsToPx(40));
    f1->addWidget(m_tv);
    auto *frame2 = new QWidget;
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QVBoxLayout(frame2);
    f2->setContentsMargins(twipsToPx(30), twipsToPx(130), twipsToPx(60), twipsToPx(40));
    f2->addWidget(m_lv);
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame1, frame2);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);

    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    connect(m_tv, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { clickNode(n); });
    connect(m_tv, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { showNodeMenu(pos); });
    connect(m_lv, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { showListMenu(pos); });
    connect(m_lv, &ItemListView::openRequested, this, [this] { listActivated(); });
    buildMenus();
    // The category commands act on the control that had the focus when a menu was opened.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == m_tv)
            m_active = Control::Tree;
        else if (now == m_lv)
            m_active = Control::List;
        else if (now && now != m_menuBar && !qobject_cast<QMenu *>(now) && isAncestorOf(now))
            m_active = Control::Other;
    });
}

frmClass::~frmClass()
{
    // Destroying the children moves the focus; by then this is no frmClass any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void frmClass::buildMenus()
{
    QHash<QString, QMenu *> menus;
    const auto menu = [&](const char *name, const char *caption) {
        QMenu *m = m_menuBar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        menus.insert(m->objectName(), m);
        return m;
    };
    m_mnuFile = menu("mnuFile", "&File");
    m_mnuCat = menu("mnuCat", "&Categories");
    m_mnuItems = menu("mnuItems", "&Items");
    menu("mnuHelp", "&Help");
    for (const MenuItem &i : menuItems) {
        QMenu *m = menus.value(QString::fromLatin1(i.menu));
        QAction *a = QLatin1String(i.caption) == QLatin1String("-") ? m->addSeparator()
                                                                     : m->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        a->setEnabled(i.enabled);
    }
    const auto on = [this](const char *name, void (frmClass::*command)()) {
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this, command);
    };
    on("mnuFileReport", &frmClass::ClassListReport);
    connect(findChild<QAction *>(QStringLiteral("mnuFileClose")), &QAction::triggered, this, &QDialog::close);
    on("mnuCatNewCat", &frmClass::NewCategory);
    on("mnuCatRenameCat", &frmClass::RenameCategory);
    on("mnuCatRemoveCat", &frmClass::DeleteCategory);
    on("mnuCatNewSubCat", &frmClass::NewSubCategory);
    on("mnuCatRenameSubCat", &frmClass::RenameSubCategory);
    on("mnuCatRemoveSubCat", &frmClass::DeleteSubCategory);
    on("mnuItemsClassify", &frmClass::ClassifySelectedItem);
    connect(findChild<QAction *>(QStringLiteral("mnuHelpHelp")), &QAction::triggered, this, [this] { sendHelpKey(); });
    connect(m_mnuFile, &QMenu::aboutToShow, this, &frmClass::EnableFileMenu);
    connect(m_mnuCat, &QMenu::aboutToShow, this, &frmClass::EnableCatMenu);
    connect(m_mnuItems, &QMenu::aboutToShow, this, &frmClass::EnableItemsMenu);
}

void frmClass::IconsToMenus()
{
    m_popMenu = new PopMenu(this);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    m_popMenu->AttachForm(this);
    for (const MenuItem &i : menuItems) {
        if (!*i.icon)
            continue;
        const QString name = QString::fromLatin1(i.name);
        m_popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, QString::fromLatin1(i.icon)) - 1);
        m_popMenu->setItemHelpText(name, QString::fromLatin1(i.help));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_popMenu, name, closed); });
}

void frmClass::onLoad()
{
    setWindowTitle(QStringLiteral("  Manage classifications"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Class")));
    setHelpTopic(HelpContext::Classification);
    m_band->setIconKey(QStringLiteral("Class"));
    m_band->setTitle(QStringLiteral("Manage classifications"));
    m_band->setHint(QStringLiteral("Add/Edit/Remove categories and subcategories. Assign the items."));
    m_picToSplit->setMinPaneSize(60);
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    ResetClassList();
    IconsToMenus();
    BuildClassTree();
    m_tv->setFocus();
}

// ---- Tree ----

QTreeWidgetItem *frmClass::addNode(QTreeWidgetItem *parent, const QString &key, const QString &text,
                                   const QString &tag, const QString &icon)
{
    auto *n = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(m_tv, {text});
    n->setData(0, NodeKeyRole, key);
    n->setData(0, LvTagRole, tag);
    n->setData(0, LvIconKeyRole, icon);
    n->setIcon(0, IconRegistry::icon(ImageList::IL16, icon));
    m_nodes.insert(key, n);
    return n;
}

void frmClass::BuildClassTree()
{
    m_tv->clear();
    m_nodes.clear();
    std::optional<DbError> failure;
    for (qint16 k = ItemKind::First; k <= ItemKind::LastWithCard; ++k) {
        const ItemKind::Info *info = ItemKind::info(k);
        const QString kind = info->code;
        const QString n = QString::number(k);
        QTreeWidgetItem *root = addNode(nullptr, kind, info->caption, QStringLiteral("0#") + kind, info->icon);
        root->setExpanded(true);
        addNode(root, n + QStringLiteral("#Glo"), QStringLiteral("Global view"), QStringLiteral("1#") + kind,
                QStringLiteral("Table"));
        QTreeWidgetItem *cats = addNode(root, n + QStringLiteral("#Cat"), QStringLiteral("Categories"),
                                        QStringLiteral("1#") + kind, QStringLiteral("Class"));
        if (!Cn)
            continue;
        QList<CategoryNode> tree;
        try {
            tree = ClassTables(*Cn).tree(kind);
        } catch (const DbError &e) {
            if (!failure)
                failure = e;
        }
        for (const CategoryNode &c : tree) {
            QTreeWidgetItem *cn = addNode(cats, QStringLiteral("%1#%2Class").arg(c.id).arg(kind), c.name,
                                          QStringLiteral("2#") + kind, QStringLiteral("TvClass"));
            for (const SubCategoryNode &s : c.subCategories)
                addNode(cn, QStringLiteral("%1#%2SubCat").arg(s.id).arg(kind), s.name, QStringLiteral("3#") + kind,
                        QStringLiteral("TvSubClass"));
        }
    }
    selectNode(nullptr);
    if (failure)
        ReportClassReadFailure(*failure);
}

QTreeWidgetItem *frmClass::currentNode() const
{
    return m_nodes.value(m_current);
}

void frmClass::selectNode(QTreeWidgetItem *node)
{
    m_tv->setCurrentItem(node);
    if (node)
        m_tv->scrollToItem(node);
    else
        m_tv->clearSelection();
}

void frmClass::clickNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    if (m_tv->currentItem() != node)
        m_tv->setCurrentItem(node);
    if (keyOf(node) != m_current)
        ShowNodeList(node);
}

void frmClass::ShowNodeList(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_current = keyOf(node);
    const bool global = keyType(m_current) == GlobalTag;
    if (!global)
        ResetClassList();
    const int level = levelOf(node);
    const QString kind = TipoFromKey(tagOf(node));
    if (level < 3) {
        if (global) {
            m_listTag = GlobalTag;
            ShowGlobalView(kind);
        } else {
            m_listTag = tagOf(node);
            QList<ItemListRow> rows;
            for (int i = 0; i < node->childCount(); ++i) {
                const QTreeWidgetItem *child = node->child(i);
                m_entries << NodeEntry{keyOf(child), tagOf(child)};
                rows << ItemListRow{qint32(m_entries.size()), {child->text(0)},
                                    child->data(0, LvIconKeyRole).toString(), {}};
            }
            m_lv->listModel()->setRows(std::move(rows));
        }
    } else {
        m_listTag = ItemsTag;
        LoadSubCatItems(kind, leadingNumber(m_current));
    }
    if (!global) {
        QString header = node->text(0);
        if (level > 0)
            header += QStringLiteral(" (") + QString::number(m_lv->count()) + QLatin1Char(')');
        m_lv->listModel()->setHeaderText(0, header);
        m_lv->autoSizeColumns();
    }
}

void frmClass::removeNode(const QString &key)
{
    QTreeWidgetItem *n = m_nodes.value(key);
    if (!n)
        return;
    // Nothing stays current that is gone, so nothing reloads a removed node.
    bool currentGone = false;
    QList<QTreeWidgetItem *> below{n};
    while (!below.isEmpty()) {
        QTreeWidgetItem *x = below.takeLast();
        currentGone = currentGone || keyOf(x) == m_current;
        m_nodes.remove(keyOf(x));
        for (int i = 0; i < x->childCount(); ++i)
            below << x->child(i);
    }
    bool selectedGone = false;
    for (const QTreeWidgetItem *x = m_tv->currentItem(); x; x = x->parent())
        selectedGone = selectedGone || x == n;
    delete n;
    if (selectedGone)
        selectNode(nullptr);
    if (currentGone) {
        m_current.clear();
        ResetClassList();
    }
}

// ---- List ----

void frmClass::ResetClassList()
{
    ItemListModel *model = m_lv->listModel();
    model->clear();
    model->setColumnCount(1);
    model->setHeaderText(0, QString());
    m_entries.clear();
    m_gloCategories.clear();
    m_listTag.clear();
    m_lv->setAlternatingRowColors(false);
}

bool frmClass::itemsShown() const
{
    return m_listTag == ItemsTag || m_listTag == GlobalTag;
}

QString frmClass::entryKey(int row) const
{
    if (itemsShown() || row < 0 || row >= m_lv->count())
        return {};
    return m_entries.value(m_lv->listModel()->row(row).id - 1).key;
}

void frmClass::LoadSubCatItems(const QString &kind, qint32 subCategoryId)
{
    const ItemKind::Info *info = ItemKind::info(ItemKind::fromCardKind(kind));
    if (!info || !Cn)
        return;
    QList<ItemListRow> rows;
    try {
        for (const BrowseRow &r : ClassTables(*Cn).subCategoryItems(kind, subCategoryId))
            rows << ItemListRow{r.id, {r.text}, info->icon, {}};
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
    }
    m_lv->listModel()->setRows(std::move(rows));
}

void frmClass::ShowGlobalView(const QString &kind)
{
    const qint16 k = ItemKind::fromCardKind(kind);
    if (!k || !Cn)
        return;
    Hourglass wait;
    ItemListModel *model = m_lv->listModel();
    model->clear();
    m_entries.clear();
    const ItemList items =
        CMIT(*Cn, ItemFolders{DataFolders.Images, DataFolders.Documents, DataFolders.Labels}).ElencoInLista(k);
    QList<CategoryNode> tree;
    QList<Membership> memberships;
    try {
        ClassTables tables(*Cn);
        tree = tables.tree(kind);
        memberships = tables.memberships(kind);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
    }
    const GlobalViewCells cells(tree, memberships);
    model->setColumnCount(1 + int(tree.size()));
    model->setHeaderText(0, items.header);
    m_gloCategories.clear();
    for (int c = 0; c < tree.size(); ++c) {
        model->setHeaderText(c + 1, tree[c].name);
        m_gloCategories << tree[c].id;
    }
    QList<ItemListRow> rows;
    rows.reserve(items.entries.size());
    for (const ItemListEntry &e : items.entries)
        rows.append(ItemListRow{e.id, QStringList{e.text} + cells.row(e.id), e.icon,
                                e.red ? QColor(Qt::red) : QColor()});
    model->setRows(std::move(rows));
    m_lv->setAlternatingRowColors(true);
    m_lv->autoSizeColumns();
}

void frmClass::RefreshGlobalViewRow(const QString &kind, qint32 itemId)
{
    ItemListModel *model = m_lv->listModel();
    const int r = model->rowOfId(itemId);
    if (r < 0 || !Cn)
        return;
    QList<CategoryNode> tree;
    QList<Membership> memberships;
    try {
        ClassTables tables(*Cn);
        tree = tables.tree(kind);
        memberships = tables.memberships(kind, itemId);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
        return;
    }
    const QStringList fresh = GlobalViewCells(tree, memberships).row(itemId);
    QHash<qint32, QString> byCategory;
    for (int c = 0; c < tree.size(); ++c)
        byCategory.insert(tree[c].id, fresh.value(c));
    QStringList texts{model->row(r).texts.value(0)};
    for (qint32 category : std::as_const(m_gloCategories))
        texts << byCategory.value(category);
    model->setRowTexts(r, texts);
}

int frmClass::selectedEntryLevel() const
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    if (rows.isEmpty() || itemsShown())
        return 0;
    return leadingNumber(m_entries.value(m_lv->listModel()->row(rows.first().row()).id - 1).tag);
}

void frmClass::listActivated()
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    if (m_lv->count() == 0 || rows.isEmpty())
        return;
    if (itemsShown()) {
        ClassifySelectedItem();
        return;
    }
    const NodeEntry e = m_entries.value(m_lv->listModel()->row(rows.first().row()).id - 1);
    QTreeWidgetItem *n = m_nodes.value(e.key);
    if (!n || tagOf(n) != e.tag)
        return;
    selectNode(n);
    ShowNodeList(n);
}

// ---- Menus ----

void frmClass::showNodeMenu(const QPoint &pos)
{
    QTreeWidgetItem *n = m_tv->itemAt(pos);
    if (!n || keyOf(n) != m_current)
        return;
    m_active = Control::Tree;
    EnableCatMenu();
    m_mnuCat->popup(m_tv->viewport()->mapToGlobal(pos));
}

void frmClass::showListMenu(const QPoint &pos)
{
    m_active = Control::List;
    QMenu *menu = itemsShown() ? m_mnuItems : m_mnuCat;
    if (itemsShown())
        EnableItemsMenu();
    else
        EnableCatMenu();
    menu->popup(m_lv->viewport()->mapToGlobal(pos));
}

void frmClass::EnableFileMenu()
{
    findChild<QAction *>(QStringLiteral("mnuFileReport"))->setEnabled(m_lv->count() >= 1);
}

void frmClass::EnableItemsMenu()
{
    findChild<QAction *>(QStringLiteral("mnuItemsClassify"))
        ->setEnabled(m_active == Control::List && m_lv->count() >= 1 && itemsShown());
}

void frmClass::EnableCatMenu()
{
    if (m_active == Control::Other)
        return;
    const QTreeWidgetItem *selected = m_tv->currentItem();
    const int l = levelOf(selected);
    const bool global = keyType(keyOf(selected)) == GlobalTag;
    const bool tree = m_active == Control::Tree;
    const bool children = m_lv->count() >= 1 && !itemsShown();
    const int e = selectedEntryLevel();
    const auto set = [this](const char *name, bool on) { findChild<QAction *>(QString::fromLatin1(name))->setEnabled(on); };
    set("mnuCatNewCat", l == 1 && !global);
    set("mnuCatRenameCat", tree ? l == 2 : children && e == 2);
    set("mnuCatRemoveCat", tree ? l == 2 : children && e == 2);
    set("mnuCatNewSubCat", l == 2);
    set("mnuCatRenameSubCat", tree ? l == 3 : children && e == 3);
    set("mnuCatRemoveSubCat", tree ? l == 3 : children && e == 3);
}

// ---- Category maintenance ----

frmClass::Target frmClass::target() const
{
    Target t;
    if (m_active == Control::Tree) {
        const QTreeWidgetItem *n = m_tv->currentItem();
        if (!n)
            return t;
        t.key = keyOf(n);
        t.kind = TipoFromKey(tagOf(n));
        t.name = n->text(0);
        t.level = levelOf(n);
    } else if (m_active == Control::List) {
        const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
        if (itemsShown() || rows.isEmpty())
            return t;
        const ItemListRow &row = m_lv->listModel()->row(rows.first().row());
        const NodeEntry e = m_entries.value(row.id - 1);
        t.key = e.key;
        t.kind = TipoFromKey(m_listTag);
        t.name = row.texts.value(0);
        t.level = leadingNumber(e.tag);
    }
    t.id = leadingNumber(t.key);
    if (!ClassTables::isClassKind(t.kind))
        t.level = -1;
    return t;
}

QString frmClass::askName(const QString &caption, const QString &prompt, const QString &header, const QString &initial)
{
    return OpenNewFormInputBox(QString(), caption, prompt, ClassNameLength, initial, QStringLiteral("Class"), header,
                               false);
}

bool frmClass::nameAccepted(const std::function<NameCheck()> &write, const QString &name)
{
    NameCheck check = NameCheck::Empty;
    try {
        check = write();
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return false;
    }
    switch (check) {
    case NameCheck::Free:
        m_changed = true;
        return true;
    case NameCheck::Taken:
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    case NameCheck::TooLong:
        msgBox(QStringLiteral("A name holds at most %1 characters.").arg(ClassNameLength), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return false;
    case NameCheck::Empty:
        break;
    }
    return false;
}

void frmClass::renameKey(const QString &key, const QString &name)
{
    if (QTreeWidgetItem *n = m_nodes.value(key))
        n->setText(0, name);
    const int r = entryRow(key);
    if (r >= 0)
        m_lv->listModel()->setRowText(r, name);
}

int frmClass::entryRow(const QString &key) const
{
    const ItemListModel *model = m_lv->listModel();
    for (int r = 0; !itemsShown() && r < model->rowCount(); ++r)
        if (m_entries.value(model->row(r).id - 1).key == key)
            return r;
    return -1;
}

void frmClass::addChild(int level, const QString &caption, const QString &prompt, const QString &header)
{
    QTreeWidgetItem *parent = m_tv->currentItem();
    const bool category = level == 2;
    if (!Cn || levelOf(parent) != level - 1 || (category && keyType(keyOf(parent)) != QLatin1String("Cat")))
        return;
    const QString kind = TipoFromKey(tagOf(parent));
    const QString name = askName(caption, prompt, header, QString());
    if (name.isEmpty())
        return;
    qint32 id = 0;
    ClassTables tables(*Cn);
    if (!nameAccepted(
            [&] {
                return category ? tables.NewCategory(kind, name, id)
                                : tables.NewSubCategory(kind, leadingNumber(keyOf(parent)), name, id);
            },
            name))
        return;
    QTreeWidgetItem *n =
        addNode(parent, QStringLiteral("%1#%2%3").arg(id).arg(kind, category ? QStringLiteral("Class") : QStringLiteral("SubCat")),
                name.trimmed(), QStringLiteral("%1#%2").arg(level).arg(kind),
                category ? QStringLiteral("TvClass") : QStringLiteral("TvSubClass"));
    parent->setExpanded(true);
    selectNode(n);
    ShowNodeList(parent);
}

void frmClass::NewCategory()
{
    addChild(2, QStringLiteral("  New category"), QStringLiteral("Category name"), QStringLiteral("Add a new category"));
}

void frmClass::NewSubCategory()
{
    addChild(3, QStringLiteral("  New sub-category"), QStringLiteral("Sub-Category name"),
             QStringLiteral("Add a new sub-category"));
}

void frmClass::renameTarget(int level, const QString &caption, const QString &prompt, const QString &header)
{
    const Target t = target();
    if (!Cn || t.level != level)
        return;
    const QString name = askName(caption, prompt, header, t.name);
    if (name.isEmpty())
        return;
    ClassTables tables(*Cn);
    if (nameAccepted(
            [&] {
                return level == 2 ? tables.RenameCategory(t.kind, t.id, name) : tables.RenameSubCategory(t.kind, t.id, name);
            },
            name))
        renameKey(t.key, name.trimmed());
}

void frmClass::RenameCategory()
{
    renameTarget(2, QStringLiteral("  Rename category"), QStringLiteral("Category name"), QStringLiteral("Rename category"));
}

void frmClass::RenameSubCategory()
{
    renameTarget(3, QStringLiteral("  Rename sub-category"), QStringLiteral("Sub-category name"),
                 QStringLiteral("Rename sub-category"));
}

void frmClass::deleteTarget(int level, const QString &title)
{
    const Target t = target();
    if (!Cn || t.level != level)
        return;
    if (msgBox(QStringLiteral("Do you want to delete ") + t.name + QLatin1Char('?'), MsgButtons::OkCancel,
               MsgIcon::Question, title)
        != MsgResult::Ok)
        return;
    try {
        ClassTables tables(*Cn);
        if (level == 2)
            tables.DeleteCategory(t.kind, t.id);
        else
            tables.DeleteSubCategory(t.kind, t.id);
    } catch (const DbError &e) {
        ReportDeleteFailure(t.name + QStringLiteral("\r\n"), e);
        return;
    }
    m_changed = true;
    m_lv->listModel()->removeRowAt(entryRow(t.key));
    removeNode(t.key);
}

void frmClass::DeleteCategory()
{
    deleteTarget(2, QStringLiteral("Deleting category"));
}

void frmClass::DeleteSubCategory()
{
    deleteTarget(3, QStringLiteral("Deleting sub-category"));
}

// ---- Item assignment ----

void frmClass::removeItemRow(qint32 id)
{
    m_lv->listModel()->removeRowAt(m_lv->listModel()->rowOfId(id));
}

void frmClass::ClassifySelectedItem()
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    const QString kind = TipoFromKey(tagOf(currentNode()));
    if (!Cn || !itemsShown() || rows.isEmpty() || !ClassTables::isClassKind(kind))
        return;
    const ItemListRow row = m_lv->listModel()->row(rows.first().row());
    ClassTables tables(*Cn);
    const auto gone = [&] {
        msgBox(row.texts.value(0) + QStringLiteral(" is no longer in the catalogue."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        removeItemRow(row.id);
    };
    QList<qint32> held;
    try {
        if (!tables.itemExists(kind, row.id)) {
            gone();
            return;
        }
        held = tables.GetItemSubCategories(kind, row.id);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
        return;
    }
    frmClassItem dialog(parentWidget() ? parentWidget() : this);
    dialog.ItemName = row.texts.value(0);
    dialog.ArrId = held;
    dialog.Tipo = kind;
    dialog.runModal();
    if (!dialog.Modificato)
        return;
    try {
        if (!tables.SaveItemClassification(kind, row.id, dialog.ArrId)) {
            gone();
            return;
        }
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return;
    }
    m_changed = true;
    if (m_listTag == ItemsTag)
        ShowNodeList(currentNode());
    else
        RefreshGlobalViewRow(kind, row.id);
    RefreshClassifiedCards(kind, row.id);
}

void frmClass::RefreshClassifiedCards(const QString &kind, qint32 id)
{
    if (IFormWindow *card = FindFormByTag(QStringLiteral("frmItem"), CardKey(id, kind)))
        if (ICardWindow *c = card->cardWindow())
            c->LoadClassificazione();
}

// ---- Report ----

void frmClass::ClassListReport()
{
    QString kind;
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    if (!rows.isEmpty() && m_listTag != GlobalTag) {
        const ItemListRow &row = m_lv->listModel()->row(rows.first().row());
        kind = m_listTag == ItemsTag ? TipoFromKey(tagOf(currentNode())) : TipoFromKey(m_entries.value(row.id - 1).tag);
    }
    const ItemKind::Info *info = ItemKind::info(ItemKind::fromCardKind(kind));
    const QTreeWidgetItem *selected = m_tv->currentItem();
    ListReport(QStringLiteral("Classifications"),
               {(info ? ItemKind::headerLabel(info->kind) : QString()) + (selected ? selected->text(0) : QString())},
               *m_lv->model());
}

// ---- Events ----

bool frmClass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_tv->viewport()
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click changes neither the selection nor the current node.
        m_tv->setFocus(Qt::MouseFocusReason);
        m_active = Control::Tree;
        return true;
    }
    if (event->type() == QEvent::MouseMove && watched == m_tv->viewport()) {
        const QTreeWidgetItem *n = m_tv->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_tv->setToolTip(n ? n->text(0) : QString());
    }
    if (event->type() != QEvent::KeyPress)
        return PlacedDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_tv) {
        m_active = Control::Tree;
        const int l = levelOf(m_tv->currentItem());
        if (key == Qt::Key_F2 || key == Qt::Key_Delete) {
            if (l == 2)
                key == Qt::Key_F2 ? RenameCategory() : DeleteCategory();
            else if (l == 3)
                key == Qt::Key_F2 ? RenameSubCategory() : DeleteSubCategory();
            return true;
        }
        // Moving through the tree with the keys chooses the node as a click does.
        QTreeWidgetItem *before = m_tv->currentItem();
        static_cast<QObject *>(m_tv)->event(event);
        if (m_tv->currentItem() != before)
            clickNode(m_tv->currentItem());
        return true;
    }
    if (watched == m_lv && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
        m_active = Control::List;
        const int e = selectedEntryLevel();
        if (e == 2)
            key == Qt::Key_F2 ? RenameCategory() : DeleteCategory();
        else if (e == 3)
            key == Qt::Key_F2 ? RenameSubCategory() : DeleteSubCategory();
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmClass::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_picToSplit->RearrangePanes();
}

void frmClass::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the window has no cancel button
    PlacedDialog::keyPressEvent(event);
}

void frmClass::done(int result)
{
    SaveSplitters(this);
    if (m_changed) {
        m_changed = false;
        if (IMainWindow *main = mainWindow())
            main->ReloadBrowsePane();
    }
    PlacedDialog::done(result);
}

} // namespace vl
