#pragma once

#include "online/adapters/htmlsiteadapter.h"

#include <utility>

namespace vl {

// The single-page record shop: its search page shows every product in full, so each one is stored as soon
// as the page is read and there is no detail page to ask for.
class clsPresto : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsPresto(SearchState &state, QObject *parent = nullptr);

    bool twoStage() const override { return false; }

    // One cover cell of the page: the picture's address and its alternative text.
    struct Cover
    {
        QString address;
        QString alt;
    };

    // The page reader and its text helpers, pure. The reading's items are the products in page order, each
    // with an entry holding its node text and no address.
    static ListReading ParseResultList(const HtmlPage &page);
    static QList<Cover> ReadCoverImages(const HtmlPage &page);
    // Label and catalogue number.
    static std::pair<QString, QString> ReadLabelLine(const QString &text);
    // Support and units.
    static std::pair<QString, QString> ReadDiscsLine(const QString &text);
    static QString ReadPriceLine(const QString &text);
    static void AddArtistNames(const QString &text, QStringList &artists);
    static QString CleanArtistText(const QString &text);
    static bool InArray(const QStringList &list, const QString &name);

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override { return &ParseResultList; }
    DetailReader detailReader() const override;
    void applyListReading(const ListReading &reading) override;
    void startDetail(const QString &url, DetailDone done) override;
};

} // namespace vl
