#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QLabel;
class QTreeWidget;
class QWidget;

namespace vl {

class QueryWebPreview;
class QueryWebSearch;

// What the online search window is to import: the kept specifications, artists, tracks and cover, matched to
// the catalogue's rows, and the import that stores them.
class QueryWebImportLists : public QObject
{
    Q_OBJECT
public:
    // Builds its controls on the four pages of "To be imported".
    QueryWebImportLists(QWidget &window, QueryWebSearch &search, QWidget *specsPage, QWidget *artistsPage,
                        QWidget *tracksPage, QWidget *coverPage);
    ~QueryWebImportLists() override;

    // Lays the pages out once they have their size.
    void layout();
    void KeepSpecs(const QueryWebPreview &preview);
    void KeepArtists(const QueryWebPreview &preview);
    void KeepTracks(const QueryWebPreview &preview);
    // Empties every page (a new search).
    void clearAll();
    // Empties the page of the tab, 1-4.
    void cmdClearData_Click(int tab);
    void cmdDeleteData_Click();
    // Stores what is kept; true when the import asks for a new search.
    bool cmdImport_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool IsArtistListed(const QString &last, const QString &first) const;
    void MatchArtists();
    void MatchLabel();
    void MatchSupport();
    void LvArtist_DblClick();
    void LvData_DblClick();
    void RenameImportTitle();

    QWidget &m_window;
    QueryWebSearch &m_search;
    QWidget *m_pages[4] = {};
    QTreeWidget *m_lvData = nullptr;
    QTreeWidget *m_lvArtist = nullptr;
    QTreeWidget *m_lvTracks = nullptr;
    QLabel *m_imgCoverLarge = nullptr;
    QImage m_coverLarge; // the kept cover
};

} // namespace vl
