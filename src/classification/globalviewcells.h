#pragma once

#include "classification/classtables.h"
#include "core/itemlistbytes.h"

#include <QByteArray>
#include <QByteArrayView>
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
    // Where the cells of an item with memberships start in m_ends (one before its first cell's end); -1 for
    // an item without.
    qsizetype find(qint32 item) const;
    QByteArrayView cell(qsizetype at, int column) const;

    int m_categories = 0;
    std::vector<qint32> m_items; // ascending
    // Every cell's text one after the other, as UTF-8 (the list's own form), and where each item's cells
    // start and end: for the k-th item, m_ends[k * (categories + 1)] is the start of its first cell and the
    // next ones the ends of its cells. One block rather than a list of texts per item: the view reads them
    // row after row, and a block per cell cost an allocation to make and a cache miss to read.
    QByteArray m_text;
    std::vector<quint32> m_ends;
};

} // namespace vl
