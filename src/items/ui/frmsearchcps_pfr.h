#pragma once

#include "core/ui/placeddialog.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QFrame;
class QWidget;

namespace vl {

class HeaderBand;

// Searches the reference list of composers or performers for a part of a name and takes one entry. The
// results stay readable after the dialog has closed.
class frmSearchCps_Pfr : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmSearchCps_Pfr(QWidget *owner = nullptr);

    QString Tipo = QStringLiteral("Cps"); // "Cps" or "Pfr"
    bool RetBool = false;
    QString Cognome, Nome, Born, Dead, DateNote, CatAcr;
    qint32 IntId = 0;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool composer() const { return Tipo == QLatin1String("Cps"); }
    void SearchList();
    bool entrySelected() const;
    void takeEntry();
    void ReadChosenEntry();
    void layoutList();

    HeaderBand *m_band;
    QLineEdit *m_search;
    QPushButton *m_start;
    QPushButton *m_import;
    QFrame *m_frame;
    QTreeWidget *m_lv;
    QStatusBar *m_status;
};

// The layout of the reference-list dialogs: the status bar along the bottom, the framed list from
// frameTopTwips down to it, and the buttons carrying a "rightSlot" (1 the rightmost) at the right of the row
// at buttonTopTwips.
void LayoutFramedList(QDialog &d, QFrame &frame, QWidget &list, QStatusBar &status, int frameTopTwips,
                      int buttonTopTwips);

} // namespace vl
