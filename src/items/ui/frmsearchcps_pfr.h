#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QFrame;

namespace vl {

class HeaderBand;

// Searches the reference list of composers or performers for a part of a name and takes one entry. The
// results stay readable after the dialog has closed.
class frmSearchCps_Pfr : public QDialog
{
    Q_OBJECT
public:
    explicit frmSearchCps_Pfr(QWidget *owner = nullptr);

    QString Tipo = QStringLiteral("Cps"); // "Cps" or "Pfr"
    bool RetBool = false;
    QString Cognome, Nome, Born, Dead, DateNote, CatAcr;
    qint32 IntId = 0;

    void run();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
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
    bool m_loaded = false;
};

} // namespace vl
