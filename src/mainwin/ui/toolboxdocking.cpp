/*
 * Moves the toolbox pane between three places: docked left of the centre (-1), docked right of it
 * (1) or inside a floating window (0). ToolboxSettings holds the current state: placePane writes
 * Position, while ShowToolbox and HideToolbox write Visible. Mouse events of the grip arrive
 * through eventFilter and pass through press, move and release; a drag floats a docked pane at
 * once, and the release decides whether it docks again.
 */
#include "mainwin/ui/toolboxdocking.h"

#include "core/class1.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/cmdisplit.h"
#include "core/ui/splitter.h"
#include "mainwin/toolboxdock.h"
#include "mainwin/ui/frmtoolbox.h"
#include "mainwin/ui/mdiparts.h"
#include "mainwin/ui/toolboxpane.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace vl {

ToolboxDocking::ToolboxDocking(QWidget &window, ToolboxPane &pane, QHBoxLayout &centerLayout, QAction *toggle)
    : QObject(&window), m_window(window), m_pane(pane), m_centerLayout(centerLayout), m_toggle(toggle)
{
    m_splitLeft = new cMDISplit(this);
    m_splitRight = new cMDISplit(this);
    for (cMDISplit *s : {m_splitLeft, m_splitRight}) {
        s->setMaxSize(2000);
        s->setSplitSize(8);
    }
    m_hideLabel = m_pane.hideLabel();
    m_grip = m_pane.grip();
    m_hideLabel->installEventFilter(this);
    m_grip->installEventFilter(this);
    // The toolbox switch.
    if (m_toggle) {
        // toggled also fires when code sets the check mark, triggered only on a user's click or
        // trigger(); code that unchecks the switch therefore has to call HideToolbox itself.
        connect(m_toggle, &QAction::toggled, this, [this](bool on) {
            m_toggle->setToolTip(on ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
        });
        connect(m_toggle, &QAction::triggered, this, [this](bool on) { on ? ShowToolbox() : HideToolbox(); });
    }

    m_frmToolbox = new frmToolbox(&window);
    connect(m_frmToolbox, &frmToolbox::closeRequested, this, [this] {
        if (m_toggle)
            m_toggle->setChecked(false);
        HideToolbox();
    });
    // Set before placePane, which carries the pane's current width over to its docked place. A
    // stored 0 stands for 3500 twips, about 233 px at 96 dpi.
    setPaneWidthPixels(twipsToPx(ToolboxSettings.Width == 0 ? 3500 : ToolboxSettings.Width));
    const qint16 pos = ToolboxSettings.Position;
    if (pos == -1 || pos == 1 || pos == 0) {
        placePane(pos);
    } else {
        // Any other value: where the design puts the pane, without a splitter bar.
        m_centerLayout.insertWidget(0, &m_pane);
    }
    if (ToolboxSettings.Visible) {
        m_pane.show();
        if (pos == 0)
            m_frmToolbox->showFloating();
    } else {
        // A hidden floating toolbox keeps its pane shown inside the hidden window; a docked one
        // has the pane itself hidden.
        m_pane.setVisible(pos == 0);
    }
    if (m_toggle) {
        m_toggle->setChecked(ToolboxSettings.Visible);
        m_toggle->setToolTip(ToolboxSettings.Visible ? QStringLiteral("Hide toolbox") : QStringLiteral("Show toolbox"));
    }
}

int ToolboxDocking::paneWidth() const
{
    // setFixedWidth sets the maximum too, so maximumWidth gives the docked width even before the
    // layout has applied it.
    return ToolboxSettings.Position == 0 ? m_frmToolbox->width() : m_pane.maximumWidth();
}

void ToolboxDocking::fitPaneWithin(int windowWidth)
{
    const qint16 pos = ToolboxSettings.Position;
    if (pos != -1 && pos != 1)
        return;
    const int largest = (pos == -1 ? m_splitLeft : m_splitRight)->largestSizeIn(windowWidth);
    // Only narrows. The lower bound of 120 px still holds: a largest size of 90 leaves the pane
    // 120 wide.
    if (m_pane.maximumWidth() > largest)
        setPaneWidthPixels(largest);
}

void ToolboxDocking::setPaneWidthPixels(int px)
{
    m_pane.setFixedWidth(std::clamp(px, 120, 2000));
}

void ToolboxDocking::placePane(qint16 position)
{
    // Visibility and width come from the old position, so they are read before anything moves, and
    // Position is written last. A pane that was floating counts as visible, so docking it shows
    // it.
    const bool wasVisible = ToolboxSettings.Visible || ToolboxSettings.Position == 0;
    // A docked pane has a fixed width (the splitter bar changes it); a floating one the window's.
    const int width = ToolboxSettings.Position == 0 ? m_frmToolbox->width() : m_pane.maximumWidth();
    // Both splitters let go, whichever side held the pane, before it gets a new parent.
    m_splitLeft->Detach();
    m_splitRight->Detach();
    m_frmToolbox->releasePane(&m_pane);
    m_centerLayout.removeWidget(&m_pane);
    if (position == 0) {
        m_pane.setParent(m_frmToolbox);
        m_frmToolbox->takePane(&m_pane);
        if (m_frmToolbox->width() < 200)
            m_frmToolbox->resize(width, m_frmToolbox->height());
        m_pane.splitter()->RearrangePanes();
    } else {
        m_frmToolbox->hide();
        m_pane.setParent(m_centerLayout.parentWidget());
        setPaneWidthPixels(width);
        if (position == -1)
            m_centerLayout.insertWidget(0, &m_pane);
        else
            m_centerLayout.addWidget(&m_pane);
        (position == -1 ? m_splitLeft : m_splitRight)->Attach(&m_pane, position == -1 ? 3 : 4);
        m_pane.setVisible(wasVisible || ToolboxSettings.Visible);
    }
    ToolboxSettings.Position = position;
}

void ToolboxDocking::HideToolbox()
{
    m_pane.hide();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->hide();
    ToolboxSettings.Visible = false;
}

void ToolboxDocking::ShowToolbox()
{
    m_pane.show();
    if (ToolboxSettings.Position == 0)
        m_frmToolbox->showFloating();
    ToolboxSettings.Visible = true;
}

// ---- Grip bar: dock and float by dragging ----

void ToolboxDocking::gripPressed(QPoint globalPos)
{
    m_gripDown = true;
    m_gripDragging = false;
    m_gripStart = globalPos;
    m_gripFromDocked = ToolboxSettings.Position != 0;
    // Where the pane was gripped, from its top left corner: pressed at (110, 205) on a pane at
    // (100, 200), it is (10, 5), and a pointer at (300, 400) then moves the window to (290, 395).
    m_gripOffset = globalPos - m_pane.mapToGlobal(QPoint(0, 0));
}

void ToolboxDocking::gripMoved(QPoint globalPos)
{
    if (!m_gripDown)
        return;
    if (!m_gripDragging) {
        // A click with a shaky hand is no drag: with a start distance of 10, a move of 4 across
        // and 5 down adds up to 9 and does nothing.
        if ((globalPos - m_gripStart).manhattanLength() < QApplication::startDragDistance())
            return;
        m_gripDragging = true;
        if (ToolboxSettings.Position != 0) {
            // Read while still docked, since placePane moves the pane into the floating window.
            const QSize size = m_pane.size();
            placePane(0);
            m_frmToolbox->resize(size);
            m_frmToolbox->showFloating();
        }
    }
    m_frmToolbox->move(globalPos - m_gripOffset);
}

void ToolboxDocking::gripReleased()
{
    if (!m_gripDown)
        return;
    m_gripDown = false;
    if (!m_gripDragging)
        return;
    m_gripDragging = false;
    const QRect main = m_window.frameGeometry();
    const qint16 pos =
        ToolboxDropPosition(m_gripFromDocked, pxToTwips(m_frmToolbox->x()), pxToTwips(main.x()),
                            pxToTwips(main.width()), pxToTwips(m_window.width()), pxToTwips(m_frmToolbox->width()));
    // 0 means the toolbox stays floating where it was dropped.
    if (pos != 0) {
        placePane(pos);
        m_pane.show();
    }
}

bool ToolboxDocking::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hideLabel && event->type() == QEvent::MouseButtonRelease) {
        if (m_toggle)
            m_toggle->setChecked(false);
        HideToolbox();
        return true;
    }
    if (watched == m_grip) {
        // The grip also gets paint, enter and other events that are no mouse events.
        auto *me = dynamic_cast<QMouseEvent *>(event);
        // A null cast yields None and falls to the default, so me is set in the mouse cases below.
        switch (me ? event->type() : QEvent::None) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                m_grip->setCursor(resCursor(ResCursorGripDrag, Qt::ClosedHandCursor));
                gripPressed(me->globalPosition().toPoint());
            }
            return true;
        case QEvent::MouseMove:
            gripMoved(me->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (me->button() == Qt::LeftButton) {
                m_grip->setCursor(resCursor(ResCursorGrip, Qt::SizeAllCursor));
                gripReleased();
            }
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vl
