/*
 * Builds an address for at most ten albums, reads the result table into entries, and reads an
 * album's page into an item with credits and tracks. Fields on the album page are found by the
 * exact id of their element, and each text then passes through a helper that strips its caption.
 * The credits take the longest path: ParseCredits cuts a paragraph into three lines, each with its
 * own splitting rule, and joins the names into one list. The readers and helpers are static and
 * keep nothing between calls.
 */
#include "online/adapters/clstower.h"

#include "platform/values/vbhelpers.h"

namespace vl {

namespace {

const HtmlElement *firstWith(const QList<const HtmlElement *> &elements, const QString &attribute, const QString &value)
{
    for (const HtmlElement *e : elements) {
        if (e->attribute(attribute) == value)
            return e;
    }
    return nullptr;
}

// Accepts null, so a lookup of a missing cell can be passed in directly and reads as empty text.
QString cellText(const HtmlElement *e)
{
    return e ? e->innerText() : QString();
}

} // namespace

clsTower::clsTower(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, 6, parent) {}

QString clsTower::BuildSearchUrl() const
{
    QString words = EncodeCriterion(m_title, QStringLiteral("%20"));
    if (!m_artist.isEmpty())
        words += QStringLiteral("%20") + EncodeCriterion(m_artist, QStringLiteral("%20"));
    // Both values must go into one arg call, which fills the markers in a single pass. The words
    // contain "%20" themselves, and a further arg call would take that for a marker.
    return QStringLiteral("http://%1/Classical/Default.aspx?search_in=classical&oft=%2&album_title_free=%2"
                          "&ans_per_page=10&from_index=1&to_index=10")
        .arg(host(), words);
}

ListReading clsTower::ParseResultList(const HtmlPage &page)
{
    ListReading reading;
    const HtmlElement *table =
        firstWith(page.tags(QStringLiteral("table")), QStringLiteral("id"), QStringLiteral("mercResults"));
    if (!table)
        return reading;
    const auto rows = table->elementsByTag(QStringLiteral("tr"));
    // Every row counts, and every row gets an entry below, if need be an empty one, so the count
    // and the entries agree.
    reading.count = int(rows.size());
    for (const HtmlElement *row : rows) {
        ListEntry entry;
        // The second cell describes the album: its first anchor gives the title and address, its
        // second span the text in brackets.
        if (const HtmlElement *cell = row->elementsByTag(QStringLiteral("td")).value(1)) {
            const HtmlElement *span = cell->elementsByTag(QStringLiteral("span")).value(1);
            const HtmlElement *anchor = cell->elementsByTag(QStringLiteral("a")).value(0);
            entry.title = cellText(anchor) + QStringLiteral(" (") + cellText(span) + u')';
            if (anchor)
                entry.url = page.link(anchor->attribute(QStringLiteral("href")));
        }
        reading.entries.append(entry);
    }
    return reading;
}

FoundItem clsTower::ParseDetailPage(const HtmlPage &page)
{
    FoundItem found;
    ItemRow &item = found.item;
    ClearDetailRecord(item);

    const QString prefix = QStringLiteral("itemData_rptMainItemList__ctl0_");
    for (const HtmlElement *span : page.tags(QStringLiteral("span"))) {
        const QString id = span->id();
        const QString text = span->innerText();
        if (id == prefix + QStringLiteral("lblClassicalFormat")) {
            // The support is set whenever this element exists, whatever it says; its text is used
            // only for the barcode.
            item.Support = QStringLiteral("CD");
            item.Barcode = BarcodeFromFormat(text);
        } else if (id == prefix + QStringLiteral("lblClassicalReleaseDate")) {
            item.ReleaseDate = CleanReleaseDate(text);
        } else if (id == prefix + QStringLiteral("lblClassicalCatalogNumber")) {
            item.ProdNbr = CleanCatalogNumber(text);
        } else if (id == prefix + QStringLiteral("lblClassicalLabel")) {
            item.Manufacturer = CleanLabel(text);
        } else if (id == prefix + QStringLiteral("lblClassicalPiecesInSet")) {
            item.Units = CleanPiecesInSet(text);
        } else if (id == QStringLiteral("itemData_lblTitle")) {
            item.Title = text;
        } else if (id == prefix + QStringLiteral("itemPurchase_lblYourPriceAmount")) {
            item.Price = CleanPrice(text);
        }
    }

    for (const HtmlElement *img : page.tags(QStringLiteral("img"))) {
        if (img->className() == u"CoverArt") {
            item.ImageUrl = page.link(img->attribute(QStringLiteral("src")));
            // Only the first cover image counts.
            break;
        }
    }

    for (const HtmlElement *p : page.tags(QStringLiteral("p"))) {
        const QString text = p->innerText();
        if (text.contains(QStringLiteral("Composers:")) || text.contains(QStringLiteral("Composer:"))) {
            found.artists = ParseCredits(text);
            // Stops at the first paragraph with a composer caption, so later ones cannot replace
            // its names.
            break;
        }
    }

    if (const HtmlElement *table = firstWith(page.tags(QStringLiteral("table")), QStringLiteral("id"),
                                             QStringLiteral("trackListings_dgTracks"))) {
        const auto rows = table->elementsByTag(QStringLiteral("tr"));
        // The table has no disc column, so a falling track number marks the next disc: 1, 2, 3, 1,
        // 2 gives discs 1, 1, 1, 2, 2.
        qint64 disc = 1;
        qint64 previous = 1;
        // Starts at 1 to pass over the header row.
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const auto cells = rows[r]->elementsByTag(QStringLiteral("td"));
            const double number = vb::Val(cellText(cells.value(0)));
            if (!(number > 0))
                continue; // work headings and blank rows
            const qint64 track = vb::CLng(number);
            if (track < previous)
                ++disc;
            previous = track;
            found.tracks.append(FoundTrack{0, disc, track, cellText(cells.value(1)), std::nullopt});
        }
    }
    return found;
}

QString clsTower::BarcodeFromFormat(const QString &text)
{
    const QString t = vb::Trim(RemoveNoCase(RemoveNoCase(text, QStringLiteral("(")), QStringLiteral(")")));
    // The trailing digits as text: a code that ends in 0 keeps its zeros.
    QString digits;
    // Walks back from the end and skips blanks, so digits printed in groups are joined, and stops
    // at the first other character. "CD (0 12345 67890 5)" gives the twelve digits 012345678905.
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        const QChar c = t[i];
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if (c < u'0' || c > u'9')
            break;
        digits.prepend(c);
    }
    // A twelve-digit UPC is the same code as the thirteen-digit EAN with a leading zero, so the
    // example becomes 0012345678905. Any other length is not taken as a barcode and gives an empty
    // text.
    if (digits.size() == 12)
        digits.prepend(u'0');
    return digits.size() == 13 ? digits : QString(QLatin1String(""));
}

QString clsTower::CleanReleaseDate(const QString &text)
{
    // The caption is removed regardless of case and the date stays text as the page writes it; it
    // is not parsed.
    return vb::Trim(RemoveNoCase(text, QStringLiteral("Release Date:")));
}

QString clsTower::CleanCatalogNumber(const QString &text)
{
    return vb::Trim(RemoveNoCase(text, QStringLiteral("Catalog #:")));
}

QString clsTower::CleanLabel(const QString &text)
{
    return vb::Trim(RemoveNoCase(text, QStringLiteral("Label:")));
}

QString clsTower::CleanPiecesInSet(const QString &text)
{
    const QString units = vb::Trim(RemoveNoCase(text, QStringLiteral("Pieces in Set:")));
    // A set of zero pieces is taken as a single one; an empty text stays empty.
    return units == u"0" ? QStringLiteral("1") : units;
}

QString clsTower::CleanPrice(const QString &text)
{
    return vb::Trim(RemoveNoCase(text, QStringLiteral("Your Price:")));
}

// "Bell, Anna, arranger" gives "Bell, Anna". Text with fewer than two commas comes back unchanged,
// not even trimmed.
QString clsTower::CutAtSecondComma(const QString &text)
{
    const qsizetype first = text.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u',', first + 1);
    return second < 0 ? text : vb::Trim(text.left(second));
}

QStringList clsTower::SplitCommaList(const QString &text)
{
    QStringList out;
    // Splitting an empty text would give one empty name instead of none.
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(u','))
        out.append(vb::Trim(part));
    return out;
}

// Splits at each opening bracket, so every part but the first begins with a role, followed by the
// next name. "Anna Bell (Soprano), Ben Cole (Tenor)" gives "Anna Bell", "Soprano), Ben Cole" and
// "Tenor)", and in the end the names Anna Bell and Ben Cole.
QStringList clsTower::SplitRoleList(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(u'(')) {
        QString kept;
        const qsizetype close = part.indexOf(u')');
        if (close < 0) {
            kept = vb::Trim(part);
        } else {
            const qsizetype p = close + 1; // 1-based
            // With two characters or fewer behind the closing bracket there is no further name, as
            // with "Tenor)" at the end.
            if (p + 2 >= part.size())
                continue;
            // Also skips the character right after the bracket, normally the comma between two
            // people.
            kept = part.mid(p + 1); // from position p + 2
        }
        if (kept.isEmpty())
            continue;
        // The cut must come before the commas are removed, since it counts them. "Bell, Anna"
        // leaves as "Bell Anna", the form ReorderNames turns round.
        out.append(CutAtSecondComma(vb::Trim(kept)).remove(u','));
    }
    return out;
}

// Moves the last word to the front: "Bell Anna" becomes "Anna Bell". A single word stays as it is.
QStringList clsTower::ReorderNames(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names) {
        const qsizetype blank = name.lastIndexOf(u' ');
        out.append(blank < 0 ? name : vb::Trim(name.mid(blank + 1) + u' ' + name.left(blank)));
    }
    return out;
}

// The first line holds the composers, surname first, so only its names are reordered. The second
// is split by roles and the third by commas alone. The result keeps that order, and a name given
// on two lines appears twice.
QStringList clsTower::ParseCredits(const QString &text)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QString line[3];
    // Lines the paragraph does not have become empty and add no names.
    for (int i = 0; i < 3; ++i)
        line[i] = lines.value(i);
    for (QString &l : line) {
        // The 1-based position lets q + 1 land just behind the caption's colon and blank: in
        // "Composer: Bell, Anna" q is 9, and the text from index 10 is "Bell, Anna".
        const qsizetype q = l.indexOf(QStringLiteral(": "), 0, Qt::CaseInsensitive) + 1; // 0 when absent
        const qsizetype length = l.size() - 3;
        if (length < 0)
            continue; // too short to cut: left as it is
        l = l.mid(q + 1, length);
    }
    QStringList all = ReorderNames(SplitRoleList(line[0]));
    all += SplitRoleList(line[1]);
    all += SplitCommaList(line[2]);
    QStringList out;
    for (const QString &name : std::as_const(all)) {
        const QString trimmed = vb::Trim(name);
        // Drops the blank names that SplitCommaList lets through, as from a trailing comma.
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out;
}

} // namespace vl
