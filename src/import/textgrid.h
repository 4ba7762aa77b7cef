#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

// How a cell's text is shown: Plain in the window-text colour, Red (255, 0, 0) for a first-column value the
// catalogue holds or a cell that failed validation, Blue (8, 27, 204) for another value the catalogue holds.
enum class CellMark : quint8 { Plain, Red, Blue };

// The wizard's rows of text: one list of cells per row (cell 0 the row's own text), a selected flag, the
// record of the source it was read from, and a mark per cell.
class TextGrid
{
public:
    struct Row
    {
        QStringList cells;
        QList<CellMark> marks; // empty or short: the missing cells are Plain
        bool selected = false;
        int source = -1;
    };

    // Rows from records, one per record, row r from record r.
    void reset(int columnCount, const QList<QStringList> &records);
    void clear();

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    CellMark mark(int row, int column) const;
    void setMark(int row, int column, CellMark mark);
    bool isSelected(int row) const { return m_rows[row].selected; }
    void setSelected(int row, bool selected) { m_rows[row].selected = selected; }
    int source(int row) const { return m_rows[row].source; }
    // -1 while no row is current.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row) { m_current = (row >= 0 && row < rowCount()) ? row : -1; }

    // Each row's cells again from its own source record (a row whose record is gone is emptied); marks are
    // cleared.
    void refill(const QList<QStringList> &records);
    void removeRows(const QList<int> &rows);
    // Orders the rows by the column's text under the catalogue's collation; equal texts keep their order.
    void sortByColumn(int column, bool ascending);

    // The cells of every row, for one level of undo; restore() puts them back by position.
    QList<QStringList> cells() const;
    void restore(const QList<QStringList> &cells);

    const Row &row(int r) const { return m_rows[r]; }
    Row &row(int r) { return m_rows[r]; }
    QList<Row> &rows() { return m_rows; }

private:
    QList<Row> m_rows;
    int m_columns = 0;
    int m_current = -1;
};

enum class GridScope { All, Selected };
enum class SplitMode { String, Position };
enum class SplitKeep { Right, Left };
enum class InsertAt { Prepend, Append };

// The four column operations of the bulk editors. A column or row that does not exist is passed over.
void ApplyEdit(TextGrid &grid, int column, const QString &value);
void ApplyReplace(TextGrid &grid, int column, const QString &search, const QString &replacement,
                  bool caseSensitive, GridScope scope);
// surplusColumn: -1 for none.
void ApplySplit(TextGrid &grid, int column, SplitMode mode, const QString &separator, const QString &position,
                SplitKeep keep, int surplusColumn, GridScope scope);
void ApplyInsert(TextGrid &grid, int column, const QString &text, InsertAt at, GridScope scope);

// Split of one text at p, the 1-based place of the character dropped (0 or less: no split): the part kept
// and the surplus. The surplus loses its blanks at both ends, the kept part too when trimKept (column 0).
struct SplitParts
{
    QString kept;
    QString surplus;
};
std::optional<SplitParts> SplitText(const QString &s, qint64 p, SplitKeep keep, bool trimKept);
// Where String mode splits s: the separator's first occurrence (case-sensitive), 1-based; 0 when absent.
qint64 SeparatorPlace(const QString &s, const QString &separator);

// The rows as tab-separated text, one line per row ending in CR LF; a TAB or line break inside a cell is
// written as a blank so that every row stays one line of equal fields.
QString GridToTabText(const TextGrid &grid);

// The pieces of text between occurrences of separator (letters in any case), blanks removed at both ends,
// empty ones dropped, each followed by CR LF.
QString BreakUpText(const QString &text, const QString &separator);

// Replaces every occurrence left to right, never searching a replacement again.
QString ReplaceAll(const QString &s, const QString &search, const QString &replacement, bool caseSensitive);

} // namespace vl
