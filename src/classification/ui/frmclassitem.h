#pragma once

#include "core/ui/placeddialog.h"

#include <QList>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace vl {

class HeaderBand;

// The check list of the sub-categories of one item's kind: the item's own are ticked, OK is enabled while the
// ticks differ from them and returns the ticked ones. Reads the category tables, writes nothing.
class frmClassItem : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmClassItem(QWidget *owner = nullptr);

    // Inputs, set before the dialog loads.
    QString Tipo; // "Cps", "Pfr", "Rec" or "UserDef"
    QString ItemName;
    // In: the item's sub-categories. Out: after OK the ticked ones in list order; after Cancel empty.
    QList<qint32> ArrId;
    // True when closed with OK.
    bool Modificato = false;

    QTreeWidget *list() const { return m_lv; }

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadClassList();
    void EnableOkIfChanged();
    QList<qint32> CollectCheckedIds() const;

    HeaderBand *m_band;
    QTreeWidget *m_lv;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_loading = false;
};

} // namespace vl
