#pragma once

#include "recording/recworkdetailsdata.h"
#include "recording/ui/rectabpage.h"

#include <QStringList>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Tab 4, "Work details": one work of the recording at a time, its excerpt name and which of the
// recording's performers play it, each in none or several of its personages.
class RecWorkDetailsPage : public RecTabPage
{
    Q_OBJECT
public:
    RecWorkDetailsPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // OpenWorksList
    void enterTab() override;
    bool tabChanged() const override;
    void applyTab(Connection &cn, qint32 &recId) override;
    void afterApply() override;
    void cancelTab() override;
    void updateControls() override; // UpdateTabControls(4)

    // The next showing moves to this work (its CompOnRecID) first.
    void setPendingWork(qint64 compOnRecId) { m_pending = compOnRecId; }
    // The chooser's OK for "PfrOnWks" and "Pers".
    void addChosen(const QString &kind, const QList<QTreeWidgetItem *> &rows);
    QTreeWidget &performers() const { return *m_list; }

private:
    void ShowCurrentWork();
    void moveWork(int step);
    QStringList signature() const;
    QList<WorkPerformer> listedPerformers() const;
    void FillChooserPerformers();
    void FillChooserPersonages();
    void openChooser(const QString &kind);
    void removeRows(bool personagesOnly);
    bool workHasPersonages() const;
    qint64 currentCompOnRecId() const;

    QList<RecWorkDetail> m_works;
    int m_current = -1;
    qint64 m_pending = 0;
    QList<std::pair<qint32, QString>> m_personages;
    QString m_storedExcerpt;
    QStringList m_snapshot;
    QAction *m_back;
    QAction *m_forward;
    QLineEdit *m_pos, *m_cps, *m_comp, *m_subTitle, *m_extrait;
    QTreeWidget *m_list;
    QPushButton *m_addPfr, *m_remPfr, *m_addPers, *m_remPers;
};

} // namespace vl
