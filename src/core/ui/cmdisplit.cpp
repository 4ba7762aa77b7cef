/*
 * Makes one edge of a docked pane draggable by filtering the pane's events. Attach installs the
 * filter on the pane and its window; a left press on the edge starts a drag, and the button's
 * release, the window's deactivation or Detach ends it. In full-drag mode each move resizes the
 * pane through applySize; otherwise a SplitBar moves and endDrag turns its last place into a size.
 * The limits depend on a QMdiArea that is a direct child of the pane's parent.
 */
#include "core/ui/cmdisplit.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vl {

namespace {

// The shaded bar of a drag without FullDrag: a one-pixel checkerboard over the window.
class SplitBar final : public QWidget
{
public:
    explicit SplitBar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("splitBar"));
        // Mouse events pass through to whatever lies below, so the bar takes no part in the drag
        // itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

// Right and bottom are exclusive, unlike QRect::right(): a pane at x 0 that is 100 wide gives
// right 100, not 99.
EdgeRect edgeOf(const QRect &r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

cMDISplit::cMDISplit(QObject *parent) : QObject(parent) {}

cMDISplit::~cMDISplit()
{
    // Also removes a shaded bar still showing, which is a child of the frame and would otherwise
    // outlive this object.
    Detach();
}

void cMDISplit::setFullDrag(bool on)
{
    if (on == m_fullDrag)
        return;
    if (m_pane) {
        // Switch modes on the same pane; a drag in progress ends first.
        QWidget *pane = m_pane;
        // Detach clears m_pane and sets m_align to 0, so both are copied first.
        const int align = m_align;
        Detach();
        m_fullDrag = on;
        Attach(pane, align);
        return;
    }
    m_fullDrag = on;
}

void cMDISplit::Attach(QWidget *picThis, int align)
{
    Detach();
    if (!picThis)
        return;
    m_pane = picThis;
    m_frame = picThis->parentWidget();
    m_align = align;
    watch(true);
    // The document area gives way down to SplitSize pixels: held at its own minimum (its scroll bars) it
    // would make the pane push the frame, and the window, wider instead.
    if (QMdiArea *area = documentArea()) {
        // The widget's minimum includes its frame: 4 pixels of SplitSize and a frame taking 2 make
        // 6.
        const int least = m_splitSize + areaFrameExtent();
        if (m_align == 1 || m_align == 2)
            area->setMinimumHeight(least);
        else if (m_align == 3 || m_align == 4)
            area->setMinimumWidth(least);
    }
}

void cMDISplit::Detach()
{
    if (!m_pane)
        return;
    // endDrag still needs the pane and its alignment to apply the bar's size, so it runs before
    // they are cleared.
    if (m_dragging)
        endDrag();
    watch(false);
    m_pane->unsetCursor();
    m_pane = nullptr;
    m_frame = nullptr;
    m_align = 0;
}

void cMDISplit::watch(bool on)
{
    if (on) {
        // Without tracking, Qt reports moves only while a button is down, and the cursor could not
        // change on merely reaching the edge.
        m_pane->setMouseTracking(true);
        m_pane->installEventFilter(this);
        if (QWidget *w = m_pane->window())
            w->installEventFilter(this);
    } else {
        m_pane->removeEventFilter(this);
        if (QWidget *w = m_pane->window())
            w->removeEventFilter(this);
    }
}

QMdiArea *cMDISplit::documentArea() const
{
    return m_frame ? m_frame->findChild<QMdiArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

int cMDISplit::areaFrameExtent() const
{
    const QMdiArea *area = documentArea();
    if (!area)
        return 0;
    const QSize inside = area->contentsRect().size();
    return m_align == 1 || m_align == 2 ? area->height() - inside.height() : area->width() - inside.width();
}

int cMDISplit::largestSizeIn(int frameExtent) const
{
    // With a frame of 800, SplitSize 4 and an area frame of 2, the room is 794. MaxSize is applied
    // first and MinSize last, so MinSize wins when the room is smaller.
    const int room = frameExtent - (documentArea() ? m_splitSize + areaFrameExtent() : 0);
    return std::max(m_minSize, std::min(m_maxSize, room));
}

SplitLimits cMDISplit::limits() const
{
    SplitLimits l;
    l.align = m_align;
    l.splitSize = m_splitSize;
    l.minSize = m_minSize;
    l.maxSize = m_maxSize;
    if (const QMdiArea *area = documentArea())
        l.client = area->contentsRect().size();
    return l;
}

EdgeRect cMDISplit::paneRect() const
{
    return edgeOf(m_pane->geometry());
}

bool cMDISplit::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pane)
        return false;
    if (watched != m_pane) {
        // The window losing activation ends a drag.
        if (event->type() == QEvent::WindowDeactivate && m_dragging)
            endDrag();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_dragging) {
            moveDrag(me->globalPosition().toPoint());
            // Returning true keeps drag moves from the pane's own handlers; plain hovering returns
            // false and still reaches them.
            return true;
        }
        const int hit = splitHitTest(m_align, m_pane->size(), me->position().toPoint(), m_splitSize);
        if (hit == 10 || hit == 11)
            m_pane->setCursor(Qt::SizeHorCursor);
        else if (hit == 12 || hit == 15)
            m_pane->setCursor(Qt::SizeVerCursor);
        else
            m_pane->unsetCursor();
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton
            && splitHitTest(m_align, m_pane->size(), me->position().toPoint(), m_splitSize) != 0) {
            beginDrag(me->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            endDrag();
            return true;
        }
        return false;
    case QEvent::Leave:
        // The pointer can leave the pane during a drag, and the resize cursor has to stay until
        // the drag is over.
        if (!m_dragging)
            m_pane->unsetCursor();
        return false;
    default:
        return false;
    }
}

void cMDISplit::beginDrag(QPoint globalPos)
{
    if (m_dragging)
        return;
    m_dragging = true;
    m_last = globalPos;
    // Full drag adds the mouse's whole travel to this rectangle, so m_last stays at the press
    // point there; the shaded bar advances m_last as it goes.
    m_startPane = paneRect();
    if (!m_fullDrag && m_frame) {
        m_barRect = splitBarOf(m_align, m_startPane, m_splitSize);
        m_bar = new SplitBar(m_frame);
        m_bar->setGeometry(m_barRect.toQRect());
        m_bar->show();
        m_bar->raise();
    }
}

void cMDISplit::moveDrag(QPoint globalPos)
{
    if (!m_dragging)
        return;
    // A busy machine hands over several moves at once: the pane is resized at once by the one before, the
    // document area only by the layout, and limits from the two would let the pane push the window wider.
    if (m_frame && m_frame->layout())
        m_frame->layout()->activate();
    const SplitLimits l = limits();
    if (m_fullDrag) {
        // The pane follows the mouse from where the drag began.
        EdgeRect proposed = m_startPane;
        // Travel counts from the press, so clamping in one move does not carry over to the next: a
        // left pane 200 wide, dragged 30 to the right, is proposed as 230.
        const int dx = globalPos.x() - m_last.x();
        const int dy = globalPos.y() - m_last.y();
        switch (m_align) {
        case 1:
            proposed.bottom += dy;
            break;
        case 2:
            proposed.top += dy;
            break;
        case 3:
            proposed.right += dx;
            break;
        case 4:
            proposed.left += dx;
            break;
        default:
            return;
        }
        const EdgeRect current = paneRect();
        const EdgeRect sized = clampPaneRect(l, proposed, current);
        const bool vertical = m_align == 1 || m_align == 2;
        applySize(vertical ? sized.bottom - sized.top : sized.right - sized.left);
        return;
    }
    const SplitBarMove m = moveSplitBar(l, paneRect(), m_barRect, m_last, globalPos);
    m_barRect = m.bar;
    // A held move leaves m_last alone, so its distance is counted again with the next move.
    if (!m.held)
        m_last = globalPos;
    if (m_bar)
        m_bar->setGeometry(m_barRect.toQRect());
}

void cMDISplit::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // In full-drag mode there is no bar and the pane already has its size.
    if (m_bar) {
        delete m_bar;
        m_bar = nullptr;
        if (m_pane)
            applySize(paneSizeForBar(m_align, paneRect(), m_barRect));
    }
}

void cMDISplit::applySize(int size)
{
    if (!m_pane || size < 0)
        return;
    const QRect g = m_pane->geometry();
    // A layout places the pane itself once its fixed size changes. indexOf gives -1 for a pane the
    // layout does not hold, and the pane's geometry is then set here.
    const bool inLayout = m_frame && m_frame->layout() && m_frame->layout()->indexOf(m_pane) >= 0;
    switch (m_align) {
    case 1:
    case 2:
        m_pane->setFixedHeight(size);
        // The docked edge stays put: a bottom pane covering rows 400 to 599 and sized to 150
        // starts at 599 + 1 - 150 = 450.
        if (!inLayout)
            m_pane->setGeometry(g.left(), m_align == 1 ? g.top() : g.bottom() + 1 - size, g.width(), size);
        break;
    case 3:
    case 4:
        m_pane->setFixedWidth(size);
        if (!inLayout)
            m_pane->setGeometry(m_align == 3 ? g.left() : g.right() + 1 - size, g.top(), size, g.height());
        break;
    default:
        break;
    }
}

} // namespace vl
