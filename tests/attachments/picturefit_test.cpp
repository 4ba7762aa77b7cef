/*
 * Checks the arithmetic that fits pictures into the side panel and the viewer, and the steps
 * between zoom presets. The tests call free functions with tables of inputs and expected results,
 * so no window or catalogue is needed. The zoom that FitViewerSize works out is the same kind of
 * number that the zoom functions take as the fitted percentage.
 */
#include "attachments/picturefit.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

TEST(PictureFitTest, TheSidePanelFitsPicturesInto3900By5000Centred)
{
    // The tighter side sets the scale: 3000 x 10000 is halved by its height to 1500 x 5000, and
    // its left edge is (4000 - 1500) / 2 = 1250. A picture smaller than the box, such as 1500 x
    // 1500, keeps its size.
    const struct
    {
        double w, h, panel;
        QRect shown;
    } cases[] = {
        {7800, 3000, 4000, QRect(50, 300, 3900, 1500)},   {3000, 10000, 4000, QRect(1250, 300, 1500, 5000)},
        {7800, 12000, 4000, QRect(375, 300, 3250, 5000)}, {3900, 2000, 4000, QRect(50, 300, 3900, 2000)},
        {1500, 1500, 4000, QRect(1250, 300, 1500, 1500)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RefreshImageBarRect(c.w, c.h, c.panel, true), c.shown) << c.w << " x " << c.h;
    EXPECT_EQ(RefreshImageBarRect(0, 0, 4000, false), QRect(2000, 300, 3900, 5000));
}

TEST(PictureFitTest, TheViewerOpensFittedInto4000Twips)
{
    const struct
    {
        qint32 w, h;
        ViewerFit fit;
    } cases[] = {
        {9600, 7200, {4000, 3000, 42}},
        {3000, 9000, {1333, 4000, 44}},
        {12000, 6000, {4000, 2000, 33}},
        {3000, 2000, {3000, 2000, 100}},
    };
    for (const auto &c : cases) {
        const ViewerFit f = FitViewerSize(c.w, c.h);
        EXPECT_EQ(f.FittedWidth, c.fit.FittedWidth) << c.w << " x " << c.h;
        EXPECT_EQ(f.FittedHeight, c.fit.FittedHeight) << c.w << " x " << c.h;
        EXPECT_EQ(f.FittedZoom, c.fit.FittedZoom) << c.w << " x " << c.h;
    }
    // The size comes from the rounded percentage: 4000 / 9600 is 41.67%, kept as 42, and 42% of
    // 9600 is 4032, a little over the fitted 4000.
    EXPECT_EQ(ZoomedSize(9600, 7200, 42), QSize(4032, 3024));
    EXPECT_EQ(ZoomedSize(9600, 7200, 70), QSize(6720, 5040));
}

TEST(PictureFitTest, ZoomClicksStepThroughThePresets)
{
    EXPECT_EQ(ZoomEntries(42).first(), u"42%"_s);
    EXPECT_EQ(ZoomEntries(42).size(), 11);
    EXPECT_EQ(ZoomEntries(42).last(), u"10%"_s);
    // Index 0 is the fitted zoom, 1 to 10 are the presets from 100% down to 10%, and -1 means no
    // further step. From index 0 the step goes by percentage, not by list position.
    const struct
    {
        int from, zoom;
        qint32 fitted;
        int to;
    } cases[] = {
        {0, 1, 42, 6},    // fitted 42% zooms in to 50%
        {6, 1, 42, 5},    // 50% to 60%
        {2, 1, 42, 1},    // 90% to 100%
        {1, 1, 42, -1},   // nothing above 100%
        {6, -1, 42, 7},   // 50% out to 40%
        {10, -1, 42, -1}, // nothing below 10%
        {0, -1, 42, 7},   // fitted 42% zooms out to 40%
        {0, 1, 100, -1},  // fitted 100%: nothing above among the presets
        {0, -1, 100, 2},  // fitted 100% zooms out to 90%
        {0, 1, 5, 10},    // fitted 5% zooms in to 10%
        {0, -1, 5, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextZoomIndex(c.from, c.zoom, c.fitted), c.to) << c.from << " " << c.zoom << " " << c.fitted;
    EXPECT_EQ(ZoomPercent(6, 42), 50);
    EXPECT_EQ(ZoomPercent(0, 42), 42);
    EXPECT_EQ(ZoomPercent(11, 42), 0);
}

} // namespace
