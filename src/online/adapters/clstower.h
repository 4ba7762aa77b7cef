#pragma once

#include "online/adapters/htmlsiteadapter.h"

namespace vl {

// The tower record shop: a result list of up to ten albums, then one detail page per selected album.
class clsTower : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsTower(SearchState &state, QObject *parent = nullptr);

    // The page readers and their text helpers, pure.
    static ListReading ParseResultList(const HtmlPage &page);
    static FoundItem ParseDetailPage(const HtmlPage &page);
    static QString BarcodeFromFormat(const QString &text);
    static QString CleanReleaseDate(const QString &text);
    static QString CleanCatalogNumber(const QString &text);
    static QString CleanLabel(const QString &text);
    static QString CleanPiecesInSet(const QString &text);
    static QString CleanPrice(const QString &text);
    static QStringList ParseCredits(const QString &text);
    static QStringList SplitRoleList(const QString &text);
    static QStringList ReorderNames(const QStringList &names);
    static QStringList SplitCommaList(const QString &text);
    static QString CutAtSecondComma(const QString &text);

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override { return &ParseResultList; }
    DetailReader detailReader() const override { return &ParseDetailPage; }
    bool clearsAbortOnStart() const override { return true; }
};

} // namespace vl
