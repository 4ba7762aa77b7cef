/*
 * Reads albums for the search window and composers with their work lists for the work-list window.
 * An album search runs through the base class: the listed entries are kept in m_listed, and a
 * detail query takes the label line from there and merges the album page with the track page. The
 * work-list side runs one job at a time on a thread of its own, with m_worker as the busy mark and
 * m_cancel as the flag shared with that thread. Jobs work on copies and post results back, so the
 * members change only on the object's own thread. SearchComposer must fill m_composers before
 * GetWorks can accept an index.
 */
#include "online/adapters/clsallmusic.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/html/htmldocument.h"
#include "platform/html/htmlreaderprocess.h"
#include "platform/values/vbhelpers.h"

#include <QPointer>
#include <QThread>

namespace vl {

namespace {

constexpr SiteIndex kSite = 10;
constexpr int kMaxListed = 15;
constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

// Cells are fetched with value(), which gives null for a column the row lacks; such a column reads
// as empty text here.
QString cellText(const HtmlElement *e)
{
    return e ? e->innerText() : QString();
}

// The outcome of one load: ok with a document, cancelled, or an error text. loadPage sets exactly
// one of them, and callers rely on a cancelled page carrying no error.
struct Page
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    HtmlDocument doc;
};

Page loadPage(const QUrl &url, const HttpClient::CancelToken &cancel, int timeoutMs)
{
    Page page;
    HttpClient http;
    http.setCancelToken(cancel);
    http.setMaxReplyBytes(kMaxPageBytes);
    http.setTimeout(timeoutMs);
    const HttpResponse r = http.get(url);
    // Cancelling is tested before the failures, so that a request broken off by the user is not
    // reported as an unreachable site.
    if (*cancel || r.errorCode == HttpClient::kCancelledError) {
        page.cancelled = true;
        return page;
    }
    if (!r.answered) {
        page.error = r.errorCode == HttpClient::kTooLargeError
                       ? QStringLiteral("Allmusic: the page is too large.")
                       : QStringLiteral("Allmusic: the site cannot be reached (%1).").arg(r.errorText);
        return page;
    }
    if (r.status != 200) {
        page.error = QStringLiteral("Allmusic: the site answered with HTTP status %1.").arg(r.status);
        return page;
    }
    // The parser gets the same flag, so cancelling also reaches the reading of a page already
    // fetched. A stopped reading counts as cancelled, not as an error.
    page.doc = HtmlDocument::parse(r.body, cancel.get());
    if (page.doc.reading() == HtmlReading::Stopped) {
        page.cancelled = true;
        return page;
    }
    if (page.doc.reading() == HtmlReading::NoReader) {
        page.error = QStringLiteral("Allmusic: ") + HtmlReaderProcess::cannotRunText();
        return page;
    }
    if (!page.doc.isRead()) {
        page.error = QStringLiteral("Allmusic: the page cannot be read.");
        return page;
    }
    page.ok = true;
    return page;
}

// Runs fn on the owner's thread unless the owner is gone.
void post(QObject *owner, std::function<void()> fn)
{
    // The queued call is run by the owner's event loop, and calls posted from one thread arrive in
    // the order they were posted. Qt discards those still waiting when the owner is destroyed.
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
}

} // namespace

clsAllmusic::clsAllmusic(SearchState &state, QObject *parent) : HtmlSiteAdapter(state, kSite, parent)
{
    setHost(HostSetting());
}

clsAllmusic::~clsAllmusic()
{
    *m_cancel = true;
    // Waits for the worker while this object still exists, so the job never posts to a destroyed
    // receiver. The flag must be set first, or the wait could last as long as the whole job.
    jobEnded();
}

QString clsAllmusic::HostSetting()
{
    if (ConfigFile.isEmpty())
        return {};
    return ReadIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), ConfigFile).trimmed();
}

QUrl clsAllmusic::base() const
{
    const QString site = host().trimmed();
    if (site.isEmpty())
        return {};
    // Strict parsing turns a setting with characters not allowed in an address into an empty
    // result, on which SearchComposer returns false.
    const QUrl url(QStringLiteral("http://") + site + u'/', QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString clsAllmusic::BuildSearchUrl() const
{
    // One arg call fills both markers in a single pass, so a "%20" inside the inserted title is
    // not taken for a marker.
    return QStringLiteral("http://%1/cg/amg.dll?p=amg&sql=2:%2~T2")
        .arg(host(), EncodeCriterion(m_title, QStringLiteral("%20")));
}

ListReading clsAllmusic::ParseResultList(const HtmlPage &page)
{
    ListReading reading;
    const HtmlElement *table = nullptr;
    for (const HtmlElement *t : page.tags(QStringLiteral("table"))) {
        if (t->id() == u"ExpansionTable1") {
            table = t;
            break;
        }
    }
    // A page without this table gives a count of 0, which applyListReading reports as nothing
    // found.
    if (!table)
        return reading;
    QList<const HtmlElement *> rows;
    for (const HtmlElement *row : table->elementsByTag(QStringLiteral("tr"))) {
        // Both the id and the class must match; the id is shared by many rows, so it cannot be
        // looked up as a unique one.
        if (row->id() == u"trlink" && row->className() == u"visible") {
            rows.append(row);
            if (rows.size() == kMaxListed)
                break;
        }
    }
    reading.count = int(rows.size());
    for (const HtmlElement *row : rows) {
        const auto cells = row->elementsByTag(QStringLiteral("td"));
        const HtmlElement *titleCell = cells.value(4);
        const QString label = cellText(cells.value(6));
        ListEntry entry;
        // The note keeps the brackets, because SplitLabelNumber later needs them to tell label
        // from number. Only the shown text loses them: "Label [123]" is listed as "Label  123",
        // with two blanks.
        entry.detailNote = TrimBlanks(label);
        QString shown = TrimBlanks(QString(label).replace(u'[', u' '));
        shown = TrimBlanks(shown.replace(u']', u' '));
        entry.title = cellText(titleCell) + QStringLiteral(" (") + shown + u')';
        if (titleCell) {
            if (const HtmlElement *anchor = titleCell->elementsByTag(QStringLiteral("a")).value(0))
                entry.url = page.link(anchor->attribute(QStringLiteral("href")));
        }
        reading.entries.append(entry);
    }
    return reading;
}

FoundItem clsAllmusic::ParseDetailPage(const HtmlPage &page, const QString &labelLine)
{
    FoundItem found;
    ItemRow &item = found.item;
    ClearDetailRecord(item);

    // The two row classes hold artists differently: a visible row names one in its first cell, an
    // expand row has a comma list in its third.
    for (const HtmlElement *row : page.tags(QStringLiteral("tr"))) {
        const QString kind = row->className();
        if (kind == u"visible")
            AddArtist(found.artists, cellText(row->elementsByTag(QStringLiteral("td")).value(0)));
        else if (kind == u"expand")
            AddArtistList(found.artists, cellText(row->elementsByTag(QStringLiteral("td")).value(2)));
    }

    // The loop does not stop at a match, so with several such cells the last image is kept. The
    // title below is chosen the same way.
    for (const HtmlElement *cell : page.tags(QStringLiteral("td"))) {
        if (cell->className() != u"order")
            continue;
        if (const HtmlElement *img = cell->elementsByTag(QStringLiteral("img")).value(0))
            item.ImageUrl = page.link(img->attribute(QStringLiteral("src")));
    }

    // Label and number come from the album's row in the result list, not from this page.
    const auto [label, number] = SplitLabelNumber(labelLine);
    item.Manufacturer = label;
    item.ProdNbr = number;
    item.Support = QStringLiteral("CD");

    for (const HtmlElement *span : page.tags(QStringLiteral("span"))) {
        if (span->className() == u"title")
            item.Title = TrimBlanks(span->innerText());
    }
    return found;
}

void clsAllmusic::ParseTrackPage(const HtmlPage &page, FoundItem &found)
{
    found.tracks.clear();
    // Both start at 1, so a first row numbered 1 stays on disc 1. Track numbers 1, 2, 3, 1, 2 put
    // the last two rows on disc 2, and Units becomes "2".
    qint64 disc = 1;
    qint16 previous = 1;
    int titleCell = -1;
    for (const HtmlElement *row : page.tags(QStringLiteral("tr"))) {
        if (row->className() != u"visible")
            continue;
        const auto cells = row->elementsByTag(QStringLiteral("td"));
        const qint16 number = vb::CInt(vb::Val(cellText(cells.value(0))));
        // Numbers starting again open the next disc; so does a row without a number.
        if (number < previous)
            ++disc;
        // A row without a number reads as 0 and is remembered as such, so a track 1 after it stays
        // on the disc that row opened.
        previous = number;
        // The first row decides for the whole page where the titles stand.
        if (titleCell < 0)
            titleCell = TrimBlanks(cellText(cells.value(4))).isEmpty() ? 3 : 4;
        found.tracks.append(FoundTrack{0, disc, number, vb::RTrim(cellText(cells.value(titleCell))),
                                       TrimBlanks(cellText(cells.value(5)))});
    }
    found.item.Units = QString::number(disc);
}

FoundItem clsAllmusic::ParseDetailPages(const HtmlPage &album, const HtmlPage &tracks, const QString &labelLine)
{
    // The album page must be read first: it clears the record, which would wipe the Units set from
    // the track page.
    FoundItem found = ParseDetailPage(album, labelLine);
    ParseTrackPage(tracks, found);
    return found;
}

std::pair<QString, QString> clsAllmusic::SplitLabelNumber(const QString &text)
{
    // "Label [123]" loses its closing bracket and is split at the opening one into "Label" and
    // "123". Without a bracket the number is empty.
    const QStringList parts = RemoveNoCase(text, QStringLiteral("]")).split(u'[');
    return {TrimBlanks(parts.value(0)), TrimBlanks(parts.value(1))};
}

void clsAllmusic::AddArtist(QStringList &artists, const QString &text)
{
    // Trimming before the comparison makes names that differ only in outer blanks count as one.
    const QString name = TrimBlanks(text);
    if (!name.isEmpty() && !artists.contains(name))
        artists.append(name);
}

void clsAllmusic::AddArtistList(QStringList &artists, const QString &text)
{
    // Every part counts, the last one too.
    for (const QString &part : text.split(u','))
        AddArtist(artists, part);
}

clsAllmusic::DetailReader clsAllmusic::detailReader() const
{
    // The album page alone; a detail query reads both pages through detailPagesReader.
    return [label = m_detailLabel](const HtmlPage &page) { return ParseDetailPage(page, label); };
}

QStringList clsAllmusic::detailAddresses(const QString &url) const
{
    // The order is a contract with detailPagesReader, which takes the first page as the album and
    // the second as its tracks.
    return {url, url + QStringLiteral("~T2")};
}

clsAllmusic::DetailPagesReader clsAllmusic::detailPagesReader() const
{
    return [label = m_detailLabel](const QList<HtmlPage> &pages) {
        return ParseDetailPages(pages.value(0), pages.value(1), label);
    };
}

QString clsAllmusic::listedNodeKey(int position) const
{
    return QString::number(position) + u'n';
}

void clsAllmusic::applyListReading(const ListReading &reading)
{
    // Kept for startDetail, which finds an album's label line by its address. An empty result
    // replaces the former list too.
    m_listed = reading.entries;
    if (reading.count > 0)
        reportEntries(reading);
    else
        logAndStatus(foundText(0)); // nothing listed: the root stays as it is
    finishSite();
}

void clsAllmusic::startDetail(const QString &url, DetailDone done)
{
    // The label line is that of the entry listed under this address, whatever node is selected meanwhile.
    m_detailLabel.clear();
    for (const ListEntry &entry : std::as_const(m_listed)) {
        if (entry.url == url) {
            m_detailLabel = entry.detailNote;
            break;
        }
    }
    // The label must be set before this call, because the readers copy it when they are made.
    HtmlSiteAdapter::startDetail(url, std::move(done));
}

QStringList clsAllmusic::ComposersList() const
{
    QStringList out;
    for (const ComposerEntry &c : m_composers)
        out.append(c.display);
    return out;
}

void clsAllmusic::CancelWorklist()
{
    *m_cancel = true;
}

// Callers check m_worker first, as this overwrites it. The job runs on the new thread and must
// leave the members alone.
void clsAllmusic::runJob(std::function<void()> job)
{
    m_worker = QThread::create(std::move(job));
    m_worker->start();
}

void clsAllmusic::jobEnded()
{
    // Called from the job's last message, so the thread is at its end; a new job may start right after.
    if (!m_worker)
        return;
    // The wait is needed because a QThread must not be deleted while it is still running.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

bool clsAllmusic::SearchComposer(const QString &name, SearchDone done)
{
    const QUrl site = base();
    if (m_worker || site.isEmpty())
        return false;
    m_composers.clear();
    // Each job gets a new flag: the old one may still be true from an earlier cancel and would end
    // this job at once.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const HttpClient::CancelToken cancel = m_cancel;
    const int timeoutMs = m_timeoutMs;
    QPointer<clsAllmusic> self(this);
    runJob([self, site, name, cancel, timeoutMs, done = std::move(done)] {
        const QUrl url = ComposerSearchUrl(site, name);
        const Page page = loadPage(url, cancel, timeoutMs);
        QList<ComposerEntry> found;
        if (page.ok)
            found = ParseComposerPage(page.doc, url, site);
        post(self, [self, found, error = page.error, done] {
            if (!self)
                return;
            // The order matters: with the worker cleared and the composers stored, the callback
            // can read ComposersList and start GetWorks directly. After a cancel it gets 0 and an
            // empty error.
            self->jobEnded();
            self->m_composers = found;
            if (done)
                done(qint32(found.size()), error);
        });
    });
    return true;
}

bool clsAllmusic::GetWorks(qint32 index, WorksProgress progress, WorksDone done)
{
    // All refusals come before the first change, so a rejected call leaves the previous work list
    // in place.
    if (m_worker || index < 0 || index >= m_composers.size())
        return false;
    m_works.clear();
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const HttpClient::CancelToken cancel = m_cancel;
    const QUrl link = m_composers[index].link;
    const int timeoutMs = m_timeoutMs;
    QPointer<clsAllmusic> self(this);
    // Each page's rows and percentage reach the list as soon as the page is read, so Esc keeps them.
    auto deliver = [self, progress = std::move(progress)](const QList<WorklistRow> &rows, qint32 percent) {
        post(self, [self, rows, percent, progress] {
            if (!self)
                return;
            // Appending happens on the object's thread, so Works() can be read there while the job
            // is still loading.
            self->m_works.append(rows);
            if (progress && percent >= 0)
                progress(percent);
        });
    };
    runJob([self, link, cancel, timeoutMs, deliver = std::move(deliver), done = std::move(done)] {
        QString note;
        Page page = loadPage(WorksPageUrl(link, 1), cancel, timeoutMs);
        if (page.ok) {
            // A count above the limit is treated as one page, with the reason kept in the note. A
            // count of 0 also ends after the first page, at 100 percent.
            qint32 count = WorksPageCount(page.doc);
            if (count > kMaxWorklistPages) {
                note =
                    QStringLiteral("Allmusic: the work list claims %1 pages; only the first page was read.").arg(count);
                count = 1;
            }
            if (count < 2) {
                deliver(ParseWorksPage(page.doc), 100);
            } else {
                // The first page reports the same percentage as page 2 will, since both pass 2.
                deliver(ParseWorksPage(page.doc), WorklistPercent(2, count));
                for (qint32 p = 2; p <= count; ++p) {
                    page = loadPage(WorksPageUrl(link, p), cancel, timeoutMs);
                    // A failed or cancelled page ends the loop; the rows of the pages before it
                    // have already been posted and remain.
                    if (!page.ok)
                        break;
                    deliver(ParseWorksPage(page.doc), WorklistPercent(p, count));
                }
            }
        }
        if (!page.cancelled && !page.error.isEmpty())
            note = page.error;
        // Posted after all rows, so they are in m_works by the time the callback runs.
        post(self, [self, note, done] {
            if (!self)
                return;
            self->jobEnded();
            if (done)
                done(note);
        });
    });
    return true;
}

} // namespace vl
