/*
 * Searches a German music shop by barcode, title or artist and reads its product and list pages.
 * The list reader first sorts the answer into a miss, a finished item, a list or a single product.
 * applyListReading then acts on that kind, and only an ordinary list goes on to the base class.
 * The page parsers find their data by class names, German captions and fixed positions in nested
 * tables; the small helpers pass null on, so a missing element ends as empty text.
 */
#include "online/adapters/clsalpha.h"

#include "platform/values/vbhelpers.h"

namespace vl {

namespace {

// These codes travel in ListReading::code and have a meaning only with Kind::Other. They start at
// 1, so 0 matches none.
enum Outcome { AdvancedSearchPage = 1, SingleProductWithCd, SingleProductWithoutCd };

const HtmlElement *firstOfClass(const QList<const HtmlElement *> &elements, const QString &cls)
{
    for (const HtmlElement *e : elements) {
        // The class text must match as a whole; an element carrying further classes is not found.
        if (e->className() == cls)
            return e;
    }
    return nullptr;
}

// The product's data stand in the "data" cell of the first "contentbox" table. The result is null
// when either is absent.
const HtmlElement *dataCell(const HtmlPage &page)
{
    const HtmlElement *box = firstOfClass(page.tags(QStringLiteral("table")), QStringLiteral("contentbox"));
    return box ? firstOfClass(box->elementsByTag(QStringLiteral("td")), QStringLiteral("data")) : nullptr;
}

// Climbs until the levels are used up or the root is passed, and accepts null. Three levels lead
// from a cell over row and table body to the table.
const HtmlElement *up(const HtmlElement *e, int levels)
{
    while (e && levels-- > 0)
        e = e->parent();
    return e;
}

// The text is compared untrimmed, so a cell with extra blanks around the caption does not match.
const HtmlElement *cellWithText(const HtmlPage &page, const QString &text)
{
    for (const HtmlElement *td : page.tags(QStringLiteral("td"))) {
        if (td->innerText() == text)
            return td;
    }
    return nullptr;
}

QStringList blocks(const QString &text)
{
    // An empty line separates the blocks; a single line break stays inside its block.
    return text.split(QStringLiteral("\r\n\r\n"));
}

QString text(const HtmlElement *e)
{
    return e ? e->innerText() : QString();
}

} // namespace

clsAlpha::clsAlpha(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, 9, parent) {}

QString clsAlpha::BuildSearchUrl() const
{
    const QString base = QStringLiteral("http://") + host() + QStringLiteral("/search");
    // One criterion is used, in the order barcode, title, artist. An artist is left out of the
    // query when a title is given.
    if (m_barcodeSearch)
        return base + QStringLiteral("-ean?q=") + EncodeCriterion(m_barcode, QStringLiteral("%20"))
             + QStringLiteral("&s=rd&c=101");
    if (!m_title.isEmpty())
        return base + QStringLiteral("-title?q=") + EncodeCriterion(m_title, QStringLiteral("%20"))
             + QStringLiteral("&s=rd&c=101");
    return base + QStringLiteral("?q=") + EncodeCriterion(m_artist, QStringLiteral("%20"))
         + QStringLiteral("&c=101&qt=&x=36&y=11");
}

HtmlSiteAdapter::ListReader clsAlpha::listReader() const
{
    return [barcode = m_barcodeSearch, host = host()](const HtmlPage &page) {
        ListReading r;
        // Being sent to the advanced search form means the shop found nothing. It is tested before
        // the barcode branch, which would otherwise read the form as a product page.
        if (page.title.contains(QStringLiteral("Erweiterte"), Qt::CaseInsensitive)) {
            r.kind = ListReading::Kind::Other;
            r.code = AdvancedSearchPage;
            return r;
        }
        if (barcode) {
            if (page.url.toString().contains(QStringLiteral("notfound=1"), Qt::CaseInsensitive)) {
                r.kind = ListReading::Kind::NotFound;
            } else {
                r.kind = ListReading::Kind::Item;
                r.item = ParseDetailPage(page, host);
            }
            return r;
        }
        return ParseResultList(page);
    };
}

HtmlSiteAdapter::DetailReader clsAlpha::detailReader() const
{
    return [host = host()](const HtmlPage &page) { return ParseDetailPage(page, host); };
}

void clsAlpha::applyListReading(const ListReading &reading)
{
    const QString zero = caption() + QStringLiteral(": Found 0 item.");
    // Both forms of a miss, the marked address and the advanced search form, end the site with the
    // same message.
    if (reading.kind == ListReading::Kind::NotFound
        || (reading.kind == ListReading::Kind::Other && reading.code == AdvancedSearchPage)) {
        logAndStatus(zero);
        finishSite();
        return;
    }
    if (reading.kind == ListReading::Kind::Item) {
        logAndStatus(caption() + QStringLiteral(": Found 1 item."));
        storeWithNode(reading.item, reading.item.item.Title.value_or(QString()));
        logAndStatus(caption() + QStringLiteral(": Parsing data 100%. Done."));
        setFound(100);
        finishSite();
        return;
    }
    // The abort test stands after the barcode branch, so a barcode item already read is still
    // stored, while a list is dropped. The site is finished either way.
    if (m_state.SearchAbort()) {
        finishSite();
        return;
    }
    if (reading.kind == ListReading::Kind::Other) {
        // Only the two single-product codes can arrive here, as the advanced search page was
        // handled above. A product that is not a CD has no entries and counts as 0 found.
        const bool cd = reading.code == SingleProductWithCd;
        if (cd)
            addListedNodes(reading.entries);
        log(caption() + QStringLiteral(": Done."));
        status(caption() + (cd ? QStringLiteral(": Found 1 item. Done.") : QStringLiteral(": Found 0 item. Done.")));
        setFound(cd ? 100 : 0);
        finishSite();
        return;
    }
    HtmlSiteAdapter::applyListReading(reading);
}

ListReading clsAlpha::ParseResultList(const HtmlPage &page)
{
    ListReading r;
    // A result list is known by its page title alone.
    if (!page.title.contains(QStringLiteral("alphamusic: Alles zu"), Qt::CaseInsensitive)) {
        // The search led straight to one product.
        r.kind = ListReading::Kind::Other;
        bool cd = false;
        const HtmlElement *head = nullptr;
        for (const HtmlElement *td : page.tags(QStringLiteral("td"))) {
            if (td->className() != u"head")
                continue;
            if (!head)
                head = td;
            // The medium is told by a head cell beginning with "CD"; it may be a different cell
            // from the first one kept in head.
            if (td->innerText().startsWith(QStringLiteral("CD")))
                cd = true;
        }
        r.code = cd ? SingleProductWithCd : SingleProductWithoutCd;
        if (cd) {
            // head is set whenever cd is, because both come from a cell of class "head"; it
            // therefore needs no null test.
            ListEntry e;
            // The product's own address is the second link of the first head cell.
            if (const HtmlElement *a = head->elementsByTag(QStringLiteral("a")).value(1))
                e.url = page.link(a->attribute(QStringLiteral("href")));
            QString label;
            const HtmlElement *cell = dataCell(page);
            if (const HtmlElement *box =
                    firstOfClass(page.tags(QStringLiteral("table")), QStringLiteral("contentbox"))) {
                for (const HtmlElement *tr : box->elementsByTag(QStringLiteral("tr"))) {
                    const auto cells = tr->elementsByTag(QStringLiteral("td"));
                    if (cells.isEmpty())
                        continue;
                    const QString caption = vb::Trim(cells[0]->innerText());
                    // Both captions fill the same variable, so if a product has both rows, the
                    // later one is used.
                    if (caption == u"Hersteller:" || caption == u"Label:")
                        label = vb::Trim(text(cells.value(1)));
                }
            }
            // A heading "Requiem" and the label "Label" give "Requiem (Label)". Without a heading
            // only the bracketed label remains.
            e.title = text(cell ? cell->elementsByTag(QStringLiteral("h2")).value(0) : nullptr) + QStringLiteral(" (")
                    + label + u')';
            r.entries.append(e);
            r.count = 1;
        }
        return r;
    }
    // On a list page each h3 heading is one product, listed even when it holds no link.
    for (const HtmlElement *h3 : page.tags(QStringLiteral("h3"))) {
        ListEntry e;
        e.title = h3->innerText();
        if (const HtmlElement *a = h3->elementsByTag(QStringLiteral("a")).value(0))
            e.url = page.link(a->attribute(QStringLiteral("href")));
        r.entries.append(e);
    }
    r.count = int(r.entries.size());
    return r;
}

FoundItem clsAlpha::ParseDetailPage(const HtmlPage &page, const QString &host)
{
    FoundItem found;
    ItemRow &item = found.item;
    ClearDetailRecord(item);

    if (const HtmlElement *cell = dataCell(page)) {
        // Positions inside the data cell decide: its first nested cell holds the codes, its second
        // table medium and price. If that table is missing, ParseMediumBlock gets empty text and
        // still sets Units to "1".
        ParseCodeBlock(text(cell->elementsByTag(QStringLiteral("td")).value(0)), item);
        item.Title = text(cell->elementsByTag(QStringLiteral("h2")).value(0));
        ParseMediumBlock(text(cell->elementsByTag(QStringLiteral("table")).value(1)), item);
    }

    // Credits need their own captioned table; no other table stands in for it.
    if (const HtmlElement *credits = up(cellWithText(page, QStringLiteral("Komponist:")), 3)) {
        for (const HtmlElement *tr : credits->elementsByTag(QStringLiteral("tr"))) {
            const auto cells = tr->elementsByTag(QStringLiteral("td"));
            if (cells.isEmpty())
                continue;
            // The captions must match with their colon. Composer, performer and conductor links
            // all go into the one artist list, in page order.
            const QString caption = vb::Trim(cells[0]->innerText());
            if (caption == u"Komponist:" || caption == u"Interpret:" || caption == u"Dirigent:") {
                if (cells.size() > 1) {
                    for (const HtmlElement *a : cells[1]->elementsByTag(QStringLiteral("a")))
                        found.artists.append(NameBeforeParen(vb::Trim(a->innerText())));
                }
            } else if (caption == u"Hersteller:" || caption == u"Label:") {
                item.Manufacturer = vb::Trim(text(cells.value(1)));
            }
        }
    }

    item.ImageUrl = BuildCoverUrl(page.url.toString(), host);

    bool trackList = false;
    // The anchor tells whether the page has a track list at all; without it the item is returned
    // with no tracks.
    for (const HtmlElement *a : page.tags(QStringLiteral("a")))
        trackList = trackList || a->attribute(QStringLiteral("name")) == u"trackliste";
    if (!trackList)
        return found;
    const HtmlElement *table = up(cellWithText(page, QStringLiteral("Medium 1")), 3);
    if (!table)
        return found;
    // The disc starts at 0 because the "Medium 1" row itself raises it to 1.
    qint64 disc = 0;
    qint64 track = 0;
    for (const HtmlElement *tr : table->elementsByTag(QStringLiteral("tr"))) {
        const auto cells = tr->elementsByTag(QStringLiteral("td"));
        // Only rows of four cells are tracks. Of the others, a "Medium" row opens the next disc
        // and restarts the numbering: Medium 1, two tracks, Medium 2, one track gives 1/1, 1/2 and
        // 2/1.
        if (cells.size() != 4) {
            if (!cells.isEmpty() && cells[0]->innerText().contains(QStringLiteral("Medium"), Qt::CaseInsensitive)) {
                ++disc;
                track = 0;
            }
            continue;
        }
        ++track;
        FoundTrack row{0, disc, track, vb::Trim(cells[1]->innerText().remove(QStringLiteral("\r\n"))), std::nullopt};
        // "[4:05]" is stored as "4:05"; an empty cell leaves the length unset rather than empty.
        if (const QString length = cells[3]->innerText(); !length.isEmpty())
            row.TrackLen = vb::Trim(QString(length).remove(u'[').remove(u']'));
        found.tracks.append(row);
    }
    return found;
}

void clsAlpha::ParseCodeBlock(const QString &text, ItemRow &item)
{
    auto clean = [](QString v) {
        // Trimming is repeated because removing line breaks and tabs can bring further blanks to
        // the edge: a tab, a blank and "45" end as "45".
        v = vb::Trim(v).remove(QStringLiteral("\r\n"));
        return vb::Trim(vb::Trim(v).remove(u'\t'));
    };
    for (const QString &raw : blocks(text)) {
        const QString block = vb::Trim(raw);
        if (block.isEmpty())
            continue;
        // A block supplies one field, with EAN tested first. "EAN: 123", an empty line and
        // "Hersteller-Nr.: 45" give barcode 123 and product number 45.
        if (block.contains(QStringLiteral("EAN:"), Qt::CaseInsensitive))
            item.Barcode = clean(RemoveNoCase(block, QStringLiteral("EAN:")));
        else if (block.contains(QStringLiteral("Hersteller-Nr.:"), Qt::CaseInsensitive))
            item.ProdNbr = clean(RemoveNoCase(block, QStringLiteral("Hersteller-Nr.:")));
    }
}

void clsAlpha::ParseMediumBlock(const QString &text, ItemRow &item)
{
    // The first block is skipped; the second is the medium, the third the price. A second block "2
    // CD" gives Units "2", while plain "CD" has no leading number and counts as "1".
    const QStringList parts = blocks(text);
    item.Support = vb::Trim(parts.value(1));
    const qint64 units = LeadingDigits(*item.Support);
    item.Units = units == 0 ? QStringLiteral("1") : QString::number(units);
    item.Price = vb::Trim(parts.value(2));
}

QString clsAlpha::NameBeforeParen(const QString &text)
{
    const qsizetype paren = text.indexOf(u'(');
    // "Bach (1685-1750)" becomes "Bach". Text without a bracket is returned as it is, untrimmed,
    // so the caller trims beforehand.
    return paren < 0 ? text : vb::Trim(text.left(paren));
}

QString clsAlpha::BuildCoverUrl(const QString &pageUrl, const QString &host)
{
    // What remains after removing host and extension is the product's page name. An address on
    // another host keeps its "http:" and is rejected below by the colon.
    QString rest = RemoveNoCase(pageUrl, QStringLiteral("http://") + host + u'/');
    rest = vb::Trim(RemoveNoCase(rest, QStringLiteral(".html")));
    // Only a page of the shop itself names a cover there.
    if (rest.isEmpty() || rest.contains(u':') || rest.contains(u'/'))
        return QString(QLatin1String(""));
    // The last three characters of the name form the folder: page "1234567.html" leads to
    // "/cover/l/567/1234567.jpg".
    return QStringLiteral("http://") + host + QStringLiteral("/cover/l/") + rest.right(3) + u'/' + rest
         + QStringLiteral(".jpg");
}

} // namespace vl
