/*
 * Runs one site's list and detail queries. Pages are requested on the user-interface thread,
 * parsed and read on a worker, and the results are posted back through the event loop. A new query
 * goes through dropRequest, which raises m_generation; callbacks compare the number they captured,
 * so answers to a replaced query fall away. A non-empty m_detailDone marks a running detail query,
 * and endDetail is where it is taken out and called.
 */
#include "online/adapters/htmlsiteadapter.h"

#include "platform/html/htmlreaderprocess.h"
#include "platform/net/httpfetch.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace vl {

void ClearDetailRecord(ItemRow &item)
{
    // ItemID, Asin and DetailPageUrl are not in the list and keep their values.
    for (OptText *field : {&item.Title, &item.Manufacturer, &item.Price, &item.Units, &item.ImageUrl, &item.ProdNbr,
                           &item.Support, &item.ReleaseDate, &item.Barcode})
        *field = QString(QLatin1String(""));
}

HtmlSiteAdapter::HtmlSiteAdapter(SearchState &state, SiteIndex site, QObject *parent)
    : QObject(parent), SiteAdapter(state), m_site(site), m_fetcher(new HttpFetcher(this))
{
    // One thread, so pages are read one after another in the order they were queued.
    m_pool.setMaxThreadCount(1);
    // Esc ends a running detail query at once; a list query is not touched here.
    connect(&m_state, &SearchState::searchAbortRequested, this, [this] {
        if (m_detailDone)
            endDetail(DetailOutcome{});
    });
}

HtmlSiteAdapter::~HtmlSiteAdapter()
{
    // Readers still running post their results to this object; they must be done before it goes.
    m_readStop->store(true);
    // Drops jobs that have not started, so the wait below covers only the one already running,
    // which the raised flag shortens.
    m_pool.clear();
    m_pool.waitForDone();
}

QString HtmlSiteAdapter::caption() const
{
    return SiteTable()[size_t(m_site)].caption;
}

QString HtmlSiteAdapter::siteKey() const
{
    return SiteTable()[size_t(m_site)].key;
}

bool HtmlSiteAdapter::barcodeRefused() const
{
    // Site 6 has barcodeSearch false in the table, so a barcode query is refused there; site 7 has
    // it true and passes.
    return m_barcodeSearch && !SiteTable()[size_t(m_site)].barcodeSearch;
}

void HtmlSiteAdapter::log(const QString &text)
{
    m_state.AddToSearchLog(text);
}

void HtmlSiteAdapter::status(const QString &text)
{
    m_state.SetSiteStatus(text, m_site);
}

void HtmlSiteAdapter::logAndStatus(const QString &text)
{
    log(text);
    status(text);
}

void HtmlSiteAdapter::setFound(qint32 percent)
{
    m_state.setSiteFound(m_site, percent);
}

void HtmlSiteAdapter::finishSite()
{
    m_state.setSiteState(m_site, kSiteFinished);
}

QString HtmlSiteAdapter::foundText(int n) const
{
    return caption() + QStringLiteral(": Found %1 items.").arg(n);
}

// `work` runs on the worker and must hold copies of what it needs; `then` runs later on the
// adapter's thread and may use members. A std::exception from `work` reaches `then` as an empty
// optional, so each `then` has to test for that first.
template <typename Out, typename Work, typename Then>
void HtmlSiteAdapter::runOffThread(Work work, Then then)
{
    QPointer<HtmlSiteAdapter> self(this);
    m_pool.start([self, work = std::move(work), then = std::move(then)]() mutable {
        std::optional<Out> out;
        try {
            out = work();
        } catch (const std::exception &) {
            out.reset();
        }
        // The destructor waits for this pool, so the adapter is alive while the result is posted.
        QMetaObject::invokeMethod(
            self.data(), [out = std::move(out), then = std::move(then)]() mutable { then(out); }, Qt::QueuedConnection);
    });
}

void HtmlSiteAdapter::dropRequest()
{
    // Raised first, so that a callback still arriving for the old request no longer matches.
    // endDetail may raise it again (4 becomes 5, then 6), which is why queries capture the number
    // only after this method.
    ++m_generation;
    stopReading();
    if (m_request != 0)
        m_fetcher->cancel(std::exchange(m_request, 0));
    if (m_detailDone)
        endDetail(DetailOutcome{});
}

void HtmlSiteAdapter::stopReading()
{
    m_readStop->store(true);
    // The running parse shares the old flag, which stays raised for it. Lowering that same flag
    // for the next query could let the old parse carry on.
    m_readStop = std::make_shared<std::atomic_bool>(false);
}

void HtmlSiteAdapter::reportFailure(const QString &description)
{
    if (!reportsStartFailure())
        return;
    log(caption() + QStringLiteral(" error: ") + description);
    status(caption() + QStringLiteral(" error"));
    setFound(0);
    finishSite();
}

void HtmlSiteAdapter::startList()
{
    m_stopped = false;
    if (clearsAbortOnStart())
        m_state.setSearchAbort(false);
    // A refusal returns before dropRequest, so the generation and the current request stay as they
    // are.
    if (barcodeRefused()) {
        logAndStatus(caption() + QStringLiteral(": Barcode search not allowed"));
        finishSite();
        return;
    }
    dropRequest();
    m_detail = false;
    // Without a host BuildSearchUrl is not called; both cases end in the same failure message.
    const QString address = m_host.isEmpty() ? QString() : BuildSearchUrl();
    if (address.isEmpty()) {
        reportFailure(QStringLiteral("The site has no address in the settings."));
        return;
    }
    logAndStatus(QStringLiteral("Querying ") + caption() + QStringLiteral("...."));
    setFound(0);
    const quint64 generation = m_generation;
    // StrictMode makes a malformed address an invalid QUrl instead of repairing it. The id is
    // zeroed on arrival so that a later dropRequest does not cancel a finished request.
    m_request = m_fetcher->get(QUrl(address, QUrl::StrictMode), [this, generation](const FetchResult &r) {
        if (generation == m_generation) {
            m_request = 0;
            onListLoaded(generation, r);
        }
    });
}

void HtmlSiteAdapter::onListLoaded(quint64 generation, const FetchResult &reply)
{
    if (m_detail || m_stopped)
        return;
    // The work captures copies of the reply, the reader and the stop flag, and does not touch the
    // adapter. For an unreadable page the reading keeps its defaults and the reader is not called.
    runOffThread<std::pair<HtmlPage, ListReading>>(
        [reply, reader = listReader(), stop = m_readStop] {
            HtmlPage page = HtmlPage::read(reply, stop.get());
            ListReading reading;
            if (page.readable)
                reading = reader(page);
            return std::pair(std::move(page), std::move(reading));
        },
        [this, generation](const std::optional<std::pair<HtmlPage, ListReading>> &out) {
            // Checked again because Stop or a new query may have come while the page was being
            // read.
            if (generation != m_generation || m_detail || m_stopped)
                return;
            if (!out) {
                // A reader that gave up on a hostile page: nothing of it is kept.
                reportFailure(QStringLiteral("The page could not be read."));
                return;
            }
            // Tested before `readable`, so that this cause gets its own message rather than
            // "unavailable".
            if (out->first.doc.reading() == HtmlReading::NoReader) {
                reportFailure(HtmlReaderProcess::cannotRunText());
                return;
            }
            if (!out->first.readable) {
                logAndStatus(caption() + QStringLiteral(" unavailable"));
                finishSite();
                setFound(0);
                return;
            }
            applyListReading(out->second);
        });
}

// Does not look at reading.kind; a site whose reader returns other kinds has to override this.
void HtmlSiteAdapter::applyListReading(const ListReading &reading)
{
    reportEntries(reading);
    finishSite();
}

void HtmlSiteAdapter::reportEntries(const ListReading &reading)
{
    const QString found = foundText(reading.count);
    logAndStatus(found);
    for (int k = 1; k <= reading.entries.size(); ++k) {
        // With 3 of 3 entries read the steps are 33, 67 and 100, and the last writes the Done
        // lines. With 3 entries out of a count of 4 they are 25, 50 and 75, and no Done line
        // appears.
        const qint32 p = Percent(k, reading.count);
        setFound(p);
        if (p >= 100) {
            status(found + QStringLiteral(" Done."));
            log(caption() + QStringLiteral(": Done."));
        } else {
            status(found + QStringLiteral(" Parsing data %1%.").arg(p));
        }
    }
    addListedNodes(reading.entries);
}

void HtmlSiteAdapter::addListedNodes(const QList<ListEntry> &entries)
{
    if (!m_tvDest || !m_tvDest->expandSiteRoot(siteKey()))
        return;
    // Skipped entries still use up a position: if the second has no address, the third is still
    // keyed with position 2.
    for (int position = 0; position < entries.size(); ++position) {
        const ListEntry &e = entries[position];
        if (e.url.isEmpty())
            continue;
        // The address becomes a detail query later: only pages of the site itself are followed.
        if (!OnHost(e.url, m_host)) {
            log(caption() + QStringLiteral(": link to another site left out: ") + e.url);
            continue;
        }
        m_tvDest->addResultNode(siteKey(),
                                ResultNode{listedNodeKey(position), e.title, QStringLiteral("CDARROW"), e.url});
    }
}

bool HtmlSiteAdapter::storeWithNode(const FoundItem &item, const QString &nodeText)
{
    if (m_state.SearchAbort() || !m_results)
        return false;
    // The item is stored even when the tree has no root for the site; then only the node is left
    // out.
    const qint64 id = m_results->storeItem(item);
    if (m_tvDest && m_tvDest->expandSiteRoot(siteKey()))
        m_tvDest->addResultNode(siteKey(), ResultNode{QString(), nodeText,
                                                      SiteNodeIcon(!item.artists.isEmpty(), !item.tracks.isEmpty()),
                                                      QString::number(id)});
    return true;
}

void HtmlSiteAdapter::startDetail(const QString &url, DetailDone done)
{
    m_stopped = false;
    if (clearsAbortOnStart())
        m_state.setSearchAbort(false);
    if (barcodeRefused()) {
        logAndStatus(caption() + QStringLiteral(": Barcode search not allowed"));
        finishSite();
        // Deferred to the event loop, so `done` does not run inside the caller's StartQuery.
        QTimer::singleShot(0, this, [done] {
            if (done)
                done(DetailOutcome{});
        });
        return;
    }
    dropRequest();
    m_detail = true;
    // A caller without a callback gets an empty function, since an empty m_detailDone would mean
    // that no detail query is running.
    m_detailDone = done ? std::move(done) : DetailDone([](const DetailOutcome &) {});
    logAndStatus(QStringLiteral("Querying ") + caption() + QStringLiteral("...."));
    setFound(0);
    m_detailQueue = detailAddresses(url);
    m_detailPages.clear();
    const quint64 generation = m_generation;
    // One foreign address empties the whole queue: the item needs all its pages, so none is
    // fetched.
    for (const QString &address : std::as_const(m_detailQueue)) {
        if (!OnHost(address, m_host)) {
            log(caption() + QStringLiteral(": link to another site left out: ") + address);
            m_detailQueue.clear();
            break;
        }
    }
    // An Esc raised earlier has already sent its signal, so the flag must be read here. The
    // generation test keeps this late ending from hitting a newer query.
    if (m_detailQueue.isEmpty() || m_state.SearchAbort()) {
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                endDetail(DetailOutcome{});
        });
        return;
    }
    fetchDetailPage(generation);
}

void HtmlSiteAdapter::fetchDetailPage(quint64 generation)
{
    // The queue must not be empty here; both callers make sure of it. Taking the address out now
    // lets onDetailLoaded recognise the last page by an empty queue.
    m_request = m_fetcher->get(QUrl(m_detailQueue.takeFirst()), [this, generation](const FetchResult &r) {
        if (generation == m_generation) {
            m_request = 0;
            onDetailLoaded(generation, r);
        }
    });
}

HtmlSiteAdapter::DetailPagesReader HtmlSiteAdapter::detailPagesReader() const
{
    return [reader = detailReader()](const QList<HtmlPage> &pages) { return reader(pages.first()); };
}

void HtmlSiteAdapter::onDetailLoaded(quint64 generation, const FetchResult &reply)
{
    if (!m_detailDone)
        return;
    // A page that did not come ends the query before the next one is asked for; the item is read from all
    // pages together, so it is stored whole or not at all.
    const bool last = m_detailQueue.isEmpty();
    // With addresses A and B, A arrives while B is queued, so it is only parsed and kept. B
    // arrives with the queue empty, and the reader gets A and B in that order.
    runOffThread<std::pair<HtmlPage, std::optional<FoundItem>>>(
        [reply, last, pages = m_detailPages, reader = last ? detailPagesReader() : DetailPagesReader(),
         stop = m_readStop] {
            std::pair<HtmlPage, std::optional<FoundItem>> out{HtmlPage::read(reply, stop.get()), std::nullopt};
            if (last && out.first.readable) {
                QList<HtmlPage> all = pages;
                all.append(out.first);
                out.second = reader(all);
            }
            return out;
        },
        [this, generation, last](const std::optional<std::pair<HtmlPage, std::optional<FoundItem>>> &out) {
            if (generation != m_generation || !m_detailDone)
                return;
            // Any of these ends the query without an ItemID, and endDetail discards the pages
            // collected so far.
            if (!out || !out->first.readable || m_state.SearchAbort() || !m_results) {
                endDetail(DetailOutcome{});
                return;
            }
            if (!last) {
                m_detailPages.append(out->first);
                fetchDetailPage(generation);
                return;
            }
            m_detailPages.clear();
            // Set whenever this point is reached: the page was the last and readable, and the
            // worker then fills it.
            const FoundItem &item = *out->second;
            const qint64 id = m_results->storeItem(item);
            endDetail(DetailOutcome{id, SiteNodeIcon(!item.artists.isEmpty(), !item.tracks.isEmpty())});
        });
}

void HtmlSiteAdapter::endDetail(const DetailOutcome &outcome)
{
    // Taken out before anything else, so the callback cannot run twice and may itself start a new
    // query.
    DetailDone done = std::exchange(m_detailDone, DetailDone());
    m_detailQueue.clear();
    m_detailPages.clear();
    // Without an item something may still be loading or parsing, so it is cut off. With an ItemID
    // the last page has already been read and nothing is pending.
    if (!outcome.itemId) {
        ++m_generation;
        stopReading();
        if (m_request != 0)
            m_fetcher->cancel(std::exchange(m_request, 0));
    }
    if (done)
        done(outcome);
}

void HtmlSiteAdapter::StopMe()
{
    // A finished site keeps its status text instead of being overwritten with "Stopped".
    if (m_state.SiteState(m_site) == kSiteFinished)
        return;
    m_stopped = true;
    logAndStatus(caption() + QStringLiteral(" - Stopped"));
    // Marked finished before dropRequest, so a detail callback run from there already sees the
    // final state.
    finishSite();
    dropRequest();
}

} // namespace vl
