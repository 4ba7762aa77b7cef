#pragma once

#include "online/adapters/resultsink.h"
#include "online/adapters/siteadapter.h"
#include "online/search/importmatching.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// What the search window owns for its searches: the shared state, the current result set, the site
// adapters, the composer reference list, and the result tree as the adapters' sink.
class QueryWebSearch : public ResultSink
{
public:
    // The page address of a result node (the "Go to page" link).
    static constexpr int NodeKeyRole = Qt::UserRole + 10;

    using AdapterFactory = std::function<std::vector<std::unique_ptr<SiteAdapter>>(SearchState &)>;
    // The adapters every new window creates; tests put fakes here. Without one a window has none.
    static void setAdapterFactory(AdapterFactory factory);

    struct SiteRow
    {
        QString caption;
        QString key;
        QString unavailable; // why the site cannot take part now; empty when it can
    };
    // The twelve sites in list order; a site no adapter serves cannot take part.
    QList<SiteRow> sites() const;
    // Captions and keys only.
    static QList<SiteRow> siteCaptions();

    struct Criteria
    {
        QString title, artist, barcode;
        bool barcodeSearch = false;
    };

    struct PreviewTrack
    {
        bool header = false;
        qint32 disc = 0;
        QString number, name, time;
    };
    // One stored item as the preview lists show it.
    struct Preview
    {
        QString title, support, label, prodNbr, units, price, releaseDate, barcode, imageUrl;
        QStringList artists;
        QList<PreviewTrack> tracks; // a header row before each disc's tracks
    };

    QueryWebSearch();
    ~QueryWebSearch() override;

    void open(const QString &refListPath);
    const ComposerRefList &refList() const { return m_refList; }
    void attach(QTreeWidget &tree);

    SearchState &state() { return m_state; }
    ResultSet &results() { return *m_results; }
    // A new, empty result set; the next stored item is ItemID 1 again.
    void clearResults();
    // Every site finished, at 0 % and without status, before a search.
    void resetState();
    // Starts each adapter with a site taking part.
    void start(const Criteria &criteria, const QList<bool> &taking);
    // Stops each adapter with a site taking part in the current search.
    void stop();

    using DetailCallback = std::function<void(std::optional<qint32> itemId, const QString &image, bool aborted)>;
    // Fetches the details of a listed item through its site's adapter; false when that site has no detail
    // pages (the callback is then never called).
    bool queryDetail(const QString &siteKey, const QString &address, DetailCallback done);
    void cancelDetail();

    std::optional<Preview> preview(qint32 itemId) const;

    bool expandSiteRoot(const QString &siteKey) override;
    void addResultNode(const QString &siteKey, const ResultNode &node) override;

private:
    QTreeWidgetItem *root(const QString &siteKey) const;
    SiteAdapter *adapterFor(SiteIndex site) const;

    SearchState m_state;
    std::shared_ptr<ResultSet> m_results;
    std::vector<std::unique_ptr<SiteAdapter>> m_adapters;
    ComposerRefList m_refList;
    QTreeWidget *m_tree = nullptr;
    QList<bool> m_taking;
    bool m_detailRunning = false;
    bool m_detailAborted = false;
};

} // namespace vl
