#pragma once

#include "core/cardcommands.h"
#include "core/iworkwindow.h"
#include "core/ui/mdichild.h"
#include "works/worksheet.h"

class QLabel;
class QTextEdit;

namespace vl {

class ItemListView;
class Splitter;

// The work window: a work's sheet above the recordings that hold it. One per work, tagged with WorkKey(id).
class frmWork : public MdiChild, public IWorkWindow, public ICardCommandTarget
{
    Q_OBJECT
public:
    explicit frmWork(QWidget *parent = nullptr);

    // Set before the window is first shown.
    void setId(qint32 id) { m_id = id; }
    qint32 Id() const { return m_id; }

    // IWorkWindow
    void LoadAllElements() override;
    qint32 CpsId() const override { return m_values.cpsId; }

    void GoToCard();
    void ModificaWork();
    void LeggiColoriForm() override;
    void ExportToFile();

    // ICardCommandTarget
    bool runCardCommand(const CardCommandCall &call) override;
    CardState cardState() const override;

protected:
    void onLoad() override;
    void onClosing() override;
    void onActivated() override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillRecordings();
    void layoutPanes();
    void showPopup(QWidget *over, bool deferEdit);

    qint32 m_id = 0;
    WorkSheetValues m_values;
    QLabel *m_image;
    QLabel *m_title;
    Splitter *m_split;
    QWidget *m_paneA;
    QWidget *m_paneB;
    QTextEdit *m_rtb;
    QLabel *m_lvLabel;
    ItemListView *m_lv;
    bool m_tabAdded = false;
};

// Opens the work's window over the main window's child area (or on its own without one).
bool openWorkWindow(qint32 workId, QWidget *mdiArea);

} // namespace vl
