#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QSplitter;

namespace vl {

// Two panes with a bar the user drags. Orientation 1 puts the first pane above the second, 0 beside it.
// SplitterPos is the first pane's share of the room in percent (1 to 99); MinPaneSize, the host's third
// setting, is the smallest size in pixels either pane keeps while the bar is dragged.
class Splitter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int SplitterPos READ SplitterPos WRITE setSplitterPos)
public:
    explicit Splitter(QWidget *parent = nullptr, int orientation = 1);

    void setPanes(QWidget *first, QWidget *second);
    QWidget *firstPane() const { return m_first; }
    QWidget *secondPane() const { return m_second; }
    int MinPaneSize() const { return m_minPane; }
    void setMinPaneSize(int pixels);

    int SplitterPos() const { return m_pos; }
    void setSplitterPos(int percent);
    // Sizes the panes again from SplitterPos, after the host moved or sized the control.
    void RearrangePanes();

    QSplitter *bar() const { return m_splitter; }

signals:
    void PanesResized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyPos();

    QSplitter *m_splitter;
    QWidget *m_first = nullptr;
    QWidget *m_second = nullptr;
    int m_minPane = 0;
    int m_pos = 40;
    bool m_applying = false;
};

// The one-panel status bar ("SB", panel "SBPanel1") that the split list windows keep under their panes;
// added to the layout, its panel returned.
QLabel *addStatusPanel(QWidget *owner, QBoxLayout *layout);

} // namespace vl
