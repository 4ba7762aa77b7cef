/*
 * Turns the category tree and the membership pairs into one block of text and an array of offsets,
 * all in the constructor; the other methods only read. An item is looked up by binary search in
 * the ascending ids, and its place there gives where its offsets start. Each cell is the stretch
 * of text between two neighbouring offsets. The row functions hand these stretches out as strings
 * or bytes, and give an item that is not found the same number of empty cells.
 */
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
        int rank; // kept here, so that the sort reads no place
        const Place *place;
    };
    // The hits point into places, which holds because nothing is inserted there after the loop
    // above.
    std::vector<Hit> hits;
    hits.reserve(std::size_t(memberships.size()));
    for (const Membership &m : memberships) {
        const auto it = places.constFind(m.subCategory);
        if (it != places.constEnd())
            hits.push_back(Hit{m.item, it->rank, &*it});
    }
    // Each item's memberships together, in the sub-categories' order.
    std::sort(hits.begin(), hits.end(),
              [](const Hit &a, const Hit &b) { return a.item != b.item ? a.item < b.item : a.rank < b.rank; });
    m_ends.reserve(hits.size() + std::size_t(m_categories + 1));
    for (std::size_t i = 0; i < hits.size();) {
        const qint32 item = hits[i].item;
        m_items.push_back(item);
        // With 3 categories, an item whose only name "Jazz " belongs to column 1 and starts at
        // offset 10 gets 10, 10, 15, 15: an empty cell, the five bytes of the name, and another
        // empty cell.
        m_ends.push_back(quint32(m_text.size()));
        // The hits of an item come in column order, so its cells are written one after the other.
        int column = 0;
        for (; i < hits.size() && hits[i].item == item; ++i) {
            for (; column < hits[i].place->column; ++column)
                m_ends.push_back(quint32(m_text.size()));
            m_text += hits[i].place->name;
        }
        for (; column < m_categories; ++column)
            m_ends.push_back(quint32(m_text.size()));
    }
}

qsizetype GlobalViewCells::find(qint32 item) const
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), item);
    // With 3 categories each item takes 4 offsets, so the item at place 2 starts at 8.
    return it != m_items.end() && *it == item ? qsizetype(it - m_items.begin()) * (m_categories + 1) : -1;
}

QByteArrayView GlobalViewCells::cell(qsizetype at, int column) const
{
    const quint32 start = m_ends[std::size_t(at + column)];
    return QByteArrayView(m_text.constData() + start, qsizetype(m_ends[std::size_t(at + column + 1)] - start));
}

QStringList GlobalViewCells::row(qint32 item) const
{
    QStringList texts;
    appendRow(item, texts);
    return texts;
}

void GlobalViewCells::appendRow(qint32 item, QStringList &texts) const
{
    const qsizetype at = find(item);
    if (at < 0) {
        // Empty texts keep the columns that follow in line with their headers.
        texts.resize(texts.size() + m_categories);
        return;
    }
    for (int c = 0; c < m_categories; ++c)
        texts += QString::fromUtf8(cell(at, c));
}

void GlobalViewCells::appendCells(qint32 item, ItemListBytes &rows) const
{
    const qsizetype at = find(item);
    for (int c = 0; c < m_categories; ++c) {
        const QByteArrayView text = at < 0 ? QByteArrayView() : cell(at, c);
        if (text.isEmpty())
            rows.addCell(ItemListBytes::Span{});
        else
            rows.addCell(text);
    }
}

} // namespace vl
