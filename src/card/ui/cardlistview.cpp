/*
 * Reports a few keys and mouse buttons as signals on top of the item list's own handling, and
 * reads a selection through the tag its topmost row stores under LvTagRole.
 */
#include "card/ui/cardlistview.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vl {

CardListView::CardListView(QWidget *parent) : ItemListView(parent) {}

QString CardListView::selectedTag() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    // The selection model promises no order, so with rows 7 and 3 selected the tag comes from row
    // 3.
    const QModelIndex first = *std::min_element(
        rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return first.data(LvTagRole).toString();
}

void CardListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // The keypad's Enter goes out as Qt::Key_Return too, so receivers test one key for both.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit keyCommand(Qt::Key_Return);
        event->accept();
        return;
    case Qt::Key_F2:
    case Qt::Key_Delete:
        emit keyCommand(event->key());
        event->accept();
        return;
    default:
        ItemListView::keyPressEvent(event);
    }
}

void CardListView::mousePressEvent(QMouseEvent *event)
{
    ItemListView::mousePressEvent(event);
    // The base class handles the press first, so receivers find the list as the press left it.
    if (event->buttons().testFlag(Qt::RightButton))
        emit rightButtonPressed();
}

void CardListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row under the pointer becomes the current one first, as a click would make it.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

} // namespace vl
