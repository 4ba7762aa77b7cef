#pragma once

#include "core/listrow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vl {

// The rows of a list kept once: every cell's text as UTF-8 in one block, and per row its id, icon, colour, tag
// and where its cells lie. A text becomes a QString only when asked for (a view asks for the cells it paints).
// Rows that repeat a text (a label, a support) may point at one copy of it; rows of one list of cells share it.
class ItemListBytes
{
public:
    // Where one text lies in the block.
    struct Span
    {
        quint32 offset = 0;
        quint32 size = 0;
    };

    ItemListBytes() = default;
    explicit ItemListBytes(const QList<ItemListRow> &rows);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void reserve(qsizetype rows, qsizetype cellsPerRow, qsizetype bytesPerRow);

    // A row is built by beginRow, then its cells in column order.
    void beginRow(qint32 id, QByteArrayView icon = {}, const QColor &color = {});
    void addCell(QByteArrayView text) { addCell(addText(text)); }
    void addCell(Span text);
    // Bytes kept in the block for cells to point at (a text many rows repeat).
    Span addText(QByteArrayView text);
    void setTag(QByteArrayView tag);
    // The last row's cells beyond their texts; rows handed the same (shared) list keep one copy of it.
    void setCells(const QList<ListCell> &cells);

    void append(const ItemListRow &row);
    void append(const ItemListBytes &other);
    ItemListBytes &operator<<(const ItemListRow &row)
    {
        append(row);
        return *this;
    }
    ItemListRow row(qsizetype r) const;
    // Read as a list of rows, each a copy made when asked for.
    ItemListRow at(qsizetype r) const { return row(r); }
    ItemListRow operator[](qsizetype r) const { return row(r); }
    ItemListRow value(qsizetype r) const { return r >= 0 && r < size() ? row(r) : ItemListRow(); }
    class const_iterator
    {
    public:
        const_iterator(const ItemListBytes *rows, qsizetype r) : m_list(rows), m_r(r) {}
        ItemListRow operator*() const { return m_list->row(m_r); }
        const_iterator &operator++()
        {
            ++m_r;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_r != o.m_r; }

    private:
        const ItemListBytes *m_list;
        qsizetype m_r;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // The first rows as full rows (a first screen).
    QList<ItemListRow> rows(qsizetype count) const;

    qint32 id(qsizetype r) const { return m_rows[size_t(r)].id; }
    int cellCount(qsizetype r) const { return m_rows[size_t(r)].cellCount; }
    QByteArrayView bytes(qsizetype r, int column) const;
    QString text(qsizetype r, int column) const { return QString::fromUtf8(bytes(r, column)); }
    QString icon(qsizetype r) const { return m_icons.at(m_rows[size_t(r)].icon).text; }
    QColor color(qsizetype r) const { return m_colors.at(m_rows[size_t(r)].color); }
    bool hasTag(qsizetype r) const { return m_rows[size_t(r)].tag != 0; }
    QString tag(qsizetype r) const;
    ListCell cell(qsizetype r, int column) const;
    // The row's texts replaced; it keeps its id, icon and cells.
    void setTexts(qsizetype r, const QStringList &texts);

private:
    struct Row
    {
        qint32 id = 0;
        quint32 firstCell = 0; // in m_cells
        quint32 tag = 0;       // 1 + its place in m_cells; 0: none
        quint32 cells = 0;     // in m_cellLists; 0: none
        quint16 cellCount = 0;
        quint16 icon = 0;  // in m_icons; 0: none
        quint16 color = 0; // in m_colors; 0: invalid
    };
    struct IconKey
    {
        QByteArray bytes;
        QString text;
    };

    quint16 iconIndex(QByteArrayView key);
    quint16 colorIndex(const QColor &color);
    QByteArrayView spanBytes(Span s) const { return QByteArrayView(m_bytes.constData() + s.offset, s.size); }

    QByteArray m_bytes;
    std::vector<Span> m_cells;
    std::vector<Row> m_rows;
    QList<IconKey> m_icons{IconKey{}};
    QList<QColor> m_colors{QColor()};
    QList<QList<ListCell>> m_cellLists{QList<ListCell>()};
    quint16 m_lastIcon = 0;
};

} // namespace vl
