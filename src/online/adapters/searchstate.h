#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <mutex>

namespace vl {

// The twelve sites of the online search: a site's row in the search window's list and its element in the
// per-site arrays of SearchState.
using SiteIndex = int;
inline constexpr int kSiteCount = 12;

struct SiteInfo
{
    SiteIndex index;
    QString key;     // Tag of the site's root node in the result tree
    QString caption; // first word of every log line and status text of the site
    bool barcodeSearch;
};

// The sites in SiteIndex order.
const std::array<SiteInfo, kSiteCount> &SiteTable();
// The site whose key is `key`, or null.
const SiteInfo *SiteByKey(const QString &key);

inline constexpr int kSiteRunning = 1;
inline constexpr int kSiteFinished = 2;

// The shared state of one search window: each site's state, status and percentage, the abort request and
// the log. Adapters write it from the user-interface thread, parsers may read it from workers, so every
// member locks.
class SearchState : public QObject
{
    Q_OBJECT
public:
    explicit SearchState(QObject *parent = nullptr);

    // kSiteRunning or kSiteFinished; 0 before the site ever ran. Out-of-range indexes read 0 and write nothing.
    qint32 SiteState(SiteIndex i) const;
    void setSiteState(SiteIndex i, qint32 state);
    // True when every listed site is finished.
    bool allFinished(const QList<SiteIndex> &sites) const;

    QString SiteStatus(SiteIndex i) const;
    // Throws std::out_of_range for an index outside 0..11, as the window's old array did.
    void SetSiteStatus(const QString &text, SiteIndex i);

    // Progress in percent, 0..100.
    qint32 SiteFound(SiteIndex i) const;
    void setSiteFound(SiteIndex i, qint32 percent);

    bool SearchAbort() const;
    // Setting it emits searchAbortRequested, which ends the running detail queries.
    void setSearchAbort(bool abort);

    QString SearchLog() const;
    // Appends time of day, a tab, the text and CR LF.
    void AddToSearchLog(const QString &text);
    void clearSearchLog();

signals:
    void searchAbortRequested();
    void siteChanged(int index);

private:
    mutable std::mutex m_mutex;
    std::array<qint32, kSiteCount> m_state{};
    std::array<qint32, kSiteCount> m_found{};
    std::array<QString, kSiteCount> m_status;
    bool m_abort = false;
    QString m_log;
};

// Image key of a stored item's result node.
QString SiteNodeIcon(bool hasArtists, bool hasTracks);

} // namespace vl
