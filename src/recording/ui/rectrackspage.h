#pragma once

#include "recording/rectracksdata.h"
#include "recording/ui/rectabpage.h"

#include <QMap>
#include <QStringList>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Tab 5, "Tracks": the tracks of one disc at a time and the disc's CDDB identifier.
class RecTracksPage : public RecTabPage
{
    Q_OBJECT
public:
    RecTracksPage(frmRec &editor, QWidget *parent);

    void loadTab() override;  // LoadTrackRows, FillDiscCombo, LoadDiscIdRows, the disc choice
    void enterTab() override; // TakeTracksSnapshot
    bool tabChanged() const override;
    bool canApply() const override;
    bool holdsCancel() const override { return m_adding; }
    void applyTab(Connection &cn, qint32 &recId) override;
    void afterApply() override;
    void cancelTab() override;
    void updateControls() override; // UpdateTabControls(5)

    // After the units were lowered: says when discs beyond them still hold tracks.
    void warnHiddenDiscs();

private:
    bool TracksChanged() const;
    bool DiscIdChanged() const;
    QStringList tracksSignature() const;
    qint32 shownDisc() const;
    void FillDiscCombo();
    void chooseDisc();
    void ShowDiscTracks(qint32 disc);
    void ShowDiscId(qint32 disc);
    void selectRow();
    void AppendTrackRow();
    void setTrack();
    void UpdateSetTrackButton();
    void MoveTrack(int direction);
    void RemoveSelectedTracks();
    void renumber();
    void AssignTracksAsWorks();
    void AskDiscId();

    QComboBox *m_disc;
    QTreeWidget *m_list;
    std::array<QLineEdit *, 2> m_track{};
    QLineEdit *m_length; // meb
    QLineEdit *m_discId;
    QPushButton *m_add, *m_set, *m_remove, *m_assign, *m_discIdButton;
    std::array<QPushButton *, 2> m_move{};
    QList<TrackRow> m_rows;
    QMap<qint32, QString> m_discIds;
    QString m_discIdTag; // the identifier last shown from the catalogue or saved
    QStringList m_snapshot;
    bool m_adding = false;
    bool m_applyHeld = false; // "+" holds Apply off until the first Set
    bool m_localLoading = false;
};

} // namespace vl
