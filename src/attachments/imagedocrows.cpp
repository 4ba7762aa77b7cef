/*
 * Keeps a list of rows with a current index that stays within the list, or at 0 when it is empty.
 */
#include "attachments/imagedocrows.h"

namespace vl {

void ImageDocRows::assign(std::vector<ImageDocRow> rows)
{
    m_rows = std::move(rows);
    m_current = 0;
}

void ImageDocRows::append(const ImageDocRow &row)
{
    m_rows.push_back(row);
    m_current = int(m_rows.size()) - 1;
}

// Erasing moves the later rows down, so the same index already names the next row. Only removing
// the last one needs a step back: of three rows with index 2 current, index 1 becomes current.
void ImageDocRows::removeCurrent()
{
    if (m_rows.empty())
        return;
    m_rows.erase(m_rows.begin() + m_current);
    if (m_current >= int(m_rows.size()))
        m_current = std::max(0, int(m_rows.size()) - 1);
}

bool ImageDocRows::MoveNext()
{
    if (m_current + 1 >= int(m_rows.size()))
        return false;
    ++m_current;
    return true;
}

bool ImageDocRows::MovePrevious()
{
    if (m_current <= 0 || m_rows.empty())
        return false;
    --m_current;
    return true;
}

bool ImageDocRows::find(qint64 id)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].ID == id) {
            m_current = int(i);
            return true;
        }
    return false;
}

} // namespace vl
