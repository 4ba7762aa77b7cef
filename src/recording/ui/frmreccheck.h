#pragma once

#include "core/ui/placeddialog.h"

class QFrame;
class QPushButton;
class QStatusBar;
class QWidget;

namespace vl {

class HeaderBand;
class ItemListView;

// Every recording with the parts it has (composers, performers, works, tracks), after Check; a row opens
// the recording's card, Report prints the list.
class frmRecCheck : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmRecCheck(QWidget *owner = nullptr);

    bool isChecking() const { return m_checking; }
    ItemListView &list() const { return *m_lv; }
    // The check (cmdCheck) and the report (cmdReport), as their buttons run them.
    void RunRecCheck();
    void MakeRecCheckReport();

    void done(int result) override;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutControls();
    void openCard(qint32 id);

    HeaderBand *m_band;
    QFrame *m_frame;
    ItemListView *m_lv;
    QWidget *m_btn;
    QPushButton *m_check;
    QPushButton *m_report;
    QStatusBar *m_sb;
    qint32 m_storedWidth = 0; // LastCheckWidth, twips
    bool m_checking = false;
};

} // namespace vl
