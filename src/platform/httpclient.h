#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace vl {

struct HttpProxy
{
    bool enabled = false;
    QString address;
    quint16 port = 0;
    QString user;
    QString password;
};

struct HttpResponse
{
    bool answered = false; // the server sent an HTTP answer, whatever its status
    int errorCode = 0;     // why there is no answer
    QString errorText;
    int status = 0; // HTTP status of the answer
    QByteArray body;
};

// Blocking HTTP GET for the few places that wait for one answer (the CDDB client). The wait runs a local
// event loop that repaints but takes no user input, and gives up after the time-out.
class HttpClient
{
public:
    using ProxySource = std::function<HttpProxy()>;

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kTimeoutError = 4; // the code reported for a time-out

    // Where every client takes its proxy from at each request; no source means a direct connection.
    static void setProxySource(ProxySource source);

    explicit HttpClient(QByteArray userAgent = {});

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    HttpResponse get(const QUrl &url) const;

private:
    QByteArray m_userAgent;
    int m_timeoutMs = kDefaultTimeoutMs;
};

} // namespace vl
