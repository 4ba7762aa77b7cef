#pragma once

#include "online/adapters/htmlsiteadapter.h"

namespace vl {

// The French record shop: a words search lists products, a barcode search leads to one product page,
// which is stored at once.
class clsAbeille : public HtmlSiteAdapter
{
    Q_OBJECT
public:
    explicit clsAbeille(SearchState &state, QObject *parent = nullptr);

    static ListReading ParseResultList(const HtmlPage &page);
    // `domain` is the shop's own name in its price caption.
    static FoundItem ParseDetailPage(const HtmlPage &page, const QString &domain);
    static QStringList SplitLabelLine(const QString &text);
    static void ParseReferenceLine(const QString &label, const QString &text, ItemRow &item);
    static void ParsePerformerLines(const QString &text, QStringList &artists);
    static bool InArray(const QStringList &list, const QString &name);

protected:
    QString BuildSearchUrl() const override;
    ListReader listReader() const override;
    DetailReader detailReader() const override;
    void applyListReading(const ListReading &reading) override;

private:
    QString domain() const;
};

} // namespace vl
