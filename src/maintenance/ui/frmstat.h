#pragma once

#include "core/ui/placeddialog.h"

#include <array>

class QAction;
class QFrame;
class QMenuBar;
class QStatusBar;
class QTreeWidget;

namespace vl {

class HeaderBand;
class PopMenu;

// Counts of the catalogue's records and the sizes of the data folders, on two pages; the menu switches
// pages, refreshes the page shown and prints it as a list report.
class frmStat : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmStat(QWidget *owner = nullptr);

    // "0" database records, "1" data files.
    QString page() const { return m_page; }
    QTreeWidget &list(int page) const { return *m_lv.at(size_t(page)); }
    // The menu commands, as the menu runs them.
    void showDatabasePage();
    void showDataFilesPage();
    void refresh();
    void MakeStatReport();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DatabaseStatistics();
    void DataFilesStatistics();
    void SetupMenus();
    void setBand(const QString &icon, const QString &title, const QString &hint);
    void layoutControls();

    QMenuBar *m_menuBar;
    PopMenu *m_pop;
    HeaderBand *m_band;
    std::array<QFrame *, 2> m_frame{};
    std::array<QTreeWidget *, 2> m_lv{};
    QStatusBar *m_sb;
    QString m_page = QStringLiteral("0");
    bool m_dataFilesDone = false;
    bool m_forceDataFiles = false;
};

} // namespace vl
