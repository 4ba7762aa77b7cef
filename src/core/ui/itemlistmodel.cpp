#include "core/ui/itemlistmodel.h"

#include "core/iconregistry.h"
#include "core/ui/listrows.h"

#include <QFont>
#include <QPixmap>
#include <algorithm>
#include <numeric>

namespace vl {

ItemListModel::ItemListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    setColumnCount(1);
}

void ItemListModel::setColumnCount(int n)
{
    beginResetModel();
    m_columns = std::max(1, n);
    m_headers.resize(m_columns);
    m_headerIcons.resize(m_columns);
    // A list shared by several panels is set up anew by each: no panel's number columns linger.
    m_numeric.fill(false, m_columns);
    if (m_sortColumn >= m_columns)
        m_sortColumn = -1;
    endResetModel();
}

void ItemListModel::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= m_columns)
        return;
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString ItemListModel::headerText(int column) const
{
    return column >= 0 && column < m_columns ? m_headers.at(column) : QString();
}

void ItemListModel::setHeaderIcon(int column, const QString &key)
{
    if (column < 0 || column >= m_columns)
        return;
    m_headerIcons[column] = key;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ItemListModel::setColumnNumeric(int column, bool numeric)
{
    if (column >= 0 && column < m_columns)
        m_numeric[column] = numeric;
}

void ItemListModel::setRows(QList<ItemListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    applySort();
    endResetModel();
}

void ItemListModel::clear()
{
    setRows({});
}

void ItemListModel::appendRow(const ItemListRow &row)
{
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(row);
    endInsertRows();
}

void ItemListModel::appendRows(QList<ItemListRow> rows)
{
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    if (m_rows.isEmpty())
        m_rows = std::move(rows);
    else
        m_rows.append(std::move(rows));
    endInsertRows();
}

void ItemListModel::setRowText(int r, const QString &text)
{
    if (r < 0 || r >= m_rows.size())
        return;
    if (m_rows[r].texts.isEmpty())
        m_rows[r].texts << text;
    else
        m_rows[r].texts[0] = text;
    emit dataChanged(index(r, 0), index(r, 0));
}

void ItemListModel::setRowTexts(int r, const QStringList &texts)
{
    if (r < 0 || r >= m_rows.size())
        return;
    m_rows[r].texts = texts;
    emit dataChanged(index(r, 0), index(r, m_columns - 1));
}

void ItemListModel::removeRowAt(int r)
{
    if (r < 0 || r >= m_rows.size())
        return;
    beginRemoveRows({}, r, r);
    m_rows.removeAt(r);
    endRemoveRows();
}

int ItemListModel::rowOfId(qint32 id) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).id == id)
            return r;
    return -1;
}

int ItemListModel::rowOfTag(const QString &tag) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).tagText() == tag)
            return r;
    return -1;
}

int ItemListModel::findPrefix(const QString &prefix) const
{
    if (prefix.isEmpty())
        return -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        const ItemListRow &row = m_rows.at(r);
        if (!row.texts.isEmpty() && row.texts.first().startsWith(prefix, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

void ItemListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_sortColumn = column;
    m_sortOrder = order;
    applySort();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ItemListModel::clearSort()
{
    m_sortColumn = -1;
}

void ItemListModel::resort()
{
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

void ItemListModel::applySort()
{
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return;
    const int c = m_sortColumn;
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    std::vector<int> order(std::size_t(m_rows.size()));
    std::iota(order.begin(), order.end(), 0);
    if (m_numeric.at(c)) {
        std::vector<std::optional<double>> keys;
        keys.reserve(order.size());
        for (const ItemListRow &row : std::as_const(m_rows))
            keys.push_back(ListCellNumber(c < row.texts.size() ? row.texts.at(c) : QString()));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ListNumberBefore(keys[std::size_t(a)], keys[std::size_t(b)], !desc);
        });
    } else {
        // Sort keys once per row: far cheaper than collating pairs of texts over and over.
        std::vector<QByteArray> keys;
        keys.reserve(order.size());
        for (const ItemListRow &row : std::as_const(m_rows))
            keys.push_back(ListTextKey(c < row.texts.size() ? row.texts.at(c) : QString()));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return desc ? keys[std::size_t(b)] < keys[std::size_t(a)] : keys[std::size_t(a)] < keys[std::size_t(b)];
        });
    }
    QList<ItemListRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted.append(std::move(m_rows[i]));
    m_rows = std::move(sorted);
}

QString ItemListModel::iconKey(const ItemListRow &row, int column)
{
    const QString key = row.cell(column).icon;
    return key.isEmpty() && column == 0 ? row.icon : key;
}

void ItemListModel::setIconProvider(std::function<QIcon(const QString &)> provider)
{
    m_iconProvider = std::move(provider);
    m_icons.clear();
}

QIcon ItemListModel::iconFor(const QString &key) const
{
    if (m_iconProvider)
        return m_iconProvider(key);
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    const QIcon icon = IconRegistry::icon(ImageList::IL16, key);
    m_icons.insert(key, icon);
    return icon;
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ItemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ItemListRow &row = m_rows.at(index.row());
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.text(c);
    case Qt::DecorationRole: {
        const QString key = iconKey(row, c);
        const QIcon icon = key.isEmpty() ? QIcon() : iconFor(key);
        if (!icon.isNull())
            return icon;
        if (c == 0) {
            // A row without a picture keeps the picture's place, so that the texts of all rows line up.
            static const QIcon blank = [] {
                QPixmap p(16, 16);
                p.fill(Qt::transparent);
                return QIcon(p);
            }();
            return blank;
        }
        return {};
    }
    case LvIconKeyRole: {
        const QString key = iconKey(row, c);
        return key.isEmpty() ? QVariant() : QVariant(key);
    }
    case Qt::FontRole:
        if (row.cell(c).bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole: {
        const QColor color = row.cell(c).color.isValid() ? row.cell(c).color : row.color;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case LvTagRole:
        return row.tag.isEmpty() ? QVariant(row.id) : QVariant(row.tag);
    case LvCellTagRole: {
        const QString tag = row.cell(c).tag;
        return tag.isEmpty() ? QVariant() : QVariant(tag);
    }
    default:
        return {};
    }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.at(section);
    if (role == Qt::DecorationRole && !m_headerIcons.at(section).isEmpty()) {
        const QIcon icon = iconFor(m_headerIcons.at(section));
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return {};
}

} // namespace vl
