#pragma once

#include "classification/classtables.h"

#include <QHash>
#include <QList>
#include <QStringList>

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

private:
    int m_categories = 0;
    QHash<qint32, QStringList> m_rows;
};

} // namespace vl
