#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace vl {

class QueryWebSearch;

// The online search window's preview of the item clicked in the results: its specifications, artists, tracks
// and cover on the three pages of the selected data, which the user corrects before keeping them.
class QueryWebPreview : public QObject
{
    Q_OBJECT
public:
    // Builds its controls on the pages; the status panel shows what it is fetching.
    QueryWebPreview(QWidget &window, QueryWebSearch &search, QLabel &statusPanel, QWidget *specsPage,
                    QWidget *artistsPage, QWidget *tracksPage);
    ~QueryWebPreview() override;

    QTreeWidget *LvDataPrev() const { return m_lvDataPrev; }
    QTreeWidget *LvArtistPrev() const { return m_lvArtistPrev; }
    QTreeWidget *LvTracksPrev() const { return m_lvTracksPrev; }
    // "Keep specs", "Keep artists", "Keep tracks" (cmdCapitalize(index + 1)).
    QPushButton *keepButton(int index) const { return m_cmdCapitalize[index]; }
    QImage cover() const { return m_cover; }
    QString coverTip() const { return m_coverTip; }

    // Lays the pages out once they have their size.
    void layout();
    void ClearPreview();
    void ShowItem(qint32 itemId);
    void UpdateKeepButton(int which);
    // Ends a cover download still running.
    void abortCover();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowItemData(qint32 itemId);
    void ShowItemArtists(qint32 itemId);
    void ShowItemTracks(qint32 itemId);
    void DownloadCover(const QString &address);
    void coverArrived(QNetworkReply *reply);
    void SelectToggle(QPushButton *button, QTreeWidget *list);
    void LvDataPrev_Click();
    void cmdDataPrevSet_Click();
    void LvArtistPrev_Click();
    void cmdArtistPrevSet_Click();
    void SplitArtistNames();
    void SetArtistRole(const QString &role);
    void cmdArtistRemove_Click();
    void LvTracksPrev_Click();
    void cmdTracksPrevSet_Click();

    QWidget &m_window;
    QueryWebSearch &m_search;
    QLabel &m_sbPanel;
    QWidget *m_pages[3] = {};

    QTreeWidget *m_lvDataPrev = nullptr;
    QLineEdit *m_txtDataPrev = nullptr;
    QPushButton *m_cmdDataPrevSet = nullptr;
    QLabel *m_imgCover = nullptr;
    QPushButton *m_cmdDataSelect = nullptr;
    QPushButton *m_cmdCapitalize[3] = {};
    QTreeWidget *m_lvArtistPrev = nullptr;
    QLineEdit *m_txtArtistPrev[2] = {};
    QPushButton *m_cmdArtistPrevSet = nullptr;
    QCheckBox *m_checkSwap = nullptr;
    QPushButton *m_cmdArtistSplit = nullptr;
    QPushButton *m_cmdArtistRemove = nullptr;
    QPushButton *m_cmdArtistSetCps = nullptr;
    QPushButton *m_cmdArtistSetPfr = nullptr;
    QPushButton *m_cmdArtistSelect = nullptr;
    QTreeWidget *m_lvTracksPrev = nullptr;
    QLineEdit *m_txtTracksPrev = nullptr;
    QPushButton *m_cmdTracksPrevSet = nullptr;

    QImage m_cover; // the preview's cover
    QString m_coverTip;
    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_coverReply;
};

} // namespace vl
