/*
 * Checks the sizing of docked panes, first as arithmetic on plain rectangles and then on live
 * widgets through cMDISplit. The edge is given as align: 1 top, 2 bottom, 3 left, 4 right, 0
 * undocked. In the widget tests a pane is attached first, and hand-made mouse events then take it
 * through press, move and release. With full drag the pane changes size during the moves; without
 * it a bar moves and the pane follows at the release.
 */
#include "winutil/splitgeometry.h"
#include "core/ui/cmdisplit.h"

#include "support/qtprinters.h"

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// All limits are in pixels. The client is the size of the document area; left empty, the area sets
// no limit.
SplitLimits limitsFor(int align, std::optional<QSize> client = std::nullopt)
{
    SplitLimits l;
    l.align = align;
    l.splitSize = 8;
    l.minSize = 16;
    l.maxSize = 2000;
    l.client = client;
    return l;
}

struct ClampCase
{
    int align;
    EdgeRect proposed;
    EdgeRect expected;
};

class ClampPaneTest : public ::testing::TestWithParam<ClampCase>
{};

// A pane of 100 pixels on each edge of a 3000 x 3000 frame.
EdgeRect currentPane(int align)
{
    // The default serves align 4 and also the undocked case 0.
    switch (align) {
    case 1:
        return {0, 0, 3000, 100};
    case 2:
        return {0, 2900, 3000, 3000};
    case 3:
        return {0, 0, 100, 3000};
    default:
        return {2900, 0, 3000, 3000};
    }
}

TEST_P(ClampPaneTest, KeepsTheSizeWithinLimits)
{
    const ClampCase &c = GetParam();
    EXPECT_EQ(clampPaneRect(limitsFor(c.align), c.proposed, currentPane(c.align)), c.expected);
}

// The outer edge stays and the inner edge gives way. At the bottom, 2990 to 3000 is 10 high, so
// the top goes to 3000 - 16 = 2984; 500 to 3000 is 2500 high, so the top goes to 3000 - 2000 =
// 1000. Align 0 has no limits and gets the proposal back.
INSTANTIATE_TEST_SUITE_P(Edges, ClampPaneTest,
                         ::testing::Values(ClampCase{1, {0, 0, 3000, 10}, {0, 0, 3000, 16}},
                                           ClampCase{1, {0, 0, 3000, 2500}, {0, 0, 3000, 2000}},
                                           ClampCase{1, {0, 0, 3000, 300}, {0, 0, 3000, 300}},
                                           ClampCase{2, {0, 2990, 3000, 3000}, {0, 2984, 3000, 3000}},
                                           ClampCase{2, {0, 500, 3000, 3000}, {0, 1000, 3000, 3000}},
                                           ClampCase{3, {0, 0, 5, 3000}, {0, 0, 16, 3000}},
                                           ClampCase{4, {0, 0, 3000, 3000}, {1000, 0, 3000, 3000}},
                                           ClampCase{0, {0, 0, 5, 5}, {0, 0, 5, 5}}));

TEST(ClampPane, TheDocumentAreaKeepsTheSplitSize)
{
    // Top pane 100 high over a document area 200 high: growing to 295 would leave it 5 pixels.
    const SplitLimits l = limitsFor(1, QSize(400, 200));
    // Refused outright: the current 100 comes back, not the largest size that would fit. At 292
    // the area keeps 200 - 192 = 8, which is just enough.
    EXPECT_EQ(clampPaneRect(l, {0, 0, 400, 295}, {0, 0, 400, 100}).bottom, 100);
    EXPECT_EQ(clampPaneRect(l, {0, 0, 400, 292}, {0, 0, 400, 100}).bottom, 292);
    // A left pane takes from the width of the area, so here the 200 is the width.
    const SplitLimits left = limitsFor(3, QSize(200, 400));
    EXPECT_EQ(clampPaneRect(left, {0, 0, 295, 400}, {0, 0, 100, 400}).right, 100);
}

TEST(SplitHitTest, OnlyTheInnerEdgeStripOfADockedPane)
{
    const QSize pane(200, 100);
    // On a pane 100 high a strip of 8 covers y = 92 to 99, so 92 hits and 91 gives 0. The strip
    // lies on the side facing the document area: a top pane has it at its bottom, a left pane at
    // its right.
    EXPECT_EQ(splitHitTest(1, pane, {50, 99}, 8), 15);
    EXPECT_EQ(splitHitTest(1, pane, {50, 92}, 8), 15);
    EXPECT_EQ(splitHitTest(1, pane, {50, 91}, 8), 0);
    EXPECT_EQ(splitHitTest(2, pane, {50, 0}, 8), 12);
    EXPECT_EQ(splitHitTest(3, pane, {199, 50}, 8), 11);
    EXPECT_EQ(splitHitTest(4, pane, {0, 50}, 8), 10);
    EXPECT_EQ(splitHitTest(0, pane, {50, 99}, 8), 0);
    EXPECT_EQ(splitHitTest(5, pane, {0, 0}, 8), 0);
}

TEST(SplitBar, HeldAtTheLimitsAndMeasuredFromTheLastFreePosition)
{
    const SplitLimits l = limitsFor(1);
    const EdgeRect pane{0, 0, 400, 100};
    EdgeRect bar = splitBarOf(1, pane, l.splitSize);
    EXPECT_EQ(bar, (EdgeRect{0, 92, 400, 100}));
    // The pointer goes 50 down, and the bar with it from 92 to 142.
    SplitBarMove m = moveSplitBar(l, pane, bar, {10, 100}, {10, 150});
    EXPECT_FALSE(m.held);
    EXPECT_EQ(m.bar, (EdgeRect{0, 142, 400, 150}));
    // Going 150 up would put the lower edge of the bar at 0. It is held where the pane keeps its
    // minimum of 16, so the bar spans 8 to 16.
    m = moveSplitBar(l, pane, m.bar, {10, 150}, {10, 0});
    EXPECT_TRUE(m.held);
    EXPECT_EQ(m.bar, (EdgeRect{0, 8, 400, 16}));
    EXPECT_EQ(paneSizeForBar(1, pane, m.bar), 16);

    const SplitLimits right = limitsFor(4, QSize(300, 400));
    const EdgeRect rpane{300, 0, 400, 400};
    const EdgeRect rbar = splitBarOf(4, rpane, 8);
    // Moving 298 to the left would leave the document area 2 pixels: the bar stays.
    m = moveSplitBar(right, rpane, rbar, {300, 0}, {2, 0});
    // Unlike the minimum above, this limit does not move the bar to the nearest position that
    // fits.
    EXPECT_TRUE(m.held);
    EXPECT_EQ(m.bar, rbar);
}

class MdiSplitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(400, 600);
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        pane = new QWidget(&frame);
        pane->setFixedHeight(100);
        layout->addWidget(pane);
        layout->addWidget(new QMdiArea(&frame), 1);
        frame.show();
        // Lets the layout settle, so that the tests start from a pane 400 x 100 with 500 pixels of
        // document area below it.
        QApplication::processEvents();
        split.setSplitSize(8);
        split.setMaxSize(2000);
    }

    void mouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A fixed offset replaces the real window position, so global distances equal local ones
        // wherever the frame is shown.
        const QPoint global = local + QPoint(1000, 1000);
        // Qt names no causing button for a move; held buttons go in the buttons argument, which is
        // why releases pass Qt::NoButton there.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(local), QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
        QApplication::processEvents();
    }

    void drag(QPoint from, QPoint to)
    {
        mouse(pane, QEvent::MouseButtonPress, from);
        mouse(pane, QEvent::MouseMove, to);
        mouse(pane, QEvent::MouseButtonRelease, to, Qt::NoButton);
    }

    // Declared before split and so destroyed after it: the pane is still alive when split goes.
    QWidget frame;
    QWidget *pane = nullptr;
    cMDISplit split;
};

TEST_F(MdiSplitTest, FullDragSizesThePaneLiveWithinItsLimits)
{
    split.Attach(pane, 1);
    mouse(pane, QEvent::MouseButtonPress, {50, 96});
    EXPECT_TRUE(split.dragging());
    // From the press at 96 to 146 is 50 more, so 100 + 50 = 150. At 6 the pointer is 90 above the
    // press, which asks for 10, and the minimum raises that to 16.
    mouse(pane, QEvent::MouseMove, {50, 146});
    EXPECT_EQ(pane->height(), 150);
    mouse(pane, QEvent::MouseMove, {50, 6});
    EXPECT_EQ(pane->height(), 16);
    mouse(pane, QEvent::MouseButtonRelease, {50, 6}, Qt::NoButton);
    EXPECT_FALSE(split.dragging());
}

TEST_F(MdiSplitTest, ThePaneNeverCrowdsOutTheDocumentArea)
{
    split.Attach(pane, 1);
    // Going 604 down would take more than the 500 pixels of the document area, so the pane keeps
    // its 100.
    drag({50, 96}, {50, 700});
    EXPECT_EQ(pane->height(), 100);
    EXPECT_GE(600 - pane->height(), split.SplitSize());
}

// Dragged in steps to the frame's far edge: the document area gives way down to SplitSize pixels rather than
// holding its own minimum and making the frame grow; also when the program gets several moves at once (a busy
// machine), each before the layout has placed the pane the move before sized.
class MdiSplitStepsTest : public MdiSplitTest, public ::testing::WithParamInterface<int>
{};

TEST_P(MdiSplitStepsTest, ThePaneNeverPushesTheFrameLarger)
{
    const int movesAtOnce = GetParam();
    split.Attach(pane, 1);
    auto *area = frame.findChild<QMdiArea *>();
    mouse(pane, QEvent::MouseButtonPress, {50, 96});
    int moves = 0;
    // y runs from 96 to 596 in 26 moves, and the last asks for a pane of 600, the whole frame.
    // With three at once, two moves are left for the release to process.
    for (int y = 96; y <= 600; y += 20) {
        // Sent without the mouse helper, which processes events after each move and so would undo
        // the batching.
        QMouseEvent e(QEvent::MouseMove, QPointF(50, y), QPointF(50, y), QPointF(1050, 1000 + y), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &e);
        if (++moves % movesAtOnce == 0)
            QApplication::processEvents();
    }
    mouse(pane, QEvent::MouseButtonRelease, {50, 600}, Qt::NoButton);
    EXPECT_EQ(frame.height(), 600);
    EXPECT_GT(pane->height(), 560);
    // contentsRect leaves out the border of the area, so the 8 pixels are usable space.
    // largestSizeIn takes the border off as well.
    EXPECT_GE(area->contentsRect().height(), split.SplitSize());
    EXPECT_EQ(split.largestSizeIn(600), 600 - split.SplitSize() - (area->height() - area->contentsRect().height()));
}

INSTANTIATE_TEST_SUITE_P(MovesAtOnce, MdiSplitStepsTest, ::testing::Values(1, 2, 3));

TEST_F(MdiSplitTest, APressOutsideTheStripOrOnAnUndockedPaneStartsNothing)
{
    split.Attach(pane, 1);
    mouse(pane, QEvent::MouseButtonPress, {50, 50});
    EXPECT_FALSE(split.dragging());
    mouse(pane, QEvent::MouseButtonRelease, {50, 50}, Qt::NoButton);
    // Attached again as undocked: y = 98 would lie in the strip of a top pane but has no effect
    // now.
    split.Attach(pane, 0);
    mouse(pane, QEvent::MouseMove, {50, 98}, Qt::NoButton);
    // cursor() would fall back to the parent's shape, while this attribute tells whether the pane
    // has a cursor of its own.
    EXPECT_FALSE(pane->testAttribute(Qt::WA_SetCursor));
    mouse(pane, QEvent::MouseButtonPress, {50, 98});
    EXPECT_FALSE(split.dragging());
}

TEST_F(MdiSplitTest, TheStripShowsTheSizingCursor)
{
    split.Attach(pane, 1);
    mouse(pane, QEvent::MouseMove, {50, 98}, Qt::NoButton);
    EXPECT_EQ(pane->cursor().shape(), Qt::SizeVerCursor);
    mouse(pane, QEvent::MouseMove, {50, 20}, Qt::NoButton);
    EXPECT_FALSE(pane->testAttribute(Qt::WA_SetCursor));
}

TEST_F(MdiSplitTest, BarDragSizesThePaneWhenTheButtonIsReleased)
{
    split.setFullDrag(false);
    split.Attach(pane, 1);
    mouse(pane, QEvent::MouseButtonPress, {50, 96});
    ASSERT_NE(split.dragBar(), nullptr);
    EXPECT_EQ(split.dragBar()->geometry(), QRect(0, 92, 400, 8));
    mouse(pane, QEvent::MouseMove, {50, 176});
    EXPECT_EQ(split.dragBar()->geometry(), QRect(0, 172, 400, 8));
    // The bar has gone 80 down, from 92 to 172, while the pane waits; the release then gives 100 +
    // 80 = 180.
    EXPECT_EQ(pane->height(), 100);
    mouse(pane, QEvent::MouseButtonRelease, {50, 176}, Qt::NoButton);
    EXPECT_EQ(split.dragBar(), nullptr);
    EXPECT_EQ(pane->height(), 180);
}

TEST_F(MdiSplitTest, SwitchingFullDragWhileAttachedKeepsThePane)
{
    split.Attach(pane, 1);
    split.setFullDrag(false);
    EXPECT_EQ(split.pane(), pane);
    // The press brings up the bar, so the switch takes effect without another Attach.
    mouse(pane, QEvent::MouseButtonPress, {50, 96});
    EXPECT_NE(split.dragBar(), nullptr);
    mouse(pane, QEvent::MouseButtonRelease, {50, 96}, Qt::NoButton);
}

TEST_F(MdiSplitTest, AttachingTwiceWatchesOnlyTheSecondPane)
{
    auto *other = new QWidget(&frame);
    // Not in the layout, so it is placed by hand. As a bottom pane it has its strip at the top, y
    // = 0 to 7, where the press at 2 lands.
    other->setGeometry(0, 500, 400, 100);
    split.Attach(pane, 1);
    split.Attach(other, 2);
    // y = 96 is in the strip of the first pane and would start a drag if that pane were still
    // watched.
    mouse(pane, QEvent::MouseButtonPress, {50, 96});
    EXPECT_FALSE(split.dragging());
    mouse(other, QEvent::MouseButtonPress, {50, 2});
    EXPECT_TRUE(split.dragging());
    mouse(other, QEvent::MouseButtonRelease, {50, 2}, Qt::NoButton);
    split.Detach();
    EXPECT_EQ(split.pane(), nullptr);
}

} // namespace
