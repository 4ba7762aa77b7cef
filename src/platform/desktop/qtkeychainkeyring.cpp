/*
 * Reads, writes and removes keyring entries with QtKeychain's asynchronous jobs, made to look
 * synchronous. Each method creates a job, lets runJob() spin a local event loop until the job ends
 * or the bound passes, and translates the outcome into a Status. Other events, though not user
 * input, are handled during the wait, so callers can be re-entered.
 */
#include "platform/desktop/qtkeychainkeyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace vl {

namespace {

// True when the job finished within the bound. A job still running then deletes itself once it finishes.
bool runJob(QKeychain::Job *job, std::chrono::milliseconds bound)
{
    // With auto-deletion on, the job could be gone before its error and text are read.
    job->setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it and a job finishing late
    // can't write to `finished`, a local of a function that has returned.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // Tied to the loop for the same reason: a timer outliving a quick job has nothing left to
    // call.
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); the quit() then came before exec() and would be lost,
    // leaving the loop to wait out the whole bound.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    return finished;
}

// Owns a job until it finished; one that did not is left to delete itself.
template <typename Job>
struct JobHolder
{
    // The job is freed on exactly one path: here when it finished, by its own deleteLater when it
    // timed out. Deleting it here while it runs would pull it from under the library.
    Job *job;
    bool finished = false;
    ~JobHolder()
    {
        if (finished)
            delete job;
    }
};

IKeyring::Status statusOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return IKeyring::Status::Ok;
    case QKeychain::EntryNotFound:
        return IKeyring::Status::NotFound;
    // Any other error, a refused access included, counts as Unavailable.
    default:
        return IKeyring::Status::Unavailable;
    }
}

} // namespace

QtKeychainKeyring::QtKeychainKeyring(QString service, std::chrono::milliseconds bound)
    : m_service(std::move(service)), m_bound(bound)
{}

IKeyring::Result QtKeychainKeyring::read(const QString &key)
{
    JobHolder<QKeychain::ReadPasswordJob> h{new QKeychain::ReadPasswordJob(m_service)};
    h.job->setKey(key);
    h.finished = runJob(h.job, m_bound);
    if (!h.finished)
        return {Status::NoAnswer, QString()};
    const Status s = statusOf(*h.job);
    // The text is passed on with Ok alone, so a failed read gives an empty secret.
    return {s, s == Status::Ok ? h.job->textData() : QString()};
}

IKeyring::Status QtKeychainKeyring::write(const QString &key, const QString &secret)
{
    JobHolder<QKeychain::WritePasswordJob> h{new QKeychain::WritePasswordJob(m_service)};
    h.job->setKey(key);
    h.job->setTextData(secret);
    h.finished = runJob(h.job, m_bound);
    return h.finished ? statusOf(*h.job) : Status::NoAnswer;
}

IKeyring::Status QtKeychainKeyring::remove(const QString &key)
{
    JobHolder<QKeychain::DeletePasswordJob> h{new QKeychain::DeletePasswordJob(m_service)};
    h.job->setKey(key);
    h.finished = runJob(h.job, m_bound);
    if (!h.finished)
        return Status::NoAnswer;
    const Status s = statusOf(*h.job);
    // The entry is absent either way, which is what the caller wanted.
    return s == Status::NotFound ? Status::Ok : s;
}

} // namespace vl
