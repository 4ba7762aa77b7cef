#include "classification/globalviewcells.h"

#include <QHash>

#include <algorithm>

namespace vl {

namespace {

struct Place
{
    int column = 0;
    int rank = 0;    // the sub-category's place in the tree, which is name order within each category
    QByteArray name; // UTF-8, as the list keeps its texts
};

} // namespace

GlobalViewCells::GlobalViewCells(const QList<CategoryNode> &tree, const QList<Membership> &memberships)
    : m_categories(int(tree.size()))
{
    QHash<qint32, Place> places;
    int rank = 0;
    for (int c = 0; c < tree.size(); ++c)
        for (const SubCategoryNode &s : tree[c].subCategories)
            places.insert(s.id, Place{c, rank++, (s.name + QLatin1Char(' ')).toUtf8()});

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
    // Each item's memberships together, in the sub-categories' order.
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        return a.item != b.item ? a.item < b.item : a.place->rank < b.place->rank;
    });
    for (const Hit &h : hits) {
        if (m_items.empty() || m_items.back() != h.item) {
            m_items.push_back(h.item);
            m_cells.emplace_back(m_categories);
        }
        // A cell of one name shares that name's text.
        m_cells.back()[h.place->column] += h.place->name;
    }
}

const QList<QByteArray> *GlobalViewCells::find(qint32 item) const
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), item);
    return it != m_items.end() && *it == item ? &m_cells[std::size_t(it - m_items.begin())] : nullptr;
}

QStringList GlobalViewCells::row(qint32 item) const
{
    QStringList texts;
    appendRow(item, texts);
    return texts;
}

void GlobalViewCells::appendRow(qint32 item, QStringList &texts) const
{
    if (const QList<QByteArray> *cells = find(item)) {
        for (const QByteArray &cell : *cells)
            texts += QString::fromUtf8(cell);
    } else {
        texts.resize(texts.size() + m_categories);
    }
}

void GlobalViewCells::appendCells(qint32 item, ItemListBytes &rows) const
{
    if (const QList<QByteArray> *cells = find(item)) {
        for (const QByteArray &cell : *cells)
            rows.addCell(QByteArrayView(cell));
        return;
    }
    for (int c = 0; c < m_categories; ++c)
        rows.addCell(ItemListBytes::Span{});
}

} // namespace vl
