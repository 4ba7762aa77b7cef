/*
 * Size arithmetic for pictures, without state or widgets, that gives whole twips for
 * single-precision or double intermediate values. RefreshImageBarRect places a picture in the side
 * panel; the other functions serve a viewer that starts from FitViewerSize. The fitted zoom found
 * there is passed back into the zoom functions, which share one numbering: entry 0 is the fitted
 * zoom, entries 1 to 10 the presets.
 */
#include "attachments/picturefit.h"

#include <cmath>

namespace vl {

QRect RefreshImageBarRect(double w, double h, double panelWidth, bool hasPicture)
{
    // Single precision, as the panel's own arithmetic.
    float fw = float(w), fh = float(h);
    if (fw >= 3900.0f) {
        fh = fh * 3900.0f / fw;
        fw = 3900.0f;
    }
    // Tested after the width cap, which may have lowered fh already. This step just narrows the
    // picture further: 7800 x 12000 becomes 3900 x 6000, then 3250 x 5000.
    if (fh >= 5000.0f) {
        fw = fw * 5000.0f / fh;
        fh = 5000.0f;
    }
    const float left = (float(panelWidth) - fw) / 2.0f;
    if (!hasPicture)
        return QRect(int(left), 300, 3900, 5000);
    return QRect(int(left), 300, int(std::lround(fw)), int(std::lround(fh)));
}

namespace {
qint32 roundEven(double v)
{
    return qint32(std::nearbyint(v)); // the default rounding mode sends halves to the even neighbour
}
} // namespace

ViewerFit FitViewerSize(qint32 pictureWidth, qint32 pictureHeight)
{
    ViewerFit f;
    if (pictureWidth > 4000) {
        f.FittedHeight = roundEven(double(pictureHeight) * 4000.0 / double(pictureWidth));
        f.FittedWidth = 4000;
    } else {
        f.FittedWidth = pictureWidth;
        f.FittedHeight = pictureHeight;
    }
    if (f.FittedHeight > 4000) {
        f.FittedWidth = roundEven(double(f.FittedWidth) * 4000.0 / double(f.FittedHeight));
        f.FittedHeight = 4000;
    }
    const double sum = double(pictureWidth) + double(pictureHeight);
    // 8000 x 6000 fits as 4000 x 3000, so the zoom is 7000 * 100 / 14000 = 50. The test avoids a
    // division by zero.
    f.FittedZoom = sum > 0 ? roundEven((double(f.FittedWidth) + double(f.FittedHeight)) * 100.0 / sum) : 100;
    return f;
}

QStringList ZoomEntries(qint32 fittedZoom)
{
    QStringList e{QString::number(fittedZoom) + QLatin1Char('%')};
    for (int p = 100; p >= 10; p -= 10)
        e << QString::number(p) + QLatin1Char('%');
    return e;
}

qint32 ZoomPercent(int index, qint32 fittedZoom)
{
    if (index == 0)
        return fittedZoom;
    if (index < 1 || index > 10)
        return 0;
    return 110 - 10 * index;
}

int NextZoomIndex(int k, int zoom, qint32 fittedZoom)
{
    if (k > 0) {
        // Presets fall as the index rises, so zooming in subtracts: entry 6 (50%) leads to entry 5
        // (60%).
        const int next = k - zoom;
        return next >= 1 && next <= 10 ? next : -1;
    }
    if (k != 0)
        return -1;
    if (zoom > 0) {
        // The first preset above the fitted zoom; none when it is 100 or more.
        for (int i = 10; i >= 1; --i)
            if (ZoomPercent(i, fittedZoom) > fittedZoom)
                return i;
        return -1;
    }
    if (zoom < 0) {
        for (int i = 1; i <= 10; ++i)
            if (ZoomPercent(i, fittedZoom) < fittedZoom)
                return i;
        return -1;
    }
    return -1;
}

QSize ZoomedSize(qint32 pictureWidth, qint32 pictureHeight, qint32 percent)
{
    const float w = float(pictureWidth) / 100.0f * float(percent);
    const float h = float(pictureHeight) / 100.0f * float(percent);
    return QSize(int(std::lround(w)), int(std::lround(h)));
}

} // namespace vl
