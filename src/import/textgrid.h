#pragma once

#include "core/gridedit.h"
#include "import/importsource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vl {

// How a cell's text is shown: Plain in the window-text colour, Red (255, 0, 0) for a first-column value the
// catalogue holds or a cell that failed validation, Blue (8, 27, 204) for another value the catalogue holds.
enum class CellMark : quint8 { Plain, Red, Blue };

// The wizard's rows of text over the records of its source: each row shows the fields of its own record (cell
// 0 the row's own text), except the cells edited since, which are kept apart; a selected flag and a mark per
// cell. Nothing is copied per cell until a cell is asked for, so a grid holds little beyond its source.
class TextGrid final : public EditableGrid
{
    struct TextGridEdit
    {
        qsizetype start; // in the pool of edited text
        qsizetype length;
    };

public:
    // Undo's copy of the cells: the record of each row, by position, and the edited cells (shared with the grid
    // until either changes).
    struct TextGridSnapshot
    {
        std::vector<qint32> records;
        QHash<quint64, TextGridEdit> edits;
        QString pool;
        qsizetype live = 0;
    };

    // Rows from the table's records, one per record, row r from record r; the columns are the table's fields.
    void reset(const ImportTable &table);
    void reset(int columnCount, const QList<QStringList> &records);
    void clear();

    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return m_columns; }
    QString cell(int row, int column) const override;
    void setCell(int row, int column, const QString &text) override;
    // Marks are kept for the first MarkedColumns columns (every data type has fewer); the others stay Plain.
    static constexpr int MarkedColumns = 15;
    CellMark mark(int row, int column) const;
    void setMark(int row, int column, CellMark mark);
    bool isSelected(int row) const override { return m_rows[size_t(row)].bits & SelectedBit; }
    void setSelected(int row, bool selected);
    void clearSelection();
    int source(int row) const { return m_rows[size_t(row)].record; }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) { m_current = (row >= 0 && row < rowCount()) ? row : -1; }

    // Each row's cells again from its own source record; edits and marks are dropped.
    void refill();
    // The same from other records (a row whose record is gone is emptied).
    void refill(const QList<QStringList> &records);
    void removeRows(const QList<int> &rows);
    // Orders the rows by the column's text under the catalogue's collation; equal texts keep their order.
    void sortByColumn(int column, bool ascending);

    // The cells of every row as text (small grids, tests); restore() puts them back by position.
    QList<QStringList> cells() const;
    void restore(const QList<QStringList> &cells);
    // One level of undo without a copy of every cell; restore() puts the cells back by position.
    TextGridSnapshot snapshot() const;
    void restore(const TextGridSnapshot &snapshot);

    // What the grid holds in memory: its source, its rows and its edited cells, buffers at their capacity.
    qint64 bytesHeld() const;

private:
    struct TextGridRow
    {
        qint32 record;
        quint32 bits; // two bits of mark per column, SelectedBit
    };
    static constexpr quint32 SelectedBit = 0x80000000u;
    static quint64 editKey(qint32 record, int column) { return (quint64(quint32(record)) << 16) | quint64(column); }
    bool validCell(int row, int column) const
    {
        return row >= 0 && row < rowCount() && column >= 0 && column < m_columns;
    }
    void dropEdits();
    void compactPool();

    ImportTable m_source;
    std::vector<TextGridRow> m_rows;
    QHash<quint64, TextGridEdit> m_edits;
    QString m_pool;
    qsizetype m_live = 0; // characters of the pool that edits still use
    int m_columns = 0;
    int m_current = -1;
};

using TextGridSnapshot = TextGrid::TextGridSnapshot;

// The rows as tab-separated text, one line per row ending in CR LF; a TAB or line break inside a cell is
// written as a blank so that every row stays one line of equal fields.
QString GridToTabText(const TextGrid &grid);

// The pieces of text between occurrences of separator (letters in any case), blanks removed at both ends,
// empty ones dropped, each followed by CR LF.
QString BreakUpText(const QString &text, const QString &separator);

} // namespace vl
