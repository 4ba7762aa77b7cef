#include "classification/globalviewcells.h"

#include <algorithm>

namespace vl {

namespace {

struct Place
{
    int column = 0;
    int rank = 0; // the sub-category's place in the tree, which is name order within each category
    QString name;
};

} // namespace

GlobalViewCells::GlobalViewCells(const QList<CategoryNode> &tree, const QList<Membership> &memberships)
    : m_categories(int(tree.size()))
{
    QHash<qint32, Place> places;
    int rank = 0;
    for (int c = 0; c < tree.size(); ++c)
        for (const SubCategoryNode &s : tree[c].subCategories)
            places.insert(s.id, Place{c, rank++, s.name + QLatin1Char(' ')});

    struct Hit
    {
        qint32 item;
        const Place *place;
    };
    std::vector<Hit> hits;
    hits.reserve(std::size_t(memberships.size()));
    for (const Membership &m : memberships) {
        const auto it = places.constFind(m.subCategory);
        if (it != places.constEnd())
            hits.push_back(Hit{m.item, &*it});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.place->rank < b.place->rank; });
    for (const Hit &h : hits) {
        QStringList &cells = m_rows[h.item];
        if (cells.isEmpty())
            cells.resize(m_categories);
        cells[h.place->column] += h.place->name;
    }
}

QStringList GlobalViewCells::row(qint32 item) const
{
    const auto it = m_rows.constFind(item);
    if (it != m_rows.constEnd())
        return *it;
    QStringList empty;
    empty.resize(m_categories);
    return empty;
}

} // namespace vl
