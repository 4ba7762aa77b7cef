/*
 * Holds the per-site values, the abort flag and the log behind one mutex. Setters change a value
 * under the lock, release it and only then emit: the mutex is not recursive, so a directly
 * connected slot reading the state back would otherwise lock it twice. siteChanged carries just
 * the index, and receivers fetch the values themselves. Log changes emit no signal.
 */
#include "online/adapters/searchstate.h"

#include <QLocale>
#include <QTime>
#include <stdexcept>

namespace vl {

namespace {
bool inRange(SiteIndex i)
{
    return i >= 0 && i < kSiteCount;
}
} // namespace

const std::array<SiteInfo, kSiteCount> &SiteTable()
{
    // Each row's position must equal its index, because callers subscript the table with a
    // SiteIndex. The table is static, so pointers from SiteByKey stay valid.
    static const std::array<SiteInfo, kSiteCount> table{{
        {0, QStringLiteral("com"), QStringLiteral("Amazon US"), true},
        {1, QStringLiteral("co.uk"), QStringLiteral("Amazon UK"), true},
        {2, QStringLiteral("de"), QStringLiteral("Amazon DE"), true},
        {3, QStringLiteral("fr"), QStringLiteral("Amazon FR"), true},
        {4, QStringLiteral("co.jp"), QStringLiteral("Amazon JP"), true},
        {5, QStringLiteral("ca"), QStringLiteral("Amazon CA"), true},
        {6, QStringLiteral("tower"), QStringLiteral("Towerrecords"), false},
        {7, QStringLiteral("abeille"), QStringLiteral("Abeillemusique"), true},
        {8, QStringLiteral("presto"), QStringLiteral("Prestoclassical"), false},
        {9, QStringLiteral("alpha"), QStringLiteral("Alphamusic"), true},
        {10, QStringLiteral("allmusic"), QStringLiteral("Allmusic"), false},
        {11, QStringLiteral("medieval"), QStringLiteral("Medieval"), false},
    }};
    return table;
}

const SiteInfo *SiteByKey(const QString &key)
{
    for (const SiteInfo &s : SiteTable()) {
        // Exact comparison, case included.
        if (s.key == key)
            return &s;
    }
    return nullptr;
}

SearchState::SearchState(QObject *parent) : QObject(parent) {}

qint32 SearchState::SiteState(SiteIndex i) const
{
    std::lock_guard lock(m_mutex);
    return inRange(i) ? m_state[size_t(i)] : 0;
}

void SearchState::setSiteState(SiteIndex i, qint32 state)
{
    if (!inRange(i))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_state[size_t(i)] = state;
    }
    emit siteChanged(i);
}

bool SearchState::allFinished(const QList<SiteIndex> &sites) const
{
    std::lock_guard lock(m_mutex);
    for (SiteIndex i : sites) {
        // Indexes out of range are skipped, and an empty list counts as finished.
        if (inRange(i) && m_state[size_t(i)] != kSiteFinished)
            return false;
    }
    return true;
}

QString SearchState::SiteStatus(SiteIndex i) const
{
    std::lock_guard lock(m_mutex);
    return inRange(i) ? m_status[size_t(i)] : QString();
}

void SearchState::SetSiteStatus(const QString &text, SiteIndex i)
{
    if (!inRange(i))
        throw std::out_of_range("Subscript out of range");
    {
        std::lock_guard lock(m_mutex);
        m_status[size_t(i)] = text;
    }
    emit siteChanged(i);
}

qint32 SearchState::SiteFound(SiteIndex i) const
{
    std::lock_guard lock(m_mutex);
    return inRange(i) ? m_found[size_t(i)] : 0;
}

void SearchState::setSiteFound(SiteIndex i, qint32 percent)
{
    if (!inRange(i))
        return;
    {
        std::lock_guard lock(m_mutex);
        m_found[size_t(i)] = percent;
    }
    emit siteChanged(i);
}

bool SearchState::SearchAbort() const
{
    std::lock_guard lock(m_mutex);
    return m_abort;
}

void SearchState::setSearchAbort(bool abort)
{
    {
        std::lock_guard lock(m_mutex);
        m_abort = abort;
    }
    // Clearing the flag is silent; raising it emits each time, even when it was already raised.
    if (abort)
        emit searchAbortRequested();
}

QString SearchState::SearchLog() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

void SearchState::AddToSearchLog(const QString &text)
{
    // The system's time format without its zone name.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // "HH:mm:ss t" becomes "HH:mm:ss " here, and trimming below removes the blank left over.
    format.remove(u't');
    const QString line = QTime::currentTime().toString(format.trimmed()) + u'\t' + text + QStringLiteral("\r\n");
    // Locked only now, since building the line touches no shared member.
    std::lock_guard lock(m_mutex);
    m_log += line;
}

void SearchState::clearSearchLog()
{
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

QString SiteNodeIcon(bool hasArtists, bool hasTracks)
{
    // Both together must be tested first, or the single tests would catch that case.
    if (hasArtists && hasTracks)
        return QStringLiteral("CDAT");
    if (hasArtists)
        return QStringLiteral("CDA");
    if (hasTracks)
        return QStringLiteral("CD");
    return QStringLiteral("CDSIMPLE");
}

} // namespace vl
