/*
 * Builds the site in one run: the catalogue is read into a snapshot, a staging folder is filled,
 * and that folder is swapped in for the output folder at the end. Attachments come first, then
 * list and card pages, then the main page, written by threads that draw jobs from a shared
 * counter. The atomic flags m_cancel and m_failed stop the workers between jobs, while m_mutex
 * guards the messages and lists that other threads may read meanwhile.
 */
#include "html/websitebuilder.h"

#include "html/htmltext.h"
#include "html/websiteparts.h"
#include "platform/database/dberror.h"
#include "platform/devices/drives.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>

#include <thread>

namespace vl {

// The run: the staging folder, the pool of page writers, progress and the swap.

using namespace webbuild;

// The calling thread works too, so workers = 4 starts three threads. hardware_concurrency() may
// return 0, which the clamp raises to 1. The call returns after all threads have joined, so work
// may capture the caller's locals by reference; it must not throw, as that would end the program.
void webbuild::runPool(int workers, const std::function<void()> &work)
{
    const int n = std::clamp(workers > 0 ? workers : int(std::thread::hardware_concurrency()), 1, 64);
    std::vector<std::thread> pool;
    for (int i = 1; i < n; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

// m_site copies from m_env because env has been moved from by then; this relies on m_env being
// declared before m_site.
WebSiteBuilder::WebSiteBuilder(Connection &cn, const WebSiteOptions &options, WebSiteEnvironment env)
    : m_cn(cn), m_opt(options), m_env(std::move(env)), m_site(m_env.settings)
{
    // Pages get a background only after prepare() has copied the picture into the site and set the
    // copy's name here.
    m_site.BackgroundImage.clear();
}

WebSiteBuilder::~WebSiteBuilder() = default;

QString WebSiteBuilder::message() const
{
    QMutexLocker lock(&m_mutex);
    return m_message;
}

QString WebSiteBuilder::currentPage() const
{
    QMutexLocker lock(&m_mutex);
    return m_current;
}

QStringList WebSiteBuilder::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

void WebSiteBuilder::skipped(const QString &file, const QString &why) const
{
    QMutexLocker lock(&m_mutex);
    m_log << QStringLiteral("Skipped ") + QDir::toNativeSeparators(file) + QStringLiteral(": ") + why
                 + QLatin1Char('.');
}

QStringList WebSiteBuilder::unremovedFolders() const
{
    QMutexLocker lock(&m_mutex);
    return m_unremoved;
}

void WebSiteBuilder::unremoved(const QString &why)
{
    QMutexLocker lock(&m_mutex);
    m_unremoved << why;
}

void WebSiteBuilder::fail(const QString &error)
{
    QMutexLocker lock(&m_mutex);
    // Several workers can fail at once; exchange() lets only the first one set the message.
    if (!m_failed.exchange(true))
        m_message = error;
}

QString WebSiteBuilder::cannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" cannot be written: ") + why;
}

bool WebSiteBuilder::writePage(const QString &file, const QString &text)
{
    {
        // The lock covers the name alone, so that writers do not wait for each other's disk
        // writes.
        QMutexLocker lock(&m_mutex);
        m_current = file;
    }
    const QByteArray bytes = PageBytes(text);
    const QString why =
        file == m_failFile ? QStringLiteral("no space left on the device") : m_writer->write(file, bytes);
    if (!why.isEmpty()) {
        fail(QStringLiteral("The page ") + file + QStringLiteral(" cannot be written: ") + why);
        return false;
    }
    // Counted after a successful write and before the hook, so a hook reading pagesWritten() finds
    // its own page included.
    m_bytes += bytes.size();
    ++m_written;
    if (m_pageHook)
        m_pageHook(file);
    return true;
}

bool WebSiteBuilder::writeJobs(const QList<Job> &jobs)
{
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        // Each index goes to exactly one worker. With three jobs and two workers, they take 0 and
        // 1, the first to finish takes 2, and the values 3 and 4 end the loops.
        for (qsizetype i = next++; i < jobs.size(); i = next++) {
            if (m_cancel || m_failed)
                return;
            const QString text = jobs[i].text();
            // An empty text means the card gets no page: no file is written and nothing is
            // counted.
            if (text.isEmpty())
                continue;
            if (!writePage(jobs[i].file, text))
                return;
        }
    };
    runPool(m_env.workers, work);
    return !m_cancel && !m_failed;
}

QList<WebSiteBuilder::Job> WebSiteBuilder::pageJobs() const
{
    QList<Job> jobs;
    // Paired with ListKinds by index, so both must keep the same order.
    const bool chosen[] = {m_opt.BuildCps, m_opt.BuildPfr, m_opt.BuildRec, m_opt.BuildCus};
    for (int k = 0; k < 4; ++k) {
        if (!chosen[k])
            continue;
        const QString kind = QString::fromLatin1(ListKinds[k].kind);
        jobs << Job{QString::fromLatin1(ListKinds[k].file), [this, kind] { return MakeListPage(kind); }};
        // A custom item listed under several sub-categories has one page.
        QList<qint32> ids = pagesOf(kind).values();
        // A set has no fixed order; sorting queues the cards by id. Kind Cps with id 12 becomes
        // Cps12.htm, and its text is made only when a worker calls the job.
        std::sort(ids.begin(), ids.end());
        for (qint32 id : ids)
            jobs << Job{kind + QString::number(id) + QStringLiteral(".htm"),
                        [this, kind, id] { return MakeCardPage(id, kind); }};
    }
    return jobs;
}

WebSiteOutcome WebSiteBuilder::run()
{
    const auto finish = [this](WebSiteOutcome outcome, const QString &text = {}) {
        if (!text.isEmpty()) {
            QMutexLocker lock(&m_mutex);
            m_message = text;
        }
        return outcome;
    };
    m_siteFolder.clear();
    const QString output = QDir::cleanPath(m_env.settings.OutputDir.trimmed());
    // Checked before the leftovers are removed, so a refused folder leads to no deletion.
    if (const QString refusal = WebSiteFolderRefusal(m_env.settings.OutputDir, m_env.keptFolders); !refusal.isEmpty())
        return finish(WebSiteOutcome::Refused, refusal);
    if (m_cancel)
        return WebSiteOutcome::Cancelled;
    // What an earlier build left (one the program's end or a kill cut short) goes before the space is measured.
    for (const QString &why : RemoveWebSiteLeftovers(output, [this] { return m_cancel.load(); }))
        unremoved(why);

    QElapsedTimer clock;
    clock.start();
    try {
        loadSnapshot();
    } catch (const DbError &e) {
        return finish(WebSiteOutcome::Failed, QStringLiteral("Database error #") + QString::number(e.code())
                                                  + QStringLiteral(": ") + e.message());
    }
    m_snapshotSeconds = double(clock.nsecsElapsed()) / 1e9;
    if (m_cancel)
        return WebSiteOutcome::Cancelled;
    m_total = CountPages();

    qint64 count = 0;
    const qint64 needed = GetFolderSize(m_env.folders.Images, count) + 100000;
    if (m_cancel)
        return WebSiteOutcome::Cancelled;
    qint64 size = 0;
    // Measured on the parent folder, since the output folder itself may not exist yet.
    const qint64 free = GetDiskFreeSpace(QFileInfo(output).absolutePath(), size);
    // A free size of 0 or less does not stop the build; a need equal to the free space does.
    if (free > 0 && needed >= free)
        return finish(WebSiteOutcome::NoSpace,
                      QStringLiteral("There is not enough space in ") + output + QStringLiteral("."));

    // A cancelled build leaves its staging folder to be deleted apart: the window and the program's end do not
    // wait for it.
    WebSiteStaging staging(
        output, [this] { return m_cancel.load(); }, [this](const QString &why) { unremoved(why); });
    if (const QString error = staging.create(); !error.isEmpty())
        return finish(WebSiteOutcome::Failed, error);
    // Until the swap this names the staging folder, from which prepare() and copyAttachments()
    // form their paths.
    m_siteFolder = staging.folder();
    m_writer = &staging.writer();
    QString error;
    if (!prepare(error))
        return finish(WebSiteOutcome::Failed, error);
    if (!copyAttachments())
        return m_failed ? WebSiteOutcome::Failed : WebSiteOutcome::Cancelled;
    // writeJobs() returns after its pool has joined, so Index.htm is begun only when the other
    // pages are finished.
    if (!writeJobs(pageJobs()) || !writeJobs({Job{QStringLiteral("Index.htm"), [this] { return MakeMainPage(); }}}))
        return m_failed ? WebSiteOutcome::Failed : WebSiteOutcome::Cancelled;
    if (m_cancel)
        return WebSiteOutcome::Cancelled;
    // The folder may have changed while the pages were written.
    if (const QString refusal = WebSiteFolderRefusal(output, m_env.keptFolders); !refusal.isEmpty())
        return finish(WebSiteOutcome::Refused, refusal);
    const QString failed = staging.publish();
    if (staging.swapped())
        m_siteFolder = output;
    // An error after the swap gives Unflushed, one before it Failed; no error and no swap counts
    // as cancelled.
    if (!failed.isEmpty())
        return finish(staging.swapped() ? WebSiteOutcome::Unflushed : WebSiteOutcome::Failed, failed);
    return staging.swapped() ? WebSiteOutcome::Done : WebSiteOutcome::Cancelled;
}

} // namespace vl
