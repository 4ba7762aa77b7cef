#pragma once

#include "import/textgrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

namespace vl {

// The wizard's grid as a table: one column per field, the type's icon on every row, a cell's colour in its
// text. The grid stays the caller's; after changing it in place the caller calls gridChanged().
class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TextGridModel(TextGrid &grid, QObject *parent = nullptr);

    void setHeaders(const QStringList &captions, const QList<qint16> &maxLengths);
    void setIconKey(const QString &key);
    QList<qint16> maxLengths() const { return m_maxLengths; }
    // Every cell may have changed; rows may have been added or removed.
    void gridChanged();
    // Marks one cell and repaints it.
    void setCellMark(int row, int column, CellMark mark);
    // Repaints every cell after marks were set on the grid itself; rows, selection and scrolling stay.
    void marksChanged();
    // The text colour of a mark; invalid for Plain (the view's window-text colour).
    static QColor markColour(CellMark mark);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TextGrid &m_grid;
    QStringList m_captions;
    QList<qint16> m_maxLengths;
    QString m_iconKey;
};

} // namespace vl
