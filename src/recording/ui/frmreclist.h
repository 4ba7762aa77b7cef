#pragma once

#include "core/ui/placeddialog.h"

class QFrame;
class QStatusBar;
class QTreeWidget;

namespace vl {

class HeaderBand;

// The recordings that hold one work; a double-click chooses one and closes the window.
class frmRecList : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmRecList(QWidget *owner = nullptr);

    qint32 ItemId = 0; // in: the work's CompID
    QString WorkTitle; // in: shown in the caption
    qint32 RetId = 0;  // out: the chosen RecID, 0 for none

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillRecList();
    void chooseSelected();
    void layoutControls();

    HeaderBand *m_band;
    QFrame *m_frame;
    QTreeWidget *m_lv;
    QStatusBar *m_sb;
};

} // namespace vl
