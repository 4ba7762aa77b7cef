#pragma once

#include "online/adapters/htmlpage.h"
#include "online/adapters/siteadapter.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>

namespace vl {

class HttpFetcher;

// One entry of a result list: the node text and the address of the detail page.
struct ListEntry
{
    QString title;
    QString url;
    QString detailNote{}; // what the row tells the detail query besides the address (the guide's label line)
};

// The nine fields a detail page fills, as empty texts (a field the page lacks is stored empty, not Null).
void ClearDetailRecord(ItemRow &item);

// What a list page held, read off the user-interface thread.
struct ListReading
{
    enum class Kind {
        Entries,  // `count` rows were counted, `entries` read from them
        NotFound, // the site's own not-found answer
        Item,     // the page of one product, read into `item`
        Other,    // a site's own outcome in `code`
    };
    Kind kind = Kind::Entries;
    int count = 0;
    QList<ListEntry> entries;
    FoundItem item;
    QList<FoundItem> items; // for sites whose list holds every item in full
    int code = 0;
};

// The page machinery of the sites that answer in HTML: one page at a time, loaded without blocking,
// read on a worker thread by the site's pure readers, and reported in the shared search state on the
// user-interface thread. A site's class gives its address, its readers and its own messages.
class HtmlSiteAdapter : public QObject, public SiteAdapter
{
    Q_OBJECT
public:
    HtmlSiteAdapter(SearchState &state, SiteIndex site, QObject *parent = nullptr);
    ~HtmlSiteAdapter() override;

    // "name" or "name:port" of the site; empty leaves the site unavailable.
    void setHost(const QString &host) { m_host = host; }
    QString host() const { return m_host; }
    HttpFetcher &fetcher() { return *m_fetcher; }

    QList<SiteIndex> sites() const override { return {m_site}; }
    bool twoStage() const override { return true; }
    void StopMe() override;

    SiteIndex site() const { return m_site; }
    QString caption() const;
    QString siteKey() const;

protected:
    using ListReader = std::function<ListReading(const HtmlPage &)>;
    using DetailReader = std::function<FoundItem(const HtmlPage &)>;
    using DetailPagesReader = std::function<FoundItem(const QList<HtmlPage> &)>;

    void startList() override;
    void startDetail(const QString &url, DetailDone done) override;

    // The list query's address; empty when it cannot be built.
    virtual QString BuildSearchUrl() const = 0;
    // Readers for the worker: they must copy what they need of the adapter.
    virtual ListReader listReader() const = 0;
    virtual DetailReader detailReader() const = 0;
    // The pages one detail query reads, one after another (most sites: the one page). The item is read only
    // when every page came with text.
    virtual QStringList detailAddresses(const QString &url) const { return {url}; }
    // Reads the item from those pages in their order; by default detailReader() on the first.
    virtual DetailPagesReader detailPagesReader() const;
    // Key of the node of the entry at `position` in the list; most sites give none.
    virtual QString listedNodeKey(int position) const
    {
        Q_UNUSED(position);
        return {};
    }
    // What a read list page means for the site; the default reports Entries (found text, progress,
    // nodes) and ends the site.
    virtual void applyListReading(const ListReading &reading);
    // Only one shop clears the Esc request when a query starts.
    virtual bool clearsAbortOnStart() const { return false; }
    // One shop reports nothing when its query cannot start.
    virtual bool reportsStartFailure() const { return true; }

    void log(const QString &text);
    void status(const QString &text);
    void logAndStatus(const QString &text);
    void setFound(qint32 percent);
    void finishSite();
    bool stopped() const { return m_stopped; }
    bool barcodeRefused() const;

    // "<caption>: Found <n> items."
    QString foundText(int n) const;
    // The found text, the progress after each entry, the Done lines and one "CDARROW" node per entry with
    // an address on the site's own host.
    void reportEntries(const ListReading &reading);
    void addListedNodes(const QList<ListEntry> &entries);
    // Stores an item read in the list stage and adds its node; nothing while Esc is pending. Returns
    // whether it was stored.
    bool storeWithNode(const FoundItem &item, const QString &nodeText);

private:
    void onListLoaded(quint64 request, const FetchResult &reply);
    void fetchDetailPage(quint64 generation);
    void onDetailLoaded(quint64 request, const FetchResult &reply);
    void endDetail(const DetailOutcome &outcome);
    void dropRequest();
    void stopReading();
    void reportFailure(const QString &description);
    template <typename Out, typename Work, typename Then>
    void runOffThread(Work work, Then then);

    SiteIndex m_site;
    QString m_host;
    HttpFetcher *m_fetcher;
    QThreadPool m_pool;
    // Raised when the pages being read are no longer wanted (Stop, a new query, the adapter going), so a
    // long parse ends early; each query reads under a fresh one.
    std::shared_ptr<std::atomic_bool> m_readStop = std::make_shared<std::atomic_bool>(false);
    quint64 m_request = 0;
    quint64 m_generation = 0;
    bool m_stopped = false;
    bool m_detail = false;
    DetailDone m_detailDone;
    QStringList m_detailQueue;     // pages of the detail query still to load
    QList<HtmlPage> m_detailPages; // and those read so far
};

} // namespace vl
