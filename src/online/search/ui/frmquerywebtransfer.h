#pragma once

#include "core/ui/placeddialog.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace vl {

class HeaderBand;
class SearchState;
class cProgressBar;
class frmQueryWeb;

// Runs one online search: starts the sites once shown, shows each site's status, percentage and finish
// icon, the items found and the time, and stops them on request. Closing it, by any way, stops the sites
// still running and hands the search log back to the search window.
class frmQueryWebTransfer : public PlacedDialog
{
    Q_OBJECT
public:
    frmQueryWebTransfer(frmQueryWeb *callingForm, SearchState &state, QWidget *owner = nullptr);

    void setCheckedSites(const QList<bool> &taking) { m_checkedSites = taking; }
    void setCriteria(const QString &criteria) { m_criteria = criteria; }

    bool searchDone() const { return m_searchDone; }

protected:
    void onLoad() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void Timer1_Timer();
    void cmdDoneStop_Click();

    frmQueryWeb *m_callingForm;
    SearchState &m_state;
    QList<bool> m_checkedSites;
    QString m_criteria;

    HeaderBand *m_band = nullptr;
    QLabel *m_labelArr[12] = {};
    QLabel *m_imgArr[12] = {};
    cProgressBar *m_bar = nullptr;
    QPushButton *m_cmdDoneStop = nullptr;
    QTimer *m_timer = nullptr;

    int m_checkedCount = 0;
    bool m_searchDone = false;
    bool m_started = false;
    bool m_stopRequested = false;
    bool m_forceFinish = false;
    bool m_closed = false;
    QDateTime m_searchStartTime;
    QDateTime m_stopTime;
};

} // namespace vl
