#pragma once

#include <QRect>
#include <QStringList>
#include <QtGlobal>

namespace vl {

// Where the side panel shows a picture of w x h twips, in a panel whose inner width is panelWidth: at most
// 3900 wide, then at most 5000 high, centred, 300 from the top. A picture without size takes the whole box.
QRect RefreshImageBarRect(double w, double h, double panelWidth, bool hasPicture);

// The viewer's starting size: the picture fitted into 4000 x 4000 twips, and the zoom that size stands for.
struct ViewerFit
{
    qint32 FittedWidth = 0;
    qint32 FittedHeight = 0;
    qint32 FittedZoom = 100;
};
ViewerFit FitViewerSize(qint32 pictureWidth, qint32 pictureHeight);

// The viewer's zoom entries: the fitted zoom, then 100% down to 10%.
QStringList ZoomEntries(qint32 fittedZoom);
// The percentage of an entry (index 0 the fitted zoom, k the preset 110 - 10k); 0 for an index outside.
qint32 ZoomPercent(int index, qint32 fittedZoom);
// The entry a zoom click selects from entry k; zoom 1 zooms in, -1 out. From the fitted entry Zoom In goes
// to the first preset above the fitted zoom and Zoom Out to the first below. -1 when nothing is selected.
int NextZoomIndex(int k, int zoom, qint32 fittedZoom);
// The outer size of the window at that percentage ("width / 100 * percent").
QSize ZoomedSize(qint32 pictureWidth, qint32 pictureHeight, qint32 percent);

} // namespace vl
