#include "card/ui/frmitem.h"

#include "card/ui/cardlistview.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"
#include "core/imainwindow.h"
#include "core/ui/splitter.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTextBrowser>

#include <algorithm>

// The card window's layout: the header, the side panel, the panel hosts and the split view.

namespace vl {

using namespace cardwin;

namespace {

// The twips of the window's design.
constexpr int HeaderHeight = 1700;
constexpr int StatusBarHeight = 300;
constexpr int RightStripWidth = 180;
constexpr int TabStripHeight = 360;
constexpr int LogoSquare = 1800;
constexpr int SpecsHeight = 1550;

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
    skipFailingStep([&] { setGeometryTwips(m_picUp, 0, 0, w, HeaderHeight); });
    skipFailingStep([&] { m_labelUp->move(px(300), px(200)); });
    skipFailingStep([&] { setGeometryTwips(m_labelRecSubTitle, 600, 600, w, 300); });
    skipFailingStep([&] { setGeometryTwips(m_labelClass, 300, 900, w - 600, 600); });
    const int tabsWidth = 7 * (CardTabWidth + 45) + 60;
    skipFailingStep(
        [&] { setGeometryTwips(m_picShow, tabsLeft, HeaderHeight - TabStripHeight, tabsWidth, TabStripHeight); });
    const int top = HeaderHeight + 50;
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
        for (auto &part : m_parts)
            skipFailingStep([&part] { part->sidePanelResized(); });
    skipFailingStep([&] {
        setGeometryTwips(m_hosts, m_panelWidth + 30, top, w - m_panelWidth - 30 - RightStripWidth, bodyHeight);
        // The hosts behind the one in front are kept up to date as well.
        for (QWidget *host : m_picArr)
            host->resize(m_hosts->size());
    });
}

bool frmItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (int h = 0; h < CardPanelCount; ++h)
            if (watched == m_picArr[size_t(h)])
                skipFailingStep([this, h] { layoutHost(h); });
        if (watched == m_picUp3)
            skipFailingStep([this] { layoutUpperPane(); });
        if (watched == m_picBottom3)
            skipFailingStep([this] { layoutLowerPane(); });
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_vbartb1->viewport()) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            IMainWindow *mw = mainWindow();
            RunCardPopup(*this, [mw] {
                if (mw) {
                    mw->EnableMnuCard();
                    mw->ShowCardPopup(CardMenu::CardDoc);
                }
            }, {CardCommand::New_Doc, CardCommand::Edit_Doc});
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && watched == m_vbartb1->viewport()) {
        // The card's own popup came up on the press: the text view's stock menu does not follow it.
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void frmItem::layoutHost(int host)
{
    QWidget *h = m_picArr[size_t(host)];
    const int w = pxToTwips(h->width());
    const int ht = pxToTwips(h->height());
    setGeometryTwips(m_shapeArr[size_t(host)], 0, 0, w - 20, ht - 20);
    if (host == 3) {
        setGeometryTwips(m_picToSplit, 30, 30, w - 60, ht - 60);
        return;
    }
    QLabel *caption = m_hostCaption[size_t(host)];
    setGeometryTwips(caption, 30, 30, w - 60, 300);
    const int y = 300 + 30;
    QWidget *content = host == 0 ? static_cast<QWidget *>(m_vbartb1) : nullptr;
    if (!content)
        for (CardListView *lv : m_lists)
            if (lv->parentWidget() == h)
                content = lv;
    setGeometryTwips(content, 30, y, w - 60, ht - y - 60);
    m_shapeArr[size_t(host)]->lower();
}

void frmItem::layoutUpperPane()
{
    const int w = pxToTwips(m_picUp3->width());
    const int h = pxToTwips(m_picUp3->height());
    setGeometryTwips(m_lblLv[0], LogoSquare, 0, w - LogoSquare, 300);
    int y = 300;
    CardListView *specs = list(CardList::LvRec0);
    setGeometryTwips(specs, LogoSquare, y, w - LogoSquare, SpecsHeight);
    specs->setColumnWidth(1, std::max(0, specs->width() - specs->columnWidth(0) - px(300)));
    y += SpecsHeight;
    setGeometryTwips(m_lblLv[1], 0, y, w, 300);
    y += 300;
    setGeometryTwips(list(CardList::LvRec1), 0, y, w, h - y - 30);
}

void frmItem::layoutLowerPane()
{
    const int w = pxToTwips(m_picBottom3->width());
    const int h = pxToTwips(m_picBottom3->height());
    setGeometryTwips(m_picLv, 0, 0, w, 300);
    const int y = 300 + 100;
    setGeometryTwips(m_recLists, 0, y, w, h - y);
    for (int i = 0; i < m_recLists->count(); ++i)
        m_recLists->widget(i)->resize(m_recLists->size());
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
