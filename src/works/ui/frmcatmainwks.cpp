#include "works/ui/frmcatmainwks.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "core/shareddata.h"
#include "core/ui/frmcombo.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/popmenu.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "platform/iinteractive.h"
#include "platform/persistedrecordset.h"
#include "platform/recordseterror.h"
#include "platform/twips.h"
#include "winutil/olecolor.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cwks.h"
#include "works/ui/frmcatimport.h"
#include "works/ui/mainprogress.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

Q_LOGGING_CATEGORY(lcCat, "vl.catalogue")

const QString RootTag = QStringLiteral("Root");

struct ViewTexts
{
    const char *key;        // toolbar button, node image
    const char *button;     // toolbar caption
    const char *tooltip;
    const char *title;      // header title, Edit menu
    const char *subtitle;
    const char *rootText;
    const char *reportPrefix;
    const char *assignTitle;
    const char *assignHint;
    const char *addTitle;
    const char *addPrompt;
    const char *addHeader;
    const char *renameTitle;
    const char *renamePrompt;
    const char *renameHeader;
    const char *removeOneTitle;
    const char *removeOneLine;
    const char *removeManyTitle;
    const char *removeManyLine;
};

const ViewTexts &texts(int view)
{
    static const ViewTexts t[2] = {
        {"CpsGenre", "Genres  ", "Catalog genres", "Catalog genres", "Manage catalog genres", "Catalog genres",
         "Catalog genre: ", "Assign to genre", "Assign selected work(s) to genre", "New catalog genre", "Genre name",
         "Insert a new genre to the composer catalog", "  Rename catalog genre", "Genre name",
         "Rename composer catalog genre", "Remove Catalog genre", "The following genre will be removed: ",
         "Remove Catalog genres", "The following genres will be removed: "},
        {"MainWork", "Main works", "Main works", "Main works", "Manage main works", "Mainworks", "Main work: ",
         "Assign to main work", "Assign selected work(s) to main work", "New mainwork", "Mainwork name",
         "Insert a new main work to the composer catalog", "  Rename main work", "Main work name",
         "Rename catalog main work", "Remove Mainwork", "The following mainworks will be removed: ",
         "Remove mainworks", "The following mainworks will be removed: "},
    };
    return t[view];
}

QString tr8(const char *s)
{
    return QString::fromUtf8(s);
}

CatalogueView viewOf(int view)
{
    return view == 0 ? CatalogueView::Genres : CatalogueView::MainWorks;
}

bool isEntry(const QTreeWidgetItem *n)
{
    return n && n->data(0, LvTagRole).toString() != RootTag && n->data(0, LvTagRole).toInt() != 0;
}

bool confirm(const QString &text, const QString &title, MsgIcon icon, int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = MsgButtons::OkCancel;
    r.defaultButton = defaultButton;
    return interactive().message(r) == MsgResult::Ok;
}

CWKS newCwks()
{
    return CWKS(*Cn, DataFolders.Documents);
}

void reportError(const std::exception &e)
{
    msgBox(QStringLiteral("It has been found an error:\n") + QString::fromUtf8(e.what()));
}

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmCatMainWks::frmCatMainWks(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCatMainWks"), false)
{
    setMinimumSize(twipsToPx(7700), twipsToPx(5600));
    resize(twipsToPx(9000), twipsToPx(6600));
    setHelpTopic(HelpContext::CatalogWindow);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);

    auto *frame0 = new QWidget;
    frame0->setObjectName(QStringLiteral("Frame(0)"));
    auto *f0 = new QVBoxLayout(frame0);
    f0->setContentsMargins(twipsToPx(30), twipsToPx(120), twipsToPx(30), twipsToPx(40));
    f0->setSpacing(2);
    auto *tbr = new QToolBar(frame0);
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setIconSize(QSize(16, 16));
    tbr->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *group = new QActionGroup(tbr);
    group->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
        const ViewTexts &t = texts(i);
        QAction *a = tbr->addAction(IconRegistry::icon(ImageList::IL16, tr8(t.key)), tr8(t.button));
        a->setObjectName(tr8(t.key));
        a->setToolTip(tr8(t.tooltip));
        a->setCheckable(true);
        group->addAction(a);
        m_viewButton[i] = a;
        connect(a, &QAction::triggered, this, [this, i] { setView(i); });
    }
    tbr->addSeparator();
    m_viewButton[0]->setChecked(true);
    f0->addWidget(tbr);
    f0->addWidget(OnePixelLine(frame0, QStringLiteral("LineSep"), QPalette::Mid));
    m_trees = new QStackedWidget;
    f0->addWidget(m_trees, 1);
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame(1)"));
    auto *f1 = new QVBoxLayout(frame1);
    f1->setContentsMargins(twipsToPx(30), twipsToPx(130), twipsToPx(30), twipsToPx(40));
    m_lists = new QStackedWidget;
    f1->addWidget(m_lists);
    for (int i = 0; i < 2; ++i) {
        auto *tv = new QTreeWidget;
        tv->setObjectName(QStringLiteral("TV(%1)").arg(i));
        tv->setHeaderHidden(true);
        tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tv->setIconSize(QSize(16, 16));
        tv->setMouseTracking(true);
        tv->setContextMenuPolicy(Qt::CustomContextMenu);
        tv->installEventFilter(this);
        tv->viewport()->installEventFilter(this);
        m_tv[i] = tv;
        m_trees->addWidget(tv);
        auto *lv = new ItemListView;
        lv->setObjectName(QStringLiteral("LV(%1)").arg(i));
        lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lv->setContextMenuPolicy(Qt::CustomContextMenu);
        lv->installEventFilter(this);
        lv->listModel()->setColumnCount(2);
        m_lv[i] = lv;
        m_lists->addWidget(lv);

        connect(tv, &QTreeWidget::itemClicked, this, [this, i](QTreeWidgetItem *n) { NodeClick(i, n); });
        connect(tv, &QTreeWidget::itemActivated, this, [this, i](QTreeWidgetItem *n) { NodeClick(i, n); });
        connect(tv, &QTreeWidget::itemEntered, this, [tv](QTreeWidgetItem *n) {
            if (n)
                tv->setToolTip(n->text(0));
        });
        connect(tv, &QWidget::customContextMenuRequested, this, [this, tv](const QPoint &pos) {
            if (!tv->itemAt(pos))
                return;
            m_lastFocus = tv;
            EnableEditMenu();
            m_mnuEdit->popup(tv->viewport()->mapToGlobal(pos));
        });
        connect(lv, &QAbstractItemView::clicked, this, [this, lv] {
            const auto n = lv->selectedIds().size();
            setPanel(n > 1 ? QStringLiteral("Selected items: ") + QString::number(n) : QString());
        });
        connect(lv, &QWidget::customContextMenuRequested, this, [this, i, lv](const QPoint &pos) {
            m_lastFocus = lv;
            QMenu *menu = isRootMode(i) ? m_mnuEdit : m_mnuWorks;
            if (menu == m_mnuEdit)
                EnableEditMenu();
            else
                EnableWorksMenu();
            menu->popup(lv->viewport()->mapToGlobal(pos));
        });
        connect(lv, &ItemListView::openRequested, this, [this, i] { listActivated(i); });
    }
    m_picToSplit = new Splitter(this, 0);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picToSplit->setPanes(frame0, frame1);
    layout->addWidget(m_picToSplit, 1);
    m_sb = addStatusPanel(this, layout);
    buildMenus();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        for (int i = 0; i < 2; ++i)
            if (now == m_tv[i] || now == m_lv[i])
                m_lastFocus = now;
        if (now == m_lv[m_view] || now == nullptr)
            return;
        if (m_lastFocus == m_lv[m_view] && now != m_menuBar && !qobject_cast<QMenu *>(now))
            setPanel(QString());
    });
}

frmCatMainWks::~frmCatMainWks()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QAction *frmCatMainWks::action(const char *name) const
{
    return findChild<QAction *>(QString::fromLatin1(name));
}

void frmCatMainWks::buildMenus()
{
    const auto item = [this](QMenu *menu, const char *name, const char *caption, auto slot) {
        QAction *a = menu->addAction(tr8(caption));
        a->setObjectName(tr8(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    const auto sep = [](QMenu *menu, const char *name) { menu->addSeparator()->setObjectName(tr8(name)); };
    m_mnuFile = m_menuBar->addMenu(QStringLiteral("&File"));
    m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
    item(m_mnuFile, "mnuFileImport", "Import Velloran Catalog", &frmCatMainWks::ImportCatalog);
    item(m_mnuFile, "mnuFileExport", "Export Velloran Catalog", &frmCatMainWks::ExportCatalog);
    sep(m_mnuFile, "mnuFileSep0");
    item(m_mnuFile, "mnuFileRemove", "Remove imported catalog", &frmCatMainWks::RemoveCatalog);
    sep(m_mnuFile, "mnuFileSep1");
    item(m_mnuFile, "mnuFileReport", "Report", &frmCatMainWks::MakeCatalogReport);
    item(m_mnuFile, "mnuFileExit", "Exit", &QDialog::close);
    m_mnuEdit = m_menuBar->addMenu(QStringLiteral("Catalog genres"));
    m_mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(m_mnuEdit, "mnuEditNew", "Add new", &frmCatMainWks::AddNode);
    item(m_mnuEdit, "mnuEditRename", "Rename", &frmCatMainWks::RenameNode);
    item(m_mnuEdit, "mnuEditRemove", "Remove", [this] {
        if (m_lastFocus == m_lv[m_view])
            RemoveNodes();
        else
            RemoveNode();
    });
    m_mnuWorks = m_menuBar->addMenu(QStringLiteral("&Works"));
    m_mnuWorks->setObjectName(QStringLiteral("mnuWorks"));
    item(m_mnuWorks, "mnuWorksAssign", "Assign", &frmCatMainWks::AssignWorks);
    item(m_mnuWorks, "mnuWorksUnassign", "Unassign", &frmCatMainWks::UnassignWorks);
    sep(m_mnuWorks, "mnuWorksSep");
    item(m_mnuWorks, "mnuWorksAdd", "Add new", &frmCatMainWks::AddWorkFromCatalog);
    item(m_mnuWorks, "mnuWorksEdit", "Edit", &frmCatMainWks::EditSelectedWork);
    item(m_mnuWorks, "mnuWorksDel", "Delete", &frmCatMainWks::DeleteSelectedWorks);
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    item(help, "mnuHelpHelp", "Help", [this] { sendHelpKey(); });
    connect(m_mnuFile, &QMenu::aboutToShow, this, &frmCatMainWks::EnableFileMenu);
    connect(m_mnuEdit, &QMenu::aboutToShow, this, &frmCatMainWks::EnableEditMenu);
    connect(m_mnuWorks, &QMenu::aboutToShow, this, &frmCatMainWks::EnableWorksMenu);
}

void frmCatMainWks::decorateMenus()
{
    m_popMenu = new PopMenu(this);
    m_popMenu->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_popMenu->setFontName(QStringLiteral("Tahoma"));
    m_popMenu->AttachForm(this);
    static const char *const items[][3] = {
        {"mnuFileImport", "wklimport", "Import the catalog from a .vlcg file"},
        {"mnuFileExport", "wklexport", "Export the catalog to a .vlcg file"},
        {"mnuFileRemove", "Delete", "Remove imported catalog"},
        {"mnuFileExit", "Exit", "Close the form"},
        {"mnuFileReport", "Report", "Make a report from list"},
        {"mnuEditNew", "Add", "Add new item"},
        {"mnuEditRename", "Rename", "Rename selected item"},
        {"mnuEditRemove", "Delete", "Remove selected item(s)"},
        {"mnuWorksAssign", "Assign", "Assign selected works(s) to Catalog genre / Main work"},
        {"mnuWorksUnassign", "Unassign", "Unassign selected work(s)"},
        {"mnuWorksAdd", "Add", "Add a new work"},
        {"mnuWorksEdit", "Rename", "Edit selected work"},
        {"mnuWorksDel", "Delete", "Permanently delete selected work(s)"},
        {"mnuHelpHelp", "Help", "Help"},
    };
    for (const auto &it : items) {
        m_popMenu->setItemImage(tr8(it[0]), IconRegistry::index(ImageList::IL16, tr8(it[1])) - 1);
        m_popMenu->setItemHelpText(tr8(it[0]), tr8(it[2]));
    }
    connect(m_popMenu, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_popMenu, name, closed); });
}

bool frmCatMainWks::loadData()
{
    try {
        m_data->Load();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcCat) << "loading the catalogue:" << e.what();
        return false;
    }
}

void frmCatMainWks::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Catalog")));
    m_band->setIconKey(QStringLiteral("Catalog"));
    setWindowTitle(QLatin1Char(' ') + CpsName + QStringLiteral(" Catalog"));
    m_picToSplit->setMinPaneSize(60);
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    decorateMenus();
    m_band->setTitle(tr8(texts(0).title));
    m_band->setHint(tr8(texts(0).subtitle));
    m_data = std::make_unique<CatalogueData>(*Cn, CpsId);
    try {
        m_catAcr = GetCatAcr(*Cn, CpsId);
    } catch (const std::exception &) {
        m_catAcr = QStringLiteral("Opus");
    }
    loadData();
    for (int i = 0; i < 2; ++i) {
        FillCatTree(i);
        m_tv[i]->setCurrentItem(rootNode(i));
        NodeClick(i, rootNode(i));
    }
    setCatalogMenus();
}

void frmCatMainWks::setCatalogMenus()
{
    bool imported = false;
    try {
        imported = CatalogImport::HasImportedCatalog(*Cn, CpsId);
    } catch (const std::exception &) {
    }
    action("mnuFileRemove")->setEnabled(imported);
    action("mnuFileImport")->setEnabled(!imported);
}

void frmCatMainWks::setView(int view)
{
    view = qBound(0, view, 1);
    const ViewTexts &t = texts(view);
    m_band->setTitle(tr8(t.title));
    m_band->setHint(tr8(t.subtitle));
    m_mnuEdit->setTitle(QLatin1Char('&') + tr8(t.title));
    m_viewButton[view]->setChecked(true);
    if (view == m_view)
        return;
    m_view = view;
    m_trees->setCurrentIndex(view);
    m_lists->setCurrentIndex(view);
}

QTreeWidgetItem *frmCatMainWks::rootNode(int view) const
{
    return m_tv[view]->topLevelItemCount() > 0 ? m_tv[view]->topLevelItem(0) : nullptr;
}

QTreeWidgetItem *frmCatMainWks::nodeOfTag(int view, const QVariant &tag) const
{
    if (tag.toString() == RootTag)
        return rootNode(view);
    if (tag.toInt() == 0)
        return m_tv[view]->topLevelItemCount() > 1 ? m_tv[view]->topLevelItem(1) : nullptr;
    QTreeWidgetItem *root = rootNode(view);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, LvTagRole).toInt() == tag.toInt())
            return root->child(i);
    return nullptr;
}

void frmCatMainWks::FillCatTree(int view)
{
    QTreeWidget *tv = m_tv[view];
    const ViewTexts &t = texts(view);
    tv->clear();
    auto *root = new QTreeWidgetItem(tv, {tr8(t.rootText)});
    root->setData(0, LvTagRole, RootTag);
    root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Open")));
    const QIcon icon = IconRegistry::icon(ImageList::IL16, tr8(t.key));
    QList<QTreeWidgetItem *> children;
    for (const CatalogueNode &n : m_data->nodes(viewOf(view))) {
        auto *c = new QTreeWidgetItem(QStringList{n.name});
        c->setData(0, LvTagRole, n.id);
        c->setData(0, LvIconKeyRole, tr8(t.key));
        c->setIcon(0, icon);
        children << c;
    }
    root->addChildren(children);
    root->setExpanded(true);
    auto *unclassified = new QTreeWidgetItem(tv, {QStringLiteral("Unclassified")});
    unclassified->setData(0, LvTagRole, 0);
    unclassified->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("Unknown")));
}

bool frmCatMainWks::isRootMode(int view) const
{
    return m_lv[view]->Tag() == RootTag;
}

void frmCatMainWks::NodeClick(int view, QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_selTag[view] = node->data(0, LvTagRole);
    if (m_tv[view]->currentItem() != node)
        m_tv[view]->setCurrentItem(node);
    if (node->data(0, LvTagRole).toString() == RootTag) {
        ListCatNodes(view);
        m_lv[view]->setTag(RootTag);
        m_lv[view]->setHeaderSortEnabled(false);
        ItemListModel *model = m_lv[view]->listModel();
        model->setHeaderText(1, QString());
        model->setHeaderText(0, node->text(0));
        // Sized with its header; never narrower than half the list, which the works fills keep.
        m_lv[view]->autoSizeColumns();
        m_lv[view]->setColumnWidth(0, qMax(m_lv[view]->columnWidth(0), m_lv[view]->viewport()->width() / 2));
    } else {
        ListWorks(view);
        m_lv[view]->setTag(QString());
        m_lv[view]->setHeaderSortEnabled(true);
    }
}

void frmCatMainWks::ListCatNodes(int view)
{
    QList<ItemListRow> rows;
    const QString icon = tr8(texts(view).key);
    for (const CatalogueNode &n : m_data->nodes(viewOf(view)))
        rows.append(ItemListRow{n.id, {n.name}, icon, {}});
    ItemListModel *model = m_lv[view]->listModel();
    model->clearSort();
    model->setRows(std::move(rows));
}

void frmCatMainWks::ListWorks(int view)
{
    ItemListModel *model = m_lv[view]->listModel();
    model->setHeaderText(1, m_catAcr);
    const QColor inCollection = colorFromRgbValue(ColorSettings.WksFC);
    QList<ItemListRow> rows;
    for (const CatalogueWork &w : m_data->worksOf(viewOf(view), m_selTag[view].toInt()))
        rows.append(ItemListRow{w.id, {w.title, w.number}, QStringLiteral("Comp"),
                                w.inCollection ? inCollection : QColor()});
    model->setRows(std::move(rows));
    model->setHeaderText(0, QStringLiteral("Title (") + QString::number(model->rowCount()) + QLatin1Char(')'));
}

void frmCatMainWks::listActivated(int view)
{
    ItemListView *lv = m_lv[view];
    if (lv->count() == 0)
        return;
    if (!isRootMode(view)) {
        EditSelectedWork();
        return;
    }
    const QModelIndex cur = lv->currentIndex();
    if (!cur.isValid())
        return;
    if (QTreeWidgetItem *n = nodeOfTag(view, lv->listModel()->row(cur.row()).id))
        NodeClick(view, n);
}

bool frmCatMainWks::focusOnTree() const
{
    return m_lastFocus == m_tv[m_view];
}

bool frmCatMainWks::focusOnList() const
{
    return m_lastFocus == m_lv[m_view];
}

void frmCatMainWks::setPanel(const QString &text)
{
    m_sb->setText(text);
}

void frmCatMainWks::EnableFileMenu()
{
    const bool hasRows = m_lv[m_view]->count() > 0;
    action("mnuFileReport")->setEnabled(hasRows);
    action("mnuFileExport")->setEnabled(m_data && !m_data->works().isEmpty());
}

void frmCatMainWks::EnableEditMenu()
{
    QAction *rename = action("mnuEditRename");
    QAction *remove = action("mnuEditRemove");
    if (focusOnTree()) {
        const bool on = isEntry(m_tv[m_view]->currentItem());
        rename->setEnabled(on);
        remove->setEnabled(on);
    } else if (focusOnList()) {
        const bool on = isRootMode(m_view) && m_lv[m_view]->hasSelection();
        rename->setEnabled(on);
        remove->setEnabled(on);
    }
    action("mnuEditNew")->setEnabled(true);
}

void frmCatMainWks::EnableWorksMenu()
{
    const auto n = isRootMode(m_view) ? 0 : m_lv[m_view]->selectedIds().size();
    action("mnuWorksAssign")->setEnabled(m_data && !m_data->nodes(viewOf(m_view)).isEmpty() && n >= 1);
    action("mnuWorksUnassign")->setEnabled(n >= 1);
    action("mnuWorksAdd")->setEnabled(true);
    action("mnuWorksEdit")->setEnabled(n == 1);
    action("mnuWorksDel")->setEnabled(n >= 1);
}

void frmCatMainWks::AddNode()
{
    const ViewTexts &t = texts(m_view);
    const CatalogueView v = viewOf(m_view);
    QString name;
    for (;;) {
        name = OpenNewFormInputBox(QStringLiteral("Add"), tr8(t.addTitle), tr8(t.addPrompt),
                                   qint16(CatalogueData::maxNameLength(v)), QString(), QStringLiteral("Catalog"),
                                   tr8(t.addHeader), false);
        if (name.isEmpty())
            return;
        bool exists = false;
        try {
            exists = m_data->NameExists(v, name);
        } catch (const std::exception &e) {
            qCWarning(lcCat) << "name check:" << e.what();
        }
        if (!exists)
            break;
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    qint32 id = 0;
    try {
        id = m_data->AddNode(v, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    setUpdatesEnabled(false);
    FillCatTree(m_view);
    if (QTreeWidgetItem *n = nodeOfTag(m_view, id)) {
        m_tv[m_view]->setCurrentItem(n);
        m_tv[m_view]->scrollToItem(n);
    }
    if (isRootMode(m_view)) {
        ListCatNodes(m_view);
        m_lv[m_view]->selectById(id);
    }
    setUpdatesEnabled(true);
}

void frmCatMainWks::RenameNode()
{
    const ViewTexts &t = texts(m_view);
    QTreeWidget *tv = m_tv[m_view];
    if (focusOnList()) {
        if (!isRootMode(m_view) || !m_lv[m_view]->hasSelection())
            return;
        QTreeWidgetItem *n = nodeOfTag(m_view, m_lv[m_view]->selectedIds().value(0));
        if (!n)
            return;
        tv->setCurrentItem(n);
    }
    QTreeWidgetItem *node = tv->currentItem();
    if (!isEntry(node))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    const QString name = OpenNewFormInputBox(QStringLiteral("Rename"), tr8(t.renameTitle), tr8(t.renamePrompt),
                                             qint16(CatalogueData::maxNameLength(viewOf(m_view))), node->text(0),
                                             QStringLiteral("Catalog"), tr8(t.renameHeader), false);
    if (name.isEmpty())
        return;
    // Any node of the tree, the root and "Unclassified" included, letter case counting.
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        if ((*it)->text(0) == name) {
            msgBox(name + QStringLiteral(" already exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
    }
    try {
        m_data->RenameNode(viewOf(m_view), id, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    FillCatTree(m_view);
    tv->setCurrentItem(nodeOfTag(m_view, id));
    if (isRootMode(m_view)) {
        ListCatNodes(m_view);
        m_lv[m_view]->selectById(id);
    }
}

void frmCatMainWks::RemoveNode()
{
    const ViewTexts &t = texts(m_view);
    QTreeWidgetItem *node = m_tv[m_view]->currentItem();
    if (!isEntry(node))
        return;
    const QString crlf = QStringLiteral("\r\n");
    if (!confirm(tr8(t.removeOneLine) + crlf + crlf + node->text(0) + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeOneTitle), MsgIcon::Question, 2))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    try {
        m_data->RemoveNodes(viewOf(m_view), {id});
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    delete node;
    NodeClick(m_view, m_tv[m_view]->currentItem());
}

void frmCatMainWks::RemoveNodes()
{
    const ViewTexts &t = texts(m_view);
    ItemListView *lv = m_lv[m_view];
    if (!isRootMode(m_view) || !lv->hasSelection())
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString names;
    for (const QString &s : lv->selectedTexts())
        names += s + crlf;
    if (!confirm(tr8(t.removeManyLine) + crlf + crlf + names + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeManyTitle), MsgIcon::Question, 2))
        return;
    const QList<qint32> ids = lv->selectedIds();
    try {
        m_data->RemoveNodes(viewOf(m_view), ids);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    for (qint32 id : ids)
        delete nodeOfTag(m_view, id);
    NodeClick(m_view, m_tv[m_view]->currentItem());
}

void frmCatMainWks::AssignWorks()
{
    const ViewTexts &t = texts(m_view);
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view) || !lv->hasSelection())
        return;
    const QTreeWidgetItem *shown = m_tv[m_view]->currentItem();
    frmCombo picker(parentWidget() ? parentWidget() : this);
    picker.Titolo = windowTitle().trimmed();
    picker.Simbolo = QStringLiteral("Catalog");
    picker.CallingFormContextId = HelpContext::CatalogWindow;
    picker.TestoLabel1 = tr8(t.assignTitle);
    picker.TestoLabel2 = tr8(t.assignHint);
    for (const CatalogueNode &n : m_data->nodes(viewOf(m_view))) {
        if (shown && isEntry(shown) && shown->data(0, LvTagRole).toInt() == n.id)
            continue;
        picker.ArrString << n.name;
        picker.ArrId << n.id;
    }
    const qint32 id = picker.ask();
    if (id > 0)
        moveSelectedWorks(id);
}

void frmCatMainWks::moveSelectedWorks(qint32 nodeId)
{
    ItemListView *lv = m_lv[m_view];
    const QList<qint32> works = lv->selectedIds();
    WaitCursor wait;
    try {
        m_data->SetWorksNode(viewOf(m_view), works, nodeId);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    // The moved works leave the list; its other rows and headers stay until the next fill.
    for (auto it = works.crbegin(); it != works.crend(); ++it)
        lv->listModel()->removeRowAt(lv->listModel()->rowOfId(*it));
    RetBool = true;
}

void frmCatMainWks::UnassignWorks()
{
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view) || !lv->hasSelection())
        return;
    if (!confirm(QStringLiteral("Do you want to unassign the selected work(s?)"), QStringLiteral("Unassign"),
                 MsgIcon::Question, 1))
        return;
    moveSelectedWorks(0);
}

void frmCatMainWks::refreshAfterWorksChange(qint32 selectId)
{
    try {
        m_data->LoadWorks();
    } catch (const std::exception &e) {
        qCWarning(lcCat) << "works:" << e.what();
    }
    RetBool = true;
    NodeClick(m_view, nodeOfTag(m_view, m_selTag[m_view]));
    if (selectId > 0 && !isRootMode(m_view))
        m_lv[m_view]->selectById(selectId);
}

void frmCatMainWks::AddWorkFromCatalog()
{
    const qint32 id = newCwks().AggiungiWork(CpsId);
    if (id > 0)
        refreshAfterWorksChange(id);
}

void frmCatMainWks::EditSelectedWork()
{
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view))
        return;
    const QList<qint32> ids = lv->selectedIds();
    if (ids.size() != 1)
        return;
    if (newCwks().ModificaWork(CpsId, ids.first()))
        refreshAfterWorksChange(ids.first());
}

void frmCatMainWks::DeleteSelectedWorks()
{
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view))
        return;
    const QList<qint32> ids = lv->selectedIds();
    bool deleted = false;
    if (ids.size() == 1)
        deleted = newCwks().EliminaWork(ids.first(), lv->selectedTexts().value(0));
    else if (ids.size() > 1)
        deleted = newCwks().EliminaWorkBatch(ids);
    if (deleted)
        refreshAfterWorksChange(0);
}

void frmCatMainWks::MakeCatalogReport()
{
    const QTreeWidgetItem *node = m_tv[m_view]->currentItem();
    ListReport(CpsName, {tr8(texts(m_view).reportPrefix) + (node ? node->text(0) : QString())},
               *m_lv[m_view]->model());
}

void frmCatMainWks::ExportCatalog()
{
    QString refusal;
    try {
        refusal = CatalogFile::ExportRefusal(*Cn, CpsId);
    } catch (const std::exception &e) {
        refusal = QString::fromUtf8(e.what());
    }
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const QString fileName = CatalogFile::FileName(CpsName);
    FolderRequest ask;
    ask.title = QStringLiteral("Save the Catalog file \"") + fileName + QStringLiteral("\" to:");
    const std::optional<QString> folder = interactive().folder(ask);
    if (!folder || folder->isEmpty())
        return;
    const QString path = QDir(*folder).filePath(fileName);
    try {
        setEnabled(false);
        WaitCursor wait;
        CatalogFile::Export(*Cn, CpsId, path);
    } catch (const RecordsetError &e) {
        setEnabled(true);
        msgBox(QStringLiteral("It has been found an error:\n") + e.message());
        return;
    } catch (const std::exception &e) {
        setEnabled(true);
        reportError(e);
        return;
    }
    setEnabled(true);
    msgBox(QStringLiteral("The file ") + fileName + QStringLiteral(" has been created correctly."), MsgButtons::Ok,
           MsgIcon::Information);
}

void frmCatMainWks::rebuildAfterCatalogChange()
{
    loadData();
    for (int i = 0; i < 2; ++i) {
        FillCatTree(i);
        NodeClick(i, rootNode(i));
    }
    RetBool = true;
    setCatalogMenus();
}

void frmCatMainWks::ImportCatalog()
{
    FileDialogRequest ask;
    ask.title = QStringLiteral("Select the Catalog file (*.vlcg)");
    ask.filter = QStringLiteral("Catalog files (*.vlcg)|*.vlcg");
    ask.initialDir = GetLastDir(QStringLiteral("Catalog"));
    const FileDialogResult chosen = interactive().fileDialog(ask);
    if (!chosen.accepted || chosen.files.isEmpty() || chosen.files.first().isEmpty())
        return;
    const QString path = chosen.files.first();
    SetLastDir(QStringLiteral("Catalog"), path);
    const QString fileName = QFileInfo(path).fileName();

    PersistedRecordset rs;
    QString refusal;
    {
        WaitCursor wait;
        try {
            rs = CatalogFile::Open(path);
            MainProgress progress(QStringLiteral("Checking data...."), rs.recordCount() * 2);
            refusal = CatalogFile::Check(rs, fileName, [&progress](int done, int) { progress.step(done); });
        } catch (const RecordsetError &e) {
            refusal = e.message();
        } catch (const std::exception &e) {
            refusal = QString::fromUtf8(e.what());
        }
    }
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    {
        frmCatImport preview(parentWidget() ? parentWidget() : this);
        preview.RsFile = &rs;
        preview.Intestazione = windowTitle().trimmed();
        if (!preview.FillGrid())
            return;
        preview.runModal();
        if (!preview.RetBool)
            return;
    }
    setEnabled(false);
    try {
        WaitCursor wait;
        MainProgress progress(QStringLiteral("Updating Data....."), rs.recordCount());
        CatalogImport::Import(*Cn, CpsId, CpsName, fileName, rs,
                              [&progress](int done, int) { progress.step(done); });
    } catch (const std::exception &e) {
        setEnabled(true);
        msgBox(QString::fromUtf8(e.what()), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setEnabled(true);
    rebuildAfterCatalogChange();
    msgBox(QStringLiteral("Done."), MsgButtons::Ok, MsgIcon::Information);
}

void frmCatMainWks::RemoveCatalog()
{
    if (!confirm(QStringLiteral("Warning. All works, mainworks and genres imported\nwith the current catalog will be "
                                "deleted. Confirm?"),
                 QStringLiteral("Remove catalog"), MsgIcon::Exclamation, 1))
        return;
    CatalogRemoval removal;
    setEnabled(false);
    try {
        WaitCursor wait;
        removal = CatalogImport::Remove(*Cn, CpsId, DataFolders.Documents);
    } catch (const std::exception &e) {
        setEnabled(true);
        reportError(e);
        return;
    }
    setEnabled(true);
    rebuildAfterCatalogChange();
    QString done = QStringLiteral("The imported catalog has been removed.");
    if (removal.kept > 0)
        done += QStringLiteral("\n%1 imported work(s) held by recordings stay in the catalog.").arg(removal.kept);
    msgBox(done, MsgButtons::Ok, MsgIcon::Information);
}

bool frmCatMainWks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        for (int i = 0; i < 2; ++i) {
            if (watched == m_tv[i]->viewport()) {
                // The Edit menu acts on the selected node, not on the one under the pointer.
                m_tv[i]->setFocus(Qt::MouseFocusReason);
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        for (int i = 0; i < 2; ++i) {
            if (watched == m_tv[i] && (key == Qt::Key_F2 || key == Qt::Key_Delete)) {
                m_lastFocus = m_tv[i];
                if (isEntry(m_tv[i]->currentItem())) {
                    if (key == Qt::Key_F2)
                        RenameNode();
                    else
                        RemoveNode();
                }
                return true;
            }
            if (watched == m_lv[i] && key == Qt::Key_F2) {
                listActivated(i);
                return true;
            }
            if (watched == m_lv[i] && key == Qt::Key_Delete) {
                if (!isRootMode(i) && m_lv[i]->count() > 0)
                    DeleteSelectedWorks();
                return true;
            }
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmCatMainWks::done(int result)
{
    SaveSplitters(this);
    PlacedDialog::done(result);
}

bool openCatMainWks(QWidget *owner, qint32 cpsId, const QString &cpsName)
{
    frmCatMainWks w(owner);
    w.CpsId = cpsId;
    w.CpsName = cpsName;
    w.runModal();
    return w.RetBool;
}

} // namespace vl
