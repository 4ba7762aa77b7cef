#pragma once

#include "core/gridedit.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

class Connection;

// The works of one composer as the mass-changes grid edits them: title, subtitle, opus number, year.
namespace MassChanges {

constexpr int ColumnCount = 4;
// "Title", "Subtitle", "Opus#", "Year".
const QStringList &headers();
// 250, 250, 50, 10 characters.
int maxLength(int column);

// One work, a row of the grid.
struct GridRow
{
    qint32 compId = 0;
    QStringList cells; // ColumnCount texts; NULL reads as empty
};

// The composer's works in the order the database returns them. Throws DbError.
QList<GridRow> loadWorks(Connection &cn, qint32 cpsId);

// The first fault of the grid, rows in order: a title of nothing but blanks, or a cell longer than its column
// allows (measured as it stands, before the title is trimmed). Blanks are spaces only, as in the import
// wizard: a title of a tab or a line break is text.
struct GridFault
{
    enum Kind { MissingTitle, TooLong } kind = MissingTitle;
    int row = 0;
    int column = 0;
};
std::optional<GridFault> firstMissingTitle(const QList<GridRow> &rows);
std::optional<GridFault> firstTooLong(const QList<GridRow> &rows);
// "Field: Title\r\nToo match charachters in: \r\n<value>.\r\nMax length allowed: 250\r\n".
QString tooLongMessage(int column, const QString &value);

// Writes every row to the work of its own CompID, in one transaction; the title without its leading and
// trailing spaces (tabs and line breaks stay), the other texts
// as they stand. A work that is gone or belongs to another composer fails the whole save. Throws DbError;
// returns the CompID that could not be written (0 when all were).
qint32 saveWorks(Connection &cn, qint32 cpsId, const QList<GridRow> &rows);

// The works as the shared bulk grid editor sees them: the rows' cells, the rows selected and the current row,
// which the window keeps in step with its view.
class WorksGridCells final : public EditableGrid
{
public:
    explicit WorksGridCells(QList<GridRow> &rows) : m_rows(rows) {}

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return ColumnCount; }
    QString cell(int row, int column) const override;
    void setCell(int row, int column, const QString &text) override;
    bool isSelected(int row) const override { return m_selected.contains(row); }
    int currentRow() const override { return m_current; }
    void setSelection(const QList<int> &rows, int current);

private:
    QList<GridRow> &m_rows;
    QSet<int> m_selected;
    int m_current = -1;
};

} // namespace MassChanges

} // namespace vl
