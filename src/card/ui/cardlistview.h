#pragma once

#include "core/ui/itemlistview.h"

namespace vl {

// A card's list: an item list whose Enter, F2, Delete, double-click and right button go to the card, which
// decides what each starts on that list.
class CardListView : public ItemListView
{
    Q_OBJECT
public:
    explicit CardListView(QWidget *parent = nullptr);

    // The tag of the selected row ("12#Cps", the RecID ...); empty when none is selected.
    QString selectedTag() const;

signals:
    void keyCommand(int key); // Qt::Key_Return, Qt::Key_F2, Qt::Key_Delete
    void rowDoubleClicked();
    void rightButtonPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace vl
