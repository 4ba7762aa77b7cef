#pragma once

#include "online/adapters/worklistfile.h"
#include "online/adapters/worklistpages.h"
#include "platform/httpclient.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

class QThread;

namespace vl {

// The music guide ("Allmusic"): its composer search and composers' work lists for the work-list window.
// Each search or fetch runs on a worker thread; its results come back on this object's thread. Esc
// (CancelWorklist) ends the page under way; rows read before it stay.
class clsAllmusic : public QObject
{
public:
    explicit clsAllmusic(QObject *parent = nullptr);
    ~clsAllmusic() override;

    // The site's host (and port) from setting AllmusicHost of section Misc; empty when not set.
    static QString HostSetting();
    void setHost(const QString &host) { m_host = host.trimmed(); }
    QString host() const { return m_host; }
    // "http://host/", or an empty address without a host.
    QUrl base() const;

    // count: composers kept; error: why the site gave no answer (empty when it answered, even with nothing).
    using SearchDone = std::function<void(qint32 count, const QString &error)>;
    using WorksProgress = std::function<void(qint32 percent)>;
    // note: empty when the list was read to its end or Esc ended it; otherwise why it stopped.
    using WorksDone = std::function<void(const QString &note)>;

    // Starts the search; false (and nothing happens) while a job runs or without a host.
    bool SearchComposer(const QString &name, SearchDone done);
    // The composers of the last search: the name, two blanks and the dates.
    QStringList ComposersList() const;
    // Starts fetching the work list of ComposersList()[index] page by page; false, changing nothing, for an
    // index outside the list or while a job runs.
    bool GetWorks(qint32 index, WorksProgress progress, WorksDone done);
    // The work list of the last GetWorks, as read so far.
    const QList<WorkRow> &Works() const { return m_works; }

    bool busy() const { return m_worker != nullptr; }
    void CancelWorklist();

    // Time-out of each page.
    void setPageTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

private:
    void runJob(std::function<void()> job);
    void jobEnded();

    QString m_host;
    int m_timeoutMs = HttpClient::kDefaultTimeoutMs;
    QList<ComposerEntry> m_composers;
    QList<WorkRow> m_works;
    HttpClient::CancelToken m_cancel = std::make_shared<std::atomic_bool>(false);
    QThread *m_worker = nullptr;
};

} // namespace vl
