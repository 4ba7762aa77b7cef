#pragma once

#include "winutil/olecolor.h"

#include <QLineEdit>
#include <QPalette>

// Colours of the settings dialog's text boxes, shared by its page layout and its tab logic.
namespace vl::settingsui {

// Folder boxes show their path in dark blue, a missing folder in red.
inline const QColor DarkBlue = colorFromRgbValue(12582912);

inline void setTextColor(QLineEdit *box, const QColor &colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

inline void setBoxBackground(QLineEdit *box, const QColor &colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

} // namespace vl::settingsui
