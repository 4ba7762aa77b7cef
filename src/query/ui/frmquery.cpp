/*
 * Shows a tree of criteria beside either one list or a pair of lists, a value list and its
 * results. A tree node goes through SelectCriterion to setUpCriterion, which tags the list with
 * the criterion's key, sets the headers and reads the rows. Choosing a value then runs ChooseValue
 * and LoadCriterionResults to fill the third list. Results, reports and media opening find the
 * criterion again through that tag, so it has to be set before them. Marks on single rows live in
 * the lists' delegates, not in the row data.
 */
#include "query/ui/frmquery.h"

#include "attachments/mediastore.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "core/ui/help.h"
#include "core/ui/itemlistview.h"
#include "core/ui/splitter.h"
#include "core/ui/waitcursor.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/values/twips.h"
#include "query/queryvaluelists.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

// Has to differ from LvTagRole and LvIconKeyRole, which are stored on the same tree items.
constexpr int NodeKeyRole = Qt::UserRole + 8;
const QColor ChosenValueColor(0, 0, 255);
// More rows than any window shows at once.
constexpr int FirstScreenRows = 300;

// A DbError contributes its code and message; any other exception gives its what() text, read as
// UTF-8.
QString failureText(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    return QStringLiteral("The list could not be read.\r\n")
         + (db ? QStringLiteral("Database error #%1: %2").arg(db->code()).arg(db->message())
               : QString::fromUtf8(error.what()));
}

// A row's identity in its list: its tag and, for the category lists, its sub-category's.
QString rowKey(const QModelIndex &index)
{
    // Tag 12 with sub-category 3 gives "12/3"; without a second tag it is "12/". Reading fixed
    // columns gives the same key for whichever cell of the row is asked.
    return index.siblingAtColumn(0).data(LvTagRole).toString() + QLatin1Char('/')
         + index.siblingAtColumn(1).data(LvCellTagRole).toString();
}

// The chosen value's row among the others: the rows of one custom item (one a sub-category) share their tags,
// so its texts count too.
QString valueKey(const QModelIndex &index)
{
    // Built from the row's content and not its number, so the mark stays with the value when the
    // list is sorted.
    QString key = rowKey(index);
    const QAbstractItemModel *m = index.model();
    for (int c = 0; c < m->columnCount(); ++c)
        key += QLatin1Char('\n') + m->index(index.row(), c).data(Qt::DisplayRole).toString();
    return key;
}

// Draws the chosen value in blue and a media row whose file went missing with the missing icon.
class QueryRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A valueKey; empty while no value is marked.
    QString chosen;
    // The rowKeys of media rows whose file was not found when they were opened.
    QSet<QString> missing;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString key = rowKey(index);
        // Testing for an empty mark first saves building the long key for each painted cell while
        // nothing is chosen.
        if (!chosen.isEmpty() && valueKey(index) == chosen)
            option->palette.setColor(QPalette::Text, ChosenValueColor);
        // Changes the painted icon alone; the row keeps its own, which is why rowIcon looks into
        // this set too.
        if (index.column() == 0 && missing.contains(key))
            option->icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("Dummy"));
    }
};

// Every list of the window draws its rows through one.
QueryRowDelegate &rowDelegate(const ItemListView *lv)
{
    // The unchecked cast holds because the constructor gives all three lists a QueryRowDelegate; a
    // list with another delegate must not be passed here.
    return *static_cast<QueryRowDelegate *>(lv->itemDelegate());
}

QFrame *makeFrame(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

ItemListView *makeList(QFrame *frame, const QString &name, bool multiSelect)
{
    auto *lv = new ItemListView(frame);
    lv->setObjectName(name);
    lv->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    auto *l = new QVBoxLayout(frame);
    l->setContentsMargins(twipsToPx(30), twipsToPx(30), twipsToPx(30), twipsToPx(30));
    l->addWidget(lv);
    return lv;
}

} // namespace

frmQuery::frmQuery(QWidget *parent) : MdiChild(QStringLiteral("frmQuery"), QStringLiteral("Query"), parent)
{
    setFormTag(QStringLiteral("Query"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(twipsToPx(50), 0, twipsToPx(50), 0);
    outer->setSpacing(twipsToPx(60));
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_frame1 = makeFrame(this, QStringLiteral("Frame1"));
    m_frame1->setFixedWidth(twipsToPx(2600));
    m_tv1 = new QTreeWidget(m_frame1);
    m_tv1->setObjectName(QStringLiteral("TV1"));
    m_tv1->setHeaderHidden(true);
    m_tv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *treeLayout = new QVBoxLayout(m_frame1);
    treeLayout->setContentsMargins(twipsToPx(30), twipsToPx(30), twipsToPx(30), twipsToPx(30));
    treeLayout->addWidget(m_tv1);
    body->addWidget(m_frame1);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    m_frame4 = makeFrame(this, QStringLiteral("Frame4"));
    auto *bar = new QHBoxLayout(m_frame4);
    bar->setContentsMargins(twipsToPx(120), twipsToPx(90), twipsToPx(120), twipsToPx(90));
    m_optAll = new QRadioButton(QStringLiteral("All"), m_frame4);
    m_optAll->setObjectName(QStringLiteral("OptionArr(0)"));
    m_optAll->setChecked(true);
    m_optFilter = new QRadioButton(QStringLiteral("Filter"), m_frame4);
    m_optFilter->setObjectName(QStringLiteral("OptionArr(1)"));
    m_txtSearch = new QLineEdit(m_frame4);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setMinimumWidth(twipsToPx(1800));
    m_txtSearch->setEnabled(false);
    bar->addWidget(m_optAll);
    bar->addWidget(m_optFilter);
    bar->addWidget(m_txtSearch);
    const char *captions[] = {"Help", "Report", "Apply filter"};
    // Adds the buttons in reverse, so that "Apply filter" stands next to the search field, while
    // the indexes still serve the object names and the connections.
    for (int i : {2, 1, 0}) {
        m_cmdArr[i] = new QPushButton(QString::fromLatin1(captions[i]), m_frame4);
        m_cmdArr[i]->setObjectName(QStringLiteral("cmdArr(%1)").arg(i));
        m_cmdArr[i]->setMinimumWidth(twipsToPx(1125));
        bar->addWidget(m_cmdArr[i]);
    }
    m_cmdArr[2]->setToolTip(QStringLiteral("Apply Filter"));
    m_cmdArr[2]->setEnabled(false);
    m_cmdArr[1]->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Report")));
    bar->addStretch(1);
    right->addWidget(m_frame4);

    m_panels = new QStackedWidget(this);
    m_frame2 = makeFrame(m_panels, QStringLiteral("Frame2"));
    m_lv1 = makeList(m_frame2, QStringLiteral("LV1"), true);
    m_picToSplit = new Splitter(m_panels, 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    QFrame *frameA = makeFrame(m_picToSplit, QStringLiteral("FrameA"));
    QFrame *frameB = makeFrame(m_picToSplit, QStringLiteral("FrameB"));
    // Single selection, because one value at a time determines the results; the other two lists
    // allow several rows.
    m_lv2 = makeList(frameA, QStringLiteral("LV2"), false);
    m_lv3 = makeList(frameB, QStringLiteral("LV3"), true);
    for (ItemListView *lv : {m_lv1, m_lv2, m_lv3}) {
        // A view does not own its delegate, so the list is made its parent and deletes it.
        lv->setItemDelegate(new QueryRowDelegate(lv));
    }
    m_picToSplit->setPanes(frameA, frameB);
    m_panels->addWidget(m_frame2);
    m_panels->addWidget(m_picToSplit);
    m_panels->setCurrentWidget(m_frame2);
    right->addWidget(m_panels, 1);
    m_sb = addStatusPanel(this, outer);

    // Also fires for the node that is already current, so a second click reads its list again.
    connect(m_tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { SelectCriterion(item); });
    connect(m_tv1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // A click runs the criterion on its release; keys run it here.
        if (!m_treeMouse && current)
            SelectCriterion(current);
    });
    // Mouse events of an item view arrive at its viewport, not at the view itself.
    m_tv1->viewport()->installEventFilter(this);
    // The clicked signal is not sent by setChecked, so putting the option back to All in code does
    // not come back into optionClicked.
    connect(m_optAll, &QRadioButton::clicked, this, [this] { optionClicked(0); });
    connect(m_optFilter, &QRadioButton::clicked, this, [this] { optionClicked(1); });
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    m_txtSearch->installEventFilter(this);
    connect(m_cmdArr[0], &QPushButton::clicked, this, [this] { SendHelpKey(this); });
    connect(m_cmdArr[1], &QPushButton::clicked, this, [this] { MakeListReport(); });
    connect(m_cmdArr[2], &QPushButton::clicked, this, [this] { applyFilter(); });
    connect(m_lv2, &QAbstractItemView::clicked, this, [this] { ChooseValue(); });
    m_lv2->installEventFilter(this);
    for (ItemListView *lv : {m_lv1, m_lv2, m_lv3})
        connect(lv, &ItemListView::openRequested, this, [this, lv] { openRow(lv); });
    for (ItemListView *lv : {m_lv1, m_lv3}) {
        connect(lv, &QAbstractItemView::clicked, this, [this, lv] { listClicked(lv); });
        lv->installEventFilter(this);
    }
    m_frame4->installEventFilter(this);
}

void frmQuery::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Report")));
    setWindowTitle(QStringLiteral("  Query and Reports"));
    setHelpContextId(this, HelpContext::QueryWindow);
    // 40 is the starting position when LoadSplitters reports that it restored nothing.
    if (!LoadSplitters(this))
        m_picToSplit->setSplitterPos(40);
    if (IMainWindow *mw = mainWindow()) {
        mw->AddWindowTab(QStringLiteral("Query"), formTag(), QStringLiteral("Report"));
        // Remembered so that onClosing removes the tab only if this window added one.
        m_tabAdded = true;
    }
    BuildCriteriaTree();
}

void frmQuery::onClosing()
{
    if (m_tabAdded)
        if (IMainWindow *mw = mainWindow())
            mw->RimuoviTab(formTag());
    SaveSplitters(this);
}

void frmQuery::onActivated()
{
    if (IMainWindow *mw = mainWindow())
        mw->AttivaTab(formTag());
}

bool frmQuery::valueListsShown() const
{
    return m_panels->currentWidget() == m_picToSplit;
}

QString frmQuery::statusText() const
{
    return m_sb ? m_sb->text() : QString();
}

void frmQuery::BuildCriteriaTree()
{
    m_tv1->clear();
    m_nodes.clear();
    QTreeWidgetItem *root = nullptr;
    for (const QueryCriterion &c : QueryCriteria()) {
        // Other entries go under the last root seen, so the criteria table has to list a root
        // before its children.
        auto *item = c.shape == CriterionShape::Root ? new QTreeWidgetItem(m_tv1) : new QTreeWidgetItem(root);
        item->setText(0, c.text);
        item->setIcon(0, IconRegistry::icon(ImageList::IL16, c.icon));
        item->setData(0, NodeKeyRole, c.key);
        item->setData(0, LvIconKeyRole, c.icon);
        if (c.shape == CriterionShape::Root) {
            item->setData(0, LvTagRole, QStringLiteral("Root"));
            root = item;
        }
        // Lets nodes be found by key, as the lookup of "1#R" below does.
        m_nodes.insert(c.key, item);
    }
    if (QTreeWidgetItem *first = m_nodes.value(QStringLiteral("1#R")))
        first->setExpanded(true);
    // The window starts without a chosen criterion. The handler of currentItemChanged ignores the
    // null item, and optionClicked and applyFilter do no loading while nothing is selected.
    m_tv1->setCurrentItem(nullptr);
    m_tv1->clearSelection();
}

bool frmQuery::IsCriterionNodeSelected() const
{
    return !m_tv1->selectedItems().isEmpty();
}

// Has to run when a list gets new rows: ids repeat between lists, so a leftover missing key "12/"
// would put the missing icon on row 12 of an unrelated list.
void frmQuery::forgetRows(ItemListView *lv)
{
    QueryRowDelegate &d = rowDelegate(lv);
    d.chosen.clear();
    d.missing.clear();
}

// Empties the list as well. Header icons and numeric flags are set back column by column, because
// LoadCriterionResults may have marked a column numeric for the last criterion.
void frmQuery::SetColumnHeaders(ItemListView *lv, const QStringList &headers)
{
    ItemListModel *m = lv->listModel();
    m->clear();
    m->setColumnCount(static_cast<int>(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        m->setHeaderText(c, headers.at(c));
        m->setHeaderIcon(c, {});
        m->setColumnNumeric(c, false);
    }
}

// Reads the list of a criterion into the view, with a first screen of rows ahead of the rest where
// the loader supports it. Exceptions from the loader pass through to setUpCriterion.
void frmQuery::fillList(ItemListView *lv, ValueList list)
{
    forgetRows(lv);
    ItemListModel *m = lv->listModel();
    bool shown = false;
    // The callback refers to the local flag, so it may be called during LoadValueList but must not
    // be kept beyond it.
    const ValueListFirstStep first{FirstScreenRows, [lv, &shown](const ItemListBytes &rows) {
                                       lv->paintFirstScreen(rows);
                                       shown = true;
                                   }};
    ItemListBytes rows = LoadValueList(*Cn, list, m_txtSearch->text(), WKeyNames, &first);
    if (shown) {
        // The whole list replaces the first screen's rows (the header keeps its widths through the reset):
        // adding the rest after them would hold a second copy of the list while it is moved.
        m->setRows(std::move(rows));
        return;
    }
    // Painting stops until rows and column widths are both in place, so the list is not drawn with
    // the old widths first. It is switched off after the load, so a load that throws cannot leave
    // the view frozen.
    lv->setUpdatesEnabled(false);
    m->setRows(std::move(rows));
    lv->autoSizeColumns();
    lv->setUpdatesEnabled(true);
}

void frmQuery::reportFailure(const QString &text)
{
    // An empty text is how the loading methods report success.
    if (!text.isEmpty())
        msgBox(text, MsgButtons::Ok, MsgIcon::Critical);
}

void frmQuery::SelectCriterion(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QString key = node->data(0, NodeKeyRole).toString();
    QString failure;
    {
        // The block ends the wait cursor before reportFailure opens its message box.
        WaitCursorGuard busy(*this);
        failure = setUpCriterion(node, key);
    }
    reportFailure(failure);
}

// Returns the failure text, or an empty string when the list was filled or the node has none.
QString frmQuery::setUpCriterion(QTreeWidgetItem *node, const QString &key)
{
    // A different criterion starts unfiltered, while the same one keeps its search text; that is
    // how applyFilter can simply select the node again. This has to come before fillList, which
    // reads the search field.
    if (m_optionTag != key) {
        m_optAll->setChecked(true);
        resetSearch();
        m_optionTag = key;
    }
    // A root has no list of its own, so choosing it empties all three lists and the method returns
    // below.
    if (node->data(0, LvTagRole).toString() == QLatin1String("Root")) {
        m_lv1->listModel()->clear();
        m_lv2->listModel()->clear();
        m_lv3->listModel()->clear();
    }
    // A sort the user left on the list must not carry over to the new rows, which arrive in their
    // own order.
    m_lv1->listModel()->clearSort();
    m_lv2->listModel()->clearSort();
    const QueryCriterion *c = FindCriterion(key);
    if (!c || c->shape == CriterionShape::Root)
        return {};
    // Tags, headers and the Report target first, so that a failing list leaves nothing of the last criterion.
    ItemListView *first = c->shape == CriterionShape::Direct ? m_lv1 : m_lv2;
    // LoadCriterionResults, CriterionCaption and openRow read this tag to learn which criterion
    // the list belongs to.
    first->setTag(key);
    SetColumnHeaders(first, c->listHeaders);
    if (c->shape == CriterionShape::Direct) {
        m_panels->setCurrentWidget(m_frame2);
        m_reportTarget = QStringLiteral("LV1");
    } else {
        // This also drops the results of the previous criterion; the list stays empty until a
        // value is chosen.
        SetColumnHeaders(m_lv3, c->resultHeaders);
        m_panels->setCurrentWidget(m_picToSplit);
        m_reportTarget = QStringLiteral("LV3");
    }
    try {
        fillList(first, c->list);
    } catch (const std::exception &e) {
        first->listModel()->clear(); // rows of a first screen are not left behind
        return failureText(e);
    }
    return {};
}

// Runs on a click or Enter in the value list: marks the selected value, then loads its results.
void frmQuery::ChooseValue()
{
    if (m_lv2->count() == 0)
        return;
    const int r = selectedRow(m_lv2);
    if (r < 0)
        return;
    rowDelegate(m_lv2).chosen = valueKey(m_lv2->model()->index(r, 0));
    // The mark is delegate state the model knows nothing of, so the repaint has to be asked for.
    m_lv2->viewport()->update();
    QString failure;
    {
        WaitCursorGuard busy(*this);
        // Hidden while its rows are replaced. LoadCriterionResults turns a std::exception from
        // reading into a text, so such a failure still reaches the show() below.
        m_lv3->hide();
        failure = LoadCriterionResults();
        m_lv3->show();
    }
    reportFailure(failure);
}

QString frmQuery::LoadCriterionResults()
{
    QString failure;
    ItemListModel *m = m_lv3->listModel();
    // Cleared before loading, so a failed load leaves an empty list and not the results of another
    // value.
    m->clear();
    m->clearSort();
    const QueryCriterion *c = FindCriterion(m_lv2->Tag());
    const int r = selectedRow(m_lv2);
    if (c && c->shape == CriterionShape::Value && c->load && r >= 0) {
        const QueryResultRow &value = m_lv2->listModel()->row(r);
        try {
            // The second cell's tag carries the sub-category for category lists; where it holds no
            // number, toInt gives 0.
            QueryResults res = c->load(*Cn, QueryValue{value.id, value.cell(1).tag.toInt()});
            // A loader may rename single columns; the others keep the headers set by
            // setUpCriterion.
            for (const auto &[column, text] : res.headerTexts)
                m->setHeaderText(column, text);
            // A negative number means that the result has no numeric column.
            if (res.numericColumn >= 0)
                m->setColumnNumeric(res.numericColumn, true);
            forgetRows(m_lv3);
            m->setRows(std::move(res.rows));
        } catch (const std::exception &e) {
            failure = failureText(e);
        }
    }
    m_lv3->autoSizeColumns();
    return failure;
}

// Prepares title and subtitles for the list the report is aimed at. If the tag leads to no
// criterion of the fitting shape, the earlier texts stay.
void frmQuery::CriterionCaption()
{
    if (m_reportTarget == QLatin1String("LV1")) {
        if (const QueryCriterion *c = FindCriterion(m_lv1->Tag()); c && c->shape == CriterionShape::Direct) {
            m_reportTitle = c->reportTitle;
            m_reportSubTitles = CriterionSubTitles(*c, {}, {}, {});
        }
    } else if (m_reportTarget == QLatin1String("LV3")) {
        if (const QueryCriterion *c = FindCriterion(m_lv2->Tag()); c && c->shape == CriterionShape::Value) {
            const int r = selectedRow(m_lv2);
            // With no value selected an empty row stands in, so the subtitles are built without
            // value texts.
            const QueryResultRow row = r >= 0 ? m_lv2->listModel()->row(r) : QueryResultRow{};
            m_reportTitle = c->reportTitle;
            m_reportSubTitles = CriterionSubTitles(*c, row.text(0), row.text(1), row.text(2));
        }
    }
}

void frmQuery::MakeListReport()
{
    ItemListView *lv = m_reportTarget == QLatin1String("LV1") ? m_lv1
                     : m_reportTarget == QLatin1String("LV3") ? m_lv3
                                                              : nullptr;
    // Without a target, which is the case until a criterion with a list has been chosen, or with
    // an empty list, there is no report.
    if (!lv || lv->count() == 0)
        return;
    // Has to run first, as it fills the two members passed on in the next call.
    CriterionCaption();
    ListReport(m_reportTitle, m_reportSubTitles, *lv->model());
}

void frmQuery::OpenQueryCard(int kind, qint32 id)
{
    static const char *const codes[] = {"Cps", "Pfr", "Rec", "UserDef"};
    // Kinds count from 1, so kind 3 reads codes[2], "Rec"; anything outside 1 to 4 is ignored.
    if (kind < 1 || kind > 4)
        return;
    OpenCard(id, QString::fromLatin1(codes[kind - 1]));
}

void frmQuery::OpenSelectedMediaFile(ItemListView *lv)
{
    const int r = selectedRow(lv);
    if (r < 0)
        return;
    // The path is put together from cell 5, the folder, and cell 1, the file name, so media lists
    // have to keep these columns in place.
    const QueryResultRow &row = lv->listModel()->row(r);
    // Covers rows loaded as missing and rows marked below on an earlier try; a marked row is not
    // tried again until the list is refilled.
    if (rowIcon(lv, r) == QLatin1String("Dummy"))
        return;
    // Only a file that is there now goes to the desktop; a path stored in another system's form is not one.
    const QString path = MediaLocation(row.text(5), row.text(1));
    if (!QFileInfo(path).isFile()) {
        // Remembers the row by key, so the mark survives sorting, and the repaint then shows the
        // missing icon.
        rowDelegate(lv).missing.insert(rowKey(lv->model()->index(r, 0)));
        lv->viewport()->update();
        return;
    }
    ShellOpen(path);
}

// Searches by key because sorting may have moved the row; -1 when no value is marked or its row is
// no longer in the list.
int frmQuery::chosenValueRow() const
{
    const QString chosen = rowDelegate(m_lv2).chosen;
    for (int r = 0; !chosen.isEmpty() && r < m_lv2->count(); ++r)
        if (valueKey(m_lv2->model()->index(r, 0)) == chosen)
            return r;
    return -1;
}

QString frmQuery::rowIcon(ItemListView *lv, int row) const
{
    if (row < 0 || row >= lv->count())
        return {};
    // The mark made on a failed opening takes precedence over the icon the row was loaded with.
    if (rowDelegate(lv).missing.contains(rowKey(lv->model()->index(row, 0))))
        return QStringLiteral("Dummy");
    return lv->listModel()->row(row).icon;
}

int frmQuery::selectedRow(const ItemListView *lv)
{
    const QModelIndex current = lv->currentIndex();
    // The current row can be unselected, for instance after Ctrl+click in a list with multiple
    // selection, so it counts only while selected. With rows 2 and 5 selected and 5 current, the
    // result is 5.
    if (current.isValid() && lv->selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = lv->selectionModel()->selectedRows();
    // Otherwise the first entry of the selection is used; -1 tells callers that there is none.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmQuery::openRow(ItemListView *lv)
{
    const int r = selectedRow(lv);
    if (r < 0)
        return;
    const QueryResultRow &row = lv->listModel()->row(r);
    static const QStringList cardIcons{QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("Recordings"),
                                       QStringLiteral("User")};
    // The row's icon tells its card kind, whichever criterion listed it. The order matches the
    // codes in OpenQueryCard: "p" is at index 1, passed on as kind 2, "Pfr".
    const auto kind = cardIcons.indexOf(row.icon);
    if (kind >= 0) {
        OpenQueryCard(static_cast<int>(kind) + 1, row.id);
        return;
    }
    static const QStringList mediaByCard{QStringLiteral("81#C"), QStringLiteral("82#C"), QStringLiteral("83#C"),
                                         QStringLiteral("84#C")};
    // Rows without a card icon open as files in media lists only. The first list carries its own
    // tag; the result list has none and is judged by the value list's.
    if ((lv == m_lv1 && m_lv1->Tag() == QLatin1String("80#C")) || (lv == m_lv3 && mediaByCard.contains(m_lv2->Tag())))
        OpenSelectedMediaFile(lv);
}

void frmQuery::listClicked(ItemListView *lv)
{
    m_sb->clear();
    const auto selected = lv->selectionModel()->selectedRows().size();
    // A single selected row shows no count.
    if (selected > 1)
        m_sb->setText(QStringLiteral("Selected items: %1").arg(selected));
    const QModelIndex current = lv->currentIndex();
    // Rows are numbered from 1 for the user: row 0 reads "Item #1".
    if (current.isValid())
        lv->setToolTip(QStringLiteral("Item #%1").arg(current.row() + 1));
}

void frmQuery::resetSearch()
{
    m_txtSearch->clear();
    m_txtSearch->setEnabled(false);
    // Needed besides searchChanged, which does not run when the field was already empty.
    m_cmdArr[2]->setEnabled(false);
}

void frmQuery::optionClicked(int index)
{
    QTreeWidgetItem *selected = m_tv1->selectedItems().value(0);
    if (!selected) {
        // Nothing to filter yet: the option stays on All.
        m_optAll->setChecked(true);
        return;
    }
    // Choosing Filter just opens the search field; the rows stay as they are until the filter is
    // applied.
    if (index == 1) {
        m_txtSearch->setEnabled(true);
        m_txtSearch->setFocus();
        return;
    }
    // Comes before the reload below, which would otherwise read the list with the old search text.
    resetSearch();
    // The list is read again only if a filter was applied and the selected node is the one the
    // options belong to.
    if (m_filterApplied && m_optionTag == selected->data(0, NodeKeyRole).toString()) {
        SelectCriterion(selected);
        m_filterApplied = false;
    }
}

void frmQuery::searchChanged()
{
    // Blanks around the text do not count: " a " has one character and leaves the button disabled,
    // "ab" enables it.
    m_cmdArr[2]->setEnabled(m_txtSearch->text().trimmed().size() >= 2);
}

void frmQuery::applyFilter()
{
    QTreeWidgetItem *selected = m_tv1->selectedItems().value(0);
    if (!selected)
        return;
    // Tells optionClicked that going back to All has to reload the list.
    m_filterApplied = true;
    SelectCriterion(selected);
}

bool frmQuery::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_tv1->viewport()
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)) {
        // A right click neither switches the criterion nor holds back the next click.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return true;
        // The filter sees the press before the tree does, so the flag is already set when the
        // press changes the current item, and that change does not load the criterion a second
        // time. The release clears it for the keyboard.
        m_treeMouse = type != QEvent::MouseButtonRelease;
    } else if (type == QEvent::KeyPress && (watched == m_txtSearch || watched == m_lv2)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_lv2)
                ChooseValue();
            else if (m_cmdArr[2]->isEnabled())
                applyFilter();
            // Enter is consumed even if the filter button is disabled, so it has no further effect
            // in the field or the list.
            return true;
        }
    } else if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && (watched == m_lv1 || watched == m_lv3)) {
        // The selection count belongs to the list last clicked and is dropped when either list
        // gains or loses the focus.
        m_sb->clear();
    } else if (watched == m_frame4 && type == QEvent::MouseButtonDblClick) {
        // Inside the main window the surrounding sub-window has to be fitted, not the form in it;
        // without one the form itself is.
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        FitFormToMdi(sub ? *static_cast<QWidget *>(sub) : *static_cast<QWidget *>(this));
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void openQueryWindow(QWidget *mdiArea)
{
    auto *w = new frmQuery;
    if (auto *area = qobject_cast<QMdiArea *>(mdiArea)) {
        QMdiSubWindow *sub = area->addSubWindow(w);
        // Closing deletes the sub-window and with it the form, which is its child, so no pointer
        // to the form is kept here.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        w->show();
    }
}

} // namespace vl
