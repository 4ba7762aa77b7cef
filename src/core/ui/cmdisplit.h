#pragma once

#include "winutil/splitgeometry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace vl {

// Turns the inner edge of a pane docked on the main window into a splitter: dragging it makes the pane
// larger or smaller within MinSize and MaxSize while the document area keeps SplitSize pixels. With FullDrag
// the pane follows the mouse; without it a shaded bar follows and the pane is sized when the button is let go.
class cMDISplit : public QObject
{
    Q_OBJECT
public:
    explicit cMDISplit(QObject *parent = nullptr);
    ~cMDISplit() override;

    bool FullDrag() const { return m_fullDrag; }
    void setFullDrag(bool on);
    int SplitSize() const { return m_splitSize; }
    void setSplitSize(int size) { m_splitSize = size; }
    int MinSize() const { return m_minSize; }
    void setMinSize(int size) { m_minSize = size; }
    int MaxSize() const { return m_maxSize; }
    void setMaxSize(int size) { m_maxSize = size; }

    // Watches a pane docked on its parent's edge: 1 top, 2 bottom, 3 left, 4 right (0: not docked).
    void Attach(QWidget *picThis, int align);
    void Detach();

    // The largest size the pane may take in a frame of the given extent along the drag (its width for a left
    // or right pane): what leaves the document area SplitSize pixels, within MinSize and MaxSize.
    int largestSizeIn(int frameExtent) const;

    QWidget *pane() const { return m_pane; }
    bool dragging() const { return m_dragging; }
    QWidget *dragBar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplitLimits limits() const;
    QMdiArea *documentArea() const;
    // What the document area's frame takes along the drag, beside its inside.
    int areaFrameExtent() const;
    EdgeRect paneRect() const; // in the frame's coordinates
    void watch(bool on);
    void beginDrag(QPoint globalPos);
    void moveDrag(QPoint globalPos);
    void endDrag();
    void applySize(int size);

    bool m_fullDrag = true;
    int m_splitSize = 4;
    int m_minSize = 16;
    int m_maxSize = 2147483647;
    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_frame;
    int m_align = 0;
    bool m_dragging = false;
    QPoint m_last;
    EdgeRect m_startPane;
    EdgeRect m_barRect;
    QPointer<QWidget> m_bar;
};

} // namespace vl
