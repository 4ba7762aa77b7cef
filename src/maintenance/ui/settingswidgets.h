#pragma once

#include "maintenance/settingstabs.h"
#include "winutil/olecolor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

class QGroupBox;
class QPushButton;
class QWidget;

// What the settings dialog's pages share: the colours of their text boxes and swatches, their small controls
// and the colour choosers.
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

// A swatch keeps its colour as a property and names it in its tooltip.
inline void showColour(QLabel *sw, qint32 colour)
{
    QPalette p = sw->palette();
    p.setColor(QPalette::Window, colorFromRgbValue(colour));
    sw->setPalette(p);
    sw->setProperty("colour", colour);
    sw->setToolTip(ColorDescription(colour));
}

inline qint32 swatchColour(const QLabel *sw)
{
    return sw->property("colour").toInt();
}

QLineEdit *readOnlyBox(QWidget *parent, const QString &name);
QPushButton *dotsButton(QWidget *parent, const QString &name, const QString &tip = {});
QLabel *swatch(QWidget *parent, const QString &name);
void setFrameColours(QGroupBox *box);

// The colour chosen from start (start when cancelled): the HTML picker over the dialog's owner, or the system
// colour dialog over the dialog.
qint32 chooseColour(QWidget *dialog, qint32 start, bool htmlPicker);

} // namespace vl::settingsui
