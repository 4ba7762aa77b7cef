#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

namespace vl {

struct HttpProxy
{
    bool enabled = false;
    QString address;
    quint16 port = 0;
    QString user;
    QString password;
};

// A reply that has a status but is still no whole answer, and the error it is reported as.
struct HttpCutShort
{
    int errorCode = 0;
    QString errorText;
};

struct HttpResponse
{
    bool answered = false; // the server sent an HTTP answer, whatever its status
    int errorCode = 0;     // why there is no answer
    QString errorText;
    int status = 0; // HTTP status of the answer
    QByteArray body;
};

// Blocking HTTP GET for the few places that wait for one answer (the CDDB client, the CDDB web-site search
// on its worker thread). The wait runs a local event loop that repaints but takes no user input, and gives
// up after the time-out, when the cancel token is set, or when the reply outgrows its cap.
class HttpClient
{
public:
    using ProxySource = std::function<HttpProxy()>;

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kTimeoutError = 4;    // the code reported for a time-out
    static constexpr int kCancelledError = 5;  // the request was cancelled through its token
    static constexpr int kTooLargeError = 413; // the reply grew past the cap
    // Set from any thread; a request that sees it set aborts at once.
    using CancelToken = std::shared_ptr<std::atomic_bool>;

    // Where every client takes its proxy from at each request; no source means a direct connection.
    static void setProxySource(ProxySource source);
    // The proxy the source gives now; none without a source.
    static HttpProxy currentProxy();

    explicit HttpClient(QByteArray userAgent = {});

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }
    void setCancelToken(CancelToken token) { m_cancel = std::move(token); }
    // Replies longer than this are dropped as an error; 0 takes any size.
    void setMaxReplyBytes(qint64 bytes) { m_maxBytes = bytes; }

    HttpResponse get(const QUrl &url) const;

    // Asks for the body as it is, never compressed: only then does Qt hand over the bytes the Content-Length
    // counts, and report a connection closed before their end. Every request of the program's clients.
    static void askUncompressed(QNetworkRequest &request);
    // Why a finished reply that has a status is still no whole answer: the transfer broke off, fewer bytes
    // than its Content-Length came, or it came compressed although asked not to be. Nothing when the body
    // is whole.
    static std::optional<HttpCutShort> cutShort(const QNetworkReply &reply, qint64 received);

private:
    QByteArray m_userAgent;
    int m_timeoutMs = kDefaultTimeoutMs;
    CancelToken m_cancel;
    qint64 m_maxBytes = 0;
};

} // namespace vl
