#pragma once

#include "platform/values/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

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

// Captions made as wide as the widest of their texts needs where their place is narrower, the controls beside
// them starting that much further right (so they stay aligned) and keeping their right edges.
inline void fitCaptionsBeside(const std::vector<std::pair<QLabel *, QWidget *>> &rows)
{
    int more = 0;
    for (const auto &[caption, beside] : rows)
        more = std::max(more, caption->sizeHint().width() - caption->width());
    if (more <= 0)
        return;
    for (const auto &[caption, beside] : rows) {
        caption->resize(caption->width() + more, caption->height());
        beside->setGeometry(beside->x() + more, beside->y(), beside->width() - more, beside->height());
    }
}

// A button of a page, off until its command is set up.
QPushButton *recButton(QWidget *parent, const QString &name, const QString &text, const QString &tip, int left, int top,
                       int width);
// A 16-pixel picture of IL16 beside a button.
QLabel *recImage(QWidget *parent, const QString &name, const QString &key, int left, int top);

// A list view of the editor in report view with full-row selection and no in-place editing.
QTreeWidget *recListView(QWidget *parent, const QString &name, int columns, bool multiSelect);

} // namespace vl
