/*
 * Creates the list views, buttons and picture labels for the editor's pages, each a child of the
 * given parent and findable by its object name. Buttons and pictures are placed here in twips,
 * while a list view gets no geometry and must be placed by its caller.
 */
#include "recording/ui/reclayout.h"

#include "core/iconregistry.h"

#include <QHeaderView>

namespace vl {

QTreeWidget *recListView(QWidget *parent, const QString &name, int columns, bool multiSelect)
{
    auto *lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setColumnCount(columns);
    lv->setRootIsDecorated(false);
    // Lets the view measure one row for all, which holds only while every row has the same height.
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->header()->setStretchLastSection(true);
    return lv;
}

QPushButton *recButton(QWidget *parent, const QString &name, const QString &text, const QString &tip, int left, int top,
                       int width)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setEnabled(false);
    placeTw(b, left, top, width, 330);
    return b;
}

QLabel *recImage(QWidget *parent, const QString &name, const QString &key, int left, int top)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(IconRegistry::picture(ImageList::IL16, key));
    // The 40 twips match the offset in captionTw, so both line up when given the same top.
    placeTw(l, left, top + 40, 240, 240);
    return l;
}

} // namespace vl
