#pragma once

#include "core/ui/placeddialog.h"

#include <QString>
#include <array>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vl {

class HeaderBand;
class RecChooser;
class RecTabPage;
class RecSpecsPage;
class RecArtistsPage;
class RecTracksPage;
class RecWorksPage;
class RecWorkDetailsPage;

// The recording editor: one recording's own fields, artists, works, work details and tracks, on five tabs
// edited one at a time, with the chooser panel at its right. Modal; the item services open it.
class frmRec : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmRec(QWidget *owner = nullptr);
    ~frmRec() override;

    qint32 Id = 0;            // in: the recording, 0 for new; out: its id after the first save
    bool ShowCheck = false;   // shows "Show Card when saved"
    bool MustRefresh = false; // a Rec row was saved

    int currentTab() const { return m_currentTab; }
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    bool isChooserOpen() const;
    // Widens the window to show the chooser, or closes it.
    void setChooserOpen(bool open);
    RecChooser &chooser() const { return *m_chooser; }
    // The units (discs) of the recording as stored; 0 for a damaged count.
    qint32 unitCount() const;
    // The composers of the Artists tab, in list order (id, text).
    QTreeWidget &composersList() const;
    // The Artists tab's lists in their order: (text, id).
    QList<std::pair<QString, qint32>> composerEntries() const;
    QList<std::pair<QString, qint32>> performerEntries() const;
    // At least one composer and one performer; at least one work in the works tree.
    bool hasArtists() const;
    bool hasWorks() const;
    // The header's note in red (the Artists tab while a list is empty).
    void setHintRed(bool red);
    // Opens the Work details tab on a work of the recording (its CompOnRecID).
    void showWorkDetails(qint64 compOnRecId);

    // Recomputes Apply and Cancel for the current tab.
    void MarkChanged();
    // The tab switch; false when the switch guard refuses it.
    bool selectTab(int tab);
    // The switch guard: true while the current tab holds changes (Apply or Cancel on) or the recording was
    // never saved.
    bool switchRefused() const;
    bool applyEnabled() const;

    // Apply and Cancel of the current tab; Apply is false when nothing was stored.
    bool Apply();
    void Cancel();

    void done(int result) override;

protected:
    void onLoad() override;

private:
    RecTabPage *page(int tab) const;
    void SelectTab(int tab);
    void RefreshRecCard(int tab);
    void ShowNewRecCard(qint32 newId);
    // The close check: false keeps the window open.
    bool closeCheck();

    HeaderBand *m_band;
    QTabWidget *m_ts;
    RecChooser *m_chooser;
    std::array<RecTabPage *, 5> m_pages{};
    RecSpecsPage *m_specs = nullptr;
    RecArtistsPage *m_artists = nullptr;
    RecTracksPage *m_tracks = nullptr;
    RecWorksPage *m_works = nullptr;
    RecWorkDetailsPage *m_details = nullptr;
    QPushButton *m_apply;
    QPushButton *m_cancel;
    QCheckBox *m_check1 = nullptr;
    int m_currentTab = 1;
    bool m_loading = false;
    bool m_closing = false;
};

} // namespace vl
