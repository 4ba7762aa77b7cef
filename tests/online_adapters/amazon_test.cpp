/*
 * Checks the Amazon adapter: how requests are signed, how barcodes are converted, how XML replies
 * are read, and how up to six countries are searched at once. The static functions come first;
 * AmazonSearch then gives each country a server of its own, so replies can differ and each request
 * can be looked at separately. A reply's items go into the shared results, and a node under the
 * country's root carries the new item's ID. Country keys, servers and the shared search state all
 * use the same site index, 0 to 5. The last test checks that an adapter is made only from complete
 * settings.
 */
#include "adaptertest.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "online/adapters/clsamazon.h"
#include "platform/net/httpfetch.h"
#include "support/fakekeyring.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

// The position is the site index: com 0, co.uk 1, de 2, fr 3, co.jp 4, ca 5. Changing the order
// would pair countries with the wrong servers and captions.
const QString kKeys[6] = {u"com"_s, u"co.uk"_s, u"de"_s, u"fr"_s, u"co.jp"_s, u"ca"_s};

// The service of each country on a loopback server of its own, so that every reply can differ.
class LoopbackAmazon : public clsAmazon
{
public:
    using clsAmazon::clsAmazon;
    QMap<QString, QString> hosts;

protected:
    // Replaces the one step that turns a country key into a host, so signing, loading and parsing
    // run as usual. A key that was not entered gives an empty host.
    QString countryHost(const QString &key) const override { return hosts.value(key); }
};

// Takes the keys of the countries to search. All six get a server, but just the listed ones are
// marked as running, and the tests expect no request from the rest.
struct AmazonSearch : SearchBench
{
    explicit AmazonSearch(const QStringList &roots) : SearchBench(roots)
    {
        for (int i = 0; i < 6; ++i)
            service.hosts.insert(kKeys[i], servers[size_t(i)].host());
        service.setAccessKey(QStringLiteral("0A7F0Q3G3A3E2L9Y6J8Y"));
        service.setPartnerTag(QStringLiteral("velloran-20"));
        service.setSecretKey(QStringLiteral("kW2s/Secret+Key=Example"));
        service.setTitle(QStringLiteral("Messe"));
        service.setArtist(QStringLiteral("Bach"));
        service.setTvDest(&sink);
        service.setResults(results);
        for (const QString &root : roots)
            state.setSiteState(SiteByKey(root)->index, kSiteRunning);
    }
    HttpTestServer &server(SiteIndex i) { return servers[size_t(i)]; }
    // Registered for the bare path, because the query holds a timestamp and a signature and so
    // differs from one request to the next.
    void reply(SiteIndex i, const QByteArray &xml, int status = 200, const QByteArray &type = "text/xml")
    {
        HttpTestServer::Response r;
        r.status = status;
        r.body = xml;
        r.contentType = type;
        server(i).setResponse("/onca/xml", r);
    }
    // The query the country's server received, decoded.
    QUrlQuery query(SiteIndex i) { return QUrlQuery(QString::fromLatin1(server(i).targets.value(0)).section(u'?', 1)); }

    // Declared before the service, so the service is destroyed first and the servers outlast its
    // open requests.
    std::array<HttpTestServer, 6> servers;
    LoopbackAmazon service{state};
};

const QByteArray kErrorLine = "Amazon US - Error: ";

} // namespace

TEST(AmazonSigning, VectorMadeWithOpenssl)
{
    // Expected value:
    //   printf 'GET\nwebservices.example.com\n/onca/xml\n%s' "$QUERY" |
    //     openssl dgst -sha256 -hmac 'kW2s/Secret+Key=Example' -binary | base64
    const QueryParams params{
        {u"Service"_s, u"AWSECommerceService"_s},   {u"SubscriptionId"_s, u"0A7F0Q3G3A3E2L9Y6J8Y"_s},
        {u"AssociateTag"_s, u"velloran-20"_s},      {u"Operation"_s, u"ItemSearch"_s},
        {u"Title"_s, u"Messe h-Moll & Credo"_s},    {u"Artist"_s, QStringLiteral("Bach/Müller")},
        {u"SearchIndex"_s, u"Classical"_s},         {u"ResponseGroup"_s, u"Medium,Tracks"_s},
        {u"Timestamp"_s, u"2026-12-14T10:30:00Z"_s}};
    // The parameters are given unsorted and come out sorted by name. Values are percent-encoded as
    // UTF-8: a space is %20 and not "+", and "ü" becomes %C3%BC.
    const QString query = clsAmazon::CanonicalQuery(params);
    EXPECT_EQ(query, QStringLiteral("Artist=Bach%2FM%C3%BCller&AssociateTag=velloran-20&Operation=ItemSearch&"
                                    "ResponseGroup=Medium%2CTracks&SearchIndex=Classical&Service=AWSECommerceService&"
                                    "SubscriptionId=0A7F0Q3G3A3E2L9Y6J8Y&Timestamp=2026-12-14T10%3A30%3A00Z&"
                                    "Title=Messe%20h-Moll%20%26%20Credo"));
    // The signature covers four lines: method, host, path and query, with no line break at the
    // end. A change in any of them, even in the order of the parameters, gives another value.
    EXPECT_EQ(clsAmazon::RequestSignature(QStringLiteral("webservices.example.com"), query,
                                          QStringLiteral("kW2s/Secret+Key=Example")),
              QStringLiteral("2Z5BS7WKV5IBX40D1/KuM1FkyNM2rzKX4CBVG+Fl8LE="));
    // printf 'GET\n127.0.0.1:8080\n/onca/xml\nA=1' | openssl dgst -sha256 -hmac 'k' -binary | base64
    EXPECT_EQ(clsAmazon::RequestSignature(QStringLiteral("127.0.0.1:8080"), QStringLiteral("A=1"), QStringLiteral("k")),
              QStringLiteral("HAFDCm54JSZNTPKwIabIrLRUOonpmJyZZfsdZfJh6Ps="));
    // The offset is 3600 seconds, so 11:30 local time must come out as 10:30 UTC.
    EXPECT_EQ(clsAmazon::Timestamp(QDateTime(QDate(2026, 12, 14), QTime(11, 30, 0), QTimeZone(3600))),
              QStringLiteral("2026-12-14T10:30:00Z"));
}

TEST(AmazonSigning, RequestAddressOfTheTemplate)
{
    SearchState state;
    clsAmazon service(state);
    // The template is lower-cased and its XXX is replaced by the country key, so "co.uk" gives
    // webservices.example.co.uk.
    service.setHostTemplate(QStringLiteral("WebServices.Example.XXX"));
    service.setAccessKey(QStringLiteral("0A7F0Q3G3A3E2L9Y6J8Y"));
    service.setPartnerTag(QStringLiteral("velloran-20"));
    service.setSecretKey(QStringLiteral("kW2s/Secret+Key=Example"));
    // A fixed clock makes Timestamp, and with it the signature, repeatable. Time, texts and host
    // are those of the test above, so the same signature must come out.
    service.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0), QTimeZone::utc()); });
    service.setTitle(QStringLiteral("Messe h-Moll & Credo"));
    service.setArtist(QStringLiteral("Bach/Müller"));
    // The signature comes last, outside the sorted parameters it was computed from. It is
    // percent-encoded as well, as base64 may contain "/", "+" and "=".
    EXPECT_EQ(
        service.BuildRequestUrl(QStringLiteral("com")),
        QStringLiteral("http://webservices.example.com/onca/xml?Artist=Bach%2FM%C3%BCller&AssociateTag=velloran-20&"
                       "Operation=ItemSearch&ResponseGroup=Medium%2CTracks&SearchIndex=Classical&"
                       "Service=AWSECommerceService&SubscriptionId=0A7F0Q3G3A3E2L9Y6J8Y&"
                       "Timestamp=2026-12-14T10%3A30%3A00Z&Title=Messe%20h-Moll%20%26%20Credo&"
                       "Signature=2Z5BS7WKV5IBX40D1%2FKuM1FkyNM2rzKX4CBVG%2BFl8LE%3D"));
    EXPECT_TRUE(service.BuildRequestUrl(QStringLiteral("co.uk"))
                    .startsWith(QStringLiteral("http://webservices.example.co.uk/onca/xml?")));

    // A template that is not a host alone, or a missing key, gives no address.
    for (const char *bad : {"", "evil.test/other?x=xxx", "user@webservices.example.xxx", "exa mple.xxx"}) {
        service.setHostTemplate(QString::fromLatin1(bad));
        EXPECT_EQ(service.BuildRequestUrl(QStringLiteral("de")), QString()) << bad;
    }
    // Goes back to a usable template, so that the missing key is the only reason left for an empty
    // address.
    service.setHostTemplate(QStringLiteral("webservices.example.xxx"));
    service.setSecretKey(QString());
    EXPECT_EQ(service.BuildRequestUrl(QStringLiteral("de")), QString());
}

// com, co.uk and fr ask by UPC with 12 digits, the other three by EAN with 13. A 13-digit code
// loses its first digit for UPC, whatever it is: 4006408123450 becomes 006408123450. A 12-digit
// code gets a leading 0 for EAN, and other lengths pass unchanged.
TEST(AmazonRequest, CountryBarcodes)
{
    struct Case
    {
        const char *barcode, *key, *type, *id;
    };
    const Case cases[] = {
        {"0123456789012", "com", "UPC", "123456789012"},
        {"0123456789012", "co.uk", "UPC", "123456789012"},
        {"0123456789012", "fr", "UPC", "123456789012"},
        {"0123456789012", "de", "EAN", "0123456789012"},
        {"0123456789012", "co.jp", "EAN", "0123456789012"},
        {"0123456789012", "ca", "EAN", "0123456789012"},
        {"123456789012", "de", "EAN", "0123456789012"},
        {"123456789012", "com", "UPC", "123456789012"},
        {"4006408123450", "com", "UPC", "006408123450"},
        {"4006408123450", "de", "EAN", "4006408123450"},
        {"12345", "fr", "UPC", "12345"},
        {"12345", "ca", "EAN", "12345"},
    };
    for (const Case &c : cases) {
        const auto [type, id] = clsAmazon::CountryBarcode(QString::fromLatin1(c.barcode), QString::fromLatin1(c.key));
        EXPECT_EQ(type, QString::fromLatin1(c.type)) << c.barcode << " " << c.key;
        EXPECT_EQ(id, QString::fromLatin1(c.id)) << c.barcode << " " << c.key;
    }
}

// The items of the fixture hold the same kinds of elements in different orders, so no field may
// depend on what was read before it.
TEST(AmazonReply, ItemsWhateverTheElementOrder)
{
    const AmazonReply r = clsAmazon::ParseItemsXml(fixture("amazon_search.xml"));
    ASSERT_TRUE(r.readable);
    ASSERT_EQ(r.items.size(), 3);

    const ItemRow &first = r.items[0].found.item;
    EXPECT_EQ(first.Asin, QStringLiteral("B000000001"));
    EXPECT_EQ(first.DetailPageUrl, QStringLiteral("http://shop.test/dp/B000000001"));
    EXPECT_EQ(first.ImageUrl, QStringLiteral("http://images.test/B000000001.jpg"));
    EXPECT_EQ(first.Support, QStringLiteral("CD"));
    EXPECT_EQ(first.Barcode, QStringLiteral("0123456789012"));
    EXPECT_EQ(first.Manufacturer, QStringLiteral("North Records"));
    EXPECT_EQ(first.Title, QStringLiteral("Messe in h-Moll"));
    EXPECT_EQ(first.ReleaseDate, QStringLiteral("2001-05-01"));
    EXPECT_EQ(first.Units, QStringLiteral("2"));
    EXPECT_EQ(first.Price, QStringLiteral("$15.99")); // the offer summary comes after the list price
    // The product number is left unset, whereas elements missing from the second item below are
    // set to empty texts.
    EXPECT_FALSE(first.ProdNbr.has_value());
    EXPECT_EQ(r.items[0].found.artists, QStringList({u"Anna Berg"_s, u"Carl Dorn"_s}));
    EXPECT_TRUE(r.items[0].hasTracks);
    ASSERT_EQ(r.items[0].found.tracks.size(), 3);
    const FoundTrack &credo = r.items[0].found.tracks[2];
    // Track numbers start again on each disc, so "Credo" is track 1 of disc 2 although it is third
    // in the list.
    EXPECT_EQ(credo.Disc, 2);
    EXPECT_EQ(credo.TrackNbr, 1);
    EXPECT_EQ(credo.TrackName, QStringLiteral("Credo"));
    EXPECT_FALSE(credo.TrackLen.has_value());

    // Missing elements are empty texts; the list price comes after the offer summary here.
    const ItemRow &second = r.items[1].found.item;
    for (const OptText *field :
         {&second.DetailPageUrl, &second.ImageUrl, &second.Barcode, &second.Manufacturer, &second.ReleaseDate})
        EXPECT_EQ(*field, QString(QLatin1String("")));
    // In the first item the offer price came last, here it comes first; it wins both times.
    EXPECT_EQ(second.Price, QStringLiteral("$12.99"));
    EXPECT_EQ(second.Support, QStringLiteral("Vinyl"));
    // With no disc count and no tracks the units fall back to "1".
    EXPECT_EQ(second.Units, QStringLiteral("1"));
    EXPECT_FALSE(r.items[1].hasTracks);
    EXPECT_TRUE(r.items[1].found.artists.isEmpty());

    // Tracks before the item's attributes still count for the units and the node's image.
    EXPECT_EQ(r.items[2].found.item.Units, QStringLiteral("2"));
    EXPECT_EQ(r.items[2].found.item.Support, QStringLiteral("CD"));
    EXPECT_TRUE(r.items[2].hasTracks);
    EXPECT_EQ(r.items[2].found.tracks.size(), 3);
    EXPECT_EQ(r.items[2].found.artists, QStringList({u"Dora Finch"_s, u"Eli Grant"_s}));

    const AmazonReply one = clsAmazon::ParseItemsXml(fixture("amazon_one.xml"));
    ASSERT_EQ(one.items.size(), 1);
    EXPECT_EQ(one.items[0].found.item.Units, QStringLiteral("3")); // NumberOfDiscs wins over the discs read
    EXPECT_EQ(one.items[0].found.item.Title, QStringLiteral("Quatuors à cordes"));
}

TEST(AmazonReply, ArtistNames)
{
    struct Case
    {
        QStringList names;
        QStringList artists;
    };
    // A name is split at one kind of separator only: in "Anna Berg . Carl Dorn / Eli Grant" the
    // dot is used and the slash stays. Bracketed additions are cut off, and what is then empty is
    // dropped. Collective names such as "Various" are skipped in that exact spelling, so the
    // lower-case "various" stays.
    const Case cases[] = {
        {{u"Anna Berg / Carl Dorn (Dirigent)"_s}, {u"Anna Berg"_s, u"Carl Dorn"_s}},
        {{u"Anna Berg . Carl Dorn / Eli Grant"_s}, {u"Anna Berg"_s, u"Carl Dorn / Eli Grant"_s}},
        {{u"Dora Finch AND Eli Grant"_s}, {u"Dora Finch"_s, u"Eli Grant"_s}},
        {{u"Dora Finch & Eli Grant"_s}, {u"Dora Finch"_s, u"Eli Grant"_s}},
        {{u"Various"_s, u"und Andere"_s, u"+"_s, QStringLiteral("Interprètes divers"), u"various"_s}, {u"various"_s}},
        {{u"Anna Berg [Sopran]"_s, u"Anna Berg"_s, u"anna berg"_s}, {u"Anna Berg"_s, u"anna berg"_s}},
        {{u"(Orchester)"_s, u"  "_s}, {}},
    };
    for (const Case &c : cases) {
        // One list takes all names of a case, so that repeated names are noticed across calls. The
        // comparison is case-sensitive.
        QStringList artists;
        for (const QString &name : c.names)
            clsAmazon::AddArtist(artists, name);
        EXPECT_EQ(artists, c.artists) << c.names.join(u'|').toStdString();
    }
}

TEST(AmazonReply, HostileContentIsReadSafely)
{
    const AmazonReply r = clsAmazon::ParseItemsXml(fixture("amazon_hostile.xml"));
    ASSERT_EQ(r.items.size(), 1);
    const FoundItem &f = r.items[0].found;
    EXPECT_EQ(f.item.Title, QStringLiteral("Odd & ends"));
    EXPECT_EQ(f.item.DetailPageUrl, QString(QLatin1String("")));
    EXPECT_EQ(f.item.ImageUrl, QString(QLatin1String("")));
    // Addresses that are not web addresses leave their field empty and are collected here in
    // reading order, so that the caller can report them.
    EXPECT_EQ(r.leftOut, QStringList({u"javascript:alert(1)"_s, u"file:///etc/passwd"_s}));
    // A disc number past 32 bits and tracks without a number keep the value before them.
    ASSERT_EQ(f.tracks.size(), 2);
    EXPECT_EQ(f.tracks[0].Disc, 0);
    EXPECT_EQ(f.tracks[1].TrackNbr, 0);
    // Units does not fall below 1, even though the tracks read have disc 0.
    EXPECT_EQ(f.item.Units, QStringLiteral("1"));

    // Nothing outside the reply is read into it.
    const AmazonReply entity = clsAmazon::ParseItemsXml(fixture("amazon_entity.xml"));
    for (const AmazonItem &a : entity.items)
        EXPECT_EQ(a.found.item.Title, QStringLiteral("Before  after"));
}

// Both countries run side by side, each with its own request, status and log lines, while the
// stored items go into one shared list.
TEST(AmazonSearch, TwoCountriesEachWithItsReply)
{
    AmazonSearch s({u"com"_s, u"de"_s});
    s.reply(0, fixture("amazon_search.xml"));
    s.reply(2, fixture("amazon_one.xml"));
    s.service.StartQuery();
    ASSERT_TRUE(s.finished(0));
    ASSERT_TRUE(s.finished(2));

    for (SiteIndex i : {0, 2}) {
        const QUrlQuery q = s.query(i);
        EXPECT_EQ(q.queryItemValue(u"Operation"_s), QStringLiteral("ItemSearch")) << i;
        EXPECT_EQ(q.queryItemValue(u"Title"_s), QStringLiteral("Messe")) << i;
        EXPECT_EQ(q.queryItemValue(u"Artist"_s), QStringLiteral("Bach")) << i;
        EXPECT_EQ(q.queryItemValue(u"SubscriptionId"_s), QStringLiteral("0A7F0Q3G3A3E2L9Y6J8Y")) << i;
        EXPECT_EQ(q.queryItemValue(u"AssociateTag"_s), QStringLiteral("velloran-20")) << i;
        // The comma travels as %2C, and QUrlQuery leaves it encoded by default, so full decoding
        // is asked for here.
        EXPECT_EQ(q.queryItemValue(u"ResponseGroup"_s, QUrl::FullyDecoded), QStringLiteral("Medium,Tracks")) << i;
        // The query arrives as it was signed: the service can check the signature.
        const QByteArray target = s.server(i).targets.value(0);
        const qsizetype at = target.indexOf("&Signature=");
        ASSERT_GT(at, 0) << i;
        // "/onca/xml?" has 10 characters, so this cuts out exactly the text between the question
        // mark and "&Signature=".
        const QString signedQuery = QString::fromLatin1(target.mid(10, at - 10));
        // Recomputes the signature from the raw bytes received; the 11 skipped are the length of
        // "&Signature=". Had the query been encoded again on its way out, the two would differ.
        EXPECT_EQ(
            QString::fromLatin1(QByteArray::fromPercentEncoding(target.mid(at + 11))),
            clsAmazon::RequestSignature(s.server(i).host(), signedQuery, QStringLiteral("kW2s/Secret+Key=Example")))
            << i;
        EXPECT_TRUE(target.startsWith("/onca/xml?Artist=Bach&AssociateTag=")) << i;
    }
    // Countries that were not marked as running must not be asked at all.
    for (SiteIndex i : {1, 3, 4, 5})
        EXPECT_TRUE(s.server(i).targets.isEmpty()) << i;

    EXPECT_EQ(s.state.SiteStatus(0), QStringLiteral("Amazon US: Found 3 items. Done."));
    EXPECT_EQ(s.state.SiteStatus(2), QStringLiteral("Amazon DE: Found 1 item. Done."));
    EXPECT_EQ(s.state.SiteFound(0), 100);
    EXPECT_EQ(s.state.SiteFound(2), 100);
    const QStringList log = s.logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Querying Amazon US....")));
    EXPECT_TRUE(log.contains(QStringLiteral("Querying Amazon DE....")));
    EXPECT_TRUE(log.contains(QStringLiteral("Amazon US: Done.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Amazon DE: Done.")));

    // ItemIDs run across both countries in the order the replies were handled.
    ASSERT_EQ(s.results->RsItems().size(), 4);
    const QList<ResultNode> us = s.sink.children.value(u"com"_s);
    const QList<ResultNode> de = s.sink.children.value(u"de"_s);
    ASSERT_EQ(us.size(), 3);
    ASSERT_EQ(de.size(), 1);
    // Either reply may be handled first, so it is not fixed which country gets which IDs. The
    // sorted list shows that the four items got 1 to 4 without gaps or repeats.
    QList<qint64> ids;
    for (const ResultNode &n : us + de)
        ids.append(n.tag.toLongLong());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(us[0].text, QStringLiteral("Messe in h-Moll (North Records)"));
    // The key is the address of the detail page; the tag holds the item's ID in the results.
    EXPECT_EQ(us[0].key, QStringLiteral("http://shop.test/dp/B000000001"));
    EXPECT_EQ(us[0].image, QStringLiteral("CDAT"));
    // The second item has no manufacturer, and the brackets of the node text stay.
    EXPECT_EQ(us[1].text, QStringLiteral("Sonaten ()"));
    // The image shows whether tracks came with the item: CDAT with tracks, CDSIMPLE without.
    EXPECT_EQ(us[1].image, QStringLiteral("CDSIMPLE"));
    EXPECT_EQ(us[2].image, QStringLiteral("CDAT"));
    EXPECT_EQ(de[0].text, QStringLiteral("Quatuors à cordes (Disques Clairs)"));
    const qint64 firstUs = us[0].tag.toLongLong();
    EXPECT_EQ(s.results->item(firstUs)->Title, QStringLiteral("Messe in h-Moll"));
    EXPECT_EQ(s.results->tracksOf(firstUs).size(), 3);
    EXPECT_EQ(s.results->artistsOf(firstUs), QStringList({u"Anna Berg"_s, u"Carl Dorn"_s}));
}

TEST(AmazonSearch, ProgressOfThreeItems)
{
    AmazonSearch s({u"fr"_s});
    s.reply(3, fixture("amazon_search.xml"));
    QStringList statuses;
    // Notes each new status text once, because the signal may also come for a change that leaves
    // the text as it was.
    QObject::connect(&s.state, &SearchState::siteChanged, [&](int i) {
        if (i == 3 && (statuses.isEmpty() || statuses.last() != s.state.SiteStatus(3)))
            statuses.append(s.state.SiteStatus(3));
    });
    s.service.StartQuery();
    ASSERT_TRUE(s.finished(3));
    // Progress is rounded: one of three items is 33%, two are 67%. After the third the status goes
    // straight to "Done." and never shows 100%.
    EXPECT_EQ(statuses,
              QStringList({u"Querying Amazon FR...."_s, u"Amazon FR: Found 3 items."_s,
                           u"Amazon FR: Found 3 items. Parsing data 33%."_s,
                           u"Amazon FR: Found 3 items. Parsing data 67%."_s, u"Amazon FR: Found 3 items. Done."_s}));
}

// Each country must convert the barcode as typed. If the result for one country were passed on, de
// would get the 12-digit 006408123450 of com in place of the full 13 digits.
TEST(AmazonSearch, BarcodeOfEachCountryFromTheTypedOne)
{
    struct Case
    {
        const char *typed;
        const char *ids[6];
    };
    const Case cases[] = {
        {"4006408123450",
         {"006408123450", "006408123450", "4006408123450", "006408123450", "4006408123450", "4006408123450"}},
        {"123456789012",
         {"123456789012", "123456789012", "0123456789012", "123456789012", "0123456789012", "0123456789012"}},
    };
    for (const Case &c : cases) {
        AmazonSearch s({u"com"_s, u"co.uk"_s, u"de"_s, u"fr"_s, u"co.jp"_s, u"ca"_s});
        for (SiteIndex i = 0; i < 6; ++i)
            s.reply(i, fixture("amazon_none.xml"));
        s.service.setBarcodeSearch(true);
        s.service.setBarcode(QString::fromLatin1(c.typed));
        s.service.StartQuery();
        for (SiteIndex i = 0; i < 6; ++i) {
            ASSERT_TRUE(s.finished(i)) << i;
            const QUrlQuery q = s.query(i);
            EXPECT_EQ(q.queryItemValue(u"Operation"_s), QStringLiteral("ItemLookup")) << i;
            // Indices 0, 1 and 3 are com, co.uk and fr, the countries that ask by UPC.
            EXPECT_EQ(q.queryItemValue(u"IdType"_s), QString::fromLatin1(i == 0 || i == 1 || i == 3 ? "UPC" : "EAN"))
                << i;
            EXPECT_EQ(q.queryItemValue(u"ItemId"_s), QString::fromLatin1(c.ids[i])) << c.typed << " " << i;
            // A valid reply without items is a normal end: zero hits, with no "Done." and no
            // error.
            EXPECT_EQ(s.state.SiteStatus(i), SiteTable()[size_t(i)].caption + QStringLiteral(": Found 0 items.")) << i;
            EXPECT_EQ(s.state.SiteFound(i), 0) << i;
        }
    }
}

TEST(AmazonSearch, StopEndsPendingCountriesOnly)
{
    AmazonSearch s({u"com"_s, u"co.uk"_s, u"ca"_s});
    HttpTestServer::Response silent;
    silent.behaviour = HttpTestServer::Behaviour::NeverAnswer;
    s.server(0).setResponse("/onca/xml", silent);
    s.server(1).setResponse("/onca/xml", silent);
    s.reply(5, fixture("amazon_one.xml"));
    s.service.StartQuery();
    // Canada has to be finished and the other two requests must have arrived before the stop, so
    // that the test covers a finished country next to two pending ones.
    ASSERT_TRUE(s.finished(5));
    ASSERT_TRUE(waitUntil([&] { return s.server(0).targets.size() == 1 && s.server(1).targets.size() == 1; }));
    EXPECT_EQ(s.state.SiteState(0), kSiteRunning);

    s.service.StopMe();
    // StopMe ends the pending countries before it returns, hence no waiting. The finished one
    // keeps its status and its 100.
    for (SiteIndex i : {0, 1}) {
        EXPECT_EQ(s.state.SiteState(i), kSiteFinished) << i;
        EXPECT_EQ(s.state.SiteStatus(i), SiteTable()[size_t(i)].caption + QStringLiteral(" - Stopped")) << i;
        EXPECT_EQ(s.state.SiteFound(i), 0) << i;
    }
    EXPECT_EQ(s.state.SiteStatus(5), QStringLiteral("Amazon CA: Found 1 item. Done."));
    EXPECT_EQ(s.state.SiteFound(5), 100);
    EXPECT_TRUE(s.logLines().contains(QStringLiteral("Amazon UK - Stopped")));
    EXPECT_FALSE(s.logLines().contains(QStringLiteral("Amazon CA - Stopped")));

    // Stopping twice says nothing more; the next search runs again.
    const QString log = s.state.SearchLog();
    s.service.StopMe();
    EXPECT_EQ(s.state.SearchLog(), log);
    s.reply(0, fixture("amazon_one.xml"));
    // Finished countries have to be marked as running again before a new search.
    s.state.setSiteState(0, kSiteRunning);
    s.state.setSiteState(1, kSiteRunning);
    s.state.setSiteState(5, kSiteRunning);
    s.service.StartQuery();
    ASSERT_TRUE(s.finished(0));
    EXPECT_EQ(s.state.SiteStatus(0), QStringLiteral("Amazon US: Found 1 item. Done."));
    // The server of the second country still never answers, so its open request is ended here.
    s.service.StopMe();
}

// Whatever goes wrong, the country must end with the same short status, no items and no nodes; the
// cause goes to the log alone.
TEST(AmazonSearch, FailuresEndTheCountryWithAnError)
{
    // 100000 elements are opened and none is closed, so the nesting limit has to act before the
    // end of the text.
    QByteArray deep;
    for (int k = 0; k < 100000; ++k)
        deep += "<a>";
    QByteArray laughs =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
    // Every entity from b to k names the one before it five times. Over these ten steps &k; would
    // grow to 5 to the power of 10, or 9765625, copies of a.
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + char(c - 1) + ";" + "&" + char(c - 1) + ";"
                + "&" + char(c - 1) + ";" + "&" + char(c - 1) + ";" + "&" + char(c - 1) + ";\">\n";
    laughs += "]>\n<r><Item><ItemAttributes><Title>&k;</Title></ItemAttributes></Item></r>";
    // The unclosed meta and br tags make this page unreadable as XML. The next one is well-formed
    // and even has an Item, so it must be recognised as a web page by other means.
    const QByteArray html = "<!DOCTYPE html><html><head><meta charset=utf-8><title>Robot "
                            "check</title></head><body><p>Sorry<br></body></html>";
    const QByteArray xhtml = "<html><body><Item><ASIN>B1</ASIN></Item></body></html>";

    struct Case
    {
        const char *name;
        HttpTestServer::Behaviour behaviour;
        int status;
        QByteArray body;
        // An empty text means that the wording is left open; the log line must then still give
        // some reason.
        const char *reason; // the end of the log line after "Amazon US - Error: "
    };
    // With an HTTP error the service's own message is preferred if the body has one. Otherwise the
    // status number is reported, and items in such a body are ignored. A reply cut off in the
    // middle counts as a failure as well, even if complete items came before the cut.
    const Case cases[] = {
        {"service error", HttpTestServer::Behaviour::Page, 200, fixture("amazon_error.xml"),
         "SignatureDoesNotMatch: The request signature we calculated does not match the signature you provided."},
        {"HTTP error with XML", HttpTestServer::Behaviour::Page, 403, fixture("amazon_error.xml"),
         "SignatureDoesNotMatch: The request signature we calculated does not match the signature you provided."},
        {"HTTP error with items", HttpTestServer::Behaviour::Page, 503, fixture("amazon_one.xml"),
         "The service answered with HTTP status 503."},
        {"HTTP error page", HttpTestServer::Behaviour::Page, 500, html, "The service answered with HTTP status 500."},
        {"web page", HttpTestServer::Behaviour::Page, 200, html, ""},
        {"well-formed web page", HttpTestServer::Behaviour::Page, 200, xhtml,
         "The reply is a web page, not the service's XML."},
        {"junk", HttpTestServer::Behaviour::Page, 200, QByteArray("\x01\xff garbage <Item>", 17), ""},
        {"cut short", HttpTestServer::Behaviour::Page, 200, fixture("amazon_search.xml").left(700), ""},
        {"empty", HttpTestServer::Behaviour::Page, 200, QByteArray(), "The reply is empty."},
        {"deep", HttpTestServer::Behaviour::Page, 200, deep, "The reply is nested too deep."},
        {"entity flood", HttpTestServer::Behaviour::Page, 200, laughs, ""},
        {"huge", HttpTestServer::Behaviour::Endless, 200, QByteArray(), "The reply is larger than 8192 KB."},
        {"closed", HttpTestServer::Behaviour::Close, 200, QByteArray(), ""},
        {"silent", HttpTestServer::Behaviour::NeverAnswer, 200, QByteArray(), "The server did not answer in time."},
    };
    for (const Case &c : cases) {
        AmazonSearch s({u"com"_s});
        HttpTestServer::Response r;
        r.behaviour = c.behaviour;
        r.status = c.status;
        r.body = c.body;
        r.contentType = "text/xml";
        s.server(0).setResponse("/onca/xml", r);
        // Just the silent case waits for the time-out; the other cases keep the normal limit.
        if (c.behaviour == HttpTestServer::Behaviour::NeverAnswer)
            s.service.fetcher().setTimeout(300);
        s.service.StartQuery();
        ASSERT_TRUE(s.finished(0)) << c.name;
        EXPECT_EQ(s.state.SiteStatus(0), QStringLiteral("Amazon US - Error")) << c.name;
        EXPECT_EQ(s.state.SiteFound(0), 0) << c.name;
        EXPECT_TRUE(s.results->RsItems().isEmpty()) << c.name;
        EXPECT_TRUE(s.sink.children.value(u"com"_s).isEmpty()) << c.name;
        QString line;
        for (const QString &l : s.logLines())
            if (l.startsWith(QString::fromLatin1(kErrorLine)))
                line = l;
        // The line must be longer than its fixed beginning, so an error without a reason fails
        // here.
        EXPECT_GT(line.size(), kErrorLine.size()) << c.name << ": " << s.state.SearchLog().toStdString();
        if (*c.reason) {
            EXPECT_EQ(line, QString::fromLatin1(kErrorLine) + QString::fromUtf8(c.reason)) << c.name;
        }
        // A failure must not look like a search that worked and found nothing.
        EXPECT_FALSE(s.logLines().contains(QStringLiteral("Amazon US: Found 0 items."))) << c.name;
    }
}

// With a key missing no address can be built, so each country fails inside StartQuery: there is
// nothing to wait for, and no request reaches a server.
TEST(AmazonSearch, WithoutSettingsEveryCountryEndsAtOnce)
{
    AmazonSearch s({u"com"_s, u"fr"_s});
    s.service.setSecretKey(QString());
    s.service.StartQuery();
    for (SiteIndex i : {0, 3}) {
        EXPECT_EQ(s.state.SiteState(i), kSiteFinished) << i;
        EXPECT_EQ(s.state.SiteStatus(i), SiteTable()[size_t(i)].caption + QStringLiteral(" - Error")) << i;
        EXPECT_TRUE(s.server(i).targets.isEmpty()) << i;
    }
    EXPECT_TRUE(s.logLines().contains(
        QStringLiteral("Amazon FR - Error: The service has no address or keys in the settings.")));
}

TEST(AmazonSettings, AdapterOnlyWhenEverythingIsSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ConfigFile is global, so its value is kept here and put back at the end; meanwhile the
    // settings go to a temporary folder.
    const QString savedConfig = ConfigFile;
    ConfigFile = dir.filePath(QStringLiteral("vrc.cfg"));
    FakeKeyring keys;
    // The keyring is set globally by pointer to a local object, so it has to be taken out again
    // before the test returns.
    setKeyring(&keys);
    SearchState state;

    struct Case
    {
        const char *host, *access, *tag, *secret;
        bool adapter;
    };
    // One complete row, then four that each lack a single part. The secret is missing as nullptr,
    // meaning no keyring entry at all, while the other parts are written as empty texts.
    const Case cases[] = {
        {"webservices.example.xxx", "0A7F0Q3G3A3E2L9Y6J8Y", "velloran-20", "s3cret", true},
        {"", "0A7F0Q3G3A3E2L9Y6J8Y", "velloran-20", "s3cret", false},
        {"webservices.example.xxx", "", "velloran-20", "s3cret", false},
        {"webservices.example.xxx", "0A7F0Q3G3A3E2L9Y6J8Y", "", "s3cret", false},
        {"webservices.example.xxx", "0A7F0Q3G3A3E2L9Y6J8Y", "velloran-20", nullptr, false},
    };
    for (const Case &c : cases) {
        WriteIni(QStringLiteral("Misc"), QStringLiteral("AmazonHost"), QString::fromLatin1(c.host), ConfigFile);
        WriteIni(QStringLiteral("Misc"), QStringLiteral("AmazonAccessKey"), QString::fromLatin1(c.access), ConfigFile);
        WriteIni(QStringLiteral("Misc"), QStringLiteral("AmazonPartnerTag"), QString::fromLatin1(c.tag), ConfigFile);
        // Removes the secret of the row before, which would otherwise still be found in the last
        // case.
        keys.secrets.clear();
        if (c.secret)
            keys.secrets.insert(clsAmazon::kSecretKeyringEntry, QString::fromLatin1(c.secret));
        const auto adapter = clsAmazon::fromSettings(state);
        EXPECT_EQ(adapter != nullptr, c.adapter) << c.host << "|" << c.access << "|" << c.tag;
        if (adapter) {
            // Shows that the stored template reaches the adapter and that the country key fills
            // its last part.
            EXPECT_TRUE(adapter->BuildRequestUrl(QStringLiteral("fr"))
                            .startsWith(QStringLiteral("http://webservices.example.fr/onca/xml?")));
        }
    }
    // The secret never goes to the settings file.
    QFile cfg(ConfigFile);
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_FALSE(cfg.readAll().contains("s3cret"));

    setKeyring(nullptr);
    ConfigFile = savedConfig;
}
