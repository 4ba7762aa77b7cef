/*
 * Shows the records of an ImportTable as rows that can be edited, marked, sorted and removed,
 * without changing the table. A row holds a record number and its flags; changed text lies in one
 * shared pool, found through a hash keyed by record and column. cell() looks in the hash first and
 * then in the source, and setCell() keeps hash, pool and live count in step. As edits follow the
 * record and not the position, sorting moves only the small row entries. Two text helpers at the
 * end turn a grid into tabbed lines and cut a text into pieces.
 */
#include "import/textgrid.h"

#include "platform/values/textcollation.h"
#include "platform/values/vbhelpers.h"

#include <algorithm>
#include <cstring>

namespace vl {

void TextGrid::reset(const ImportTable &table)
{
    m_source = table;
    m_columns = table.width();
    dropEdits();
    // The old rows are freed before the new ones are reserved, so both buffers are not held at
    // once.
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_rows.reserve(size_t(table.size()));
    for (qsizetype r = 0; r < table.size(); ++r)
        m_rows.push_back({qint32(r), 0});
    m_current = -1;
}

void TextGrid::reset(int columnCount, const QList<QStringList> &records)
{
    reset(ImportTable::fromRecords(columnCount, records));
}

void TextGrid::clear()
{
    // m_columns keeps its value; with no rows, validCell refuses every cell.
    m_source = {};
    m_rows.clear();
    m_rows.shrink_to_fit();
    dropEdits();
    m_current = -1;
}

void TextGrid::dropEdits()
{
    m_edits = {};
    m_pool = QString();
    m_live = 0;
}

QString TextGrid::cell(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    const qint32 record = m_rows[size_t(row)].record;
    if (!m_edits.isEmpty()) {
        const auto it = m_edits.constFind(editKey(record, column));
        if (it != m_edits.cend())
            return m_pool.sliced(it->start, it->length);
    }
    return m_source.field(record, column);
}

void TextGrid::setCell(int row, int column, const QString &text)
{
    if (!validCell(row, column))
        return;
    const qint32 record = m_rows[size_t(row)].record;
    const quint64 key = editKey(record, column);
    const auto found = m_edits.constFind(key);
    const bool edited = found != m_edits.cend();
    if (edited && QStringView(m_pool).sliced(found->start, found->length) == text)
        return;
    // A cell given back its source's text is no longer an edit.
    if (text == m_source.field(record, column)) {
        if (edited) {
            m_live -= found->length;
            m_edits.remove(key);
        }
        return;
    }
    // The old text stays in the pool as unused characters; only the live count drops.
    if (edited)
        m_live -= found->length;
    // The start is the pool's size before the append, so this line must come first.
    m_edits.insert(key, {m_pool.size(), text.size()});
    m_pool += text;
    m_live += text.size();
    // With 1000 live characters the pool is rewritten once it passes 6096. The fixed part keeps
    // small pools from being rewritten often, the factor bounds the unused text.
    if (m_pool.size() > 2 * m_live + 4096)
        compactPool();
}

void TextGrid::compactPool()
{
    QString pool;
    pool.reserve(m_live);
    // Reads from the old pool while building the new one; each start is changed only after its
    // text was copied.
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        const qsizetype start = pool.size();
        pool += QStringView(m_pool).sliced(it->start, it->length);
        it->start = start;
    }
    m_pool = std::move(pool);
    m_live = m_pool.size();
}

CellMark TextGrid::mark(int row, int column) const
{
    if (!validCell(row, column) || column >= MarkedColumns)
        return CellMark::Plain;
    // Column 3 sits in bits 6 and 7; fifteen columns use bits 0 to 29, clear of SelectedBit.
    return CellMark((m_rows[size_t(row)].bits >> (2 * column)) & 3u);
}

void TextGrid::setMark(int row, int column, CellMark mark)
{
    if (!validCell(row, column) || column >= MarkedColumns)
        return;
    quint32 &bits = m_rows[size_t(row)].bits;
    bits = (bits & ~(3u << (2 * column))) | (quint32(mark) << (2 * column));
}

void TextGrid::setSelected(int row, bool selected)
{
    quint32 &bits = m_rows[size_t(row)].bits;
    bits = selected ? bits | SelectedBit : bits & ~SelectedBit;
}

void TextGrid::clearSelection()
{
    for (TextGridRow &row : m_rows)
        row.bits &= ~SelectedBit;
}

void TextGrid::refill()
{
    dropEdits();
    // The mask keeps the selection and clears all marks.
    for (TextGridRow &row : m_rows)
        row.bits &= SelectedBit;
}

void TextGrid::refill(const QList<QStringList> &records)
{
    // The width and the rows' record numbers stay, so sorted rows still take their own records
    // from the new list.
    m_source = ImportTable::fromRecords(m_columns, records);
    refill();
}

void TextGrid::removeRows(const QList<int> &rows)
{
    // Flags by position let the list be unsorted, hold duplicates or name rows that do not exist.
    std::vector<bool> gone(m_rows.size(), false);
    for (int r : rows)
        if (r >= 0 && r < rowCount())
            gone[size_t(r)] = true;
    size_t kept = 0;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (!gone[r]) {
            // kept never passes r, so the move in place overwrites no row still to be read.
            m_rows[kept++] = m_rows[r];
            continue;
        }
        if (m_edits.isEmpty())
            continue;
        for (int c = 0; c < m_columns; ++c) {
            const auto it = m_edits.constFind(editKey(m_rows[r].record, c));
            if (it != m_edits.cend()) {
                // No row leads to this record any more, so its edits go. Their characters stay in
                // the pool until setCell compacts it.
                m_live -= it->length;
                m_edits.remove(editKey(m_rows[r].record, c));
            }
        }
    }
    m_rows.resize(kept);
    m_current = -1;
}

void TextGrid::sortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= m_columns)
        return;
    // The keys one after another in one buffer: a key per row apart would cost more than the grid itself.
    const size_t n = m_rows.size();
    QByteArray keys;
    // Key r lies from ends[r] to ends[r + 1]: keys of 3 and 5 bytes give ends 0, 3, 8.
    std::vector<qsizetype> ends(n + 1, 0);
    for (size_t r = 0; r < n; ++r) {
        keys += TextCollation::sortKey(cell(int(r), column));
        ends[r + 1] = keys.size();
    }
    std::vector<qint32> order(n);
    for (size_t r = 0; r < n; ++r)
        order[r] = qint32(r);
    const auto key = [&](qint32 r) {
        return QByteArrayView(keys.constData() + ends[size_t(r)], ends[size_t(r) + 1] - ends[size_t(r)]);
    };
    const auto less = [](QByteArrayView a, QByteArrayView b) {
        const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
        // When one key begins the other, the shorter comes first.
        return c != 0 ? c < 0 : a.size() < b.size();
    };
    // Descending swaps the arguments instead of reversing the result, which would turn round rows
    // with equal keys.
    std::stable_sort(order.begin(), order.end(),
                     [&](qint32 a, qint32 b) { return ascending ? less(key(a), key(b)) : less(key(b), key(a)); });
    std::vector<TextGridRow> sorted;
    sorted.reserve(n);
    for (qint32 r : order)
        sorted.push_back(m_rows[size_t(r)]);
    m_rows = std::move(sorted);
    m_current = -1;
}

QList<QStringList> TextGrid::cells() const
{
    QList<QStringList> out;
    out.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_columns; ++c)
            row << cell(r, c);
        out.append(row);
    }
    return out;
}

void TextGrid::restore(const QList<QStringList> &cells)
{
    // Rows beyond the shorter of the two stay as they are; a missing cell in a saved row becomes
    // empty.
    const int n = int(std::min<qsizetype>(cells.size(), rowCount()));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m_columns; ++c)
            setCell(r, c, cells[r].value(c));
}

TextGrid::TextGridSnapshot TextGrid::snapshot() const
{
    TextGridSnapshot s;
    s.records.reserve(m_rows.size());
    for (const TextGridRow &row : m_rows)
        s.records.push_back(row.record);
    s.edits = m_edits;
    s.pool = m_pool;
    s.live = m_live;
    return s;
}

void TextGrid::restore(const TextGridSnapshot &snapshot)
{
    const bool sameRows = snapshot.records.size() == m_rows.size()
                       && std::equal(m_rows.begin(), m_rows.end(), snapshot.records.begin(),
                                     [](const TextGridRow &row, qint32 record) { return row.record == record; });
    // With the same records in the same positions the edit state can be put back whole. Its three
    // parts belong together, as the edits point into that pool.
    if (sameRows) {
        m_edits = snapshot.edits;
        m_pool = snapshot.pool;
        m_live = snapshot.live;
        return;
    }
    // Rows were removed or sorted since: each position takes the cells its row had then.
    const size_t n = std::min(snapshot.records.size(), m_rows.size());
    for (size_t r = 0; r < n; ++r) {
        const qint32 record = snapshot.records[r];
        for (int c = 0; c < m_columns; ++c) {
            // An edit is looked up by the record held then, while setCell writes to the record now
            // at position r.
            const auto it = snapshot.edits.constFind(editKey(record, c));
            setCell(int(r), c,
                    it != snapshot.edits.cend() ? snapshot.pool.sliced(it->start, it->length)
                                                : m_source.field(record, c));
        }
    }
}

qint64 TextGrid::bytesHeld() const
{
    // A hash entry: its key and value, and a byte of the span's index.
    const qint64 entry = qint64(sizeof(quint64)) + qint64(sizeof(TextGridEdit)) + 1;
    return m_source.bytesHeld() + qint64(m_rows.capacity()) * qint64(sizeof(TextGridRow)) + m_edits.capacity() * entry
         + m_pool.capacity() * qint64(sizeof(QChar));
}

QString GridToTabText(const TextGrid &grid)
{
    QString out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            QString cell = grid.cell(r, c);
            for (QChar &ch : cell)
                if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
                    ch = QLatin1Char(' ');
            out += cell;
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString BreakUpText(const QString &text, const QString &separator)
{
    if (separator.isEmpty())
        return {};
    QString out;
    // With ; as separator, a; b;; gives a and b, each on its own line.
    for (const QString &piece : text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        const QString kept = vb::Trim(piece);
        if (!kept.isEmpty())
            out += kept + QStringLiteral("\r\n");
    }
    return out;
}

} // namespace vl
