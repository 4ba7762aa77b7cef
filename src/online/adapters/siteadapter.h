#pragma once

#include "online/adapters/resultset.h"
#include "online/adapters/resultsink.h"
#include "online/adapters/searchstate.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vl {

// How a detail query ended: the ItemID it stored and the image of the node, or no ItemID when nothing was
// stored (Esc, time-out, empty page, failure, or a site without detail pages).
struct DetailOutcome
{
    std::optional<qint64> itemId;
    QString image; // SiteNodeIcon of the stored item
};
using DetailDone = std::function<void(const DetailOutcome &)>;

// The members every site adapter offers the search window. The window owns the SearchState, the result
// tree and the ResultSet; an adapter only refers to them. Everything is called on the user-interface
// thread; a list query returns as soon as its requests are sent and its end shows in SiteState. No member
// throws: failures go to the log and the site's status.
class SiteAdapter
{
public:
    explicit SiteAdapter(SearchState &state) : m_state(state) {}
    virtual ~SiteAdapter() = default;
    SiteAdapter(const SiteAdapter &) = delete;
    SiteAdapter &operator=(const SiteAdapter &) = delete;

    void setTvDest(ResultSink *sink) { m_tvDest = sink; }
    // RsItems, rsTracks and RsArtists of the current search; a new search hands over a new set.
    void setResults(std::shared_ptr<ResultSet> results) { m_results = std::move(results); }
    void setTitle(const QString &title) { m_title = title; }
    void setArtist(const QString &artist) { m_artist = artist; }
    void setBarcode(const QString &barcode) { m_barcode = barcode; }
    void setBarcodeSearch(bool barcodeSearch) { m_barcodeSearch = barcodeSearch; }

    // The sites this adapter serves (the product-search service has six).
    virtual QList<SiteIndex> sites() const = 0;
    // True for the sites whose list holds only addresses of detail pages.
    virtual bool twoStage() const { return false; }

    // Stops whatever this adapter still has running.
    virtual void StopMe() = 0;
    // The list query of the current criteria.
    void StartQuery() { startList(); }
    // The detail query of a listed item; `done` runs exactly once, later, on the user-interface thread.
    // A new detail query or Esc (SearchState::setSearchAbort) ends an earlier one with no ItemID.
    void StartQuery(const QString &url, DetailDone done) { startDetail(url, std::move(done)); }

protected:
    virtual void startList() = 0;
    // By value, as the overrides keep it.
    virtual void startDetail(const QString &url, DetailDone done) // NOLINT(performance-unnecessary-value-param)
    {
        Q_UNUSED(url);
        if (done)
            done(DetailOutcome{});
    }

    SearchState &m_state;
    ResultSink *m_tvDest = nullptr;
    std::shared_ptr<ResultSet> m_results;
    QString m_title;
    QString m_artist;
    QString m_barcode;
    bool m_barcodeSearch = false;
};

} // namespace vl
