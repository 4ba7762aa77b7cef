/*
 * Docks the toolbox pane at the left or right edge of the main window, or floats it in a window of
 * its own. One pane widget moves between the centre layout and the floating window in placePane,
 * and ToolboxSettings holds the Position (-1 left, 0 floating, 1 right) and the Visible state that
 * the other methods branch on. The event filter turns mouse events on the grip into press, move
 * and release calls: the press stores where the drag began, the move floats the pane, and the
 * release may dock it again.
 */
#include "mainwin/ui/mdi.h"

#include "core/class1.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "mainwin/toolboxdock.h"
#include "mainwin/ui/frmtoolbox.h"
#include "mainwin/ui/mdiparts.h"
#include "core/ui/splitter.h"
#include "core/ui/cmdisplit.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QTreeWidget>

// Where the toolbox pane sits: docked at either edge or floating, moved by dragging its grip bar.

namespace vl {

void MDI::PlaceToolbox()
{
    m_frmToolbox = new frmToolbox(this);
    connect(m_frmToolbox, &frmToolbox::closeRequested, this, [this] {
        m_tbrPicToolbox->actions().value(0)->setChecked(false);
        HideToolbox();
    });
    // The width must be fixed before placePane runs, because for a docked position placePane reads
    // it back from the pane's maximum width. A stored 0 counts as unset and gives 3500 twips,
    // about 2.4 inches.
    setPaneWidthPixels(twipsToPx(ToolboxSettings.Width == 0 ? 3500 : ToolboxSettings.Width));
    const qint16 pos = ToolboxSettings.Position;
    if (pos == -1 || pos == 1 || pos == 0) {
        placePane(pos);
    } else {
        // Any other value: where the design puts the pane, without a splitter bar.
        m_centerLayout->insertWidget(0, m_picToolbox);
    }
    if (ToolboxSettings.Visible) {
        m_picToolbox->show();
        if (pos == 0)
            m_frmToolbox->showFloating();
    } else {
        m_picToolbox->setVisible(pos == 0);
    }
    if (QAction *a = m_tbrPicToolbox->actions().value(0)) {
        a->setChecked(ToolboxSettings.Visible);
        a->setToolTip(ToolboxSettings.Visible ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
    }
}

void MDI::setPaneWidthPixels(int px)
{
    m_picToolbox->setFixedWidth(std::clamp(px, 120, 2000));
}

void MDI::placePane(qint16 position)
{
    // This and the width are read while Position still holds the old place, so the assignment to
    // Position has to stay at the end of the method.
    const bool wasVisible = ToolboxSettings.Visible || ToolboxSettings.Position == 0;
    // A docked pane has a fixed width (the splitter bar changes it); a floating one the window's.
    const int width = ToolboxSettings.Position == 0 ? m_frmToolbox->width() : m_picToolbox->maximumWidth();
    m_splitLeft->Detach();
    m_splitRight->Detach();
    m_frmToolbox->releasePane(m_picToolbox);
    m_centerLayout->removeWidget(m_picToolbox);
    if (position == 0) {
        m_picToolbox->setParent(m_frmToolbox);
        m_frmToolbox->takePane(m_picToolbox);
        // A floating window narrower than 200 pixels takes over the docked width: a 150 pixel
        // window receiving a pane docked at 240 becomes 240 wide and keeps its height.
        if (m_frmToolbox->width() < 200)
            m_frmToolbox->resize(width, m_frmToolbox->height());
        m_picToSplit->RearrangePanes();
    } else {
        m_frmToolbox->hide();
        m_picToolbox->setParent(m_center);
        setPaneWidthPixels(width);
        if (position == -1)
            m_centerLayout->insertWidget(0, m_picToolbox);
        else
            m_centerLayout->addWidget(m_picToolbox);
        (position == -1 ? m_splitLeft : m_splitRight)->Attach(m_picToolbox, position == -1 ? 3 : 4);
        m_picToolbox->setVisible(wasVisible || ToolboxSettings.Visible);
    }
    ToolboxSettings.Position = position;
}

void MDI::HideToolbox()
{
    m_picToolbox->hide();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->hide();
    ToolboxSettings.Visible = false;
}

void MDI::ShowToolbox()
{
    m_picToolbox->show();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->showFloating();
    ToolboxSettings.Visible = true;
}

// ---- Grip bar: dock and float by dragging ----

void MDI::gripPressed(QPoint globalPos)
{
    m_gripDown = true;
    m_gripDragging = false;
    m_gripStart = globalPos;
    // Remembered at the press, since floating the pane during the drag sets Position to 0 before
    // the release asks where it came from.
    m_gripFromDocked = ToolboxSettings.Position != 0;
    // The pointer's place inside the pane: a press at (130, 205) on a pane at (100, 200) gives
    // (30, 5), so a pointer at (400, 300) later puts the window at (370, 295).
    m_gripOffset = globalPos - m_picToolbox->mapToGlobal(QPoint(0, 0));
}

void MDI::gripMoved(QPoint globalPos)
{
    if (!m_gripDown)
        return;
    if (!m_gripDragging) {
        // Smaller movements count as a click: with a drag distance of 10, a move of 4 across and 5
        // down adds up to 9 and leaves the pane where it is.
        if ((globalPos - m_gripStart).manhattanLength() < QApplication::startDragDistance())
            return;
        m_gripDragging = true;
        if (ToolboxSettings.Position != 0) {
            const QSize size = m_picToolbox->size();
            placePane(0);
            m_frmToolbox->resize(size);
            m_frmToolbox->showFloating();
        }
    }
    m_frmToolbox->move(globalPos - m_gripOffset);
}

void MDI::gripReleased()
{
    if (!m_gripDown)
        return;
    m_gripDown = false;
    if (!m_gripDragging)
        return;
    m_gripDragging = false;
    const QRect main = frameGeometry();
    const qint16 pos =
        ToolboxDropPosition(m_gripFromDocked, pxToTwips(m_frmToolbox->x()), pxToTwips(main.x()),
                            pxToTwips(main.width()), pxToTwips(width()), pxToTwips(m_frmToolbox->width()));
    if (pos != 0) {
        placePane(pos);
        m_picToolbox->show();
    }
}

bool MDI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tv->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // A right click loads nothing and leaves the node clicked last selected.
        return true;
    }
    if (watched == m_lblToolbox1 && event->type() == QEvent::MouseButtonRelease) {
        if (QAction *a = m_tbrPicToolbox->actions().value(0))
            a->setChecked(false);
        HideToolbox();
        return true;
    }
    if (watched == m_picLines) {
        // The grip also gets paint, enter and other events that are no mouse events.
        auto *me = dynamic_cast<QMouseEvent *>(event);
        // A failed cast maps to None, which matches no case, so the event goes on to the base
        // class.
        switch (me ? event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                m_picLines->setCursor(resCursor(ResCursorGripDrag, Qt::ClosedHandCursor));
                gripPressed(me->globalPosition().toPoint());
            }
            return true;
        case QEvent::MouseMove:
            gripMoved(me->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (me->button() == Qt::LeftButton) {
                m_picLines->setCursor(resCursor(ResCursorGrip, Qt::SizeAllCursor));
                gripReleased();
            }
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vl
