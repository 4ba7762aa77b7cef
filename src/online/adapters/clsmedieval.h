#pragma once

#include "online/adapters/htmlsiteadapter.h"

namespace vl {

// The early-music discography site: a search page lists discs, then one page per selected disc.
class clsMedieval : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsMedieval(SearchState &state, QObject *parent = nullptr);

    // Where the site's disc pages live; listed links outside it are passed over.
    static const QString &BasePath();

    // The page readers and their text helpers, pure.
    static ListReading ParseResultList(const HtmlPage &page);
    static FoundItem ParseDetailPage(const HtmlPage &page);
    static QString FirstTextLine(const QString &text);
    // The recording site and date paragraph as the item's release date.
    static QString ReadRecordingSite(const QString &text);
    static QStringList ReadPerformers(const QString &text);

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override { return &ParseResultList; }
    DetailReader detailReader() const override { return &ParseDetailPage; }
    void applyListReading(const ListReading &reading) override;
};

} // namespace vl
