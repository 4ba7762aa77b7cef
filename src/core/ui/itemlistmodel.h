#pragma once

#include "core/itemlistbytes.h"
#include "core/listrow.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

namespace vl {

// The rows of a long item list, filled at once from one query. Sorting is by a column's text in the
// catalogue's letter order (case-insensitive; every column unless made numeric) or, for a numeric column, by
// its number; a list once sorted keeps its order through later fills. A row's tag (its text tag, else its
// id) is its data under LvTagRole; a cell's tag is under LvCellTagRole, its icon under Qt::DecorationRole
// and LvIconKeyRole, its bold flag under Qt::FontRole and its colour under Qt::ForegroundRole.
class ItemListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ItemListModel(QObject *parent = nullptr);

    // Every column sorts as text again until marked numeric.
    void setColumnCount(int n);
    void setHeaderText(int column, const QString &text);
    QString headerText(int column) const;
    void setHeaderIcon(int column, const QString &key); // empty: none
    // A numeric column sorts by the number its text starts with (ListCellNumber); others as text.
    void setColumnNumeric(int column, bool numeric);

    // Where the row and cell icon keys are looked up; IL16 unless set (the media lists bring their own).
    void setIconProvider(std::function<QIcon(const QString &)> provider);
    void setRows(const QList<ItemListRow> &rows);
    // The rows as they were read, kept as they are: a long list's texts are made only for the cells shown.
    void setRows(ItemListBytes rows);
    void clear();
    // A copy of the row as it is shown in place r.
    ItemListRow row(int r) const { return m_rows.row(m_order[size_t(r)]); }
    qint32 rowId(int r) const { return m_rows.id(m_order[size_t(r)]); }
    QString rowText(int r, int column) const { return m_rows.text(m_order[size_t(r)], column); }
    void appendRow(const ItemListRow &row);
    // Adds rows after the last ones as given, without sorting them: a list filled in steps sorts once at
    // the end (resort()).
    void appendRows(const QList<ItemListRow> &rows);
    void setRowText(int r, const QString &text);
    // Every column's text of a row; the row keeps its id, icon and place.
    void setRowTexts(int r, const QStringList &texts);
    void removeRowAt(int r);
    // The rows of these ids go in one pass, as a new fill would leave the list (the view's selection goes too).
    void removeIds(const QSet<qint32> &ids);
    // Row of the first item with that id; -1 when none.
    int rowOfId(qint32 id) const;
    // Row of the first item whose tag (ItemListRow::tagText) is that text; -1 when none.
    int rowOfTag(const QString &tag) const;
    // Row of the first item whose first text starts with the prefix, letter case ignored; -1 when none.
    int findPrefix(const QString &prefix) const;

    // Sort state: -1 while the list was never sorted.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void sort(int column, Qt::SortOrder order) override;
    // No sort column any more, so that the next fill shows its rows in the query's order; the rows shown now
    // keep theirs, and the next header click turns the order the list had, as any click does.
    void clearSort();
    // Puts the rows back in the order of the sort column, if the list has one.
    void resort();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void applySort();
    QIcon iconFor(const QString &key) const;
    // A cell's own icon; the row's for the first cell without one.
    QString iconKey(qsizetype stored, int column) const;
    void resetOrder();

    int m_columns = 1;
    QStringList m_headers;
    QStringList m_headerIcons;
    QList<bool> m_numeric;
    ItemListBytes m_rows;
    std::vector<quint32> m_order; // place shown -> row in m_rows
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable QHash<QString, QIcon> m_icons;
    std::function<QIcon(const QString &)> m_iconProvider;
};

} // namespace vl
