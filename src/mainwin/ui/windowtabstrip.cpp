#include "mainwin/ui/windowtabstrip.h"

#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "mainwin/ui/mdiparts.h"

namespace vl {

WindowTabStrip::WindowTabStrip(QWidget *parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("TS"));
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideRight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The strip keeps a tab's height while empty: were the child area to shrink when the first window adds
    // its tab, that window, just sized to the area, would lose its bottom edge. Tabs carry their window's
    // icon, which may make them taller than a caption alone.
    addTab(IconRegistry::icon(ImageList::IL16, QStringLiteral("Violin")), QStringLiteral("X"));
    setMinimumHeight(sizeHint().height());
    removeTab(0);
    connect(this, &QTabBar::tabBarClicked, this, &WindowTabStrip::tabClicked);
}

void WindowTabStrip::AddWindowTab(const QString &caption, const QString &tag, const QString &iconKey)
{
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Line breaks and other control characters would break the strip's single line.
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    const int i = addTab(IconRegistry::icon(ImageList::IL16, iconKey), shown);
    setTabData(i, tag);
    setTabToolTip(i, caption);
}

void WindowTabStrip::AttivaTab(const QString &tag)
{
    for (int i = 0; i < count(); ++i)
        if (tabData(i).toString() == tag)
            setCurrentIndex(i);
}

void WindowTabStrip::RimuoviTab(const QString &tag)
{
    for (int i = 0; i < count(); ++i) {
        if (tabData(i).toString() == tag) {
            removeTab(i);
            return;
        }
    }
}

void WindowTabStrip::tabClicked(int index)
{
    if (index < 0)
        return;
    const QString tag = tabData(index).toString();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (isTabbedWindow(w->formName()) && w->formTag() == tag) {
            w->bringToFront();
            return;
        }
    }
}

} // namespace vl
