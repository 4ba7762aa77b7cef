/*
 * Presents a text grid it does not own as a read-only Qt table, fetching cell text and marks from
 * the grid on demand and keeping only the captions, maximum lengths and icon key itself. Rows come
 * from the grid but columns from the captions, so no cell shows until setHeaders has run.
 * Structural changes go out as a model reset, mark changes as a narrower signal for the text
 * colour alone.
 */
#include "import/ui/textgridmodel.h"

#include "core/iconregistry.h"
#include "core/listrow.h"
#include "import/textgrid.h"

#include <QBrush>
#include <QColor>

namespace vl {

TextGridModel::TextGridModel(TextGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid) {}

void TextGridModel::setHeaders(const QStringList &captions, const QList<qint16> &maxLengths)
{
    beginResetModel();
    m_captions = captions;
    m_maxLengths = maxLengths;
    endResetModel();
}

// Sends no signal, so a view already showing rows picks the key up only when it next asks for
// data.
void TextGridModel::setIconKey(const QString &key)
{
    m_iconKey = key;
}

void TextGridModel::gridChanged()
{
    beginResetModel();
    endResetModel();
}

void TextGridModel::setCellMark(int row, int column, CellMark mark)
{
    m_grid.setMark(row, column, mark);
    const QModelIndex i = index(row, column);
    // A position outside the table gives an invalid index; the grid has had the mark by then, but
    // nothing is announced.
    if (i.isValid())
        emit dataChanged(i, i, {Qt::ForegroundRole});
}

void TextGridModel::marksChanged()
{
    // With no rows or columns the bottom-right corner would be at -1, which is no valid index to
    // announce.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QColor TextGridModel::markColour(CellMark mark)
{
    switch (mark) {
    case CellMark::Red:
        return QColor(255, 0, 0);
    case CellMark::Blue:
        return QColor(8, 27, 204);
    case CellMark::Plain:
        break;
    }
    return {};
}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_grid.rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_grid.cell(index.row(), index.column());
    case Qt::DecorationRole:
        if (index.column() == 0 && !m_iconKey.isEmpty())
            return IconRegistry::icon(ImageList::IL16, m_iconKey);
        return {};
    case Qt::ForegroundRole: {
        const QColor c = markColour(m_grid.mark(index.row(), index.column()));
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case LvIconKeyRole:
        return m_iconKey;
    default:
        return {};
    }
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (role == Qt::DisplayRole)
        return m_captions.value(section);
    if (role == LvTagRole)
        return m_maxLengths.value(section);
    return {};
}

} // namespace vl
