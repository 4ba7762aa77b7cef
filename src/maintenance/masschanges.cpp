#include "maintenance/masschanges.h"

#include "import/importvalidation.h"
#include "import/textgrid.h"

#include "platform/connection.h"
#include "platform/recordset.h"
#include "platform/transaction.h"
#include "platform/vbhelpers.h"

#include <array>

namespace vl::MassChanges {

const QStringList &headers()
{
    static const QStringList h = {QStringLiteral("Title"), QStringLiteral("Subtitle"), QStringLiteral("Opus#"),
                                  QStringLiteral("Year")};
    return h;
}

int maxLength(int column)
{
    static constexpr std::array<int, ColumnCount> limits = {250, 250, 50, 10};
    return column >= 0 && column < ColumnCount ? limits.at(size_t(column)) : 0;
}

QList<GridRow> loadWorks(Connection &cn, qint32 cpsId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CompID, CompTitle, CompSubTitle, CompNbr, CompYear FROM "
                                           "Compositions WHERE CpsID = ?"),
                            {cpsId});
    QList<GridRow> out;
    while (rs.next()) {
        GridRow r;
        r.compId = qint32(rs.integer(0));
        for (int c = 1; c <= ColumnCount; ++c)
            r.cells << rs.text(c);
        out.append(std::move(r));
    }
    return out;
}

std::optional<GridFault> firstMissingTitle(const QList<GridRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (vb::Trim(rows.at(i).cells.value(0)).isEmpty())
            return GridFault{GridFault::MissingTitle, i, 0};
    return std::nullopt;
}

std::optional<GridFault> firstTooLong(const QList<GridRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < ColumnCount; ++c)
            if (rows.at(i).cells.value(c).size() > maxLength(c))
                return GridFault{GridFault::TooLong, i, c};
    return std::nullopt;
}

QString tooLongMessage(int column, const QString &value)
{
    return TooLongMessage(headers().value(column), value, maxLength(column));
}

qint32 saveWorks(Connection &cn, qint32 cpsId, const QList<GridRow> &rows)
{
    Transaction tx(cn);
    for (const GridRow &r : rows) {
        const int n = cn.exec(QStringLiteral("UPDATE Compositions SET CompTitle = ?, CompSubTitle = ?, CompNbr = ?, "
                                             "CompYear = ? WHERE CompID = ? AND CpsID = ?"),
                              {vb::Trim(r.cells.value(0)), r.cells.value(1), r.cells.value(2), r.cells.value(3),
                               r.compId, cpsId});
        if (n == 0)
            return r.compId; // rolled back
    }
    tx.commit();
    return 0;
}

namespace {

QString *cell(QList<GridRow> &grid, int row, int column)
{
    if (row < 0 || row >= grid.size() || column < 0 || column >= ColumnCount)
        return nullptr;
    QStringList &cells = grid[row].cells;
    while (cells.size() < ColumnCount)
        cells << QString();
    return &cells[column];
}

} // namespace

void applyEdit(QList<GridRow> &grid, int row, int column, const QString &value)
{
    if (QString *c = cell(grid, row, column))
        *c = value;
}

void applyReplace(QList<GridRow> &grid, const QList<int> &rows, int column, const QString &search,
                  const QString &replacement, bool caseSensitive)
{
    if (search.isEmpty())
        return;
    for (int r : rows)
        if (QString *c = cell(grid, r, column))
            *c = ReplaceAll(*c, search, replacement, caseSensitive);
}

void applySplit(QList<GridRow> &grid, const QList<int> &rows, const SplitArgs &args)
{
    // The wizard's bulk editor splits by the same rules; only the grid differs.
    const SplitKeep keep = args.keepRight ? SplitKeep::Right : SplitKeep::Left;
    for (int r : rows) {
        QString *c = cell(grid, r, args.column);
        if (!c)
            continue;
        const qint64 p = args.byPosition ? args.position : SeparatorPlace(*c, args.separator);
        const std::optional<SplitParts> parts = SplitText(*c, p, keep, args.column == 0);
        if (!parts)
            continue;
        *c = parts->kept;
        if (QString *sc = cell(grid, r, args.surplusColumn))
            *sc = parts->surplus;
    }
}

void applyInsert(QList<GridRow> &grid, const QList<int> &rows, int column, const QString &text, bool prepend)
{
    for (int r : rows)
        if (QString *c = cell(grid, r, column))
            *c = prepend ? text + *c : *c + text;
}

} // namespace vl::MassChanges
