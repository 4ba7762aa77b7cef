#pragma once

#include "recording/ui/rectabpage.h"

#include <QStringList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Tab 3, "Works": the works on the recording under their composers, edited in memory (added from the
// chooser's works page, removed, moved among their siblings) and written in tree order by Apply.
class RecWorksPage : public RecTabPage
{
    Q_OBJECT
public:
    RecWorksPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // FillWorksTree
    void enterTab() override;
    bool tabChanged() const override;
    void applyTab(Connection &cn, qint32 &recId) override;
    void afterApply() override;
    void cancelTab() override;
    void updateControls() override; // UpdateTabControls(3)

    QTreeWidget &tree() const { return *m_tree; }
    bool hasWorks() const;
    // The chooser's OK for "Works" (AddChosenWorks).
    void AddChosenWorks();

private:
    QStringList signature() const;
    QTreeWidgetItem *newComposerNode(const QString &text, qint32 cpsId);
    QTreeWidgetItem *newWorkNode(const QString &text, qint32 compId);
    void AddComposerNode(bool atTopEnd, QTreeWidgetItem *after);
    // The chosen works under the composer node from the index on; the last one ends selected.
    void InsertChosenWorks(QTreeWidgetItem *parent, int at);
    void SplitComposerNode(QTreeWidgetItem *composer, QTreeWidgetItem *work);
    void RemoveWorksNode();
    void MoveNode(int direction);
    void UpdateWorkMoveButtons();
    void openDetails(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
    QPushButton *m_add, *m_remove, *m_up, *m_down;
    QStringList m_snapshot;
};

} // namespace vl
