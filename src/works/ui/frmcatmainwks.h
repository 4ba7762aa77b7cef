#pragma once

#include "core/ui/placeddialog.h"
#include "works/cataloguedata.h"

#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;

namespace vl {

class CatalogueTreeList;
class HeaderBand;
class PopMenu;
class Splitter;

// A composer's catalogue: catalogue genres (view 0) and main works (view 1), each a tree beside the list of
// the clicked node's works, edited there; the catalogue exchanged as a catalogue file.
class frmCatMainWks : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmCatMainWks(QWidget *owner = nullptr);
    ~frmCatMainWks() override;

    qint32 CpsId = 0;
    QString CpsName;
    bool RetBool = false; // works or their grouping changed

    void setView(int view); // the toolbar's buttons
    // Null until the view was first shown.
    CatalogueTreeList *view(int view) const { return m_views.at(std::size_t(view)); }

    // Menu commands, also for the keys and popups.
    void EnableFileMenu();
    void EnableEditMenu();
    void EnableWorksMenu();
    void AssignWorks();
    void UnassignWorks();
    void AddWorkFromCatalog();
    void EditSelectedWork();
    void DeleteSelectedWorks();
    void MakeCatalogReport();
    void ExportCatalog();
    void ImportCatalog();
    void RemoveCatalog();

protected:
    void onLoad() override;
    void done(int result) override;

private:
    // The menus' commands that the enabling and the catalogue's state switch.
    struct MenuActions
    {
        QAction *fileImport = nullptr, *fileExport = nullptr, *fileRemove = nullptr, *fileReport = nullptr;
        QAction *editNew = nullptr, *editRename = nullptr, *editRemove = nullptr;
        QAction *worksAssign = nullptr, *worksUnassign = nullptr, *worksAdd = nullptr, *worksEdit = nullptr,
                *worksDel = nullptr;
    };

    void addView(int view);
    CatalogueTreeList &shown() const { return *m_views.at(std::size_t(m_view)); }
    void buildMenus();
    void decorateMenus();
    void moveSelectedWorks(qint32 nodeId);
    void refreshAfterWorksChange(qint32 selectId);
    void rebuildAfterCatalogChange();
    void setCatalogMenus();
    bool loadData();

    std::unique_ptr<CatalogueData> m_data;
    int m_view = 0;
    QString m_catAcr;

    QMenuBar *m_menuBar;
    QMenu *m_mnuFile = nullptr;
    QMenu *m_mnuEdit = nullptr;
    QMenu *m_mnuWorks = nullptr;
    MenuActions m_act;
    HeaderBand *m_band;
    Splitter *m_picToSplit;
    QAction *m_viewButton[2];
    QStackedWidget *m_trees;
    QStackedWidget *m_lists;
    std::array<CatalogueTreeList *, 2> m_views{};
    QLabel *m_sb;
    PopMenu *m_popMenu = nullptr;
    QWidget *m_lastFocus = nullptr;
};

// True when the composer's works or their grouping changed.
bool openCatMainWks(QWidget *owner, qint32 cpsId, const QString &cpsName);

} // namespace vl
