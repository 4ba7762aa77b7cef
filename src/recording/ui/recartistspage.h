#pragma once

#include "recording/ui/rectabpage.h"

#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Tab 2, "Artists": the recording's composers (sorted) and performers (in their order), the works one
// performer plays (ticked in the chooser), and the first picture of the clicked artist.
class RecArtistsPage : public RecTabPage
{
    Q_OBJECT
public:
    RecArtistsPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // FillComposerList, FillPerformerList
    void enterTab() override;
    bool tabChanged() const override;
    void applyTab(Connection &cn, qint32 &recId) override;
    void afterApply() override;
    void cancelTab() override;
    void updateControls() override; // UpdateTabControls(2)

    QTreeWidget &composers() const { return *m_lists[0]; }
    QTreeWidget &performers() const { return *m_lists[1]; }
    bool hasArtists() const;
    // Composers and performers in list order: (text, id).
    QList<std::pair<QString, qint32>> composerEntries() const;
    QList<std::pair<QString, qint32>> performerEntries() const;
    // The chooser's OK for "Cps" and "Pfr" (AddChosenArtists).
    void addChosen(const QString &kind, const QList<QTreeWidgetItem *> &rows);
    // The chooser's ticks changed.
    void checksChanged();
    // True when saving touched the works on the recording.
    bool worksChangedBySave() const { return m_worksChanged; }

private:
    bool ComposersChanged() const;
    bool PerformersChanged() const;
    bool PerformerWorksChanged() const;
    QList<qint32> tags(int list) const;
    QList<qint64> checkedWorks() const;
    qint32 selectedPerformer() const;
    void fillList(int list);
    void removeSelected(int list);
    void MoveListItem(int direction);
    void showPerformerWorks();
    void FillPerformerWorks();
    void artistClicked(int list);
    void ShowArtistPicture(qint32 id, int list);

    QTreeWidget *m_lists[2];
    QLabel *m_images[2];
    QPushButton *m_addCps, *m_remCps, *m_addPfr, *m_remPfr, *m_up, *m_down, *m_works;
    QList<qint32> m_snapshot[2];
    QList<qint64> m_worksSnapshot;
    qint32 m_worksPerformer = 0; // whose works the chooser ticks
    bool m_worksChanged = false;
};

} // namespace vl
