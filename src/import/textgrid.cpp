#include "import/textgrid.h"

#include "platform/textcollation.h"
#include "platform/vbhelpers.h"

#include <algorithm>

namespace vl {

void TextGrid::reset(int columnCount, const QList<QStringList> &records)
{
    m_columns = columnCount;
    m_rows.clear();
    m_rows.reserve(records.size());
    for (int r = 0; r < records.size(); ++r) {
        Row row;
        row.cells = records[r];
        row.cells.resize(columnCount);
        row.source = r;
        m_rows.append(std::move(row));
    }
    m_current = -1;
}

void TextGrid::clear()
{
    m_rows.clear();
    m_current = -1;
}

QString TextGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_rows[row].cells.value(column);
}

void TextGrid::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    m_rows[row].cells[column] = text;
}

CellMark TextGrid::mark(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return CellMark::Plain;
    return m_rows[row].marks.value(column, CellMark::Plain);
}

void TextGrid::setMark(int row, int column, CellMark mark)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    QList<CellMark> &marks = m_rows[row].marks;
    if (marks.size() <= column) {
        if (mark == CellMark::Plain)
            return;
        marks.resize(m_columns, CellMark::Plain);
    }
    marks[column] = mark;
}

void TextGrid::refill(const QList<QStringList> &records)
{
    for (Row &row : m_rows) {
        row.cells = (row.source >= 0 && row.source < records.size()) ? records[row.source] : QStringList();
        row.cells.resize(m_columns);
        row.marks.clear();
    }
}

void TextGrid::removeRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int r : std::as_const(sorted))
        if (r >= 0 && r < rowCount())
            m_rows.removeAt(r);
    m_current = -1;
}

void TextGrid::sortByColumn(int column, bool ascending)
{
    if (column < 0 || column >= m_columns)
        return;
    QList<std::pair<QByteArray, qsizetype>> keys;
    keys.reserve(m_rows.size());
    for (qsizetype r = 0; r < m_rows.size(); ++r)
        keys.append({TextCollation::sortKey(m_rows[r].cells.value(column)), r});
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (const auto &k : std::as_const(keys))
        sorted.append(std::move(m_rows[k.second]));
    m_rows = std::move(sorted);
    m_current = -1;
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
    for (const QString &piece : text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
        const QString kept = vb::Trim(piece);
        if (!kept.isEmpty())
            out += kept + QStringLiteral("\r\n");
    }
    return out;
}

QList<QStringList> TextGrid::cells() const
{
    QList<QStringList> out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows)
        out.append(row.cells);
    return out;
}

void TextGrid::restore(const QList<QStringList> &cells)
{
    const int n = int(std::min(cells.size(), m_rows.size()));
    for (int r = 0; r < n; ++r) {
        m_rows[r].cells = cells[r];
        m_rows[r].cells.resize(m_columns);
    }
}

QString ReplaceAll(const QString &s, const QString &search, const QString &replacement, bool caseSensitive)
{
    if (search.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = s.indexOf(search, 0, cs); at >= 0; at = s.indexOf(search, from, cs)) {
        out += QStringView(s).sliced(from, at - from);
        out += replacement;
        from = at + search.size();
    }
    if (from == 0)
        return s;
    out += QStringView(s).sliced(from);
    return out;
}

namespace {

bool visited(const TextGrid &grid, int row, GridScope scope)
{
    return scope == GridScope::All || grid.isSelected(row);
}

bool validColumn(const TextGrid &grid, int column)
{
    return column >= 0 && column < grid.columnCount();
}

} // namespace

void ApplyEdit(TextGrid &grid, int column, const QString &value)
{
    if (grid.currentRow() >= 0)
        grid.setCell(grid.currentRow(), column, value);
}

void ApplyReplace(TextGrid &grid, int column, const QString &search, const QString &replacement,
                  bool caseSensitive, GridScope scope)
{
    if (!validColumn(grid, column) || search.isEmpty())
        return;
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r)
        if (visited(grid, r, scope))
            grid.setCell(r, column, ReplaceAll(grid.cell(r, column), search, replacement, caseSensitive));
}

void ApplySplit(TextGrid &grid, int column, SplitMode mode, const QString &separator, const QString &position,
                SplitKeep keep, int surplusColumn, GridScope scope)
{
    if (!validColumn(grid, column))
        return;
    qint64 fixed = 0;
    if (mode == SplitMode::Position) {
        const double p = vb::RoundHalfEven(vb::Val(position));
        if (p > 32767 || p < -32768)
            return;
        fixed = qint64(p);
    } else if (separator.isEmpty()) {
        return;
    }
    const bool surplus = validColumn(grid, surplusColumn) && surplusColumn != column;
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r) {
        if (!visited(grid, r, scope))
            continue;
        const QString s = grid.cell(r, column);
        const std::optional<SplitParts> parts =
            SplitText(s, mode == SplitMode::String ? SeparatorPlace(s, separator) : fixed, keep, column == 0);
        if (!parts)
            continue;
        grid.setCell(r, column, parts->kept);
        if (surplus)
            grid.setCell(r, surplusColumn, parts->surplus);
    }
}

qint64 SeparatorPlace(const QString &s, const QString &separator)
{
    return separator.isEmpty() ? 0 : s.indexOf(separator) + 1;
}

std::optional<SplitParts> SplitText(const QString &s, qint64 p, SplitKeep keep, bool trimKept)
{
    if (p <= 0)
        return std::nullopt;
    // The character at p belongs to neither part.
    const QString before = s.left(qsizetype(p - 1));
    const QString after = p >= s.size() ? QString() : s.mid(qsizetype(p));
    const QString kept = keep == SplitKeep::Right ? after : before;
    return SplitParts{trimKept ? vb::Trim(kept) : kept, vb::Trim(keep == SplitKeep::Right ? before : after)};
}

void ApplyInsert(TextGrid &grid, int column, const QString &text, InsertAt at, GridScope scope)
{
    if (!validColumn(grid, column))
        return;
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r)
        if (visited(grid, r, scope)) {
            const QString s = grid.cell(r, column);
            grid.setCell(r, column, at == InsertAt::Prepend ? text + s : s + text);
        }
}

} // namespace vl
