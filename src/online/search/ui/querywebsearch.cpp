/*
 * Runs a search over the site adapters and hands its finds to the window. The adapters come from a
 * factory that must be set before the object is built; they share m_state, and start() gives them
 * the criteria and the current result set. Finds appear in the attached tree through
 * addResultNode, under a root node tagged with the site's key, so tree and roots must exist first.
 * queryDetail() fetches one item on demand, and preview() turns a stored item into plain text for
 * display.
 */
#include "online/search/ui/querywebsearch.h"

#include "core/iconregistry.h"
#include "core/listrow.h"
#include "online/search/searchrules.h"

#include <QTreeWidget>

namespace vl {

namespace {

// Held inside a function so that it exists at first use, whatever the order in which static
// objects are set up. It starts empty, which gives a search without adapters.
QueryWebSearch::AdapterFactory &adapterFactory()
{
    static QueryWebSearch::AdapterFactory factory;
    return factory;
}

// A node's tag: an ItemID as a number, a detail address as text.
QVariant nodeTag(const QString &tag)
{
    bool ok = false;
    const qint32 id = tag.toInt(&ok);
    // The whole text must be a number that fits an int: "1234" becomes 1234, while "12a",
    // "3000000000" and a web address stay text.
    return ok ? QVariant(id) : QVariant(tag);
}

QString text(const OptText &value)
{
    // A missing value and an empty one look the same from here on.
    return value.value_or(QString());
}

} // namespace

void QueryWebSearch::setAdapterFactory(AdapterFactory factory)
{
    // Affects only searches constructed afterwards.
    adapterFactory() = std::move(factory);
}

QList<QueryWebSearch::SiteRow> QueryWebSearch::siteCaptions()
{
    QList<SiteRow> rows;
    for (const SiteInfo &site : SiteTable())
        rows << SiteRow{site.caption, site.key, QString()};
    return rows;
}

QList<QueryWebSearch::SiteRow> QueryWebSearch::sites() const
{
    QList<SiteRow> rows = siteCaptions();
    // The row number is used as the site index, so the site table has to be in index order.
    for (SiteIndex i = 0; i < rows.size(); ++i)
        if (!adapterFor(i))
            rows[i].unavailable = QStringLiteral("This site cannot be searched yet");
    return rows;
}

QueryWebSearch::QueryWebSearch() : m_results(std::make_shared<ResultSet>())
{
    if (adapterFactory())
        m_adapters = adapterFactory()(m_state);
    for (auto &adapter : m_adapters)
        adapter->setTvDest(this);
}

QueryWebSearch::~QueryWebSearch()
{
    // Adapters end their requests before the state and the tree they write to go.
    for (auto &adapter : m_adapters)
        adapter->StopMe();
    // Destroyed here rather than with the other members, so the result does not depend on the
    // order in which those are declared.
    m_adapters.clear();
}

void QueryWebSearch::open(const QString &refListPath)
{
    m_refList.open(refListPath);
}

void QueryWebSearch::attach(QTreeWidget &tree)
{
    m_tree = &tree;
}

void QueryWebSearch::clearResults()
{
    // A fresh set instead of an emptied one; adapters receive it with the next start() or
    // queryDetail().
    m_results = std::make_shared<ResultSet>();
}

void QueryWebSearch::resetState()
{
    for (SiteIndex i = 0; i < kSiteCount; ++i) {
        m_state.setSiteState(i, kSiteFinished);
        m_state.setSiteFound(i, 0);
        m_state.SetSiteStatus(QString(), i);
    }
}

SiteAdapter *QueryWebSearch::adapterFor(SiteIndex site) const
{
    // One adapter may serve several sites; the first that lists the site is taken.
    for (const auto &adapter : m_adapters)
        if (adapter->sites().contains(site))
            return adapter.get();
    return nullptr;
}

void QueryWebSearch::start(const Criteria &criteria, const QList<bool> &taking)
{
    // Remembered so that stop() reaches the same adapters.
    m_taking = taking;
    for (const auto &adapter : m_adapters) {
        bool takesPart = false;
        for (SiteIndex s : adapter->sites())
            takesPart = takesPart || (s < taking.size() && taking[s]);
        if (!takesPart)
            continue;
        adapter->setTitle(criteria.title);
        adapter->setArtist(criteria.artist);
        adapter->setBarcode(criteria.barcode);
        adapter->setBarcodeSearch(criteria.barcodeSearch);
        adapter->setResults(m_results);
        adapter->setTvDest(this);
        adapter->StartQuery();
    }
}

void QueryWebSearch::stop()
{
    for (const auto &adapter : m_adapters) {
        bool takesPart = false;
        for (SiteIndex s : adapter->sites())
            takesPart = takesPart || (s < m_taking.size() && m_taking[s]);
        if (takesPart)
            adapter->StopMe();
    }
}

// Returns false, without ever calling done, when the site is unknown, has no adapter or does not
// work in two stages.
bool QueryWebSearch::queryDetail(const QString &siteKey, const QString &address, DetailCallback done)
{
    const SiteInfo *site = SiteByKey(siteKey);
    SiteAdapter *adapter = site ? adapterFor(site->index) : nullptr;
    if (!adapter || !adapter->twoStage())
        return false;
    // Set before StartQuery: a leftover abort would otherwise end the new request.
    m_state.setSearchAbort(false);
    m_detailRunning = true;
    m_detailAborted = false;
    adapter->setResults(m_results);
    adapter->StartQuery(address, [this, done = std::move(done)](const DetailOutcome &outcome) {
        // Read before the flags are reset, and these are reset before done runs, so done may start
        // the next detail query. An item that arrived in spite of a cancel is still delivered as a
        // success.
        const bool aborted = m_detailAborted;
        m_detailRunning = false;
        m_detailAborted = false;
        m_state.setSearchAbort(false);
        if (outcome.itemId)
            done(qint32(*outcome.itemId), outcome.image, false);
        else
            done(std::nullopt, QString(), aborted);
    });
    return true;
}

void QueryWebSearch::cancelDetail()
{
    if (!m_detailRunning)
        return;
    // Only raises the flags; the query counts as running until the adapter reports back, and done
    // is then told of the abort.
    m_detailAborted = true;
    m_state.setSearchAbort(true);
}

std::optional<QueryWebSearch::Preview> QueryWebSearch::preview(qint32 itemId) const
{
    const auto item = m_results->item(itemId);
    if (!item)
        return std::nullopt;
    Preview p;
    p.title = text(item->Title);
    p.support = text(item->Support);
    p.label = text(item->Manufacturer);
    p.prodNbr = text(item->ProdNbr);
    p.units = text(item->Units);
    p.price = text(item->Price);
    p.releaseDate = text(item->ReleaseDate);
    p.barcode = text(item->Barcode);
    p.imageUrl = text(item->ImageUrl);
    p.artists = m_results->artistsOf(itemId);
    // Lets the first track open a group even when its disc is 0, the value used for a missing disc
    // and the starting value of disc.
    bool first = true;
    qint64 disc = 0;
    for (const FoundTrack &t : m_results->tracksOf(itemId)) {
        const qint64 d = t.Disc.value_or(0);
        // Compares with the previous track only: discs 1, 1, 2 give two headings, but 1, 2, 1
        // would give three.
        if (first || d != disc) {
            disc = d;
            first = false;
            p.tracks << PreviewTrack{true, qint32(disc), QString(), QString(), QString()};
        }
        p.tracks << PreviewTrack{false, qint32(disc), t.TrackNbr ? QString::number(*t.TrackNbr) : QString(),
                                 text(t.TrackName), PreviewTrackTime(text(t.TrackLen))};
    }
    return p;
}

QTreeWidgetItem *QueryWebSearch::root(const QString &siteKey) const
{
    if (!m_tree)
        return nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->data(0, LvTagRole).toString() == siteKey)
            return m_tree->topLevelItem(i);
    return nullptr;
}

bool QueryWebSearch::expandSiteRoot(const QString &siteKey)
{
    QTreeWidgetItem *r = root(siteKey);
    if (r)
        r->setExpanded(true);
    return r != nullptr;
}

void QueryWebSearch::addResultNode(const QString &siteKey, const ResultNode &node)
{
    // A find for a site without a root node is dropped from the tree.
    QTreeWidgetItem *r = root(siteKey);
    if (!r)
        return;
    auto *child = new QTreeWidgetItem(r, {node.text});
    child->setData(0, LvTagRole, nodeTag(node.tag));
    child->setData(0, LvIconKeyRole, node.image);
    child->setIcon(0, IconRegistry::icon(ImageList::IL16, node.image));
    if (!node.key.isEmpty())
        child->setData(0, NodeKeyRole, node.key);
}

} // namespace vl
