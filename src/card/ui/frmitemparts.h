#pragma once

// What the source files of the card window share; not for use outside them.

#include "core/failingstep.h"
#include "platform/values/twips.h"

#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace vl::cardwin {

// The side panel's width while it is shown, in twips.
constexpr int ShownPanelWidth = 4000;
// The header band's height, in twips.
constexpr int CardHeaderHeight = 1700;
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

// A member of a control array: "name(index)".
inline QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

inline QFont cardFont(const char *family, double points, bool underline = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

inline QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

} // namespace vl::cardwin
