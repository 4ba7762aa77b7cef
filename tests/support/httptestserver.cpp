/*
 * Answers HTTP requests on a loopback port from a table of prepared responses. Each connection
 * collects bytes until the request's head is complete; the target is then recorded and looked up,
 * and the behaviour found decides what is written and how the connection ends. All of this runs on
 * Qt signals, so a request is answered only while the event loop of the server's thread runs.
 */
#include "support/httptestserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace vl::test {

HttpTestServer::HttpTestServer()
{
    // Port 0 lets the system choose a free port, which host() reads back, so servers running side
    // by side do not collide.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Several connections may be waiting by the time the signal is handled, so the queue is
        // emptied.
        while (QTcpSocket *s = m_server.nextPendingConnection())
            serve(s);
    });
}

QString HttpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

QString HttpTestServer::root() const
{
    return QStringLiteral("http://%1/").arg(host());
}

void HttpTestServer::setResponse(const QByteArray &target, const Response &response)
{
    m_responses.insert(target, response);
}

void HttpTestServer::setPage(const QByteArray &target, const QByteArray &html, const QByteArray &contentType)
{
    Response r;
    r.body = html;
    r.contentType = contentType;
    setResponse(target, r);
}

void HttpTestServer::setRedirect(const QByteArray &target, const QByteArray &location)
{
    Response r;
    r.behaviour = Behaviour::Redirect;
    r.status = 302;
    r.location = location;
    setResponse(target, r);
}

HttpTestServer::Response HttpTestServer::responseFor(const QByteArray &target) const
{
    // The exact target wins, so "/a?x=1" can have its own answer beside the one for "/a".
    if (auto it = m_responses.constFind(target); it != m_responses.cend())
        return *it;
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    if (auto it = m_responses.constFind(path); it != m_responses.cend() && !it.key().contains('?'))
        return *it;
    Response notFound;
    notFound.status = 404;
    notFound.body = "<html><body><h1>Not Found</h1></body></html>";
    return notFound;
}

void HttpTestServer::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    // Shared, because the handler runs once for each arrival of data, long after serve() has
    // returned.
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, answered] {
        if (*answered)
            return;
        *buffer += socket->readAll();
        // The head can arrive in pieces; nothing is answered before the blank line that ends it.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        *answered = true;
        // "GET /a?x=1 HTTP/1.1" gives "/a?x=1"; value(1) gives an empty target when the line has
        // no second word.
        const QByteArray target = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1);
        targets.append(target);
        heads.append(buffer->left(end));
        const Response r = responseFor(target);
        const QByteArray encoding =
            r.contentEncoding.isEmpty() ? QByteArray() : "\r\nContent-Encoding: " + r.contentEncoding;
        switch (r.behaviour) {
        case Behaviour::NeverAnswer:
            return;
        case Behaviour::Close:
            socket->abort();
            return;
        case Behaviour::Endless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + r.contentType + "\r\nConnection: close\r\n\r\n");
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket] {
                // Refilled only while less than 1 MiB waits unsent, so a slow reader does not make
                // the buffer grow without limit. The timer is the socket's child and ends with it.
                if (socket->bytesToWrite() < 1 << 20)
                    socket->write(QByteArray(64 * 1024, 'x'));
            });
            timer->start(1);
            return;
        }
        case Behaviour::CutShort:
            // With a body of 100 bytes and a cutAfter of 10, the client is told 100 and misses 90.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + r.contentType + encoding
                          + "\r\nContent-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n"
                          + r.body.left(r.cutAfter));
            socket->disconnectFromHost();
            return;
        case Behaviour::Redirect:
        case Behaviour::Page:
            break;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n";
        if (r.behaviour == Behaviour::Redirect)
            head += "Location: " + r.location + "\r\n";
        else
            head += "Content-Type: " + r.contentType + encoding + "\r\n";
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + r.body);
        // Closes only after the waiting bytes are sent, unlike the abort() above, which drops
        // them.
        socket->disconnectFromHost();
    });
}

} // namespace vl::test
