#pragma once

#include <QWidget>

namespace vl {

// The small tool window that holds the toolbox pane while it floats. It keeps its own place and size.
class frmToolbox : public QWidget
{
    Q_OBJECT
public:
    explicit frmToolbox(QWidget *owner);

    // Holds the pane, filling the window.
    void takePane(QWidget *pane);
    void releasePane(QWidget *pane);
    // Shows the window where it was last (centred the first time).
    void showFloating();
    void Form_Resize();

signals:
    // The close box hides the pane, as its hide mark does.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_pane = nullptr;
    bool m_placed = false;
};

} // namespace vl
