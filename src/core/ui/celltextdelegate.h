#pragma once

#include <QStyledItemDelegate>

namespace vl {

// Paints a cell exactly as QStyledItemDelegate does, but lays its text out once: the style measures the text
// to place the cell's parts and then lays it out again to draw it, which is most of what painting a long
// list's rows costs. Where the text's size moves the other parts (a decoration not drawn as selected, wrapped
// or multi-line text, an editor open) the style paints the cell as before.
class CellTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace vl
