#pragma once

#include "core/irtbsavetarget.h"
#include "core/ui/placeddialog.h"
#include "works/workdata.h"

#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextEdit;

namespace vl {

class HeaderBand;

// The work editor: a work's own fields, its description and its personages, in three tabs. A new work stays
// on the first tab until it has been stored. Apply and Cancel act on the shown tab.
class frmNewComposition : public PlacedDialog, public IRtbSaveTarget
{
    Q_OBJECT
public:
    explicit frmNewComposition(QWidget *owner = nullptr);

    qint32 IdCps = 0;
    qint32 IdWork = 0;      // in: the work, 0 for new; out: the work when IsChanged, else 0
    bool IsChanged = false; // the work's own fields were stored during this opening

    // The document editor's saved text becomes the pending description.
    bool Save_Descr(const QTextDocument &text) override;

    void done(int result) override;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Work tab
    void FillLists();
    void ReadWork();
    void ClearWorkFields();
    void SelectById(QComboBox *list, qint32 id);
    bool WorkFieldsChanged() const;
    WorkFields TypedFields() const;
    bool SaveWork();
    void AddComposerEntry(int list);
    void AddGlobalGenre();
    // Tabs and buttons
    void ShowTab(int index);
    void RefreshApplyState();
    bool ApplyTab();
    void CancelTab();
    bool CloseEditor();
    // Description
    void LoadDescription();
    void RefreshDescriptionButtons();
    bool SaveDescription();
    void NewDescription();
    void EditDescription();
    void RemoveDescription();
    // Personages
    void LoadPersonageList();
    QList<NamedId> ListedPersonages() const;
    void AddPersonageItem(const QString &name, qint32 id);
    void RefreshPersonageButtons();
    void AddPersonage();
    void RenamePersonage();
    void RemovePersonages();
    void ImportPersonagesFromFile();
    bool SavePersonages();

    HeaderBand *m_band;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QLineEdit *m_cps;
    QLabel *m_nbrLabel;
    std::array<QLineEdit *, 4> m_txt{};
    std::array<QComboBox *, 4> m_cbo{};
    std::array<QString, 4> m_txtTag;
    std::array<QString, 4> m_cboTag;
    QTextEdit *m_rtb;
    QPushButton *m_descrNew, *m_descrEdit, *m_descrRemove;
    QListWidget *m_pers;
    QPushButton *m_persEdit, *m_persRemove;
    QPushButton *m_save, *m_cancel;

    WorkFields m_held;
    QList<NamedId> m_storedPers;
    int m_currentTab = 0;
    bool m_descrChanged = false;
    bool m_descrRemoved = false;
    bool m_switching = false;
    bool m_closing = false;
};

} // namespace vl
