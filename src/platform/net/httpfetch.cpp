/*
 * Runs web requests without blocking, over one shared network manager, and hands each outcome to
 * the request's callback if it has one. get files a Pending under a fresh id; the reply's signals,
 * the time-out and cancel carry just that id and meet in finish, which removes the entry before
 * anything else, so a request ends once. Requests still open when the fetcher is destroyed are
 * dropped without a callback.
 */
#include "platform/net/httpfetch.h"

#include "platform/net/httpclient.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace vl {

bool IsWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https");
}

struct HttpFetcher::Pending
{
    // Stays null for a refused address, which is how finish knows that case.
    QNetworkReply *reply = nullptr;
    QTimer timer;
    Done done;
    QByteArray body;
};

namespace {
constexpr int kMaxRedirects = 5;
}

HttpFetcher::HttpFetcher(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

HttpFetcher::~HttpFetcher()
{
    // Callbacks must not run into an object that is going away.
    for (Pending *p : std::as_const(m_pending)) {
        if (p->reply) {
            // abort() emits finished at once; still connected, it would enter finish and change
            // m_pending during this loop.
            p->reply->disconnect();
            p->reply->abort();
            p->reply->deleteLater();
        }
        delete p;
    }
}

quint64 HttpFetcher::get(const QUrl &url, Done done)
{
    const quint64 id = m_nextId++;
    const HttpProxy proxy = HttpClient::currentProxy();
    // The manager keeps its proxy between requests, so both branches set one; otherwise a proxy
    // switched off since would stay in use.
    if (proxy.enabled && !proxy.address.isEmpty() && proxy.port != 0)
        m_manager->setProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, proxy.address, proxy.port, proxy.user, proxy.password));
    else
        m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    QNetworkRequest request(url);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Follows http to https but not https to http; finish reports a refused step as an error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    HttpClient::askUncompressed(request);

    auto *p = new Pending;
    p->done = std::move(done);
    m_pending.insert(id, p);
    // Never a local file or another scheme the network manager would also open.
    if (!IsWebAddress(url)) {
        // Deferred to the event loop so that the callback never runs before the caller has the id.
        QTimer::singleShot(0, this, [this, id] { finish(id, QNetworkReply::ProtocolUnknownError); });
        return id;
    }
    p->reply = m_manager->get(request);
    connect(p->reply, &QNetworkReply::readyRead, this, [this, id] {
        Pending *q = m_pending.value(id);
        if (!q)
            return;
        // Counted as it arrives: with a cap of 1000 bytes, two chunks of 600 end the request at
        // the second. finish deletes q, so nothing may use it afterwards.
        q->body += q->reply->readAll();
        if (m_maxBytes > 0 && q->body.size() > m_maxBytes)
            finish(id, kTooLargeError);
    });
    connect(p->reply, &QNetworkReply::finished, this, [this, id] { finish(id, 0); });
    p->timer.setSingleShot(true);
    connect(&p->timer, &QTimer::timeout, this, [this, id] { finish(id, kTimeoutError); });
    // Started once and not renewed by arriving data, so it limits the whole transfer.
    p->timer.start(m_timeoutMs);
    return id;
}

void HttpFetcher::cancel(quint64 id)
{
    if (m_pending.contains(id))
        finish(id, kCancelledError);
}

void HttpFetcher::cancelAll()
{
    // A copy of the ids, since finish alters the table and a callback may start new requests;
    // those are not cancelled here.
    const auto ids = m_pending.keys();
    for (quint64 id : ids)
        cancel(id);
}

// A forcedError of 0 means the reply ended by itself and is judged by its own state; another value
// overrides whatever the reply says.
void HttpFetcher::finish(quint64 id, int forcedError)
{
    Pending *p = m_pending.take(id);
    if (!p)
        return;
    p->timer.stop();
    FetchResult r;
    QNetworkReply *reply = p->reply;
    if (!reply) {
        r.errorCode = forcedError;
        r.errorText = QStringLiteral("Only http and https addresses are fetched.");
        Done done = std::move(p->done);
        delete p;
        if (done)
            done(r);
        return;
    }
    // Must precede abort(), whose signals would otherwise come back into this object.
    reply->disconnect(this);

    r.finalUrl = reply->url();
    if (forcedError == 0) {
        // Takes what came after the last readyRead, so the cap is checked once more.
        p->body += reply->readAll();
        if (m_maxBytes > 0 && p->body.size() > m_maxBytes)
            forcedError = kTooLargeError;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (forcedError != 0) {
        reply->abort();
        r.errorCode = forcedError;
        switch (forcedError) {
        case kTimeoutError:
            r.errorText = QStringLiteral("The server did not answer in time.");
            break;
        case kCancelledError:
            r.errorText = QStringLiteral("The request was cancelled.");
            break;
        case kTooLargeError:
            r.errorText = QStringLiteral("The reply is larger than %1 KB.").arg(m_maxBytes / 1024);
            break;
        default:
            r.errorText = reply->errorString();
            break;
        }
    } else if (status.isValid() && reply->error() != QNetworkReply::TooManyRedirectsError
               && reply->error() != QNetworkReply::InsecureRedirectError) {
        // A 404 with its whole page counts as answered, with status 404; 300 bytes of an announced
        // 1000 give an error and no body.
        if (auto cut = HttpClient::cutShort(*reply, p->body.size())) {
            r.errorCode = cut->errorCode;
            r.errorText = std::move(cut->errorText);
        } else {
            r.answered = true;
            r.status = status.toInt();
            r.contentType = reply->rawHeader("Content-Type");
            r.body = std::move(p->body);
        }
    } else {
        r.errorCode = int(reply->error());
        r.errorText = reply->errorString();
    }
    // finish may be running inside one of this reply's own signals, so the reply is deleted later.
    reply->deleteLater();
    // The callback is moved out and runs last, when the entry is gone, so it may call get or
    // cancel again.
    Done done = std::move(p->done);
    delete p;
    if (done)
        done(r);
}

} // namespace vl
