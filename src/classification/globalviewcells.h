#pragma once

#include "classification/classtables.h"
#include "core/itemlistbytes.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

namespace vl {

// The category cells of a kind's global view: for each item, one cell per category in the tree's order, each
// holding the names of the item's sub-categories of that category, each name followed by one blank, in the
// sub-categories' name order. Memberships of sub-categories that are not in the tree are left out.
class GlobalViewCells
{
public:
    GlobalViewCells(const QList<CategoryNode> &tree, const QList<Membership> &memberships);

    int categoryCount() const { return m_categories; }
    // The item's cells; all empty for an item without memberships.
    QStringList row(qint32 item) const;
    // Adds the item's cells after the texts already in the row.
    void appendRow(qint32 item, QStringList &texts) const;
    // Adds the item's cells to the last row of the list.
    void appendCells(qint32 item, ItemListBytes &rows) const;

private:
    // The cells of the items with memberships, by item id.
    const QList<QByteArray> *find(qint32 item) const;

    int m_categories = 0;
    std::vector<qint32> m_items; // ascending
    // Kept as UTF-8, the list's own form: made once per membership, not converted once per row.
    std::vector<QList<QByteArray>> m_cells;
};

} // namespace vl
