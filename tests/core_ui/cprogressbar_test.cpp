/*
 * Checks the progress bar in two layers. The geometry tests call progressLayout and
 * progressFraction with plain numbers and compare the results, with no widget involved. The widget
 * tests prepare a cProgressBar in a fixture, draw it through render into an image and read pixels
 * back, which covers colours, borders, text and pictures. The last test shows the widget and
 * counts its paint events, so it first has to wait until the window is exposed.
 */
#include "winutil/progressgeometry.h"
#include "core/ui/cprogressbar.h"

#include "support/qtprinters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vl;

namespace {

// Border style, appearance and segments keep their defaults, which inset a 97 x 20 area by one
// pixel on each side.
ProgressLayoutInput classic(EdgeRect area, double f)
{
    ProgressLayoutInput in;
    in.area = area;
    in.fraction = f;
    return in;
}

TEST(ProgressLayout, SegmentsOfAHalfFullThinSunkenBar)
{
    ProgressLayoutInput in = classic({0, 0, 97, 20}, 0.5);
    in.segments = true;
    const ProgressLayout l = progressLayout(in);
    EXPECT_FALSE(l.vertical);
    EXPECT_EQ(l.inner, (EdgeRect{1, 1, 96, 19}));
    // 95 x 0.5 + 1 = 48.5 rounds to 48 and is cut back to whole steps of 10.
    EXPECT_EQ(l.bar, (EdgeRect{1, 1, 41, 19}));
    // Steps are counted from the inner edge: 48 - 1 = 47 pixels hold four steps of 10, so the bar
    // ends at 1 + 40 = 41. The last two pixels of a step are its gap, the first one from 1 + 8 = 9
    // up to 11.
    const QList<EdgeRect> gaps{{9, 1, 11, 19}, {19, 1, 21, 19}, {29, 1, 31, 19}, {39, 1, 41, 19}};
    EXPECT_EQ(l.gaps, gaps);
}

TEST(ProgressLayout, OrientationFollowsTheShape)
{
    // A square counts as vertical; one pixel more in width makes the bar horizontal.
    EXPECT_TRUE(progressLayout(classic({0, 0, 50, 50}, 0.5)).vertical);
    EXPECT_FALSE(progressLayout(classic({0, 0, 51, 50}, 0.5)).vertical);
    EXPECT_TRUE(progressLayout(classic({0, 0, 10, 80}, 0.5)).vertical);
}

// The input of one layout and the bar expected from it. Right and bottom edges lie one past the
// last pixel, so an empty horizontal bar has equal left and right edges.
struct BarCase
{
    EdgeRect area;
    double f;
    int borderStyle;
    int appearance;
    bool segments;
    EdgeRect bar;
};

class ProgressBarRectTest : public ::testing::TestWithParam<BarCase>
{};

TEST_P(ProgressBarRectTest, BarRectangle)
{
    const BarCase &c = GetParam();
    ProgressLayoutInput in = classic(c.area, c.f);
    in.borderStyle = c.borderStyle;
    in.appearance = c.appearance;
    in.segments = c.segments;
    EXPECT_EQ(progressLayout(in).bar, c.bar);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarRectTest,
                         ::testing::Values(
                             // empty and full, no border
                             BarCase{{0, 0, 100, 10}, 0.0, 0, 1, false, {0, 0, 0, 10}},
                             BarCase{{0, 0, 100, 10}, 1.0, 0, 1, false, {0, 0, 100, 10}},
                             // 3D border insets by two
                             BarCase{{0, 0, 104, 10}, 1.0, 1, 2, false, {2, 2, 102, 8}},
                             // halves round to even: 2.5 -> 2, 3.5 -> 4
                             BarCase{{0, 0, 5, 2}, 0.5, 0, 1, false, {0, 0, 2, 2}},
                             BarCase{{0, 0, 7, 2}, 0.5, 0, 1, false, {0, 0, 4, 2}},
                             // vertical bars grow upwards from the bottom
                             BarCase{{0, 0, 10, 100}, 0.25, 0, 1, false, {0, 75, 10, 100}},
                             // vertical segments: the top moves down to whole steps
                             BarCase{{0, 0, 10, 100}, 0.25, 0, 1, true, {0, 80, 10, 100}},
                             // a segmented bar shorter than one step is empty
                             BarCase{{0, 0, 100, 10}, 0.05, 0, 1, true, {0, 0, 0, 10}}));

TEST(ProgressFraction, ClampsAndSurvivesAnEmptyRange)
{
    EXPECT_DOUBLE_EQ(progressFraction(0, 100, -5), 0.0);
    EXPECT_DOUBLE_EQ(progressFraction(0, 100, 150), 1.0);
    EXPECT_DOUBLE_EQ(progressFraction(10, 20, 15), 0.5);
    // A range that runs backwards still works: (25 - 100) / (0 - 100) = 0.75.
    EXPECT_DOUBLE_EQ(progressFraction(100, 0, 25), 0.75);
    // With both ends equal the result is 0 whatever the value, which avoids a division by zero.
    EXPECT_DOUBLE_EQ(progressFraction(5, 5, 5), 0.0);
    EXPECT_DOUBLE_EQ(progressFraction(5, 5, 9), 0.0);
}

// Renders the bar into an image that starts transparent, so unfilled pixels are visible.
QImage render(const cProgressBar &bar, QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    bar.DrawToDC(p, QRect(QPoint(0, 0), size));
    return img;
}

class ProgressBarWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.setBackColor(0xFFFFFF); // white
        // Colours hold red in the lowest byte, so 0x0000FF is drawn as QColor(255, 0, 0).
        bar.setBarColor(0x0000FF);  // red
        bar.setBarForeColor(0xFFFFFF);
        bar.setForeColor(0x000000);
        bar.setBorderStyle(0);
    }
    cProgressBar bar;
};

TEST_F(ProgressBarWidgetTest, PercentClampsTheValue)
{
    bar.setValue(-3);
    EXPECT_DOUBLE_EQ(bar.Percent(), 0.0);
    bar.setValue(250);
    EXPECT_DOUBLE_EQ(bar.Percent(), 100.0);
    bar.setValue(40);
    EXPECT_DOUBLE_EQ(bar.Percent(), 40.0);
    bar.setMax(0);
    EXPECT_DOUBLE_EQ(bar.Percent(), 0.0);
}

TEST_F(ProgressBarWidgetTest, ClassicSegmentsShowChunksAndGaps)
{
    bar.setBorderStyle(1);
    bar.setSegments(true);
    bar.setValue(50);
    // Same size and fill as in the first layout test: the bar covers columns 1 to 40, in chunks of
    // eight red pixels followed by two of background. The columns tested are the ends of the
    // chunks, the gaps, and the free space from 41 on.
    const QImage img = render(bar, {97, 20});
    const QColor red(255, 0, 0);
    const QColor white(255, 255, 255);
    for (int x : {1, 8, 11, 18, 21, 28, 31, 38})
        EXPECT_EQ(img.pixelColor(x, 10), red) << x;
    for (int x : {9, 10, 19, 20, 29, 30, 39, 40, 41, 60, 95})
        EXPECT_EQ(img.pixelColor(x, 10), white) << x;
}

TEST_F(ProgressBarWidgetTest, EqualMinAndMaxDrawAnEmptyBar)
{
    bar.setMin(7);
    bar.setMax(7);
    bar.setValue(7);
    const QImage img = render(bar, {60, 12});
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ(img.pixelColor(x, 6), QColor(255, 255, 255)) << x;
}

TEST_F(ProgressBarWidgetTest, UnsetColoursFillNothing)
{
    cProgressBar plain;
    plain.setBorderStyle(0);
    plain.setValue(60);
    const QImage img = render(plain, {50, 10});
    // At 60 percent of 50 pixels the bar ends at 30: column 10 lies on it, column 40 beyond it,
    // and both must stay transparent.
    EXPECT_EQ(img.pixelColor(10, 5).alpha(), 0);
    EXPECT_EQ(img.pixelColor(40, 5).alpha(), 0);
}

TEST_F(ProgressBarWidgetTest, TextChangesColourWhereTheBarEnds)
{
    // Black bar, white background: the text over the bar is white, beyond it black.
    bar.setBarColor(0x000000);
    bar.setBarForeColor(0xFFFFFF);
    bar.setForeColor(0x000000);
    bar.setShowText(true);
    bar.setText(QStringLiteral("MMMMMMMMMMMMMMMMMMMM"));
    bar.setValue(50);
    const QImage img = render(bar, {200, 20});
    // The bar ends at half of 200 pixels, so column 100 separates the two counts. White over the
    // black bar and black on the white background can come from the text alone; the lightness
    // limits leave out the middle tones at the edges of the letters.
    int whiteOverBar = 0;
    int blackBeyond = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x)
            whiteOverBar += img.pixelColor(x, y).lightness() > 200;
        for (int x = 100; x < 200; ++x)
            blackBeyond += img.pixelColor(x, y).lightness() < 60;
    }
    EXPECT_GT(whiteOverBar, 20);
    EXPECT_GT(blackBeyond, 20);
}

TEST_F(ProgressBarWidgetTest, ShowTextWithEmptyTextDrawsNone)
{
    bar.setShowText(true);
    bar.setValue(0);
    const QImage img = render(bar, {80, 16});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(img.pixelColor(x, y), QColor(255, 255, 255));
}

TEST_F(ProgressBarWidgetTest, BackgroundPictureForcesTheClassicPass)
{
    QPixmap tile(4, 4);
    tile.fill(QColor(0, 200, 0));
    bar.setPicture(tile);
    bar.setXpStyle(true);
    bar.setValue(0);
    const QImage img = render(bar, {40, 10});
    // Column 30 lies outside a single 4 x 4 tile at the corner, so the picture has to fill the
    // area and not be drawn just once.
    EXPECT_EQ(img.pixelColor(30, 5), QColor(0, 200, 0));
}

TEST_F(ProgressBarWidgetTest, BordersOfEachAppearance)
{
    bar.setValue(0);
    bar.setBorderStyle(1);
    bar.setAppearance(0);
    QImage img = render(bar, {40, 10});
    // flat: black ring, white inside
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(39, 9), QPoint(0, 9), QPoint(20, 0), QPoint(0, 5)})
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(img.pixelColor(20, 5), QColor(Qt::white));

    bar.setAppearance(5); // unknown: no border, still inset
    img = render(bar, {40, 10});
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ProgressBarWidgetTest, RepaintsOnlyWhenSomethingVisibleChanges)
{
    bar.resize(100, 20);
    bar.show();
    // Exposure arrives through the event loop, and the wait is limited to five rounds. The extra
    // round afterwards lets pending first paints pass before the count starts.
    for (int i = 0; i < 5 && !bar.windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject
    {
        int *n;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } counter;
    counter.n = &paints;
    bar.installEventFilter(&counter);
    bar.setTag(QStringLiteral("owner data"));
    EXPECT_EQ(paints, 0);
    bar.setValue(30);
    // The count rises without another run of the event loop, so the setter must repaint at once.
    EXPECT_EQ(paints, 1);
    // On a 100-pixel bar 30.1 % draws like 30 %: the bar does not move, nothing is drawn.
    bar.setMax(1000);
    bar.setValue(300);
    paints = 0;
    bar.setValue(301);
    EXPECT_EQ(paints, 0);
    bar.setValue(500);
    EXPECT_EQ(paints, 1);
    // The bar belongs to the fixture and outlives the filter and its counter, which are locals of
    // this test.
    bar.removeEventFilter(&counter);
}

} // namespace
