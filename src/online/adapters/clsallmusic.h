#pragma once

#include "online/adapters/htmlsiteadapter.h"
#include "online/adapters/worklistfile.h"
#include "online/adapters/worklistpages.h"
#include "platform/net/httpclient.h"

#include <QStringList>
#include <QUrl>
#include <functional>

class QThread;

namespace vl {

// The music guide ("Allmusic"). For the search window: an album search by title of up to 15 albums, then
// per selected album its main page and its track page. For the work-list window: the composer search and
// a composer's work list, each run on a worker thread with its results back on this object's thread; Esc
// there (CancelWorklist) ends the page under way and keeps the rows read before it. Both use one host.
class clsAllmusic : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsAllmusic(SearchState &state, QObject *parent = nullptr);
    ~clsAllmusic() override;

    // The album pages' readers and their text helpers, pure.
    static ListReading ParseResultList(const HtmlPage &page);
    // The album page: title, cover and artists, with label and number from the album's list row.
    static FoundItem ParseDetailPage(const HtmlPage &page, const QString &labelLine);
    // The track page into the item's tracks and Units.
    static void ParseTrackPage(const HtmlPage &page, FoundItem &found);
    static FoundItem ParseDetailPages(const HtmlPage &album, const HtmlPage &tracks, const QString &labelLine);
    // Manufacturer and ProdNbr of a label line "Label [number]".
    static std::pair<QString, QString> SplitLabelNumber(const QString &text);
    static void AddArtist(QStringList &artists, const QString &text);
    static void AddArtistList(QStringList &artists, const QString &text);

    // The site's host (and port) from setting AllmusicHost of section Misc; empty when not set.
    static QString HostSetting();
    // "http://host/", or an empty address without a host.
    QUrl base() const;

    // count: composers kept; error: why the site gave no answer (empty when it answered, even with nothing).
    using SearchDone = std::function<void(qint32 count, const QString &error)>;
    using WorksProgress = std::function<void(qint32 percent)>;
    // note: empty when the list was read to its end or Esc ended it; otherwise why it stopped.
    using WorksDone = std::function<void(const QString &note)>;

    // Starts the search; false (and nothing happens) while a job runs or without a host.
    bool SearchComposer(const QString &name, SearchDone done);
    // The composers of the last search: the name, two blanks and the dates.
    QStringList ComposersList() const;
    // Starts fetching the work list of ComposersList()[index] page by page; false, changing nothing, for an
    // index outside the list or while a job runs.
    bool GetWorks(qint32 index, WorksProgress progress, WorksDone done);
    // The work list of the last GetWorks, as read so far.
    const QList<WorklistRow> &Works() const { return m_works; }

    bool busy() const { return m_worker != nullptr; }
    void CancelWorklist();

    // Time-out of each work-list page.
    void setPageTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override { return &ParseResultList; }
    DetailReader detailReader() const override;
    QStringList detailAddresses(const QString &url) const override;
    DetailPagesReader detailPagesReader() const override;
    QString listedNodeKey(int position) const override;
    void applyListReading(const ListReading &reading) override;
    void startDetail(const QString &url, DetailDone done) override;

private:
    void runJob(std::function<void()> job);
    void jobEnded();

    // The last album list: each entry's address and label line, by list position.
    QList<ListEntry> m_listed;
    QString m_detailLabel; // label line of the album the running detail query reads

    int m_timeoutMs = HttpClient::kDefaultTimeoutMs;
    QList<ComposerEntry> m_composers;
    QList<WorklistRow> m_works;
    HttpClient::CancelToken m_cancel = std::make_shared<std::atomic_bool>(false);
    QThread *m_worker = nullptr;
};

} // namespace vl
