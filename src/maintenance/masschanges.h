#pragma once

#include <QList>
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

// The four bulk operations on the grid's cells; column 0 is the title. rows: the rows in scope.
// Sets one cell.
void applyEdit(QList<GridRow> &grid, int row, int column, const QString &value);
// Replaces every occurrence of search in the column.
void applyReplace(QList<GridRow> &grid, const QList<int> &rows, int column, const QString &search,
                  const QString &replacement, bool caseSensitive);
struct SplitArgs
{
    int column = 0;
    bool byPosition = false;
    QString separator; // by text: split at its first character's place
    int position = 0;  // by position, 1-based; 0 or less changes nothing
    bool keepRight = true;
    int surplusColumn = -1; // -1: the surplus is dropped
};
// Splits the column's text at the separator or position, dropping the character there; the kept part
// stays in the column (trimmed in the title), the surplus goes trimmed into the surplus column.
void applySplit(QList<GridRow> &grid, const QList<int> &rows, const SplitArgs &args);
// Puts text before or after the column's text.
void applyInsert(QList<GridRow> &grid, const QList<int> &rows, int column, const QString &text, bool prepend);

} // namespace MassChanges

} // namespace vl
