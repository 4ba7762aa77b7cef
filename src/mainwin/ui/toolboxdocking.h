#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QHBoxLayout;

namespace vl {

class cMDISplit;
class frmToolbox;
class ToolboxPane;

// Where the toolbox pane sits: docked at either edge of the main window's central widget, with a splitter bar on its
// inner edge, or floating in a window of its own; moved by dragging its grip bar, hidden by its "x" or the
// toolbox switch of the top band.
class ToolboxDocking : public QObject
{
    Q_OBJECT
public:
    // Places pane as the settings say; centerLayout is the row of window's central widget that holds the
    // child-window area, toggle the toolbox switch of the top band.
    ToolboxDocking(QWidget &window, ToolboxPane &pane, QHBoxLayout &centerLayout, QAction *toggle);

    // Docks the pane (-1 left, 1 right) or floats it (0), as a drop of its grip does.
    void placePane(qint16 position);
    void HideToolbox();
    void ShowToolbox();
    // Narrows a docked pane that would leave the document area too little of a window this wide (a width kept
    // from a larger screen), so that the pane never pushes the window past it.
    void fitPaneWithin(int windowWidth);
    // The pane's width as the settings keep it: the floating window's, else the docked pane's.
    int paneWidth() const;
    frmToolbox *floatingToolbox() const { return m_frmToolbox; }
    cMDISplit *splitLeft() const { return m_splitLeft; }
    cMDISplit *splitRight() const { return m_splitRight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPaneWidthPixels(int px);
    void gripPressed(QPoint globalPos);
    void gripMoved(QPoint globalPos);
    void gripReleased();

    QWidget &m_window;
    ToolboxPane &m_pane;
    QHBoxLayout &m_centerLayout;
    QAction *m_toggle = nullptr; // the toolbox switch of the top band
    // What the filter watches, kept here: the pane goes before this object when the window is deleted.
    QWidget *m_grip = nullptr;
    QObject *m_hideLabel = nullptr;
    frmToolbox *m_frmToolbox = nullptr;
    cMDISplit *m_splitLeft = nullptr;
    cMDISplit *m_splitRight = nullptr;

    // A drag of the grip bar.
    bool m_gripDown = false;
    bool m_gripDragging = false;
    bool m_gripFromDocked = false;
    QPoint m_gripStart;
    QPoint m_gripOffset;
};

} // namespace vl
