#pragma once

#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

namespace vl {

// Places a control in twips within its parent.
inline void placeTw(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

// A caption label of a page.
inline QLabel *captionTw(QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    placeTw(l, left, top + 40, width, 240);
    return l;
}

// A caption made as wide as its text needs where its place is narrower, the control beside it starting that much
// further right and keeping its right edge.
inline void fitCaptionBeside(QLabel *caption, QWidget *beside)
{
    const int more = caption->sizeHint().width() - caption->width();
    if (more <= 0)
        return;
    caption->resize(caption->width() + more, caption->height());
    beside->setGeometry(beside->x() + more, beside->y(), beside->width() - more, beside->height());
}

// A button of a page, off until its command is set up.
QPushButton *recButton(QWidget *parent, const QString &name, const QString &text, const QString &tip, int left, int top,
                       int width);
// A 16-pixel picture of IL16 beside a button.
QLabel *recImage(QWidget *parent, const QString &name, const QString &key, int left, int top);

// A list view of the editor in report view with full-row selection and no in-place editing.
QTreeWidget *recListView(QWidget *parent, const QString &name, int columns, bool multiSelect);

} // namespace vl
