#pragma once

#include "online/adapters/siteadapter.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace vl {

class HttpFetcher;
struct FetchResult;

// One item of a reply, read whole.
struct AmazonItem
{
    FoundItem found;
    bool hasTracks = false;
};

// What one country's reply held.
struct AmazonReply
{
    bool readable = false; // well-formed XML of the service
    QString error;         // why not readable, or the service's own error when it sent no item
    QList<AmazonItem> items;
    QStringList leftOut; // addresses that were not http(s)
};

// Query parameters in the order given.
using QueryParams = QList<std::pair<QString, QString>>;

// The product-search web service, asked in six countries at once (sites 0 to 5). One request per country
// whose root the result tree holds; the XML reply holds every item in full, so items are stored at once.
class clsAmazon : public QObject, public SiteAdapter
{
    Q_OBJECT
public:
    explicit clsAmazon(SearchState &state, QObject *parent = nullptr);
    ~clsAmazon() override;

    // Section Misc of the settings: "AmazonHost" (a host whose "xxx" takes the country's site key),
    // "AmazonAccessKey", "AmazonPartnerTag"; the secret key in the keyring under kSecretKeyringEntry.
    // Null unless all four are set.
    static std::unique_ptr<clsAmazon> fromSettings(SearchState &state);
    static const QString kSecretKeyringEntry;

    void setHostTemplate(const QString &hostTemplate) { m_hostTemplate = hostTemplate; }
    void setAccessKey(const QString &key) { m_accessKey = key; }
    void setPartnerTag(const QString &tag) { m_partnerTag = tag; }
    void setSecretKey(const QString &secret) { m_secretKey = secret; }
    // The time stamped on requests; UTC.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    HttpFetcher &fetcher() { return *m_fetcher; }

    QList<SiteIndex> sites() const override { return {0, 1, 2, 3, 4, 5}; }
    void StopMe() override;

    // The signed request of one country; empty when the settings lack something.
    QString BuildRequestUrl(const QString &key) const;

    // Pure pieces, for the tests.
    // IdType and ItemId of a barcode lookup in that country, from the barcode as typed.
    static std::pair<QString, QString> CountryBarcode(const QString &barcode, const QString &key);
    // Sorted by byte, each name and value RFC 3986 encoded, joined by "&".
    static QString CanonicalQuery(const QueryParams &params);
    // Base64 HMAC-SHA256 of "GET\n<host>\n/onca/xml\n<canonical query>".
    static QString RequestSignature(const QString &host, const QString &canonicalQuery, const QString &secret);
    static QString Timestamp(const QDateTime &utc);
    static AmazonReply ParseItemsXml(const QByteArray &xml);
    static QStringList SplitArtistNames(const QString &name);
    static QString CleanArtistName(const QString &name);
    static void AddArtist(QStringList &artists, const QString &name);

protected:
    void startList() override;
    // The service host of a country (tests give each country a loopback server of its own).
    virtual QString countryHost(const QString &key) const;

private:
    struct Country
    {
        bool running = false;
        quint64 request = 0;
        quint64 generation = 0;
    };

    void sendCountryRequest(SiteIndex i);
    void onCountryLoaded(SiteIndex i, quint64 generation, const FetchResult &reply);
    void reportItems(SiteIndex i, const AmazonReply &reply);
    void reportError(SiteIndex i, const QString &reason);
    void reportStopped(SiteIndex i);
    void endCountry(SiteIndex i);
    void logAndStatus(SiteIndex i, const QString &text);

    QString m_hostTemplate;
    QString m_accessKey;
    QString m_partnerTag;
    QString m_secretKey;
    std::function<QDateTime()> m_clock;
    HttpFetcher *m_fetcher;
    QThreadPool m_pool;
    std::array<Country, 6> m_countries;
};

} // namespace vl
