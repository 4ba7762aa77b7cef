#pragma once

#include "core/ui/placeddialog.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;

// Moves everything of one catalogue item (the source) onto another of its kind chosen in the list; the
// source stays, emptied.
class frmMigrate : public PlacedDialog
{
    Q_OBJECT
public:
    // kind: ItemKind 1 to 8; name: the source as the item list shows it.
    frmMigrate(QWidget *owner, qint16 kind, qint32 idFrom, const QString &name);

    // True once a migration was committed.
    bool RetBool() const { return m_retBool; }
    QTreeWidget &list() const { return *m_lv; }
    // A click on a list item, as the list runs it.
    void chooseTarget(QTreeWidgetItem *item);
    // OK, as its button runs it.
    void ConfirmMigration();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ReopenCard(qint32 id);
    void layoutControls();

    qint16 m_tipo;
    qint32 m_idFrom;
    QString m_nome;
    QString m_kindCode;
    qint32 m_idTo = 0;
    bool m_retBool = false;
    HeaderBand *m_band;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QFrame *m_frame;
    QTreeWidget *m_lv;
    QWidget *m_buttons;
    QPushButton *m_ok;
    QStatusBar *m_sb;
};

} // namespace vl
