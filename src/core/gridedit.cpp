/*
 * Changes one text column of a grid in bulk: sets a cell, or replaces, splits or inserts text. The
 * operations over rows check the column first, then walk the rows from the top, reading a cell and
 * writing the result back through EditableGrid. The row count is read once and the selection asked
 * for row by row, so setCell must neither add or remove rows nor change the selection.
 */
#include "core/gridedit.h"

#include "platform/values/vbhelpers.h"

namespace vl {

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
    // A match moves from on by at least one character, so 0 here means none was found. Replacing
    // "aa" by "b" in "aaa" gives "ba": the match at 0 sets from to 2 and the last "a" is copied
    // below.
    if (from == 0)
        return s;
    out += QStringView(s).sliced(from);
    return out;
}

namespace {

bool visited(const EditableGrid &grid, int row, GridScope scope)
{
    return scope == GridScope::All || grid.isSelected(row);
}

bool validColumn(const EditableGrid &grid, int column)
{
    return column >= 0 && column < grid.columnCount();
}

} // namespace

void ApplyEdit(EditableGrid &grid, int column, const QString &value)
{
    if (grid.currentRow() >= 0)
        grid.setCell(grid.currentRow(), column, value);
}

void ApplyReplace(EditableGrid &grid, int column, const QString &search, const QString &replacement, bool caseSensitive,
                  GridScope scope)
{
    if (!validColumn(grid, column) || search.isEmpty())
        return;
    const int n = grid.rowCount();
    for (int r = 0; r < n; ++r)
        if (visited(grid, r, scope))
            grid.setCell(r, column, ReplaceAll(grid.cell(r, column), search, replacement, caseSensitive));
}

void ApplySplit(EditableGrid &grid, int column, SplitMode mode, const QString &separator, const QString &position,
                SplitKeep keep, int surplusColumn, GridScope scope)
{
    if (!validColumn(grid, column))
        return;
    qint64 fixed = 0;
    if (mode == SplitMode::Position) {
        const double p = vb::RoundHalfEven(vb::Val(position));
        // Outside the 16-bit range the whole operation stops before a row is changed; 0 or less
        // passes here and makes SplitText skip each row.
        if (p > 32767 || p < -32768)
            return;
        fixed = qint64(p);
    } else if (separator.isEmpty()) {
        return;
    }
    // A surplus aimed at the split column itself is dropped, as writing it would overwrite the
    // kept part.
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
    // Adding 1 turns indexOf's -1 for no match into 0, which SplitText takes as no split.
    return separator.isEmpty() ? 0 : s.indexOf(separator) + 1;
}

std::optional<SplitParts> SplitText(const QString &s, qint64 p, SplitKeep keep, bool trimKept)
{
    if (p <= 0)
        return std::nullopt;
    // The character at p belongs to neither part.
    const QString before = s.left(qsizetype(p - 1));
    // For "ab-cd" and p = 3, before is "ab" and after is "cd". With p past the end, before is the
    // whole text and after is empty.
    const QString after = p >= s.size() ? QString() : s.mid(qsizetype(p));
    const QString kept = keep == SplitKeep::Right ? after : before;
    return SplitParts{trimKept ? vb::Trim(kept) : kept, vb::Trim(keep == SplitKeep::Right ? before : after)};
}

void ApplyInsert(EditableGrid &grid, int column, const QString &text, InsertAt at, GridScope scope)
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
