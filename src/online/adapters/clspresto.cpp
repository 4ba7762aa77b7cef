/*
 * Reads a whole search page into finished items and stores them at once, without a second request
 * per item. ParseResultList pairs each product cell with the cover cell at the same position and
 * hands its paragraphs to small text helpers, one per paragraph class. It fills two parallel
 * lists, the items and the entries with their node texts. applyListReading then walks both by the
 * same index, stores each item and hangs a node with the stored id under the site's root.
 */
#include "online/adapters/clspresto.h"

#include "platform/values/vbhelpers.h"

#include <QTimer>

namespace vl {

namespace {

const QString kNothingFound = QStringLiteral("Your search didn't find any matching records.");

// Blank headings are passed over; an empty result tells the caller to use the cover's alternative
// text instead.
QString firstHeading(const QList<const HtmlElement *> &headings)
{
    for (const HtmlElement *h : headings) {
        QString text = vb::Trim(h->innerText());
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

clsPresto::clsPresto(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, 8, parent) {}

QString clsPresto::BuildSearchUrl() const
{
    // One criterion only: the title, else the artist.
    const QString term = m_title.isEmpty() ? m_artist : m_title;
    return QStringLiteral("http://") + host() + QStringLiteral("/search.php?searchString=")
         + EncodeCriterion(term, QStringLiteral("%20"));
}

// Gives an empty item for whatever page it gets; startDetail below answers without calling it.
HtmlSiteAdapter::DetailReader clsPresto::detailReader() const
{
    return [](const HtmlPage &) { return FoundItem{}; };
}

// The zero timer delivers the answer from the event loop, after this call has returned, so the
// caller is not re-entered. Having this object as the timer's context drops the answer if the
// adapter is destroyed first.
void clsPresto::startDetail(const QString &, DetailDone done)
{
    // Every node of this shop already holds its item.
    QTimer::singleShot(0, this, [done] {
        if (done)
            done(DetailOutcome{});
    });
}

ListReading clsPresto::ParseResultList(const HtmlPage &page)
{
    ListReading r;
    // Tested first so that a search without matches stays distinct from a page that merely has no
    // product cells; applyListReading reports only the former.
    if (page.text.contains(kNothingFound, Qt::CaseInsensitive)) {
        r.kind = ListReading::Kind::NotFound;
        return r;
    }
    // Read once up front, since covers sit in cells of their own and are matched to products by
    // position.
    const QList<Cover> covers = ReadCoverImages(page);
    for (const HtmlElement *cell : page.tags(QStringLiteral("td"))) {
        // The class must match in full; a cell with a further class name is passed over.
        if (cell->className() != u"infoCD")
            continue;
        FoundItem found;
        ItemRow &item = found.item;
        // Must run before the paragraphs are read, as it would wipe their values. The entry text
        // below also reads the manufacturer when no rCat paragraph has set it.
        ClearDetailRecord(item);
        QStringList works;
        for (const HtmlElement *p : cell->elementsByTag(QStringLiteral("p"))) {
            const QString cls = p->className();
            if (cls == u"rCat") {
                std::tie(item.Manufacturer, item.ProdNbr) = ReadLabelLine(p->innerText());
            } else if (cls == u"rNoDiscs") {
                std::tie(item.Support, item.Units) = ReadDiscsLine(p->innerText());
            } else if (cls == u"rOPrice") {
                item.Price = ReadPriceLine(vb::Trim(p->innerText()));
            } else if (cls == u"rComposer rInfo") {
                // Composers come from the title attribute, not the visible text, and go into the
                // same list as the artists, so a name found in both roles is kept once.
                AddArtistNames(vb::Trim(p->attribute(QStringLiteral("title"))), found.artists);
            } else if (cls == u"rWork") {
                const QString work = vb::Trim(p->innerText());
                if (!work.isEmpty())
                    works.append(work);
            } else if (cls == u"rArtist") {
                AddArtistNames(vb::Trim(p->innerText()), found.artists);
            }
        }
        // The item is not appended yet, so the size is this product's own index: the third product
        // takes covers[2]. A missing cover cell gives an empty cover.
        const qsizetype k = r.items.size();
        const Cover cover = covers.value(k);
        item.Title = firstHeading(cell->elementsByTag(QStringLiteral("h2")));
        if (item.Title->isEmpty())
            item.Title = cover.alt;
        item.ImageUrl = page.link(cover.address);
        // The works stand in for a track list: all on disc 1, numbered from 1 in page order.
        for (qsizetype j = 0; j < works.size(); ++j)
            found.tracks.append(FoundTrack{0, 1, j + 1, works[j], std::nullopt});
        // Entry and item are appended together to keep their indexes equal, which applyListReading
        // relies on.
        r.entries.append(ListEntry{*item.Title + QStringLiteral(" (") + *item.Manufacturer + u')', QString()});
        r.items.append(found);
    }
    r.count = int(r.items.size());
    return r;
}

// Adds one cover for every picCD cell, even an empty one; skipping a cell would shift the covers
// of all later products.
QList<clsPresto::Cover> clsPresto::ReadCoverImages(const HtmlPage &page)
{
    QList<Cover> covers;
    for (const HtmlElement *cell : page.tags(QStringLiteral("td"))) {
        if (cell->className() != u"picCD")
            continue;
        Cover cover;
        // With several images in a cell the last one wins.
        for (const HtmlElement *img : cell->elementsByTag(QStringLiteral("img"))) {
            cover.address = img->attribute(QStringLiteral("src"));
            cover.alt = img->attribute(QStringLiteral("alt"));
        }
        // Only an address ending in a full stop and three characters is a picture; a cell without one
        // leaves its own item without a cover, not the items after it.
        if (cover.address.size() < 4 || cover.address[cover.address.size() - 4] != u'.')
            cover.address.clear();
        covers.append(cover);
    }
    return covers;
}

std::pair<QString, QString> clsPresto::ReadLabelLine(const QString &text)
{
    // The first " - " parts label and number, so a number with hyphens of its own stays whole.
    qsizetype at = text.indexOf(QStringLiteral(" - "));
    // "Label - AB 12-3" gives "Label" and "AB 12-3"; "Label-123" has no spaced hyphen and falls
    // back to the bare one, which is only one character wide. Without a hyphen the whole text is
    // the label and the number is empty.
    qsizetype width = 3;
    if (at < 0) {
        at = text.indexOf(u'-');
        width = 1;
    }
    if (at < 0)
        return {vb::Trim(text), QString(QLatin1String(""))};
    return {vb::Trim(text.left(at)), vb::Trim(text.mid(at + width))};
}

std::pair<QString, QString> clsPresto::ReadDiscsLine(const QString &text)
{
    // "(CD - 2)" gives support "CD" and units "2", as the number reading stops at the closing
    // bracket. Without a hyphen, "(CD)" gives "CD" and one unit.
    if (text.contains(u'-')) {
        const QStringList parts = text.split(u'-');
        const QString support = vb::Trim(QString(parts[0]).remove(u'('));
        return {support, QString::number(vb::Val(vb::Trim(parts[1])), 'g', 15)};
    }
    return {vb::Trim(QString(text).remove(u'(').remove(u')')), QStringLiteral("1")};
}

QString clsPresto::ReadPriceLine(const QString &text)
{
    // Anything from the first bracket on is dropped: "12.50 (was 15.00)" gives "12.50".
    const qsizetype open = text.indexOf(u'(');
    return vb::Trim(open < 0 ? text : text.left(open));
}

// Adds to the list the caller already holds, so repeated calls for one product share the duplicate
// check. Empty parts left by CleanArtistText are dropped here.
void clsPresto::AddArtistNames(const QString &text, QStringList &artists)
{
    if (text.isEmpty())
        return;
    for (const QString &part : CleanArtistText(text).split(u',')) {
        const QString name = vb::Trim(part);
        if (!name.isEmpty() && !InArray(artists, name))
            artists.append(name);
    }
}

QString clsPresto::CleanArtistText(const QString &text)
{
    QString t = vb::Trim(text);
    if (t.contains(u'(')) {
        QStringList kept;
        // Each piece ends where a role closed, so cutting it at its opening bracket leaves the
        // name: "Anna (soprano) Ben (piano)" becomes "Anna, Ben".
        for (const QString &piece : t.split(u')')) {
            QString p = vb::Trim(piece);
            if (p.isEmpty())
                continue;
            const qsizetype open = p.indexOf(u'(');
            if (open >= 0)
                p = vb::Trim(p.left(open));
            kept.append(p);
        }
        // Joined with a comma: names that stood side by side with only their roles between them stay apart.
        t = kept.join(QStringLiteral(", "));
    }
    // Reduces the other separators to the comma, the only one AddArtistNames splits on.
    t.replace(u'/', u',').replace(u'&', u',').replace(u';', u',');
    return t;
}

bool clsPresto::InArray(const QStringList &list, const QString &name)
{
    // Names that differ only in case count as different and are both kept.
    return list.contains(name, Qt::CaseSensitive);
}

// Each path ends in finishSite, and the found number is set to 0 by hand on the two paths that
// skip reportEntries.
void clsPresto::applyListReading(const ListReading &reading)
{
    if (reading.kind == ListReading::Kind::NotFound) {
        logAndStatus(caption() + QStringLiteral(": Found 0 items"));
        setFound(0);
        finishSite();
        return;
    }
    if (reading.count == 0) {
        // A page of the shop that holds no product: nothing to say beyond the querying line.
        setFound(0);
        finishSite();
        return;
    }
    // The entries carry no address, so this reports the progress and adds no listed node.
    reportEntries(reading);
    for (qsizetype i = 0; i < reading.items.size(); ++i) {
        const FoundItem &item = reading.items[i];
        if (!m_results)
            break;
        // Stored before the node is made, because the node carries the new id. If the tree is
        // absent or the root does not expand, the item is stored all the same, without a node.
        const qint64 id = m_results->storeItem(item);
        if (m_tvDest && m_tvDest->expandSiteRoot(siteKey()))
            m_tvDest->addResultNode(siteKey(), ResultNode{QString(), reading.entries.value(i).title,
                                                          SiteNodeIcon(!item.artists.isEmpty(), !item.tracks.isEmpty()),
                                                          QString::number(id)});
    }
    finishSite();
}

} // namespace vl
