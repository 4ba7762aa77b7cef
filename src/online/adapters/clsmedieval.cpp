/*
 * Turns a title and artist into one search address, reads the result page into a list of discs,
 * and reads each chosen disc's page into an item with tracks and performers. The base class drives
 * the steps: it takes the address from BuildSearchUrl and the two page readers from the header's
 * overrides. The readers are static and work on the page alone, so they share no state with the
 * search. An empty result list is the one case handled here instead of in the base class.
 */
#include "online/adapters/clsmedieval.h"

#include "platform/values/vbhelpers.h"

#include <QUrl>
#include <algorithm>
#include <functional>

namespace vl {

namespace {

// The search page never lists more discs than this.
constexpr qint64 kMaxListed = 15;

// Gives the first paragraph in page order whose text passes the test, or null, so callers must
// check before reading it.
const HtmlElement *firstParagraph(const HtmlPage &page, const std::function<bool(const QString &)> &matches)
{
    for (const HtmlElement *p : page.tags(QStringLiteral("p"))) {
        if (matches(p->innerText()))
            return p;
    }
    return nullptr;
}

} // namespace

clsMedieval::clsMedieval(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, 11, parent) {}

const QString &clsMedieval::BasePath()
{
    static const QString path = QStringLiteral("/emfaq/cds/");
    return path;
}

QString clsMedieval::BuildSearchUrl() const
{
    // Blanks become "+" while a plus typed by the user is percent-encoded, so the two stay
    // distinct: "ars nova" by "Ben Cole" gives "ars+nova+Ben+Cole".
    QString words = EncodeCriterion(m_title, QStringLiteral("+"));
    if (!m_artist.isEmpty())
        words += u'+' + EncodeCriterion(m_artist, QStringLiteral("+"));
    return QStringLiteral("http://") + host() + BasePath() + QStringLiteral("search.cgi?q=") + words
         + QStringLiteral("&all=y");
}

// The site must be finished on both paths; the empty case does it here and returns before the base
// class sees the reading.
void clsMedieval::applyListReading(const ListReading &reading)
{
    if (reading.count == 0) {
        // Nothing listed: the root stays as it was.
        logAndStatus(foundText(0));
        finishSite();
        return;
    }
    HtmlSiteAdapter::applyListReading(reading);
}

ListReading clsMedieval::ParseResultList(const HtmlPage &page)
{
    ListReading r;
    const HtmlElement *found =
        firstParagraph(page, [](const QString &text) { return text.startsWith(QStringLiteral("Found")); });
    if (!found)
        return r;
    // The number is read from the text behind the word: "Found 23 discs" gives 23, which the clamp
    // lowers to 15. Text without a number gives 0, and so an empty list.
    const qint64 n = vb::CLng(vb::Val(vb::Trim(RemoveNoCase(found->innerText(), QStringLiteral("Found")))));
    r.count = int(std::clamp<qint64>(n, 0, kMaxListed));
    const auto items = page.tags(QStringLiteral("li"));
    // Both limits are needed: the announced count may be larger than the number of list items on
    // the page, and the page may hold list items beyond the count.
    for (qsizetype k = 0; k < r.count && k < items.size(); ++k) {
        ListEntry entry;
        if (const HtmlElement *anchor = items[k]->elementsByTag(QStringLiteral("a")).value(0)) {
            entry.title = anchor->innerText();
            const QString link = page.link(anchor->attribute(QStringLiteral("href")));
            // Only the site's disc pages; an item linking elsewhere still counts for the progress.
            if (QUrl(link).path().startsWith(BasePath(), Qt::CaseInsensitive))
                entry.url = link;
        }
        // Appended even without an anchor, so that entry k stays list item k.
        r.entries.append(entry);
    }
    return r;
}

FoundItem clsMedieval::ParseDetailPage(const HtmlPage &page)
{
    FoundItem found;
    ItemRow &item = found.item;
    ClearDetailRecord(item);

    if (const HtmlElement *dl = page.tags(QStringLiteral("dl")).value(0)) {
        if (const HtmlElement *label = dl->elementsByTag(QStringLiteral("i")).value(0))
            item.Manufacturer = label->innerText();
    }

    // A page without disc headings is one disc, so the count starts at 1.
    qint64 disc = 1;
    if (const HtmlElement *list = page.tags(QStringLiteral("ol")).value(0)) {
        qint64 track = 0;
        bool newDisc = false;
        // Headings and tracks are walked in one pass, because a track belongs to the last disc
        // heading before it. CD-1, two tracks, CD-2, one track gives disc 1 tracks 1 and 2, then
        // disc 2 track 1.
        for (const HtmlElement *e : list->elementsByTag(QStringLiteral("*"))) {
            if (e->tag() == u"h4") {
                const QString text = e->innerText();
                if (!text.contains(QStringLiteral("CD-"), Qt::CaseInsensitive))
                    continue;
                // Skips the three characters of "CD-", so "CD-2" gives 2.
                const qint64 number = vb::CLng(vb::Val(vb::Trim(text.mid(3))));
                // A heading that repeats the current number, such as an opening CD-1, does not
                // restart the track numbers.
                if (number != disc) {
                    disc = number;
                    newDisc = true;
                }
            } else if (e->tag() == u"li") {
                // The restart waits for the first track after the heading, then the flag is
                // dropped so that the next track counts on.
                track = newDisc ? 1 : track + 1;
                newDisc = false;
                found.tracks.append(FoundTrack{0, disc, track, FirstTextLine(e->innerText()), std::nullopt});
            }
        }
    }

    item.Title = page.title;
    // This is the number of the last disc heading, not a count of the headings.
    item.Units = QString::number(disc);

    if (const HtmlElement *p =
            firstParagraph(page, [](const QString &text) { return text.startsWith(QStringLiteral("Performers:")); }))
        found.artists = ReadPerformers(p->innerText());
    if (const HtmlElement *p = firstParagraph(page, [](const QString &text) {
            return text.contains(QStringLiteral("Recording site and date:"), Qt::CaseInsensitive);
        }))
        item.ReleaseDate = ReadRecordingSite(p->innerText());
    return found;
}

QString clsMedieval::FirstTextLine(const QString &text)
{
    // Inner text parts its lines with CR LF; without one the whole text is the first line.
    const qsizetype end = text.indexOf(QStringLiteral("\r\n"));
    return vb::Trim(end < 0 ? text : text.left(end));
}

QString clsMedieval::ReadRecordingSite(const QString &text)
{
    if (text.isEmpty())
        return text;
    return vb::Trim(RemoveNoCase(text, QStringLiteral("Recording site and date:")))
        .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

QStringList clsMedieval::ReadPerformers(const QString &text)
{
    QString t = vb::Trim(RemoveNoCase(text, QStringLiteral("Performers:")));
    // With roles in round brackets, a bare comma may stand inside a role, so only a closing
    // bracket with a comma parts two names. "Anna (voice), Ben (lute, harp)" splits into "Anna
    // (voice" and "Ben (lute, harp)", and the cut below leaves Anna and Ben.
    const QString separator = t.contains(u'(') ? QStringLiteral("),") : QStringLiteral(",");
    // A line break also ends a name. After a line that already ended in "),", this makes an empty
    // part, which is dropped below.
    t.replace(QStringLiteral("\r\n"), separator);
    QStringList names;
    for (const QString &part : t.split(separator)) {
        QString name = vb::Trim(part);
        // Cuts the name at the first bracket of either kind, which removes a role or a note
        // together with its unclosed rest.
        for (const QChar mark : {u'(', u'['}) {
            const qsizetype at = name.indexOf(mark);
            if (at >= 0)
                name = vb::Trim(name.left(at));
        }
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace vl
