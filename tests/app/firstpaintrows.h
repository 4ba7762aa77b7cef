#pragma once

#include "core/ui/itemlistview.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QObject>

#include <functional>

namespace vl::test {

// Counts a list's rows, and keeps its column widths, at its first paint after it is set up.
class FirstPaintRows : public QObject
{
public:
    explicit FirstPaintRows(ItemListView *lv) : m_lv(lv) { lv->viewport()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && rows < 0) {
            rows = m_lv->count();
            widths = columnWidths(m_lv);
            if (onPaint)
                onPaint();
        }
        return QObject::eventFilter(watched, event);
    }
    static QList<int> columnWidths(const ItemListView *lv)
    {
        QList<int> w;
        for (int c = 0; c < lv->header()->count(); ++c)
            w << lv->header()->sectionSize(c);
        return w;
    }
    int rows = -1;
    QList<int> widths; // the columns' at that paint
    std::function<void()> onPaint;

private:
    ItemListView *m_lv;
};

} // namespace vl::test
