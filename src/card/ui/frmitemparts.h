#pragma once

// What the source files of the card window share; not for use outside them.

#include "core/failingstep.h"
#include "platform/twips.h"

#include <QWidget>


namespace vl::cardwin {

// The side panel's width while it is shown, in twips.
constexpr int ShownPanelWidth = 4000;
// The split view's share for the upper pane when the item remembers none (or one outside 1-99).
constexpr int DefaultRecSplitterPos = 50;

inline int px(int twips)
{
    return twipsToPx(twips);
}

inline void setGeometryTwips(QWidget *w, int left, int top, int width, int height)
{
    if (w && width >= 0 && height >= 0)
        w->setGeometry(px(left), px(top), px(width), px(height));
}

} // namespace vl::cardwin
