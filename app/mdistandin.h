#pragma once

#include <QMainWindow>

class QMdiArea;

namespace vl {

// The main frame until the full main window arrives: the MDI area in the colour of the settings, the menu
// bar, the checks at load and the exit sequence with its question and the exit maintenance.
class MdiStandIn : public QMainWindow
{
    Q_OBJECT
public:
    explicit MdiStandIn(QWidget *parent = nullptr);

    // The checks at the end of the load (the data folders); run once the window is shown.
    void finishLoad();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showAbout();

    QMdiArea *m_area = nullptr;
    bool m_closed = false;
};

} // namespace vl
