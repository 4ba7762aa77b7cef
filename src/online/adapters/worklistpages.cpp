/*
 * Builds the addresses of the composer search and of the work-list pages, and turns pages that
 * were already loaded into rows. A link taken from ParseComposerPage goes into WorksPageUrl,
 * WorksPageCount tells how many pages there are, and ParseWorksPage yields the works of one page.
 * Both row parsers start from the table that expansionTable finds and return an empty list when it
 * is absent.
 */
#include "online/adapters/worklistpages.h"

#include "platform/html/htmldocument.h"
#include "platform/net/httpfetch.h"
#include "platform/values/vbhelpers.h"

namespace vl {

namespace {

const HtmlElement *expansionTable(const HtmlDocument &page)
{
    for (const HtmlElement *t : page.elementsByTag(QStringLiteral("table")))
        if (t->attribute(QStringLiteral("id")) == QLatin1String("ExpansionTable1"))
            return t;
    return nullptr;
}

bool sameSite(const QUrl &link, const QUrl &base)
{
    // A port left out counts as 80 on both sides, so a link with an explicit 80 matches a base
    // without a port. The schemes are not compared with each other.
    return IsWebAddress(link) && link.host().compare(base.host(), Qt::CaseInsensitive) == 0
        && link.port(80) == base.port(80);
}

} // namespace

QUrl ComposerSearchUrl(const QUrl &base, const QString &name)
{
    // Encoded before it is joined in, so that a "&" or "#" in the name cannot end the query value;
    // a blank becomes "%20".
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
    return base.resolved(
        QUrl(QStringLiteral("/cg/amg.dll?p=amg&sql=1:") + encoded + QStringLiteral("~C"), QUrl::StrictMode));
}

QList<ComposerEntry> ParseComposerPage(const HtmlDocument &page, const QUrl &pageUrl, const QUrl &base)
{
    QList<ComposerEntry> out;
    const HtmlElement *table = expansionTable(page);
    if (!table)
        return out;
    for (const HtmlElement *row : table->elementsByTag(QStringLiteral("tr"))) {
        if (row->attribute(QStringLiteral("id")) != QLatin1String("trlink")
            || row->className() != QLatin1String("visible"))
            continue;
        const QList<const HtmlElement *> cells = row->elementsByTag(QStringLiteral("td"));
        // Cell 4 is read further down, hence at least five cells.
        if (cells.size() < 5 || cells[3]->text() != QLatin1String("Classical"))
            continue;
        const QList<const HtmlElement *> anchors = cells[2]->elementsByTag(QStringLiteral("a"));
        if (anchors.isEmpty())
            continue;
        const QString href = anchors.first()->attribute(QStringLiteral("href")).trimmed();
        // An empty href would resolve to the page itself, so it is refused separately below.
        const QUrl link = pageUrl.resolved(QUrl(href));
        if (href.isEmpty() || !sameSite(link, base))
            continue;
        // The outer trim removes the two separating blanks when the name or the dates are empty.
        out.append(
            {QString(cells[2]->text().trimmed() + QStringLiteral("  ") + cells[4]->text().trimmed()).trimmed(), link});
    }
    return out;
}

QUrl WorksPageUrl(const QUrl &composerLink, qint32 page)
{
    return QUrl(composerLink.toString(QUrl::FullyEncoded) + u'~' + QString::number(page) + QStringLiteral("~T2BB"));
}

qint32 WorksPageCount(const HtmlDocument &page)
{
    for (const HtmlElement *div : page.elementsByTag(QStringLiteral("div"))) {
        if (div->className() != QLatin1String("PagingRow"))
            continue;
        const QList<const HtmlElement *> anchors = div->elementsByTag(QStringLiteral("a"));
        // With fewer than two links, their number is the count: none gives 0, one gives 1.
        // Otherwise the last link but one holds it, so links reading 2, 3, 7 and a closing one
        // give 7.
        if (anchors.size() < 2)
            return qint32(anchors.size());
        return vb::CLng(vb::Val(anchors[anchors.size() - 2]->text()));
    }
    return 0;
}

QList<WorklistRow> ParseWorksPage(const HtmlDocument &page)
{
    QList<WorklistRow> out;
    const HtmlElement *table = expansionTable(page);
    if (!table)
        return out;
    for (const HtmlElement *row : table->elementsByTag(QStringLiteral("tr"))) {
        if (row->className() != QLatin1String("visible"))
            continue;
        const QList<const HtmlElement *> cells = row->elementsByTag(QStringLiteral("td"));
        if (cells.size() < 4)
            continue;
        // The page has the year in cell 0 and the title in cell 1, while WorklistRow begins with
        // the title.
        out.append({cells[1]->text().trimmed(), cells[0]->text().trimmed(), cells[2]->text().trimmed(),
                    cells[3]->text().trimmed()});
    }
    return out;
}

qint32 WorklistPercent(qint32 page, qint32 count)
{
    if (count <= 0)
        return 100;
    // Page 1 of 8 is 12.5 percent and gives 12, page 3 of 8 is 37.5 and gives 38.
    return vb::CLng(vb::RoundHalfEven(double(page) / double(count) * 100.0));
}

} // namespace vl
