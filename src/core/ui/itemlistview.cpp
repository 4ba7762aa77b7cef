#include "core/ui/itemlistview.h"
#include "core/ui/viewclicks.h"

#include <QCoreApplication>
#include <QItemSelection>
#include <QSet>
#include <QHeaderView>
#include <QKeyEvent>

namespace vl {

ItemListView::ItemListView(QWidget *parent) : QTreeView(parent), m_model(new ItemListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_headerSort)
            sortLvColumn(column);
    });
    RightDoubleClickIsAPress(*this);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { requestOpen(); });
}

qint32 ItemListView::currentId() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? m_model->rowId(i.row()) : 0;
}

QList<qint32> ItemListView::selectedIds() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QList<qint32> out;
    for (int r : rows)
        out << m_model->rowId(r);
    return out;
}

QStringList ItemListView::selectedTexts() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (int r : rows)
        out << m_model->rowText(r, 0);
    return out;
}

bool ItemListView::hasSelection() const
{
    return selectionModel()->hasSelection();
}

void ItemListView::selectRow(int row)
{
    selectionModel()->clearSelection();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex i = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void ItemListView::selectById(qint32 id)
{
    selectionModel()->clearSelection();
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return;
    selectRow(row);
    setFocus();
}

void ItemListView::selectIds(const QList<qint32> &ids)
{
    // One pass over the rows and one range per run of rows, however many ids.
    const QSet<qint32> wanted(ids.cbegin(), ids.cend());
    QItemSelection pick;
    int runStart = -1;
    int first = -1;
    const int rows = m_model->rowCount();
    for (int r = 0; r <= rows; ++r) {
        const bool in = r < rows && wanted.contains(m_model->rowId(r));
        if (in && runStart < 0)
            runStart = r;
        if (!in && runStart >= 0) {
            pick.select(m_model->index(runStart, 0), m_model->index(r - 1, 0));
            runStart = -1;
        }
        if (in && first < 0)
            first = r;
    }
    selectionModel()->select(pick, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (first >= 0) {
        selectionModel()->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(first, 0));
    }
}

void ItemListView::sortLvColumn(int column)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_model->setHeaderIcon(c, {});
    // The order starts ascending, so the first click sorts descending.
    const Qt::SortOrder order = m_model->sortOrder() == Qt::DescendingOrder ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_model->setHeaderIcon(column, order == Qt::DescendingOrder ? QStringLiteral("ChDown") : QStringLiteral("ChUp"));
    m_model->sort(column, order);
}

void ItemListView::autoSizeColumns()
{
    // Only the rows in sight are measured (precision 0; Qt's default measures up to 1,000 rows), so a long
    // list sizes as fast as a short one. A header double-click keeps the default.
    QHeaderView &head = *header();
    const int precision = head.resizeContentsPrecision();
    head.setResizeContentsPrecision(0);
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, std::max(head.sectionSizeHint(c), sizeHintForColumn(c)));
    head.setResizeContentsPrecision(precision);
}

void ItemListView::paintFirstScreen(const QList<ItemListRow> &rows)
{
    m_model->setRows(rows);
    showFirstScreen();
}

void ItemListView::paintFirstScreen(ItemListBytes rows)
{
    m_model->setRows(std::move(rows));
    showFirstScreen();
}

void ItemListView::showFirstScreen()
{
    // The layout runs now, not at the next event, so the first screen is painted with the scroll bar the rest
    // of the list keeps, and the last column does not narrow under the person's eyes. The scroll area shows its
    // bars in a queued call.
    executeDelayedItemsLayout();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    autoSizeColumns();
    repaint();
}

void ItemListView::requestOpen()
{
    if (m_model->rowCount() == 0)
        return;
    const qint32 id = currentId();
    if (id != 0)
        emit openRequested(id);
}

void ItemListView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        requestOpen();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace vl
