/*
 * Searches a product web service in several countries side by side and turns each XML reply into
 * stored items and result-tree rows. startList sends one signed GET per country; the reply body is
 * parsed on a small thread pool, and the result is posted back to this object's thread, where the
 * log, site status, store and tree are written. Each country's running flag, request id and
 * generation number decide whether a late reply still counts. The request builders and the XML and
 * artist-name parsers are static or const and leave the country state alone, so parsing can run
 * off the main thread.
 */
#include "online/adapters/clsamazon.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "online/adapters/htmlpage.h"
#include "platform/desktop/ikeyring.h"
#include "platform/net/httpfetch.h"
#include "platform/values/vbhelpers.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QMessageAuthenticationCode>
#include <QMetaObject>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

namespace vl {

const QString clsAmazon::kSecretKeyringEntry = QStringLiteral("Misc/AmazonSecretKey");

namespace {

// Real replies nest a few levels; the document tree is freed recursively, so depth is bounded first.
constexpr int kMaxXmlDepth = 256;

QString caption(SiteIndex i)
{
    return SiteTable()[size_t(i)].caption;
}

QString siteKey(SiteIndex i)
{
    return SiteTable()[size_t(i)].key;
}

QString emptyText()
{
    return QString(QLatin1String(""));
}

// The leading number of an attribute as a 32-bit integer; nothing when missing or out of range, so the
// previous value stays.
std::optional<qint32> numberAttribute(const QDomElement &e)
{
    if (!e.hasAttribute(QStringLiteral("Number")))
        return std::nullopt;
    // A fractional number is rounded half to even, so "2.5" gives 2 and "3.5" gives 4.
    const double v = vb::RoundHalfEven(vb::Val(e.attribute(QStringLiteral("Number"))));
    // The range is tested as double because converting an out-of-range double to an integer is
    // undefined in C++; "3000000000" therefore returns nothing instead of a garbage number.
    if (v < double(std::numeric_limits<qint32>::min()) || v > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(v);
}

// Counts from zero over element children only, so n = 2 gives the third child. With too few
// children, or a null parent, the result is a null element, which callers test before reading.
QDomElement nthChildElement(const QDomElement &parent, int n)
{
    QDomElement e = parent.firstChildElement();
    while (!e.isNull() && n-- > 0)
        e = e.nextSiblingElement();
    return e;
}

// Addresses go to the cover fetch and the "Go to page" link: http(s) only.
QString webAddress(const QString &text, QStringList &leftOut)
{
    if (text.isEmpty())
        return text;
    const QUrl url(text, QUrl::StrictMode);
    // A scheme without a host is refused too. Refused text goes to leftOut, which reportItems
    // later writes to the search log; an empty address returned earlier and is not reported.
    if (IsWebAddress(url) && !url.host().isEmpty())
        return text;
    leftOut.append(text);
    return emptyText();
}

// Without the character the whole text is kept, trimmed: "Label (Import)" cut at '(' gives
// "Label", and "Label" stays as it is.
QString cutBefore(const QString &text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return vb::Trim(at < 0 ? text : text.left(at));
}

// Reads the direct children of one attribute block. Artist and Creator entries accumulate, while
// for the other fields a repeated element overwrites the earlier one. The disc count goes out
// through discsText instead of into Units, because readItem can settle Units only after the tracks
// are read.
void readAttributes(const QDomElement &attributes, AmazonItem &a, QString &discsText)
{
    ItemRow &it = a.found.item;
    for (QDomElement c = attributes.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString name = c.tagName();
        if (name == u"Artist" || name == u"Creator") {
            clsAmazon::AddArtist(a.found.artists, c.text());
        } else if (name == u"Binding") {
            // Removing the word leaves a leading space, hence the trim: "Audio CD" becomes " CD",
            // then "CD".
            it.Support = vb::Trim(RemoveNoCase(c.text(), QStringLiteral("Audio")));
        } else if (name == u"EAN") {
            it.Barcode = c.text();
        } else if (name == u"Manufacturer") {
            it.Manufacturer = cutBefore(c.text(), u'(');
        } else if (name == u"Title") {
            it.Title = c.text();
        } else if (name == u"ReleaseDate") {
            it.ReleaseDate = c.text();
        } else if (name == u"NumberOfDiscs") {
            discsText = c.text();
        } else if (name == u"ListPrice") {
            // The price is found by position, as the third child, whatever its tag. With fewer
            // children an earlier price stays.
            const QDomElement price = nthChildElement(c, 2);
            if (!price.isNull())
                it.Price = price.text();
        }
    }
}

// Reads one Item element in document order. Addresses that fail the web check are collected in
// leftOut, which is shared by the items of the reply.
AmazonItem readItem(const QDomElement &item, QStringList &leftOut)
{
    AmazonItem a;
    ItemRow &it = a.found.item;
    // Gives these fields a value up front, so an element absent from the reply does not leave its
    // field unset.
    for (OptText *field : {&it.Asin, &it.Title, &it.DetailPageUrl, &it.ImageUrl, &it.Support, &it.Barcode,
                           &it.Manufacturer, &it.ReleaseDate, &it.Units, &it.Price})
        *field = emptyText();
    QString discsText;
    // Both counters live outside the loops, so a disc or track without a usable Number repeats the
    // last one seen. Two tracks of which only the first says Number="4" are both stored as 4.
    qint32 disc = 0;
    qint32 track = 0;
    for (QDomElement c = item.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString name = c.tagName();
        if (name == u"ASIN") {
            it.Asin = c.text();
        } else if (name == u"DetailPageURL") {
            it.DetailPageUrl = webAddress(c.text(), leftOut);
        } else if (name == u"OfferSummary") {
            // Goes to the first child of the summary and takes that element's third child.
            // ListPrice writes the same field, so whichever of the two comes later in the item
            // decides the price.
            const QDomElement price = nthChildElement(c.firstChildElement(), 2);
            if (!price.isNull())
                it.Price = price.text();
        } else if (name == u"LargeImage") {
            const QDomElement url = c.firstChildElement();
            if (!url.isNull())
                it.ImageUrl = webAddress(url.text(), leftOut);
        } else if (name == u"ItemAttributes") {
            readAttributes(c, a, discsText);
        } else if (name == u"Tracks") {
            // Kept for the whole item, wherever Tracks stands among its children.
            a.hasTracks = true;
            for (QDomElement d = c.firstChildElement(QStringLiteral("Disc")); !d.isNull();
                 d = d.nextSiblingElement(QStringLiteral("Disc"))) {
                disc = numberAttribute(d).value_or(disc);
                // Any element directly under Disc counts as a track; its tag name is not checked.
                for (QDomElement t = d.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
                    track = numberAttribute(t).value_or(track);
                    FoundTrack row;
                    row.Disc = disc;
                    row.TrackNbr = track;
                    row.TrackName = t.text();
                    a.found.tracks.append(row);
                }
            }
        }
    }
    // A stated disc count wins. Otherwise the number of the last disc read is used, so discs
    // numbered 1 and 2 give "2"; if that number is 0, as when the item has no tracks, Units
    // becomes "1".
    if (!discsText.isEmpty())
        it.Units = discsText;
    else
        it.Units = disc != 0 ? QString::number(disc) : QStringLiteral("1");
    return a;
}

// Uses only the first Error element, at whatever depth. No such element gives an empty result,
// which lets the caller tell a search without hits from a failure.
QString serviceError(const QDomDocument &doc)
{
    const QDomNodeList errors = doc.elementsByTagName(QStringLiteral("Error"));
    if (errors.isEmpty())
        return QString();
    const QDomElement error = errors.at(0).toElement();
    const QString code = error.firstChildElement(QStringLiteral("Code")).text().trimmed();
    const QString message = error.firstChildElement(QStringLiteral("Message")).text().trimmed();
    if (code.isEmpty() && message.isEmpty())
        return error.text().trimmed();
    // At least one of the two has text here, so if either is empty, joining them simply yields the
    // other, without a stray colon.
    if (code.isEmpty() || message.isEmpty())
        return code + message;
    return code + QStringLiteral(": ") + message;
}

} // namespace

clsAmazon::clsAmazon(SearchState &state, QObject *parent)
    : QObject(parent), SiteAdapter(state), m_clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_fetcher(new HttpFetcher(this))
{
    // At most two replies are parsed at once; further ones wait in the pool's queue.
    m_pool.setMaxThreadCount(2);
}

clsAmazon::~clsAmazon()
{
    // Parses still running post their results to this object; they must be done before it goes.
    m_pool.clear();
    // clear() drops only parses that have not started, so this blocks until the running ones have
    // posted. Posted calls not yet delivered are discarded by Qt together with the receiving
    // object.
    m_pool.waitForDone();
}

std::unique_ptr<clsAmazon> clsAmazon::fromSettings(SearchState &state)
{
    const auto misc = [](const char *key) {
        return ReadIni(QStringLiteral("Misc"), QLatin1String(key), ConfigFile).trimmed();
    };
    const QString host = misc("AmazonHost");
    const QString accessKey = misc("AmazonAccessKey");
    const QString partnerTag = misc("AmazonPartnerTag");
    if (host.isEmpty() || accessKey.isEmpty() || partnerTag.isEmpty())
        return nullptr;
    // The keyring is asked only once the three plain settings are present, so an incomplete setup
    // never touches it. A failed read and an empty secret both mean no adapter.
    const IKeyring::Result secret = keyring().read(kSecretKeyringEntry);
    if (secret.status != IKeyring::Status::Ok || secret.secret.isEmpty())
        return nullptr;
    auto adapter = std::make_unique<clsAmazon>(state);
    adapter->setHostTemplate(host);
    adapter->setAccessKey(accessKey);
    adapter->setPartnerTag(partnerTag);
    adapter->setSecretKey(secret.secret);
    return adapter;
}

// Replaces each "xxx" in a copy, in upper or lower case, so the template can serve the next
// country: one ending in ".xxx" ends in ".co.uk" for the key "co.uk".
QString clsAmazon::countryHost(const QString &key) const
{
    return QString(m_hostTemplate).replace(QStringLiteral("xxx"), key, Qt::CaseInsensitive);
}

// Converts between 12 and 13 characters by the first digit: for a UPC country "0123456789012"
// becomes "123456789012", and for the others the reverse adds the zero. A barcode of another
// length passes unchanged.
std::pair<QString, QString> clsAmazon::CountryBarcode(const QString &barcode, const QString &key)
{
    if (key == u"com" || key == u"co.uk" || key == u"fr")
        return {QStringLiteral("UPC"), barcode.size() == 13 ? barcode.right(12) : barcode};
    return {QStringLiteral("EAN"), barcode.size() == 12 ? QStringLiteral("0") + barcode : barcode};
}

QString clsAmazon::CanonicalQuery(const QueryParams &params)
{
    QList<std::pair<QByteArray, QByteArray>> encoded;
    for (const auto &[name, value] : params)
        encoded.append({QUrl::toPercentEncoding(name), QUrl::toPercentEncoding(value)});
    // Sorting follows the encoded names, so encoding has to come first. The comparison is by byte,
    // which puts capitals before small letters, and the stable sort keeps parameters of the same
    // name in the order given.
    std::stable_sort(encoded.begin(), encoded.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray query;
    for (const auto &[name, value] : encoded) {
        if (!query.isEmpty())
            query += '&';
        query += name + '=' + value;
    }
    return QString::fromLatin1(query);
}

// The signed text must match the request sent, byte for byte: the same host, path and query that
// BuildRequestUrl puts in the address. A change to either place needs the same change in the
// other.
QString clsAmazon::RequestSignature(const QString &host, const QString &canonicalQuery, const QString &secret)
{
    const QByteArray toSign = "GET\n" + host.toUtf8() + "\n/onca/xml\n" + canonicalQuery.toUtf8();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(toSign, secret.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString clsAmazon::Timestamp(const QDateTime &utc)
{
    // Converts to UTC before formatting, since the trailing Z is a literal and would otherwise
    // label a local time: 14:05:09 at UTC+2 is written as 12:05:09Z.
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QString clsAmazon::BuildRequestUrl(const QString &key) const
{
    // Lower case because the host is part of the signed text and QUrl lowercases hosts when it
    // parses the address.
    const QString host = countryHost(key).toLower();
    // A host only: anything that would change the path or the scheme is refused.
    const QUrl probe(QStringLiteral("http://") + host, QUrl::StrictMode);
    // A port is accepted and becomes part of the signed host. Refusal returns an empty string,
    // which sendCountryRequest reports as an error for that country.
    if (host.isEmpty() || !probe.isValid() || probe.host().isEmpty() || !probe.path().isEmpty() || probe.hasQuery()
        || probe.hasFragment() || !probe.userInfo().isEmpty() || m_accessKey.isEmpty() || m_partnerTag.isEmpty()
        || m_secretKey.isEmpty())
        return QString();
    QueryParams params{{QStringLiteral("Service"), QStringLiteral("AWSECommerceService")},
                       {QStringLiteral("SubscriptionId"), m_accessKey},
                       {QStringLiteral("AssociateTag"), m_partnerTag}};
    if (m_barcodeSearch) {
        const auto [type, code] = CountryBarcode(m_barcode, key);
        params.append({QStringLiteral("Operation"), QStringLiteral("ItemLookup")});
        params.append({QStringLiteral("IdType"), type});
        params.append({QStringLiteral("ItemId"), code});
    } else {
        params.append({QStringLiteral("Operation"), QStringLiteral("ItemSearch")});
        params.append({QStringLiteral("Title"), m_title});
        params.append({QStringLiteral("Artist"), m_artist});
    }
    params.append({QStringLiteral("SearchIndex"), QStringLiteral("Classical")});
    params.append({QStringLiteral("ResponseGroup"), QStringLiteral("Medium,Tracks")});
    params.append({QStringLiteral("Timestamp"), Timestamp(m_clock())});
    // The signature covers the query as it stands here, so a new parameter has to be added above
    // this line. The order of the appends does not matter, since CanonicalQuery sorts them.
    const QString query = CanonicalQuery(params);
    const QString signature = RequestSignature(host, query, m_secretKey);
    // Base64 can contain '+', '/' and '=', which have meanings of their own in a query, so the
    // signature is percent-encoded: "a+b=" is sent as "a%2Bb%3D".
    return QStringLiteral("http://") + host + QStringLiteral("/onca/xml?") + query + QStringLiteral("&Signature=")
         + QString::fromLatin1(QUrl::toPercentEncoding(signature));
}

// Runs on pool threads, so it works only on its argument and the returned reply. A reply that is
// not readable always carries an error; a readable one carries an error only when it has no items
// and the service sent one.
AmazonReply clsAmazon::ParseItemsXml(const QByteArray &xml)
{
    AmazonReply r;
    if (xml.trimmed().isEmpty()) {
        r.error = QStringLiteral("The reply is empty.");
        return r;
    }
    // A first pass without a tree: well-formedness, depth and what the root is.
    QXmlStreamReader scan(xml);
    int depth = 0;
    QString root;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0)
                root = scan.name().toString();
            // The root counts as depth 1, so an element at level 257 ends the scan before a tree
            // is built.
            if (++depth > kMaxXmlDepth) {
                r.error = QStringLiteral("The reply is nested too deep.");
                return r;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // A syntax error also makes atEnd() true, so the loop stops on it and the cause is picked up
    // here.
    if (scan.hasError()) {
        r.error = scan.errorString();
        return r;
    }
    // Catches only pages that are well-formed XML; other web pages have already failed as a syntax
    // error above.
    if (root.compare(u"html", Qt::CaseInsensitive) == 0) {
        r.error = QStringLiteral("The reply is a web page, not the service's XML.");
        return r;
    }
    QDomDocument doc;
    QString message;
    if (!doc.setContent(xml, &message)) {
        r.error = message;
        return r;
    }
    r.readable = true;
    // Finds Item elements at any depth, in document order, so the wrappers around them do not
    // matter.
    const QDomNodeList items = doc.elementsByTagName(QStringLiteral("Item"));
    for (int k = 0; k < items.size(); ++k)
        r.items.append(readItem(items.at(k).toElement(), r.leftOut));
    if (r.items.isEmpty())
        r.error = serviceError(doc);
    return r;
}

// Separators are tried in order and only the first one that splits the name is used: "A / B and C"
// gives "A " and " B and C". If none fits, the list holds the whole name. Parts may be empty or
// padded; AddArtist deals with both.
QStringList clsAmazon::SplitArtistNames(const QString &name)
{
    QStringList parts;
    for (const char *separator : {" . ", "/", " and ", " & "}) {
        parts = name.split(QLatin1String(separator), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (parts.size() >= 2)
            break;
    }
    return parts;
}

// Drops a bracketed suffix first, so "Various [Composer]" becomes "Various" and is then rejected
// as a placeholder. The match is exact and case-sensitive, so "Various Singers" stays.
QString clsAmazon::CleanArtistName(const QString &name)
{
    QString cleaned = cutBefore(name, u'[');
    for (const QString &none : {QStringLiteral("Various"), QStringLiteral("+"), QStringLiteral("und Andere"),
                                QStringLiteral("Interprètes divers")}) {
        if (cleaned == none)
            return QString();
    }
    return cleaned;
}

void clsAmazon::AddArtist(QStringList &artists, const QString &name)
{
    // The cut at '(' comes before the split, so separators inside parentheses make no extra names:
    // "A (violin/viola)" gives just "A". Names keep their order of first appearance.
    for (const QString &part : SplitArtistNames(cutBefore(name, u'('))) {
        const QString artist = CleanArtistName(vb::Trim(part));
        if (!artist.isEmpty() && !artists.contains(artist, Qt::CaseSensitive))
            artists.append(artist);
    }
}

void clsAmazon::logAndStatus(SiteIndex i, const QString &text)
{
    m_state.AddToSearchLog(text);
    m_state.SetSiteStatus(text, i);
}

// The common end of a country, whether it succeeded, failed or was stopped. Raising the generation
// makes a reply or parse still under way count as stale, and the request id is zeroed before
// cancel is called so it cannot be cancelled twice.
void clsAmazon::endCountry(SiteIndex i)
{
    Country &c = m_countries[size_t(i)];
    c.running = false;
    ++c.generation;
    if (c.request != 0)
        m_fetcher->cancel(std::exchange(c.request, 0));
    m_state.setSiteState(i, kSiteFinished);
}

// The full reason goes to the log only; the site status shows the short form.
void clsAmazon::reportError(SiteIndex i, const QString &reason)
{
    m_state.AddToSearchLog(caption(i) + QStringLiteral(" - Error: ") + reason);
    m_state.SetSiteStatus(caption(i) + QStringLiteral(" - Error"), i);
    m_state.setSiteFound(i, 0);
    endCountry(i);
}

void clsAmazon::reportStopped(SiteIndex i)
{
    logAndStatus(i, caption(i) + QStringLiteral(" - Stopped"));
    m_state.setSiteFound(i, 0);
    endCountry(i);
}

void clsAmazon::startList()
{
    // What an earlier search left running ends without a word: its sites were set running again.
    for (Country &c : m_countries) {
        ++c.generation;
        c.running = false;
        if (c.request != 0)
            m_fetcher->cancel(std::exchange(c.request, 0));
    }
    // Tested after the reset above, so leftovers of an earlier search are dropped even when there
    // is no tree to fill.
    if (!m_tvDest)
        return;
    // Only the countries the window gave a root are asked.
    for (SiteIndex i = 0; i < SiteIndex(m_countries.size()); ++i) {
        if (m_tvDest->expandSiteRoot(siteKey(i)))
            sendCountryRequest(i);
    }
}

void clsAmazon::sendCountryRequest(SiteIndex i)
{
    logAndStatus(i, QStringLiteral("Querying ") + caption(i) + QStringLiteral("...."));
    const QString address = BuildRequestUrl(siteKey(i));
    if (address.isEmpty()) {
        reportError(i, QStringLiteral("The service has no address or keys in the settings."));
        return;
    }
    Country &c = m_countries[size_t(i)];
    // The callback carries this generation by value and is accepted only while it equals the
    // stored one. Only equality matters, so gaps left by the extra increments elsewhere do no
    // harm.
    c.running = true;
    const quint64 generation = ++c.generation;
    c.request = m_fetcher->get(QUrl(address, QUrl::StrictMode),
                               [this, i, generation](const FetchResult &r) { onCountryLoaded(i, generation, r); });
}

void clsAmazon::onCountryLoaded(SiteIndex i, quint64 generation, const FetchResult &reply)
{
    Country &c = m_countries[size_t(i)];
    // A cancelled or replaced request can still deliver its reply; touching the state then would
    // disturb the newer search.
    if (generation != c.generation || !c.running)
        return;
    // The request is over, so its id is cleared before an error path reaches endCountry, which
    // would otherwise cancel it.
    c.request = 0;
    // Covers only requests that got no HTTP answer. An error status goes on to the parser, because
    // the body may hold the service's own explanation.
    if (!reply.answered) {
        reportError(i, reply.errorText);
        return;
    }
    const int httpStatus = reply.status;
    // The worker can outlive this call, so it takes copies of the status and body and not the
    // reply reference.
    m_pool.start([this, i, generation, httpStatus, body = reply.body] {
        AmazonReply parsed;
        try {
            parsed = ParseItemsXml(body);
        } catch (const std::exception &) {
            // An exception must not leave a pool thread. Half-read items are thrown away, and the
            // fresh reply is not readable, so the country ends in reportError.
            parsed = AmazonReply{};
            parsed.error = QStringLiteral("The reply could not be read.");
        }
        // The destructor waits for this pool, so the adapter is alive while the result is posted.
        QMetaObject::invokeMethod(
            this,
            [this, i, generation, httpStatus, parsed = std::move(parsed)] {
                // Runs on this object's thread again, so the country records need no lock. The
                // check is repeated because the search may have been stopped or restarted during
                // the parse.
                const Country &now = m_countries[size_t(i)];
                if (generation != now.generation || !now.running)
                    return;
                // With an error status the service's own message is preferred. A 503 whose body is
                // a web page is not readable, so the status number is reported instead.
                if (httpStatus >= 400)
                    reportError(i, parsed.readable && !parsed.error.isEmpty()
                                       ? parsed.error
                                       : QStringLiteral("The service answered with HTTP status %1.").arg(httpStatus));
                else if (!parsed.readable || (parsed.items.isEmpty() && !parsed.error.isEmpty()))
                    reportError(i, parsed.error);
                else
                    reportItems(i, parsed);
            },
            Qt::QueuedConnection);
    });
}

void clsAmazon::reportItems(SiteIndex i, const AmazonReply &reply)
{
    const QString label = caption(i);
    const QString key = siteKey(i);
    for (const QString &address : reply.leftOut)
        m_state.AddToSearchLog(label + QStringLiteral(": address left out: ") + address);
    const qsizetype n = reply.items.size();
    const QString found =
        label + QStringLiteral(": Found %1 %2.").arg(n).arg(n == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    logAndStatus(i, found);
    // No items and no service error is a normal outcome: the country finishes with "Found 0 items"
    // and no error is logged.
    if (n == 0) {
        m_state.setSiteFound(i, 0);
        endCountry(i);
        return;
    }
    // One country's items, rows and ids are written in one piece.
    for (qsizetype k = 1; k <= n; ++k) {
        const AmazonItem &a = reply.items[k - 1];
        if (m_results) {
            // Storing comes first because the tree row needs the id it returns. Without a tree or
            // a site root the item is still stored, just not shown.
            const qint64 id = m_results->storeItem(a.found);
            if (m_tvDest && m_tvDest->expandSiteRoot(key)) {
                const ItemRow &it = a.found.item;
                m_tvDest->addResultNode(key, ResultNode{it.DetailPageUrl.value_or(QString()),
                                                        it.Title.value_or(QString()) + QStringLiteral(" (")
                                                            + it.Manufacturer.value_or(QString()) + QStringLiteral(")"),
                                                        SiteNodeIcon(!a.found.artists.isEmpty(), a.hasTracks),
                                                        QString::number(id)});
            }
        }
        // The closing messages depend on this value and not on k reaching n, so they rely on
        // Percent giving 100 for the last item and for no earlier one.
        const qint32 p = Percent(k, n);
        m_state.setSiteFound(i, p);
        if (p == 100) {
            m_state.AddToSearchLog(label + QStringLiteral(": Done."));
            m_state.SetSiteStatus(found + QStringLiteral(" Done."), i);
        } else {
            m_state.SetSiteStatus(found + QStringLiteral(" Parsing data %1%.").arg(p), i);
        }
    }
    endCountry(i);
}

// A country counts as running both while its request is out and while its reply is being parsed. A
// parse already started is not interrupted; its result is dropped by the generation check.
// Countries that have finished keep their status.
void clsAmazon::StopMe()
{
    for (SiteIndex i : {0, 3, 2, 1, 4, 5}) {
        if (m_countries[size_t(i)].running)
            reportStopped(i);
    }
}

} // namespace vl
