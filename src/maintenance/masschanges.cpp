/*
 * Loads one composer's works into grid rows, checks them and writes them back. The two checks only
 * report the first fault and saveWorks does not call them, so a caller runs them before saving.
 * WorksGridCells edits the caller's own row list through a reference, so that list must outlive it
 * and already holds each edit when it is saved.
 */
#include "maintenance/masschanges.h"

#include "import/importvalidation.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/values/vbhelpers.h"

#include <array>

namespace vl::MassChanges {

const QStringList &headers()
{
    static const QStringList h = {QStringLiteral("Title"), QStringLiteral("Subtitle"), QStringLiteral("Opus#"),
                                  QStringLiteral("Year")};
    return h;
}

// An unknown column allows 0 characters.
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
        // Field 0 is the CompID, so field c lands in cell c - 1.
        for (int c = 1; c <= ColumnCount; ++c)
            r.cells << rs.text(c);
        out.append(std::move(r));
    }
    return out;
}

std::optional<GridFault> firstMissingTitle(const QList<GridRow> &rows)
{
    // value(0) gives an empty text for a row without cells, which therefore counts as a missing
    // title.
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
        const int n = cn.exec(
            QStringLiteral("UPDATE Compositions SET CompTitle = ?, CompSubTitle = ?, CompNbr = ?, "
                           "CompYear = ? WHERE CompID = ? AND CpsID = ?"),
            {vb::Trim(r.cells.value(0)), r.cells.value(1), r.cells.value(2), r.cells.value(3), r.compId, cpsId});
        // Leaving without the commit also undoes the rows already written in this loop.
        if (n == 0)
            return r.compId; // rolled back
    }
    tx.commit();
    return 0;
}

QString WorksGridCells::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).cells.value(column);
}

void WorksGridCells::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return;
    QStringList &cells = m_rows[row].cells;
    // A short row is filled up with empty texts first, so the assignment below has a cell to land
    // in.
    while (cells.size() < ColumnCount)
        cells << QString();
    cells[column] = text;
}

void WorksGridCells::setSelection(const QList<int> &rows, int current)
{
    m_selected = QSet<int>(rows.cbegin(), rows.cend());
    // A current row outside the list becomes -1, meaning none.
    m_current = current >= 0 && current < m_rows.size() ? current : -1;
}

} // namespace vl::MassChanges
