/*
 * Creates and places the search window's controls from measurements in twips, converting to pixels
 * at the last step. The functions that lay out a page read the current size of the page or list,
 * so that one must have its geometry first. Helper labels and lines are looked up by object name
 * and reused, so a repeated layout moves them instead of adding more.
 */
#include "online/search/ui/querywebcontrols.h"

#include "core/ui/frmcoverpreview.h"
#include "core/ui/headerband.h"
#include "core/ui/windowhelpers.h"
#include "platform/values/twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace vl::querywebcontrols {

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

void fillPage(QWidget *control, const QWidget *page)
{
    const int sw = pxToTwips(page->width());
    const int sh = pxToTwips(page->height());
    // A page of 120 twips or less in either direction leaves the control where it was, since the
    // size would come out as zero or negative.
    if (sw > 120 && sh > 120)
        place(control, 60, 60, sw - 120, sh - 120);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    place(b, l, t, w, h);
    return b;
}

QLabel *label(QWidget *parent, const QString &caption, int l, int t, int w, int h, const QString &name)
{
    auto *lbl = new QLabel(caption, parent);
    if (!name.isEmpty())
        lbl->setObjectName(name);
    place(lbl, l, t, w, h);
    // Captions keep their place but may need more room than the design's narrower font took.
    if (!caption.isEmpty() && lbl->sizeHint().width() > lbl->width())
        lbl->resize(lbl->sizeHint().width(), lbl->height());
    return lbl;
}

QTreeWidget *list(QWidget *parent, const QString &name, const QStringList &columns, bool multi)
{
    auto *lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lv->setColumnCount(int(columns.size()));
    lv->setHeaderLabels(columns);
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionsMovable(false);
    return lv;
}

void sizeColumns(QTreeWidget *lv, const QList<int> &widths)
{
    const int listTwips = pxToTwips(lv->width());
    // In a list 4000 twips wide, -1700 gives a column of 2300. The list must have its final width
    // by now.
    for (int c = 0; c < widths.size(); ++c)
        lv->setColumnWidth(c, twipsToPx(widths[c] < 0 ? listTwips + widths[c] : widths[c]));
}

void frameOf(QWidget *control, const QString &labelName)
{
    auto *lbl = control->parentWidget()->findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    if (!lbl) {
        lbl = new QLabel(control->parentWidget());
        lbl->setObjectName(labelName);
    }
    DrawFlatBorder(*control, *lbl);
    // Keeps the frame label behind the list, which would otherwise be covered by a label created
    // after it.
    lbl->lower();
}

void fitCaptionColumn(QTreeWidget *lv)
{
    // The cast is needed because QTreeView redeclares sizeHintForColumn as protected, while it is
    // public in QAbstractItemView.
    const int extra = static_cast<const QAbstractItemView *>(lv)->sizeHintForColumn(0) - lv->columnWidth(0);
    if (extra <= 0)
        return;
    lv->setColumnWidth(0, lv->columnWidth(0) + extra);
    // With columns of 90 and 150 pixels and a caption needing 110, they become 110 and 130, so the
    // total stays the same. The value column stops at 0.
    lv->setColumnWidth(1, std::max(0, lv->columnWidth(1) - extra));
}

void etched(QWidget *page, const QString &upper, const QString &lower, int y)
{
    const int sw = pxToTwips(page->width());
    // For y = 1000 the darker line lies at 1000 and the lighter one at 1017 twips.
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? upper : lower;
        auto *line = page->findChild<QFrame *>(name, Qt::FindDirectChildrenOnly);
        if (!line)
            line = OnePixelLine(page, name, i == 0 ? QPalette::Mid : QPalette::Light);
        line->setGeometry(twipsToPx(60), twipsToPx(y + i * 17), twipsToPx(sw - 180), 1);
    }
}

void ShowCoverPreview(QWidget *window, const QImage &picture)
{
    if (picture.isNull())
        return;
    frmCoverPreview preview(window);
    preview.objPicture = picture;
    preview.run();
}

} // namespace vl::querywebcontrols
