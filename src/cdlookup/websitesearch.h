#pragma once

#include "cdlookup/discresults.h"
#include "platform/net/httpclient.h"

#include <QUrl>

namespace vl {

class HtmlDocument;

// The search pages of the CDDB web site: by keywords (title and artist fields, category classical, ten
// results a page) or by one disc identifier.
struct WebSearchArgs
{
    QString siteRoot; // "http://host/" ending in "/"
    QString text;     // the search box as typed
    bool byDiscId = false;
};

QUrl WebSearchCountUrl(const QString &siteRoot, const QString &text);
QUrl WebSearchPageUrl(const QString &siteRoot, const QString &text, int page);
QUrl DiscIdCheckUrl(const QString &siteRoot, const QString &text);

// The number the results DIV announces; 0 when the page has none.
qint32 ReadResultCount(const HtmlDocument &page);

// The reading of result pages, carried from one page to the next.
class WebResultReader
{
public:
    WebResultReader(DiscResults &results, QString titleClass) : m_results(results), m_titleClass(std::move(titleClass))
    {}

    // Adds the discs of one page; returns how many discs it completed (title and identifier).
    int readPage(const HtmlDocument &page, qint32 resultCount, const SearchProgressSink &progress);
    int completed() const { return m_completed; }

private:
    void readTracks(const class HtmlElement &table, qint64 itemId);

    DiscResults &m_results;
    QString m_titleClass;
    qint64 m_nextItemId = 1;
    int m_completed = 0;
    qsizetype m_pendingDisc = -1; // the row of the last title table still waiting for its identifier
};

// Fetches one page; the window hands a client with its cancel token, tests a fake.
using PageFetcher = std::function<HttpResponse(const QUrl &)>;

// Keyword pages beyond this many are not asked for, whatever count a page announces.
inline constexpr int kMaxWebSearchPages = 50;

DiscResults SearchWebSite(const WebSearchArgs &args, const PageFetcher &fetch, const std::atomic_bool &cancel,
                          const SearchProgressSink &progress);

// "Found 23 items. Progress: 43% (Press Esc to abort)."
QString WebSearchProgressText(qint32 count, int percent);
// Minutes as two digits at least, ".", the seconds part as it stands: 4:07 gives 04.07; "" without ":".
QString WebTrackLength(const QString &cell);

} // namespace vl
