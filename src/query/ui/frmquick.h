#pragma once

#include "core/iwindowfactory.h"
#include "core/ui/placeddialog.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace vl {

class HeaderBand;
class ItemListView;

// Finds one card by a fragment of its name or title. Read RetId, Tipo and RetString after it has closed;
// RetId 0 when it closed without a choice.
class frmQuick : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmQuick(QWidget *owner = nullptr);

    qint32 RetId() const { return m_retId; }
    QString Tipo() const { return m_tipo; }
    QString RetString() const { return m_retString; }

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void IC_Click();
    void EnableStartIfReady();
    void StartSearch();
    void OpenChosenRow();

    HeaderBand *m_band;
    QComboBox *m_ic;
    QLineEdit *m_txtString;
    QPushButton *m_cmdStart;
    QFrame *m_frame;
    ItemListView *m_lv;
    QPushButton *m_cmdArr[3] = {};

    qint32 m_retId = 0;
    QString m_tipo;
    QString m_retString;
};

// Shows a fresh quick search modally over the owner; the card chosen.
QuickSearchResult openQuickSearch(QWidget *owner);

} // namespace vl
