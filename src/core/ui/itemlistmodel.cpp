/*
 * Serves rows of texts, icons, colours and tags to Qt views as a sortable table. The rows stay in
 * m_rows in the order they were added, while m_order lists their stored indexes in display order.
 * Sorting and removing change only m_order, and each access by view row goes through it first.
 * Replacing all the rows applies the current sort again, but appended or edited rows stay where
 * they are until resort() or sort() is called.
 */
#include "core/ui/itemlistmodel.h"

#include "core/iconregistry.h"
#include "core/ui/listrows.h"

#include <QFont>
#include <QPixmap>
#include <algorithm>
#include <numeric>

namespace vl {

ItemListModel::ItemListModel(QObject *parent) : QAbstractTableModel(parent)
{
    setColumnCount(1);
}

void ItemListModel::setColumnCount(int n)
{
    beginResetModel();
    // There is at least one column, even when 0 is asked for. Header texts and icons of columns
    // that remain are kept, and a sort on a column that is gone is dropped.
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

// Takes effect at the next sort; the present order is left alone.
void ItemListModel::setColumnNumeric(int column, bool numeric)
{
    if (column >= 0 && column < m_columns)
        m_numeric[column] = numeric;
}

void ItemListModel::setRows(const QList<ItemListRow> &rows)
{
    setRows(ItemListBytes(rows));
}

void ItemListModel::setRows(ItemListBytes rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    resetOrder();
    applySort();
    endResetModel();
}

// Puts the rows back in stored order, the starting point for applySort().
void ItemListModel::resetOrder()
{
    m_order.resize(size_t(m_rows.size()));
    std::iota(m_order.begin(), m_order.end(), 0u);
}

void ItemListModel::clear()
{
    setRows(ItemListBytes());
}

void ItemListModel::appendRow(const ItemListRow &row)
{
    appendRows({row});
}

void ItemListModel::appendRows(const QList<ItemListRow> &rows)
{
    if (rows.isEmpty())
        return;
    // Qt wants the first and last new row, both inclusive: 3 rows added to 5 are announced as 5 to
    // 7.
    beginInsertRows({}, int(m_order.size()), int(m_order.size() + size_t(rows.size()) - 1));
    for (const ItemListRow &row : rows) {
        // The index comes from m_rows, not from m_order, which is shorter once rows have been
        // removed.
        m_order.push_back(quint32(m_rows.size()));
        m_rows.append(row);
    }
    endInsertRows();
}

void ItemListModel::setRowText(int r, const QString &text)
{
    if (r < 0 || r >= rowCount())
        return;
    // Only the first text changes; the row's other texts are read and written back with it.
    QStringList texts = row(r).texts;
    if (texts.isEmpty())
        texts << text;
    else
        texts[0] = text;
    m_rows.setTexts(m_order[size_t(r)], texts);
    emit dataChanged(index(r, 0), index(r, 0));
}

void ItemListModel::setRowTexts(int r, const QStringList &texts)
{
    if (r < 0 || r >= rowCount())
        return;
    m_rows.setTexts(m_order[size_t(r)], texts);
    emit dataChanged(index(r, 0), index(r, m_columns - 1));
}

void ItemListModel::removeRowAt(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    beginRemoveRows({}, r, r);
    // The stored row remains in m_rows, so the indexes held for the other rows stay valid.
    m_order.erase(m_order.begin() + r);
    endRemoveRows();
}

void ItemListModel::removeIds(const QSet<qint32> &ids)
{
    if (ids.isEmpty())
        return;
    // The rows to drop may be scattered, so one reset stands in for a removal signal per stretch
    // of rows.
    beginResetModel();
    std::erase_if(m_order, [&](quint32 stored) { return ids.contains(m_rows.id(stored)); });
    endResetModel();
}

int ItemListModel::rowOfId(qint32 id) const
{
    // Searches in display order, so with duplicate ids the topmost row is found.
    for (size_t r = 0; r < m_order.size(); ++r)
        if (m_rows.id(m_order[r]) == id)
            return int(r);
    return -1;
}

int ItemListModel::rowOfTag(const QString &tag) const
{
    bool numeric = false;
    const qint32 id = tag.toInt(&numeric);
    // The text must be exactly how the number is written: "7" can match id 7, but "007" and "+7"
    // cannot. A row with a tag of its own is compared by that tag alone, in line with what
    // LvTagRole returns.
    numeric = numeric && QString::number(id) == tag;
    for (size_t r = 0; r < m_order.size(); ++r) {
        const quint32 s = m_order[r];
        if (m_rows.hasTag(s) ? m_rows.tag(s) == tag : numeric && m_rows.id(s) == id)
            return int(r);
    }
    return -1;
}

int ItemListModel::findPrefix(const QString &prefix) const
{
    if (prefix.isEmpty())
        return -1;
    // Plain ASCII on both sides is compared in place; any other text is converted first.
    const QByteArray bytes = prefix.toUtf8();
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    for (size_t r = 0; r < m_order.size(); ++r) {
        const QByteArrayView text = m_rows.bytes(m_order[r], 0);
        // Only the row's leading bytes, as many as the prefix has, need to be ASCII for the quick
        // comparison. Other rows take the slow way even for an ASCII prefix, because some other
        // characters fold to ASCII letters, such as the Kelvin sign to "k".
        if (ascii && text.size() >= bytes.size()
            && std::all_of(text.begin(), text.begin() + bytes.size(), [](char c) { return uchar(c) < 0x80; })) {
            if (qstrnicmp(text.data(), bytes.constData(), size_t(bytes.size())) == 0)
                return int(r);
            continue;
        }
        if (QString::fromUtf8(text).startsWith(prefix, Qt::CaseInsensitive))
            return int(r);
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
    // The rows keep their present order; resort() and setRows() just stop sorting.
    m_sortColumn = -1;
}

void ItemListModel::resort()
{
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

// Reorders m_order without telling the views, so callers wrap it in a model reset or the layout
// signals. It starts from the present order and sorts stably, so rows equal in this column keep
// the order of an earlier sort.
void ItemListModel::applySort()
{
    if (m_sortColumn < 0 || m_order.size() < 2)
        return;
    const int c = m_sortColumn;
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    if (m_numeric.at(c)) {
        // Keys are parsed once per row rather than once per comparison. They are indexed by stored
        // row, so the vector has the size of m_rows even when m_order is shorter.
        std::vector<std::optional<double>> keys(size_t(m_rows.size()));
        for (const quint32 s : m_order)
            keys[s] = ListCellNumber(m_rows.text(s, c));
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](quint32 a, quint32 b) { return ListNumberBefore(keys[a], keys[b], !desc); });
        return;
    }
    // Plain ASCII cells compare by keys made from their bytes, the others (and a pair with one of them) by
    // the collation on their bytes: one order either way, without a text made or a key of ICU for most rows.
    QByteArray keyBytes;
    // The keys lie end to end in one buffer, and key s runs from keyStart[s] up to keyStart[s +
    // 1]; the extra last entry closes the final key. Keys of 3, 5 and 4 bytes give 0, 3, 8 and 12,
    // so the second takes bytes 3 to 7. Removed rows are included to keep the indexes matching.
    std::vector<quint32> keyStart(size_t(m_rows.size()) + 1, 0);
    std::vector<bool> ascii(size_t(m_rows.size()), false);
    for (qsizetype s = 0; s < m_rows.size(); ++s) {
        keyStart[size_t(s)] = quint32(keyBytes.size());
        ascii[size_t(s)] = ListAsciiKey(m_rows.bytes(s, c), keyBytes);
    }
    keyStart.back() = quint32(keyBytes.size());
    // Both ways of comparing must agree on one order, as std::stable_sort needs a consistent
    // comparison when ASCII and other cells are mixed. A change to the key format has to keep to
    // the order of ListTextCompare().
    const auto less = [&](quint32 a, quint32 b) {
        if (ascii[a] && ascii[b]) {
            const QByteArrayView ka(keyBytes.constData() + keyStart[a], keyStart[a + 1] - keyStart[a]);
            const QByteArrayView kb(keyBytes.constData() + keyStart[b], keyStart[b + 1] - keyStart[b]);
            return ka.compare(kb) < 0;
        }
        return ListTextCompare(m_rows.bytes(a, c), m_rows.bytes(b, c)) < 0;
    };
    std::stable_sort(m_order.begin(), m_order.end(),
                     [&](quint32 a, quint32 b) { return desc ? less(b, a) : less(a, b); });
}

QString ItemListModel::iconKey(qsizetype stored, int column) const
{
    // A cell's own icon comes first; the row's icon stands in for it in column 0 only.
    const QString key = m_rows.cell(stored, column).icon;
    return key.isEmpty() && column == 0 ? m_rows.icon(stored) : key;
}

void ItemListModel::setIconProvider(std::function<QIcon(const QString &)> provider)
{
    m_iconProvider = std::move(provider);
    m_icons.clear();
}

QIcon ItemListModel::iconFor(const QString &key) const
{
    // A provider is asked each time and its icons are not kept here. Icons from the registry are
    // cached by key, null ones included, so an unknown key is looked up only once.
    if (m_iconProvider)
        return m_iconProvider(key);
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    QIcon icon = IconRegistry::icon(ImageList::IL16, key);
    m_icons.insert(key, icon);
    return icon;
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int ItemListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_order.size())
        return {};
    const quint32 s = m_order[size_t(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_rows.text(s, c);
    case Qt::DecorationRole: {
        const QString key = iconKey(s, c);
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
        const QString key = iconKey(s, c);
        return key.isEmpty() ? QVariant() : QVariant(key);
    }
    case Qt::FontRole:
        if (m_rows.cell(s, c).bold) {
            // Only the weight is set, so Qt's styled delegate takes family and size from the
            // view's font.
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole: {
        const ListCell cell = m_rows.cell(s, c);
        // The cell's colour goes before the row's. With neither set, the empty value leaves the
        // view its palette colour.
        const QColor color = cell.color.isValid() ? cell.color : m_rows.color(s);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case LvTagRole:
        // A row without a tag answers with its id as a number, while a tagged one gives its tag.
        return m_rows.hasTag(s) ? QVariant(m_rows.tag(s)) : QVariant(m_rows.id(s));
    case LvCellTagRole: {
        const QString tag = m_rows.cell(s, c).tag;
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
