#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

namespace vl::test {

// A web server on 127.0.0.1 for the online site adapters: pages by path and query, with the faults that
// real sites show. Requests are answered one per connection.
class HttpTestServer : public QObject
{
public:
    enum class Behaviour {
        Page,        // the body with the given status and content type
        Redirect,    // 302 to `location`
        NeverAnswer, // keeps the connection and stays silent
        Endless,     // sends headers, then body bytes for ever
        Close,       // closes the connection without a word
        CutShort,    // announces the body's length, sends its first `cutAfter` bytes and closes
    };

    struct Response
    {
        Behaviour behaviour = Behaviour::Page;
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        QByteArray location;
        qsizetype cutAfter = 0;
        QByteArray contentEncoding; // sent as is, whatever the request asked for; none when empty
    };

    HttpTestServer();

    QString host() const; // "127.0.0.1:port"
    QString root() const; // "http://127.0.0.1:port/"

    // The answer to a request whose target (path and query as sent, e.g. "/a/b?x=1") equals `target`;
    // a target given without "?" also answers that path with any query. Others get 404.
    void setResponse(const QByteArray &target, const Response &response);
    void setPage(const QByteArray &target, const QByteArray &html, const QByteArray &contentType = "text/html");
    void setRedirect(const QByteArray &target, const QByteArray &location);

    // Request targets in the order they came, and each request's head (request line and headers).
    QList<QByteArray> targets;
    QList<QByteArray> heads;

private:
    void serve(class QTcpSocket *socket);
    Response responseFor(const QByteArray &target) const;

    QTcpServer m_server;
    QMap<QByteArray, Response> m_responses;
};

} // namespace vl::test
