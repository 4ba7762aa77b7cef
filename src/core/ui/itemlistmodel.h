#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>

namespace vl {

// One row of an item list: the id (the list item's tag), a text per column, an IL16 key and a text colour.
struct ItemListRow
{
    qint32 id = 0;
    QStringList texts;
    QString icon;
    QColor color; // invalid: the view's own
};

// The rows of a long item list, filled at once from one query. Sorting is by a column's text in the
// catalogue's letter order (case-insensitive) or, for a numeric column, by its number; a list once sorted
// keeps its order through later fills. A row's id is its data under LvTagRole.
class ItemListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ItemListModel(QObject *parent = nullptr);

    void setColumnCount(int n);
    void setHeaderText(int column, const QString &text);
    QString headerText(int column) const;
    void setHeaderIcon(int column, const QString &key); // empty: none
    // A numeric column sorts by the number its text starts with (ListCellNumber); others as text.
    void setColumnNumeric(int column, bool numeric);

    void setRows(QList<ItemListRow> rows);
    void clear();
    const ItemListRow &row(int r) const { return m_rows.at(r); }
    void appendRow(const ItemListRow &row);
    void setRowText(int r, const QString &text);
    // Every column's text of a row; the row keeps its id, icon and place.
    void setRowTexts(int r, const QStringList &texts);
    void removeRowAt(int r);
    // Row of the first item with that id; -1 when none.
    int rowOfId(qint32 id) const;
    // Row of the first item whose first text starts with the prefix, letter case ignored; -1 when none.
    int findPrefix(const QString &prefix) const;

    // Sort state: -1 while the list was never sorted.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sort(int column, Qt::SortOrder order) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void applySort();
    QIcon iconFor(const QString &key) const;

    int m_columns = 1;
    QStringList m_headers;
    QStringList m_headerIcons;
    QList<bool> m_numeric;
    QList<ItemListRow> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace vl
