#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vl {

// True for an http or https address: the only ones the program fetches or hands on; never a local file or
// another scheme the network stack would also open.
bool IsWebAddress(const QUrl &url);

struct FetchResult
{
    bool answered = false; // the server sent an HTTP answer, whatever its status
    int status = 0;
    QUrl finalUrl;          // after the redirections followed
    QByteArray contentType; // the Content-Type header as sent
    QByteArray body;
    int errorCode = 0; // why there is no answer: a QNetworkReply error or one of HttpFetcher's codes
    QString errorText;
};

// Asynchronous GET on the thread that owns the fetcher: no local event loop. Each request ends in exactly
// one call of its callback, also when it is cancelled, times out or grows past the cap. Never a cached
// answer; the proxy comes from HttpClient's proxy source at each request; redirections are followed within
// http and https only, and at most a few times.
class HttpFetcher : public QObject
{
public:
    using Done = std::function<void(const FetchResult &)>;

    static constexpr int kTimeoutError = 4;
    static constexpr int kCancelledError = 5;
    static constexpr int kTooLargeError = 413;
    static constexpr qint64 kDefaultMaxBytes = 8 * 1024 * 1024;

    explicit HttpFetcher(QObject *parent = nullptr);
    ~HttpFetcher() override;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setMaxReplyBytes(qint64 bytes) { m_maxBytes = bytes; }
    void setUserAgent(const QByteArray &agent) { m_userAgent = agent; }

    // Starts the request; returns its id (never 0).
    quint64 get(const QUrl &url, Done done);
    // Ends the request with kCancelledError; nothing when it has ended already.
    void cancel(quint64 id);
    void cancelAll();

private:
    struct Pending;
    void finish(quint64 id, int forcedError);

    QNetworkAccessManager *m_manager;
    QHash<quint64, Pending *> m_pending;
    quint64 m_nextId = 1;
    int m_timeoutMs = 30000;
    qint64 m_maxBytes = kDefaultMaxBytes;
    QByteArray m_userAgent;
};

} // namespace vl
