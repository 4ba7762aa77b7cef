#pragma once

#include "core/iwindowfactory.h"
#include "core/ui/placeddialog.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vl {

class ItemListView;

// Picks one item of a kind from a sorted list. Set Tipo (and OnlyRecTitle, Id) before it is loaded; read Id,
// RetValue1 and RetValue2 after it has closed. Id 0 after Cancel, Esc in the list or the close box.
class frmChooseItem : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmChooseItem(QWidget *owner = nullptr);

    QString Tipo;
    bool OnlyRecTitle = false;
    qint32 Id = 0; // in: the row to preselect, for "CpsGenre" the composer; out: the chosen row
    QString RetValue1;
    QString RetValue2;

    ChooseItemResult result() const { return ChooseItemResult{Id, RetValue1, RetValue2}; }

    void reject() override;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void txtSearch_Change();
    void cmdOk_Click();
    void layoutControls();

    QLineEdit *m_txtSearch;
    QFrame *m_frame;
    ItemListView *m_lv;
    QPushButton *m_cmdOk;
    QPushButton *m_cmdCancel;
    QStatusBar *m_sb;
};

// Shows a fresh picker modally over the owner and hands back its answers.
ChooseItemResult openChooseItem(QWidget *owner, const ChooseItemArgs &args);

} // namespace vl
