/*
 * Packs list rows into flat arrays: texts go into one byte block, the spans of that block into
 * m_cells, and each row holds indexes into m_cells and into the icon, colour and cell lists. Rows
 * are built in order, beginRow first and then texts, tag and extra cells, all of which act on the
 * last row. Readers follow the indexes back and make strings on demand. Entry 0 of the icon,
 * colour and cell lists is a blank, so index 0 means none.
 */
#include "core/itemlistbytes.h"

#include <algorithm>
#include <limits>

namespace vl {

ItemListBytes::ItemListBytes(const QList<ItemListRow> &rows)
{
    for (const ItemListRow &row : rows)
        append(row);
}

void ItemListBytes::reserve(qsizetype rows, qsizetype cellsPerRow, qsizetype bytesPerRow)
{
    m_rows.reserve(size_t(rows));
    m_cells.reserve(size_t(rows * cellsPerRow));
    m_bytes.reserve(rows * bytesPerRow);
}

void ItemListBytes::beginRow(qint32 id, QByteArrayView icon, const QColor &color)
{
    Row row;
    row.id = id;
    // The next cell pushed lands here, so a row's cells must all be added before the next row
    // begins.
    row.firstCell = quint32(m_cells.size());
    row.icon = icon.isEmpty() ? 0 : iconIndex(icon);
    row.color = color.isValid() ? colorIndex(color) : 0;
    m_rows.push_back(row);
}

void ItemListBytes::addCell(Span text)
{
    m_cells.push_back(text);
    ++m_rows.back().cellCount;
}

ItemListBytes::Span ItemListBytes::addText(QByteArrayView text)
{
    // Taken before the append: with 10 bytes stored, a text of 3 bytes gets offset 10 and size 3.
    const Span s{quint32(m_bytes.size()), quint32(text.size())};
    // Grown here, not by append: append keeps the old block until the text is copied, so it cannot realloc in
    // place, and every growth of a list of 500,000 rows copied and faulted in the whole block again.
    if (m_bytes.capacity() - m_bytes.size() < text.size())
        m_bytes.reserve(std::max<qsizetype>(m_bytes.size() * 2, 1 << 16) + text.size());
    m_bytes.append(text);
    return s;
}

void ItemListBytes::setTag(QByteArrayView tag)
{
    if (tag.isEmpty())
        return;
    // After the row's cells, so that they stay one run.
    m_cells.push_back(addText(tag));
    // The size after the push is the tag's index plus one: a tag at index 4 is kept as 5, which
    // leaves 0 for none. cellCount is not raised, so the tag never counts as a column.
    m_rows.back().tag = quint32(m_cells.size());
}

void ItemListBytes::setCells(const QList<ListCell> &cells)
{
    // Only the list kept last is compared, by the address of its data. The kept copy holds a
    // reference to that data, so another list cannot turn up at the same address meanwhile.
    if (cells.isEmpty())
        return;
    // A list shared with the row before is the same data: one copy for all such rows.
    if (m_cellLists.size() < 2 || m_cellLists.constLast().constData() != cells.constData())
        m_cellLists.append(cells);
    m_rows.back().cells = quint32(m_cellLists.size() - 1);
}

quint16 ItemListBytes::iconIndex(QByteArrayView key)
{
    // Lists carry a handful of icons, mostly the same one row after row.
    if (m_icons.at(m_lastIcon).bytes == key)
        return m_lastIcon;
    for (qsizetype i = 1; i < m_icons.size(); ++i) {
        if (m_icons.at(i).bytes == key) {
            m_lastIcon = quint16(i);
            return m_lastIcon;
        }
    }
    // Indexes are 16 bits wide, so 65535 is the last usable one; a further new icon falls back to
    // 0, no icon.
    if (m_icons.size() > std::numeric_limits<quint16>::max())
        return 0;
    m_icons.append(IconKey{key.toByteArray(), QString::fromUtf8(key)});
    m_lastIcon = quint16(m_icons.size() - 1);
    return m_lastIcon;
}

quint16 ItemListBytes::colorIndex(const QColor &color)
{
    const qsizetype i = m_colors.indexOf(color);
    if (i >= 0)
        return quint16(i);
    // At the same limit a new colour becomes 0, the invalid colour.
    if (m_colors.size() > std::numeric_limits<quint16>::max())
        return 0;
    m_colors.append(color);
    return quint16(m_colors.size() - 1);
}

void ItemListBytes::append(const ItemListRow &row)
{
    beginRow(row.id, row.icon.toUtf8(), row.color);
    for (const QString &t : row.texts)
        addCell(t.toUtf8());
    setTag(row.tag.toUtf8());
    setCells(row.cells);
}

void ItemListBytes::append(const ItemListBytes &other)
{
    for (qsizetype r = 0; r < other.size(); ++r)
        append(other.row(r));
}

QByteArrayView ItemListBytes::bytes(qsizetype r, int column) const
{
    const Row &row = m_rows[size_t(r)];
    // In a row with three cells and a tag, column 3 gives an empty view, not the tag.
    if (column < 0 || column >= row.cellCount)
        return {};
    return spanBytes(m_cells[row.firstCell + quint32(column)]);
}

QString ItemListBytes::tag(qsizetype r) const
{
    const quint32 t = m_rows[size_t(r)].tag;
    return t ? QString::fromUtf8(spanBytes(m_cells[t - 1])) : QString();
}

ListCell ItemListBytes::cell(qsizetype r, int column) const
{
    const QList<ListCell> &cells = m_cellLists.at(m_rows[size_t(r)].cells);
    return column >= 0 && column < cells.size() ? cells.at(column) : ListCell();
}

ItemListRow ItemListBytes::row(qsizetype r) const
{
    const Row &row = m_rows[size_t(r)];
    ItemListRow out;
    out.id = row.id;
    out.texts.reserve(row.cellCount);
    for (int c = 0; c < row.cellCount; ++c)
        out.texts << text(r, c);
    out.icon = icon(r);
    out.color = color(r);
    out.tag = tag(r);
    out.cells = m_cellLists.at(row.cells);
    return out;
}

QList<ItemListRow> ItemListBytes::rows(qsizetype count) const
{
    QList<ItemListRow> out;
    count = qMin(count, size());
    out.reserve(count);
    for (qsizetype r = 0; r < count; ++r)
        out.append(row(r));
    return out;
}

void ItemListBytes::setTexts(qsizetype r, const QStringList &texts)
{
    Row &row = m_rows[size_t(r)];
    // Must be read before row.tag is cleared below.
    const QString tagText = tag(r);
    // The new cells form a run at the end of m_cells, since the cells of other rows may follow the
    // old run directly. The old bytes stay, as other rows may point at them.
    row.firstCell = quint32(m_cells.size());
    row.cellCount = 0;
    row.tag = 0;
    for (const QString &t : texts) {
        m_cells.push_back(addText(t.toUtf8()));
        ++row.cellCount;
    }
    if (!tagText.isEmpty()) {
        m_cells.push_back(addText(tagText.toUtf8()));
        row.tag = quint32(m_cells.size());
    }
}

} // namespace vl
