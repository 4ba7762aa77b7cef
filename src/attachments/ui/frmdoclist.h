#pragma once

#include "core/ui/placeddialog.h"

class QFrame;
class QStatusBar;
class QTreeWidget;

namespace vl {

class HeaderBand;

// The titles of all documents of a card in one list; a double-click makes one current.
class frmDocList : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmDocList(QWidget *owner);

    qint32 Id = 0;
    QString Tipo;
    QString Titolo;
    qint32 RetId = 0; // the CardID chosen; 0 when closed without a choice

    QTreeWidget *list() const { return m_lv; }
    void LV_DblClick();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutForm();

    HeaderBand *m_picForm = nullptr;
    QFrame *m_frame = nullptr;
    QTreeWidget *m_lv = nullptr;
    QStatusBar *m_sb = nullptr;
};

// Shows the list modal over owner; the CardID chosen, 0 when none.
qint32 OpenDocList(QWidget *owner, qint32 id, const QString &kind, const QString &title);

} // namespace vl
