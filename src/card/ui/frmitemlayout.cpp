#include "card/ui/frmitem.h"

#include "card/ui/cardheadertabs.h"
#include "card/ui/cardpanelhosts.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QStackedWidget>

// The card window's layout: the header, the side panel and the panel hosts.

namespace vl {

using namespace cardwin;

namespace {

// The twips of the window's design.
constexpr int StatusBarHeight = 300;
constexpr int RightStripWidth = 180;

} // namespace

// ---- Layout ----

void frmItem::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    Form_Resize();
}

void frmItem::changeEvent(QEvent *event)
{
    MdiChild::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmItem::Form_Resize()
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if ((frame && frame->isMinimized()) || isMinimized())
        return;
    const int w = pxToTwips(width());
    const int h = pxToTwips(height());
    const int tabsLeft = m_panelWidth > 0 ? m_panelWidth : 60;
    m_header->layout(w, tabsLeft);
    const int top = CardHeaderHeight + 50;
    const int bodyHeight = h - top - StatusBarHeight;
    skipFailingStep([&] { setGeometryTwips(m_statusBar, 0, h - StatusBarHeight, w, StatusBarHeight); });
    skipFailingStep([&] { setGeometryTwips(m_lblRight, w - RightStripWidth, top, RightStripWidth, bodyHeight); });
    skipFailingStep([&] { setGeometryTwips(m_picBar, 0, top, m_panelWidth, bodyHeight); });
    m_picBar->setVisible(m_panelWidth > 0);
    skipFailingStep([&] {
        setGeometryTwips(m_lblImageName, 60, 60, m_panelWidth - 120, 600);
        setGeometryTwips(m_imageBar, 60, 700, m_panelWidth - 120, bodyHeight - 760);
    });
    if (m_panelWidth > 0)
        m_panels->sidePanelResized();
    skipFailingStep([&] {
        setGeometryTwips(m_panels->stack(), m_panelWidth + 30, top, w - m_panelWidth - 30 - RightStripWidth,
                         bodyHeight);
        // The hosts behind the one in front are kept up to date as well.
        m_panels->resizeHosts();
    });
}

void frmItem::toggleSidePanel()
{
    if (m_labelBar->text() == QLatin1String("Hide panel")) {
        m_panel = false;
        m_panelWidth = 0;
        Form_Resize();
        m_labelBar->setText(QStringLiteral("Show panel"));
    } else {
        m_panel = true;
        m_panelWidth = ShownPanelWidth;
        // The part that keeps the picture redraws it for the panel's new size.
        Form_Resize();
        m_labelBar->setText(QStringLiteral("Hide panel"));
    }
}

} // namespace vl
