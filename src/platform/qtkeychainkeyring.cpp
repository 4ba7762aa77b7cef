/*
 * Answers keyring calls synchronously: each method builds a QtKeychain job for the service name,
 * lets runJob() start it and wait until it finishes, then turns the job's error into the result.
 */
#include "platform/qtkeychainkeyring.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace vl {

namespace {

template<typename Job>
void runJob(Job &job)
{
    // The jobs live on the caller's stack, so QtKeychain must not delete them once finished.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Timers and other events still run during this wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

QtKeychainKeyring::QtKeychainKeyring(QString service)
    : m_service(std::move(service))
{
}

IKeyring::Result QtKeychainKeyring::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    switch (job.error()) {
    case QKeychain::NoError: return {Status::Ok, job.textData()};
    case QKeychain::EntryNotFound: return {Status::NotFound, QString()};
    default: return {Status::Unavailable, QString()};
    }
}

bool QtKeychainKeyring::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(secret);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

bool QtKeychainKeyring::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    // An entry already absent counts as removed.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace vl
