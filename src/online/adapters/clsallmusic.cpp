#include "online/adapters/clsallmusic.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/htmldocument.h"

#include <QPointer>
#include <QThread>

namespace vl {

namespace {

constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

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
    page.doc = HtmlDocument::parse(r.body);
    page.ok = true;
    return page;
}

// Runs fn on the owner's thread unless the owner is gone.
void post(QObject *owner, std::function<void()> fn)
{
    QMetaObject::invokeMethod(owner, std::move(fn), Qt::QueuedConnection);
}

} // namespace

clsAllmusic::clsAllmusic(QObject *parent)
    : QObject(parent)
    , m_host(HostSetting())
{}

clsAllmusic::~clsAllmusic()
{
    *m_cancel = true;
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
    if (m_host.isEmpty())
        return {};
    const QUrl url(QStringLiteral("http://") + m_host + u'/', QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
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
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const HttpClient::CancelToken cancel = m_cancel;
    const int timeoutMs = m_timeoutMs;
    QPointer<clsAllmusic> self(this);
    runJob([self, site, name, cancel, timeoutMs, done] {
        const QUrl url = ComposerSearchUrl(site, name);
        const Page page = loadPage(url, cancel, timeoutMs);
        QList<ComposerEntry> found;
        if (page.ok)
            found = ParseComposerPage(page.doc, url, site);
        post(self, [self, found, error = page.error, done] {
            if (!self)
                return;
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
    if (m_worker || index < 0 || index >= m_composers.size())
        return false;
    m_works.clear();
    m_cancel = std::make_shared<std::atomic_bool>(false);
    const HttpClient::CancelToken cancel = m_cancel;
    const QUrl link = m_composers[index].link;
    const int timeoutMs = m_timeoutMs;
    QPointer<clsAllmusic> self(this);
    // Each page's rows and percentage reach the list as soon as the page is read, so Esc keeps them.
    auto deliver = [self, progress](const QList<WorkRow> &rows, qint32 percent) {
        post(self, [self, rows, percent, progress] {
            if (!self)
                return;
            self->m_works.append(rows);
            if (progress && percent >= 0)
                progress(percent);
        });
    };
    runJob([self, link, cancel, timeoutMs, deliver, done] {
        QString note;
        Page page = loadPage(WorksPageUrl(link, 1), cancel, timeoutMs);
        if (page.ok) {
            qint32 count = WorksPageCount(page.doc);
            if (count > kMaxWorklistPages) {
                note = QStringLiteral("Allmusic: the work list claims %1 pages; only the first page was read.").arg(count);
                count = 1;
            }
            if (count < 2) {
                deliver(ParseWorksPage(page.doc), 100);
            } else {
                deliver(ParseWorksPage(page.doc), WorklistPercent(2, count));
                for (qint32 p = 2; p <= count; ++p) {
                    page = loadPage(WorksPageUrl(link, p), cancel, timeoutMs);
                    if (!page.ok)
                        break;
                    deliver(ParseWorksPage(page.doc), WorklistPercent(p, count));
                }
            }
        }
        if (!page.cancelled && !page.error.isEmpty())
            note = page.error;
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
