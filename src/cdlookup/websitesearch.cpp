/*
 * Searches the CDDB web site and turns its HTML result pages into disc and track rows.
 * SearchWebSite first loads a page that tells the number of results, derives the number of pages
 * from it, and then passes page after page to one WebResultReader, which appends to the shared
 * DiscResults. A lookup by disc identifier has a single page, which serves for both the count and
 * the discs. Cancelling or a failed load ends the run but keeps the discs read so far, and the
 * status text tells how it ended.
 */
#include "cdlookup/websitesearch.h"

#include "platform/html/htmldocument.h"
#include "platform/html/htmlreaderprocess.h"
#include "platform/values/vbhelpers.h"

#include <cmath>
#include <limits>

namespace vl {

namespace {

const QString kIdClass = QStringLiteral("searchResultT2A");
const QString kOneResultClass = QStringLiteral("searchResultT1B");

// Every blank one "+", everything else percent-encoded, so that "&" or "#" in the words stays a word.
QByteArray encodedWords(const QString &text)
{
    // Splitting keeps empty parts, so two blanks in a row give "++". "A&B live" becomes
    // "A%26B+live".
    QByteArrayList words;
    for (const QString &w : text.split(u' '))
        words.append(QUrl::toPercentEncoding(w));
    return words.join('+');
}

QString firstLinkText(const HtmlElement &table)
{
    const QList<const HtmlElement *> links = table.elementsByTag(QStringLiteral("a"));
    return links.isEmpty() ? QString() : links.first()->text().trimmed();
}

QString itemsFound(qsizetype n)
{
    return QStringLiteral("FreeDB: %1 item(s) found. ").arg(n);
}

} // namespace

QUrl WebSearchCountUrl(const QString &siteRoot, const QString &text)
{
    // The words are percent-encoded already; fromEncoded takes them as they are, so a "%26" is not
    // encoded a second time.
    return QUrl::fromEncoded(siteRoot.toUtf8() + "freedb_search.php?words=" + encodedWords(text)
                             + "&allfields=NO&fields[]=title&fields[]=artist&allcats=NO&cats[]=classical"
                               "&grouping=none");
}

QUrl WebSearchPageUrl(const QString &siteRoot, const QString &text, int page)
{
    return QUrl::fromEncoded(WebSearchCountUrl(siteRoot, text).toEncoded() + "&page=" + QByteArray::number(page));
}

QUrl DiscIdCheckUrl(const QString &siteRoot, const QString &text)
{
    // An identifier typed in groups, such as "ab 12", is sent as "ab12".
    QString id = text;
    id.remove(u' ');
    return QUrl::fromEncoded(siteRoot.toUtf8() + "freedb_discid_check.php?discid=" + QUrl::toPercentEncoding(id));
}

qint32 ReadResultCount(const HtmlDocument &page)
{
    for (const HtmlElement *div : page.elementsByTag(QStringLiteral("div"))) {
        if (div->className() != QStringLiteral("searchFormGlobal"))
            continue;
        const QString text = div->text();
        if (!text.contains(QStringLiteral("result(s) found displayed"), Qt::CaseInsensitive))
            continue;
        const double n = vb::Val(text.trimmed());
        // Written as a negation so that a NaN also ends here as 0.
        if (!(n > 0))
            return 0;
        // The limit is tested before the cast, because converting a double outside the range of
        // qint32 is undefined behaviour.
        return n >= double(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                               : qint32(std::nearbyint(n));
    }
    return 0;
}

QString WebSearchProgressText(qint32 count, int percent)
{
    return QStringLiteral("Found %1 items. Progress: %2% (Press Esc to abort).").arg(count).arg(percent);
}

QString WebTrackLength(const QString &cell)
{
    // Only the first colon splits the cell: "1:02:03" gives "01.02:03", and ":30" gives ".30",
    // since empty minutes are not padded.
    const qsizetype colon = cell.indexOf(u':');
    if (colon < 0)
        return {};
    QString minutes = cell.left(colon).trimmed();
    bool numeric = !minutes.isEmpty();
    // isDigit() also accepts digits of other scripts; the test against 128 leaves only ASCII ones.
    // Minutes that are not a plain number are kept without padding.
    for (const QChar c : std::as_const(minutes))
        numeric = numeric && c.isDigit() && c.unicode() < 128;
    if (numeric && minutes.size() < 2)
        minutes.prepend(u'0');
    return minutes + u'.' + cell.mid(colon + 1).trimmed();
}

void WebResultReader::readTracks(const HtmlElement &table, qint64 itemId)
{
    const QList<const HtmlElement *> rows = table.elementsByTag(QStringLiteral("tr"));
    // Row 0 is passed over as the heading, so the row index is also the track number. A row with
    // too few cells still gives a track with empty fields, which keeps the numbers after it in
    // step.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<const HtmlElement *> cells = rows[i]->elementsByTag(QStringLiteral("td"));
        DiscTrackRow t;
        t.ItemID = itemId;
        t.TrackNbr = i;
        t.TrackName = cells.size() > 1 ? cells[1]->text() : QString();
        t.TrackLen = cells.size() > 2 ? WebTrackLength(cells[2]->text()) : QString();
        m_results.rsDiscTracks.append(t);
    }
}

// Works as a small state machine over the tables in page order: a title table opens a disc, and
// the next identifier table completes it and brings its tracks. The open disc is a member, so it
// carries over to the next page. The return value counts the discs opened by a title, while
// m_completed counts those that got an identifier.
int WebResultReader::readPage(const HtmlDocument &page, qint32 resultCount, const SearchProgressSink &progress)
{
    int added = 0;
    for (const HtmlElement *table : page.elementsByTag(QStringLiteral("table"))) {
        const QString cls = table->className();
        if (cls == m_titleClass) {
            const QString title = firstLinkText(*table);
            // Reset before the title is tested, so that an identifier after a table without a
            // title cannot land on the disc before it.
            m_pendingDisc = -1;
            if (!title.isEmpty()) {
                m_results.rsDiscs.append({m_nextItemId++, title, {}, 0});
                // Kept as an index and not as a pointer, since later appends may move the rows in
                // memory.
                m_pendingDisc = m_results.rsDiscs.size() - 1;
                ++added;
            }
        } else if (cls == kIdClass) {
            const QString id = firstLinkText(*table);
            // An identifier belongs only to the title just read; one without it changes no earlier disc.
            if (!id.isEmpty() && m_pendingDisc >= 0) {
                DiscRow &disc = m_results.rsDiscs[m_pendingDisc];
                disc.DiscId = id;
                disc.Tag = disc.ItemID;
                readTracks(*table, disc.ItemID);
                ++m_completed;
                m_pendingDisc = -1;
            }
        }
        if (resultCount > 0 && progress) {
            // With 10 of 23 discs complete this is 43.48, shown as 43. The factor 100.0 makes the
            // whole calculation run in double.
            const int percent = int(std::nearbyint(m_completed * 100.0 / resultCount));
            progress(percent, WebSearchProgressText(resultCount, percent));
        }
    }
    return added;
}

DiscResults SearchWebSite(const WebSearchArgs &args, const PageFetcher &fetch, const std::atomic_bool &cancel,
                          const SearchProgressSink &progress)
{
    DiscResults results;
    HtmlDocument page;
    QString failure;
    // Loads one address into the shared page and returns true only when there is text to read. On
    // false, either failure is set, or results.cancelled, or neither when the page is empty; in
    // that last case the search ends with the ordinary count.
    auto load = [&](const QUrl &url) {
        if (cancel) {
            results.cancelled = true;
            return false;
        }
        const HttpResponse r = fetch(url);
        // Tested again after the fetch and before the answer is looked at, so that a request
        // broken off by the user counts as cancelled and not as a failure.
        if (cancel) {
            results.cancelled = true;
            return false;
        }
        if (!r.answered) {
            failure = QStringLiteral("FreeDbError: %1 %2").arg(r.errorCode).arg(r.errorText);
            return false;
        }
        if (r.status != 200) {
            failure = QStringLiteral("FreeDbError: %1 The web site did not send the result page.").arg(r.status);
            return false;
        }
        page = HtmlDocument::parse(r.body, &cancel);
        // The parser watches the same cancel flag, so a stopped reading is a cancelled search and
        // must be told apart from an unreadable page.
        if (page.reading() == HtmlReading::Stopped) {
            results.cancelled = true;
            return false;
        }
        if (page.reading() == HtmlReading::NoReader) {
            failure = QStringLiteral("FreeDbError: ") + HtmlReaderProcess::cannotRunText();
            return false;
        }
        if (!page.isRead()) {
            failure = QStringLiteral("FreeDbError: The result page of the web site cannot be read.");
            return false;
        }
        return !page.text().isEmpty();
    };

    QString titleClass = args.byDiscId ? kOneResultClass : QStringLiteral("searchResultT1A");
    if (load(args.byDiscId ? DiscIdCheckUrl(args.siteRoot, args.text) : WebSearchCountUrl(args.siteRoot, args.text))) {
        const qint32 count = ReadResultCount(page);
        // Ten results fill a page, rounded up: 23 gives (23 + 9) / 10 = 3. The sum is done in 64
        // bits because a count at the qint32 limit would overflow. Without a count one page is
        // still read.
        const int pages = count <= 0 ? 1 : int(std::min<qint64>((qint64(count) + 9) / 10, kMaxWebSearchPages));
        // A keyword search with a single result has its title in the same class as an identifier
        // lookup, so the class must be settled before the reader is made.
        if (count == 1)
            titleClass = kOneResultClass;
        WebResultReader reader(results, titleClass);
        for (int p = 1; p <= pages; ++p) {
            if (cancel) {
                results.cancelled = true;
                break;
            }
            // The count page is not read for discs; keyword results are requested again from page
            // 1. For an identifier lookup the short circuit keeps the page already loaded.
            if (!args.byDiscId && !load(WebSearchPageUrl(args.siteRoot, args.text, p)))
                break;
            // A count that promises more pages than the site has ends at the first page without a disc.
            if (reader.readPage(page, count, progress) == 0)
                break;
            if (args.byDiscId)
                break;
        }
    }

    // A failure takes precedence over the count in the status, though discs from earlier pages
    // stay in the results.
    if (!failure.isEmpty())
        results.status = failure;
    else if (results.cancelled)
        results.status = itemsFound(results.rsDiscs.size()) + QStringLiteral("(Search cancelled.)");
    else
        results.status = itemsFound(results.rsDiscs.size());
    return results;
}

QList<DiscTrackRow> DiscResults::tracksOf(qint64 itemId) const
{
    QList<DiscTrackRow> out;
    for (const DiscTrackRow &t : rsDiscTracks) {
        if (t.ItemID == itemId)
            out.append(t);
    }
    return out;
}

// The pointer refers into rsDiscs and is good only until that list changes; null means that no
// disc has the id.
const DiscRow *DiscResults::discOf(qint64 itemId) const
{
    for (const DiscRow &d : rsDiscs) {
        if (d.ItemID == itemId)
            return &d;
    }
    return nullptr;
}

} // namespace vl
