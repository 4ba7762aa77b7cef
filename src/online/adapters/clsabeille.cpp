/*
 * Searches a record shop's site by words or by barcode and reads its pages into list entries and
 * found items. BuildSearchUrl and listReader both go by the barcode mode, so the address asked for
 * and the parser that reads the answer belong together. A words search yields a list that the base
 * class handles; a barcode search yields one finished item, which applyListReading stores without
 * a detail query. The parsers are static and work on the page alone, matching its class names and
 * French captions literally.
 */
#include "online/adapters/clsabeille.h"

#include "platform/values/vbhelpers.h"

namespace vl {

clsAbeille::clsAbeille(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, 7, parent) {}

QString clsAbeille::domain() const
{
    // Passing the host through QUrl drops a port, so "shop:8080" becomes "shop", the form in which
    // the price caption is matched.
    return QUrl(QStringLiteral("http://") + host()).host();
}

QString clsAbeille::BuildSearchUrl() const
{
    QString query;
    if (m_barcodeSearch) {
        query = QStringLiteral("cab=") + EncodeCriterion(m_barcode, QStringLiteral("%20"));
    } else {
        // The artist is joined with a plus only when it is not blank, so a title alone leaves no
        // trailing plus in the query.
        QString words = EncodeCriterion(vb::Trim(m_title), QStringLiteral("+"));
        if (const QString artist = vb::Trim(m_artist); !artist.isEmpty())
            words += u'+' + EncodeCriterion(artist, QStringLiteral("+"));
        query = QStringLiteral("mots=") + words + QStringLiteral("&max=10");
    }
    return QStringLiteral("http://") + host() + QStringLiteral("/result.php?") + query;
}

HtmlSiteAdapter::ListReader clsAbeille::listReader() const
{
    // The reader holds copies of the mode and the domain instead of the adapter, so a later change
    // of the search does not alter a reader already handed out.
    return [barcode = m_barcodeSearch, domain = domain()](const HtmlPage &page) {
        if (!barcode)
            return ParseResultList(page);
        ListReading r;
        // In barcode mode the page address alone tells a miss; every other answer is read as a
        // product page.
        if (page.url.toString().contains(QStringLiteral("notfound=1"), Qt::CaseInsensitive)) {
            r.kind = ListReading::Kind::NotFound;
        } else {
            r.kind = ListReading::Kind::Item;
            r.item = ParseDetailPage(page, domain);
        }
        return r;
    };
}

HtmlSiteAdapter::DetailReader clsAbeille::detailReader() const
{
    return [domain = domain()](const HtmlPage &page) { return ParseDetailPage(page, domain); };
}

void clsAbeille::applyListReading(const ListReading &reading)
{
    // NotFound and Item come from barcode searches and end the site here. Lists from a words
    // search fall through to the base class.
    switch (reading.kind) {
    case ListReading::Kind::NotFound:
        logAndStatus(caption() + QStringLiteral(": Found 0 item."));
        finishSite();
        return;
    case ListReading::Kind::Item:
        logAndStatus(caption() + QStringLiteral(": Found 1 item."));
        storeWithNode(reading.item, reading.item.item.Title.value_or(QString()));
        logAndStatus(caption() + QStringLiteral(": Done."));
        setFound(100);
        finishSite();
        return;
    default:
        HtmlSiteAdapter::applyListReading(reading);
    }
}

ListReading clsAbeille::ParseResultList(const HtmlPage &page)
{
    ListReading reading;
    for (const HtmlElement *span : page.tags(QStringLiteral("span"))) {
        // The span of this class marks one product and holds its label line; title and link are
        // reached through its parent element.
        if (span->className() != u"achete")
            continue;
        ListEntry entry;
        const QString label = SplitLabelLine(span->innerText()).value(0);
        QString title;
        if (const HtmlElement *parent = span->parent()) {
            // The title is the third span under the parent. With fewer spans value(2) gives null
            // and the title stays empty, but the product is still listed.
            if (const HtmlElement *t = parent->elementsByTag(QStringLiteral("span")).value(2))
                title = t->innerText();
            if (parent->tag() == u"a")
                entry.url = page.link(parent->attribute(QStringLiteral("href")));
        }
        // A title "Requiem" with the label line "Label : ERATO - 123" is listed as "Requiem
        // (Erato)".
        entry.title = title + QStringLiteral(" (") + label + u')';
        reading.entries.append(entry);
    }
    reading.count = int(reading.entries.size());
    return reading;
}

QStringList clsAbeille::SplitLabelLine(const QString &text)
{
    // Only the text before the first line break is used; without a line break it is the whole
    // text.
    QString line =
        text.left(text.indexOf(QStringLiteral("\r\n")) < 0 ? text.size() : text.indexOf(QStringLiteral("\r\n")));
    line = RemoveNoCase(line, QStringLiteral("Label :"));
    // Splitting gives at least one part even for an empty line, so parts[0] exists and callers can
    // count on a first element.
    QStringList parts = line.split(u'-');
    // Proper case: each word's first letter upper case, the rest lower.
    QString proper = parts[0].toLower();
    bool start = true;
    // Only white space starts a new word: "l'oiseau lyre" becomes "L'oiseau Lyre", with the letter
    // after the apostrophe left lower case.
    for (QChar &c : proper) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    parts[0] = vb::Trim(proper);
    if (parts.size() > 1)
        parts[1] = vb::Trim(parts[1]);
    return parts;
}

bool clsAbeille::InArray(const QStringList &list, const QString &name)
{
    // Upper and lower case count, so two spellings of a name that differ in case are both kept.
    return list.contains(name, Qt::CaseSensitive);
}

void clsAbeille::ParseReferenceLine(const QString &label, const QString &text, ItemRow &item)
{
    // "Référence : 123 - 456 - 2 CD" gives product number 123, barcode 456, two units and the
    // medium CD. The separator needs its blanks, so a hyphen inside a number does not split it.
    // Fields whose part is absent are left as the caller set them.
    const QStringList parts =
        RemoveNoCase(text, label).split(QStringLiteral(" - "), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    item.ProdNbr = vb::Trim(parts.value(0));
    if (parts.size() > 1)
        item.Barcode = vb::Trim(parts[1]);
    if (parts.size() > 2 && parts[2].contains(QStringLiteral("CD"), Qt::CaseInsensitive)) {
        item.Units = QString::number(LeadingDigits(parts[2]));
        item.Support = QStringLiteral("CD");
    }
}

void clsAbeille::ParsePerformerLines(const QString &text, QStringList &artists)
{
    // Brackets and conducting captions are removed, while "&" and the guest caption become " - ",
    // so that the names on both sides of them split into parts of their own below.
    QString t = text;
    for (const char *gone : {"(", ")", "Direction"})
        t = RemoveNoCase(t, QString::fromLatin1(gone));
    t.replace(u'&', QStringLiteral(" - "));
    t.replace(QStringLiteral("Artistes invités :"), QStringLiteral(" - "), Qt::CaseInsensitive);
    for (const char *gone : {"*", "Dir."})
        t = RemoveNoCase(t, QString::fromLatin1(gone));
    for (const QString &line : t.split(QStringLiteral("\r\n"))) {
        const QStringList parts = line.split(QStringLiteral(" - "), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        // A name ends at its first comma, which cuts off the instrument: "Alfred Cortot, piano"
        // gives "Alfred Cortot".
        auto nameOf = [](const QString &part) {
            return vb::Trim(part.left(part.indexOf(u',') < 0 ? part.size() : part.indexOf(u',')));
        };
        if (parts.size() == 1) {
            if (const QString name = nameOf(parts[0]); !name.isEmpty())
                artists.append(name);
            continue;
        }
        // A line with separators may repeat a performer or leave empty parts; both are skipped
        // here.
        for (const QString &part : parts) {
            const QString name = nameOf(part);
            if (!name.isEmpty() && !InArray(artists, name))
                artists.append(name);
        }
    }
}

FoundItem clsAbeille::ParseDetailPage(const HtmlPage &page, const QString &domain)
{
    FoundItem found;
    ItemRow &item = found.item;
    // Clearing comes first, so that whatever the page does not supply keeps its cleared value.
    ClearDetailRecord(item);

    const auto spans = page.tags(QStringLiteral("span"));
    QString title;
    // The order of the spans matters for the title: the heading sets it and a subtitle is
    // appended, so "Requiem" followed by "Op. 48" gives "Requiem Op. 48".
    for (const HtmlElement *span : spans) {
        const QString cls = span->className();
        const QString text = span->innerText();
        if (cls == u"labcoll") {
            item.Manufacturer = vb::Trim(RemoveNoCase(text, QStringLiteral("Label : ")));
        } else if (cls == u"entete") {
            title = text;
        } else if (cls == u"titsoustit") {
            title = title + u' ' + text;
        } else if (cls == u"interp") {
            // Every performer span adds its names.
            for (const HtmlElement *b : span->elementsByTag(QStringLiteral("b"))) {
                const QString name = b->innerText();
                if (!InArray(found.artists, name))
                    found.artists.append(name);
            }
        } else if (cls == u"prixcejour") {
            // The caption contains the shop's domain, so the amount is left alone only when the
            // domain passed in is the one the page prints.
            item.Price =
                vb::Trim(RemoveNoCase(text, QStringLiteral("Prix permanent ") + domain + QStringLiteral(" : ")));
        }
    }
    item.Title = vb::Trim(title);

    const QString reference = QStringLiteral("Référence : ");
    // The reference has no class of its own to go by; the first span containing the caption is
    // taken and later ones are ignored.
    for (const HtmlElement *span : spans) {
        if (const QString text = span->innerText(); text.contains(reference)) {
            ParseReferenceLine(reference, text, item);
            break;
        }
    }

    for (const HtmlElement *img : page.tags(QStringLiteral("img"))) {
        const QString src = img->attribute(QStringLiteral("src"));
        if (src.contains(QStringLiteral("images/references/"), Qt::CaseInsensitive)) {
            item.ImageUrl = page.link(src);
            break;
        }
    }

    // Without performer spans the names come from the paragraphs. Normally the third one holds
    // them. If it is the "Plus de disques" text instead, they are taken from the second paragraph,
    // after its first " / ".
    if (found.artists.isEmpty()) {
        const auto paragraphs = page.tags(QStringLiteral("p"));
        if (paragraphs.size() >= 3) {
            const QString third = paragraphs[2]->innerText();
            if (third.contains(QStringLiteral("Plus de disques"))) {
                const QStringList parts =
                    paragraphs[1]->innerText().split(QStringLiteral(" / "), Qt::KeepEmptyParts, Qt::CaseInsensitive);
                // The comma ends a name in ParsePerformerLines, so a separator is put behind each
                // one to keep the names that follow: "A, B" becomes two parts and yields A and B.
                if (parts.size() > 1)
                    ParsePerformerLines(QString(parts[1]).replace(u',', QStringLiteral(",  - ")), found.artists);
            } else {
                ParsePerformerLines(third, found.artists);
            }
        }
    }
    return found;
}

} // namespace vl
