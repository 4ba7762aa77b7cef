// The docked toolbox pane's inner edge dragged with the X server's pointer as far as the screen's edge, and a pane
// width kept from a larger screen: the maximised main window stays within the screen, the document area keeps a
// strip, and the width the exit saves fits the screen.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "platform/values/twips.h"

#include <QMdiArea>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vl::test {
namespace {

struct PaneCase
{
    const char *name;
    qint16 position; // -1 docked left, 1 docked right
    qint32 widthTwips;
    bool dragged; // its inner edge to the screen's far edge
};

void PrintTo(const PaneCase &c, std::ostream *os)
{
    *os << c.name;
}

const PaneCase paneCases[] = {
    {"LeftPaneDraggedToTheRightEdge", -1, 3500, true},
    {"RightPaneDraggedToTheLeftEdge", 1, 3500, true},
    {"WidthKeptFromAWiderScreen", -1, 23985, false},
};

class ToolboxEdgeTest : public ProgramRoadTest, public ::testing::WithParamInterface<PaneCase>
{};

TEST_P(ToolboxEdgeTest, TheMainWindowStaysWithinTheScreen)
{
    const PaneCase &c = GetParam();
    ToolboxSettings.Position = c.position;
    ToolboxSettings.Visible = true;
    ToolboxSettings.Width = c.widthTwips;
    openMainWindow();
    XDisplay x;
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.hasKeys(frame) && frame->isMaximized(); }));
    // The window manager's maximising settled: the window where it put it, at the size it gave, and Qt told both.
    ASSERT_TRUE(x.waitUntilPlaced(frame)) << "the window was not placed";
    const auto hasItsSize = [&] {
        const auto [width, height] = x.sizeOf(xcb_window_t(frame->winId()));
        return QSize(width, height) == frame->size() * frame->devicePixelRatio();
    };
    ASSERT_TRUE(QTest::qWaitFor(hasItsSize)) << "Qt was not told the window's size";
    const QRect screen = frame->screen()->geometry();
    auto *pane = frame->findChild<QWidget *>(QStringLiteral("picToolbox"));
    ASSERT_TRUE(pane && pane->isVisible());
    const int widthBefore = pane->width();

    if (c.dragged) {
        // Pressed in the strip along the inner edge, moved in steps as a hand moves, let go at the screen's edge.
        const bool left = c.position == -1;
        const std::optional<QPoint> inner = x.onScreen(pane, QPoint(left ? pane->width() - 4 : 3, pane->height() / 2));
        ASSERT_TRUE(inner) << "the window is not shown";
        const QPoint edge = *inner;
        const int end = left ? screen.right() : screen.left();
        x.pointerTo(edge.x(), edge.y());
        x.leftButton(true);
        for (int at = edge.x(); left ? at < end : at > end; at += left ? 25 : -25) {
            x.pointerTo(at, edge.y());
            QTest::qWait(10);
        }
        x.pointerTo(end, edge.y());
        QTest::qWait(50);
        x.leftButton(false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->width() > widthBefore + 200; }))
            << "the pane did not follow the drag: " << pane->width();
    }
    // The layouts have placed the pane at its width and the document area beside it, and the X server has the
    // window's size: a window the pane pushed wider is wider by then.
    const auto settled = [&] {
        return pane->width() == pane->maximumWidth()
            && pane->width() + frame->mdiArea()->width() == frame->centralWidget()->width() && hasItsSize();
    };
    EXPECT_TRUE(QTest::qWaitFor(settled)) << "the window's layout did not settle";
    EXPECT_TRUE(screen.contains(frame->frameGeometry()))
        << frame->frameGeometry().x() << ',' << frame->frameGeometry().y() << ' ' << frame->frameGeometry().width()
        << 'x' << frame->frameGeometry().height() << " on " << screen.width() << 'x' << screen.height();
    EXPECT_LE(x.sizeOf(xcb_window_t(frame->winId())).first, screen.width());
    EXPECT_GE(frame->mdiArea()->width(), 8) << "the document area is gone";
    EXPECT_TRUE(frame->rect().contains(frame->mdiArea()->geometry().translated(frame->centralWidget()->pos())));

    ExitWithoutPrompt = true;
    frame->close();
    EXPECT_GT(twipsToPx(ToolboxSettings.Width), 0);
    EXPECT_LT(twipsToPx(ToolboxSettings.Width), screen.width()) << ToolboxSettings.Width;
}

INSTANTIATE_TEST_SUITE_P(Panes, ToolboxEdgeTest, ::testing::ValuesIn(paneCases),
                         [](const ::testing::TestParamInfo<PaneCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vl::test
