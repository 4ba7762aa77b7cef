#pragma once

#include "online/adapters/htmlsiteadapter.h"

namespace vl {

// The German record shop: searched by EAN, by title or by artist; answers with a list, a single product
// page or its advanced-search page.
class clsAlpha : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsAlpha(SearchState &state, QObject *parent = nullptr);

    static ListReading ParseResultList(const HtmlPage &page);
    // `host` builds the cover address.
    static FoundItem ParseDetailPage(const HtmlPage &page, const QString &host);
    static void ParseCodeBlock(const QString &text, ItemRow &item);
    static void ParseMediumBlock(const QString &text, ItemRow &item);
    static QString NameBeforeParen(const QString &text);
    static QString BuildCoverUrl(const QString &pageUrl, const QString &host);

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override;
    DetailReader detailReader() const override;
    void applyListReading(const ListReading &reading) override;
};

} // namespace vl
