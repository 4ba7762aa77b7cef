#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace vl {

// One picture or document of a card as its list keeps it (fields "ID", "Title", "OrderNbr").
struct ImageDocRow
{
    qint64 ID = 0;
    QString Title;
    qint64 OrderNbr = 0;
};

// The card's list of its pictures (rsTempImages) or documents (rsTempDocs): rows in display order and a
// current row. An empty list has no current row.
class ImageDocRows
{
public:
    void assign(std::vector<ImageDocRow> rows);
    int RecordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // 1-based position of the current row; 0 when there is none.
    int AbsolutePosition() const { return m_rows.empty() ? 0 : m_current + 1; }
    const ImageDocRow *current() const { return m_rows.empty() ? nullptr : &m_rows[std::size_t(m_current)]; }
    ImageDocRow *current() { return m_rows.empty() ? nullptr : &m_rows[std::size_t(m_current)]; }
    const std::vector<ImageDocRow> &rows() const { return m_rows; }

    // Appends a row that becomes current.
    void append(const ImageDocRow &row);
    // Removes the current row; the next one becomes current, or the one before when it was the last.
    void removeCurrent();
    bool MoveNext();     // false at the last row
    bool MovePrevious(); // false at the first row
    void MoveFirst() { m_current = 0; }
    // Makes the first row with that id current; false (nothing moves) when there is none.
    bool find(qint64 id);

private:
    std::vector<ImageDocRow> m_rows;
    int m_current = 0;
};

} // namespace vl
