#pragma once

#include "core/ui/placeddialog.h"
#include "online/adapters/searchstate.h"
#include "online/adapters/worklistfile.h"

#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QWidget;

namespace vl {

class HeaderBand;
class clsAllmusic;

// The work-list import window: finds a composer on the music guide, fetches the composer's whole work list,
// lets the user drop rows, replace genre names and sort, and saves the list as a work-list file for the text
// import. It writes nothing to the catalogue. Esc ends a running search or fetch and never closes the window.
class frmAllmusic : public PlacedDialog
{
public:
    explicit frmAllmusic(QWidget *owner = nullptr);
    ~frmAllmusic() override;

    void done(int result) override;

    clsAllmusic &site() { return *m_site; }
    bool busy() const;
    // The work list of the last fetch that returned rows; Reload fills the list from it.
    const QList<WorklistRow> &storedWorks() const { return m_stored; }
    // The rows the list shows, in its order.
    QList<WorklistRow> shownRows() const;
    // The file name the list is saved under: the chosen composer's entry with blanks as "_", made safe as a
    // file name (no folder separators, control characters or leading dot; at most 100 characters).
    static QString WorklistFileName(const QString &composerEntry, bool asText);

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layoutControls();
    void CheckExisting_Click();
    void ChooseExistingComposer();
    void txtSearch_Change();
    void SearchComposers();
    void searchDone(qint32 count, const QString &error);
    void FetchWorkList();
    void fetchDone(const QString &note);
    void FillWorkList();
    void EnableInput(bool enabled);
    void UpdateListButtons();
    void ReplaceGenreInList();
    void cmdDelete_Click();
    void cmdReload_Click();
    void cmdSave_Click();
    void Timer1_Timer();
    void openSitePage();

    SearchState m_searchState; // the site's own, apart from any search window's
    std::unique_ptr<clsAllmusic> m_site;
    HeaderBand *m_band = nullptr;
    QWidget *m_picUp = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QCheckBox *m_checkExisting = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    QComboBox *m_cbo = nullptr;
    QPushButton *m_cmdGet = nullptr;
    QFrame *m_frame = nullptr;
    QTreeWidget *m_lv = nullptr;
    QWidget *m_picBtn = nullptr;
    QCheckBox *m_checkSave = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdReload = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdClose = nullptr;
    QPushButton *m_cmdHelp = nullptr;
    QStatusBar *m_sb = nullptr;
    QLabel *m_sbPanel = nullptr;
    QTimer *m_timer1 = nullptr;

    QString m_searchTag; // CpsID of the composer chosen with "Existing one", as text
    QList<WorklistRow> m_stored;
    bool m_fetching = false;
    bool m_busy = false;
    qint32 m_percent = 0; // the fetch's progress, shown by the timer
};

// Shows the window modally over the owner.
void openAllmusic(QWidget *owner);

} // namespace vl
