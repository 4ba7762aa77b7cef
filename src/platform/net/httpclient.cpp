#include "platform/net/httpclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace vl {

namespace {
HttpClient::ProxySource &proxySource()
{
    static HttpClient::ProxySource source;
    return source;
}
} // namespace

void HttpClient::setProxySource(ProxySource source)
{
    proxySource() = std::move(source);
}

HttpProxy HttpClient::currentProxy()
{
    return proxySource() ? proxySource()() : HttpProxy{};
}

HttpClient::HttpClient(QByteArray userAgent) : m_userAgent(std::move(userAgent)) {}

HttpResponse HttpClient::get(const QUrl &url) const
{
    QNetworkAccessManager manager;
    if (proxySource()) {
        const HttpProxy p = proxySource()();
        if (p.enabled && !p.address.isEmpty() && p.port != 0)
            manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, p.address, p.port, p.user, p.password));
    }

    QNetworkRequest request(url);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    // Every lookup must reach the server, never a cached answer.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    askUncompressed(request);

    HttpResponse r;
    if (m_cancel && *m_cancel) {
        r.errorCode = kCancelledError;
        r.errorText = QStringLiteral("The request was cancelled.");
        return r;
    }

    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false, cancelled = false, tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    // The token is set from another thread, which cannot reach this loop; a short poll keeps the abort prompt.
    QTimer cancelPoll;
    if (m_cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (*m_cancel && !reply->isFinished()) {
                cancelled = true;
                reply->abort();
            }
        });
        cancelPoll.start(20);
    }
    if (m_maxBytes > 0) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if ((received > m_maxBytes || total > m_maxBytes) && !reply->isFinished()) {
                tooLarge = true;
                reply->abort();
            }
        });
    }
    timer.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    cancelPoll.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (cancelled) {
        r.errorCode = kCancelledError;
        r.errorText = QStringLiteral("The request was cancelled.");
    } else if (tooLarge || (m_maxBytes > 0 && reply->bytesAvailable() > m_maxBytes)) {
        r.errorCode = kTooLargeError;
        r.errorText = QStringLiteral("The server's reply is larger than %1 KB.").arg(m_maxBytes / 1024);
    } else if (timedOut) {
        r.errorCode = kTimeoutError;
        r.errorText = QStringLiteral("The server did not answer within %1 seconds.")
                          .arg(QString::number(m_timeoutMs / 1000.0, 'g', 3));
    } else if (status.isValid()) {
        r.body = reply->readAll();
        if (auto cut = cutShort(*reply, r.body.size())) {
            r.body.clear();
            r.errorCode = cut->errorCode;
            r.errorText = std::move(cut->errorText);
        } else {
            r.answered = true;
            r.status = status.toInt();
        }
    } else {
        r.errorCode = static_cast<int>(reply->error());
        r.errorText = reply->errorString();
    }
    delete reply;
    return r;
}

void HttpClient::askUncompressed(QNetworkRequest &request)
{
    // Qt decompresses the replies it asked to be compressed, and then neither knows nor tells where the
    // compressed body should have ended: half a page would pass for a whole one.
    request.setRawHeader("Accept-Encoding", "identity");
}

std::optional<HttpCutShort> HttpClient::cutShort(const QNetworkReply &reply, qint64 received)
{
    // Errors about the content (404, 403 ...) and the server's own (500 ...) still come with a whole page;
    // those of the connection, a proxy or the protocol mean the transfer broke off.
    const QNetworkReply::NetworkError e = reply.error();
    const bool broken =
        (e != QNetworkReply::NoError && e < QNetworkReply::ContentAccessDenied) || e == QNetworkReply::ProtocolFailure;
    // A body that merely stops short, with no error of its own, is a connection the server closed.
    const int code = static_cast<int>(e != QNetworkReply::NoError ? e : QNetworkReply::RemoteHostClosedError);
    if (broken)
        return HttpCutShort{code, QStringLiteral("The reply was cut short: %1").arg(reply.errorString())};
    // The body is never decompressed (askUncompressed), so its bytes are the ones the header counts.
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (reply.operation() == QNetworkAccessManager::GetOperation && length.isValid() && received < length.toLongLong())
        return HttpCutShort{
            code,
            QStringLiteral("The reply was cut short: %1 of %2 bytes came.").arg(received).arg(length.toLongLong())};
    // A server that compresses the body all the same sends bytes no reader of the program understands.
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return HttpCutShort{
            QNetworkReply::UnknownContentError,
            QStringLiteral("The server sent its reply compressed (%1) although asked not to; the program "
                           "cannot read it.")
                .arg(QString::fromLatin1(encoding))};
    return std::nullopt;
}

} // namespace vl
