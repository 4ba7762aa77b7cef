/*
 * Builds the small controls that the settings pages share and lets the user choose a colour. Each
 * maker gives its control a parent, which owns and deletes it, and an object name; placing it and
 * connecting its signals is left to the caller. A new swatch holds no colour until showColour
 * gives it one.
 */
#include "maintenance/ui/settingswidgets.h"

#include "html/ui/reportdialogs.h"
#include "platform/values/twips.h"
#include "winutil/clscommondialog.h"
#include "winutil/modxpcolors.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

namespace vl::settingsui {

QLineEdit *readOnlyBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    setBoxBackground(box, box->palette().color(QPalette::Button));
    setTextColor(box, DarkBlue);
    return box;
}

QPushButton *dotsButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setFixedWidth(twipsToPx(375));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QLabel *swatch(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    // Without this the label would not paint the Window colour that showColour puts in its
    // palette.
    l->setAutoFillBackground(true);
    l->setFixedSize(twipsToPx(855), twipsToPx(285));
    return l;
}

void setFrameColours(QGroupBox *box)
{
    box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid %1; margin-top: 8px; padding-top: 6px; }"
                                      "QGroupBox::title { subcontrol-origin: margin; left: 8px; color: %2; }")
                           .arg(colorFromRgbValue(XpColor1).name(), colorFromRgbValue(XpColor2).name()));
}

qint32 chooseColour(QWidget *dialog, qint32 start, bool htmlPicker)
{
    if (htmlPicker)
        return PickHtmlColor(dialog->parentWidget(), start);
    clsCommonDialog dlg;
    dlg.Parent = dialog;
    dlg.Flags = 1;
    // Color carries the start colour in and the choice out, so it must be set before ShowColor.
    dlg.Color = start;
    dlg.ShowColor();
    return qint32(dlg.Color);
}

} // namespace vl::settingsui
