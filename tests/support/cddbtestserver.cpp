/*
 * A small HTTP server on the local machine that plays a CDDB server and its web site for tests.
 * Each connection carries one request, which is parsed, recorded and then answered either from the
 * stored pages or, for targets containing "/~cddb/", by the command protocol working on the stored
 * entries. The fault that is set can spoil the exchange at several stages: no answer, a dropped or
 * slow connection, too much data, or a wrong reply. Entries and pages have to be added before the
 * request that asks for them.
 */
#include "support/cddbtestserver.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace vl::test {

namespace {
// Splits at the plus signs before undoing the percent encoding, so an encoded plus (%2B) stays
// inside its word: "a+b%2Bc" gives "a" and "b+c".
QStringList decodedWords(const QByteArray &value)
{
    QStringList words;
    for (const QByteArray &w : value.split('+'))
        words.append(QString::fromUtf8(QByteArray::fromPercentEncoding(w)));
    return words;
}
} // namespace

CddbTestServer::CddbTestServer()
{
    // Port 0 lets the system pick a free port, which host() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *s = m_server.nextPendingConnection())
            serve(s);
    });
}

QString CddbTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

// Neighbouring requests with the same target count as one, so a repeated attempt doesn't show up
// as a new command. Targets A, A, B, A give three commands.
QList<QStringList> CddbTestServer::commands() const
{
    QList<QStringList> result;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (i == 0 || requests[i].target != requests[i - 1].target)
            result.append(requests[i].command);
    }
    return result;
}

void CddbTestServer::addEntry(const QString &category, const QString &discId, const QString &xmcd)
{
    QStringList lines = xmcd.split(u'\n');
    for (QString &l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    // Trailing empty lines go, because cddbReply() adds the last line break and the terminating
    // dot itself.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_entries.append({category, discId, lines});
}

void CddbTestServer::addInexact(const QString &queriedId, const QString &category, const QString &discId,
                                const QString &title)
{
    m_inexact.insert(queriedId, {category, discId, title});
}

void CddbTestServer::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    // A request can arrive in pieces, each with its own readyRead. Buffer and flag are therefore
    // shared between the runs of the lambda.
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, answered] {
        if (*answered)
            return; // one request per connection
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray headers = buffer->left(end);
        *answered = true;
        const QList<QByteArray> head = headers.split('\n');
        // Lines were split at the line feed alone, so trimming removes the carriage return.
        // value() gives an empty element for a malformed request line where an index would be out
        // of range.
        const QList<QByteArray> requestLine = head.value(0).trimmed().split(' ');
        Request r;
        r.target = requestLine.value(1);
        for (const QByteArray &h : head) {
            if (h.toLower().startsWith("user-agent:"))
                r.userAgent = h.mid(11).trimmed();
        }
        const QByteArray query = r.target.mid(r.target.indexOf('?') + 1);
        for (const QByteArray &pair : query.split('&')) {
            const qsizetype eq = pair.indexOf('=');
            const QByteArray key = pair.left(eq), value = pair.mid(eq + 1);
            if (key == "cmd")
                r.command = decodedWords(value);
            else if (key == "hello")
                r.hello = decodedWords(value);
            else if (key == "proto")
                r.proto = QString::fromLatin1(value);
        }
        // Recorded before any fault acts, so a test also sees the requests that get no answer.
        requests.append(r);
        // The connection stays open, so it's up to the client to give up waiting.
        if (m_fault == Fault::NeverAnswer)
            return;
        if (m_fault == Fault::DropConnection) {
            socket->abort();
            return;
        }
        // pageFor() and answer() take this by reference and change it to 404 when they refuse.
        int status = 200;
        const bool page = !r.target.contains("/~cddb/");
        QByteArray body = page ? pageFor(r.target, status) : answer(r, status);
        // Added before the headers are built, so Content-Length states the real size, over 6 MiB.
        if (m_fault == Fault::Oversized)
            body += QByteArray(6 * 1024 * 1024, 'x');
        const QByteArray type = page ? "text/html; charset=UTF-8" : "text/plain; charset=ISO-8859-1";
        const QByteArray out = "HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found")
                             + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                             + "\r\nConnection: close\r\n\r\n" + body;
        if (m_fault != Fault::DripFeed) {
            socket->write(out);
            // The socket closes only after the written bytes have gone out, unlike abort() above.
            socket->disconnectFromHost();
            return;
        }
        // Sends 16 bytes every 10 ms, so a 400-byte answer takes 25 ticks, about a quarter of a
        // second. The timer belongs to the socket and goes with it.
        auto rest = std::make_shared<QByteArray>(out);
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket, [socket, rest, drip] {
            socket->write(rest->left(16));
            rest->remove(0, 16);
            if (rest->isEmpty()) {
                drip->stop();
                socket->disconnectFromHost();
            }
        });
        drip->start(10);
    });
}

void CddbTestServer::addPage(const QString &path, const QByteArray &html, int page)
{
    // The key has to match the one pageFor() builds: the path without its leading slash, with the
    // page number only when it is above zero.
    m_pages.insert(page > 0 ? path + QStringLiteral("?page=%1").arg(page) : path, html);
}

QString CddbTestServer::root() const
{
    return QStringLiteral("http://%1/").arg(host());
}

QByteArray CddbTestServer::pageFor(const QByteArray &target, int &httpStatus) const
{
    const qsizetype q = target.indexOf('?');
    // The leading slash is cut off, and of the query only the page counts: "/search?q=x&page=2"
    // looks up "search?page=2".
    const QString path = QString::fromUtf8(target.left(q < 0 ? target.size() : q).mid(1));
    QString key = path;
    if (q >= 0) {
        for (const QByteArray &pair : target.mid(q + 1).split('&')) {
            if (pair.startsWith("page="))
                key = path + QStringLiteral("?page=") + QString::fromLatin1(pair.mid(5));
        }
    }
    if (m_pages.contains(key))
        return m_pages.value(key);
    httpStatus = 404;
    return "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>";
}

QByteArray CddbTestServer::answer(const Request &r, int &httpStatus)
{
    if (m_fault == Fault::HtmlPage) {
        httpStatus = 404;
        return "<!DOCTYPE html>\r\n<html><head><title>404 Not Found</title></head>\r\n"
               "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\r\n";
    }
    // Replies are put together with bare line feeds and converted here in one place, unless the
    // test wants them left so. Latin-1 matches the charset that serve() announces.
    QString reply = cddbReply(r);
    if (!m_lfOnly)
        reply.replace(u'\n', QStringLiteral("\r\n"));
    return reply.toLatin1();
}

// A long title may be spread over several DTITLE lines, which are joined without a separator:
// "Twelve Pre" and "ludes" give "Twelve Preludes".
QString CddbTestServer::titleOf(const Entry &e)
{
    QString t;
    for (const QString &l : e.lines) {
        if (l.startsWith(QStringLiteral("DTITLE=")))
            t += l.mid(7);
    }
    return t;
}

// The checks run from general to particular: refusal, handshake, then the command. Replies of more
// than one line end with a dot on a line of its own.
QString CddbTestServer::cddbReply(const Request &r)
{
    if (m_fault == Fault::RefuseAll)
        return QStringLiteral("500 Unknown developer email\n");
    if (r.hello.size() != 4 || r.proto.isEmpty())
        return QStringLiteral("409 No handshake\n");
    const QStringList &c = r.command;
    const QString list = QStringLiteral("(until terminating `.')\n");

    if (c.value(0) == QStringLiteral("sites")) {
        if (m_sites.isEmpty())
            return QStringLiteral("401 No site information available.\n");
        return QStringLiteral("210 OK, site information follows ") + list + m_sites.join(u'\n')
             + QStringLiteral("\n.\n");
    }
    if (c.value(0) != QStringLiteral("cddb"))
        return QStringLiteral("500 Unrecognized command.\n");

    if (c.value(1) == QStringLiteral("query")) {
        if (m_fault == Fault::BareMatch)
            return QStringLiteral("200 \n");
        bool ok = false;
        const int n = c.value(3).toInt(&ok);
        // The words are cddb, query, the ID, the track count n, n offsets and one more number, so
        // two tracks need seven. A count that parsed also means that c[2] exists.
        if (!ok || c.size() != 4 + n + 1)
            return QStringLiteral("500 Command syntax error: incorrect number of arguments.\n");
        const QString id = c[2];
        QList<Entry> exact;
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.discId == id)
                exact.append(e);
        }
        // One exact match is answered on the status line itself, several as a list. Inexact ones
        // are considered only when there is no exact match.
        if (exact.size() == 1)
            return QStringLiteral("200 %1 %2 %3\n").arg(exact[0].category, id, titleOf(exact[0]));
        if (exact.size() > 1) {
            QString s = QStringLiteral("210 Found exact matches, list follows ") + list;
            for (const Entry &e : exact)
                s += QStringLiteral("%1 %2 %3\n").arg(e.category, e.discId, titleOf(e));
            return s + QStringLiteral(".\n");
        }
        const QList<Inexact> close = m_inexact.values(id);
        if (!close.isEmpty()) {
            QString s = QStringLiteral("211 Found inexact matches, list follows ") + list;
            for (auto it = close.crbegin(); it != close.crend(); ++it) // in the order they were added
                s += QStringLiteral("%1 %2 %3\n").arg(it->category, it->discId, it->title);
            return s + QStringLiteral(".\n");
        }
        return QStringLiteral("202 No match for disc ID %1.\n").arg(id);
    }

    if (c.value(1) == QStringLiteral("read")) {
        if (c.size() != 4)
            return QStringLiteral("500 Command syntax error.\n");
        if (m_fault == Fault::ReadError)
            return QStringLiteral("402 Server error.\n");
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.category == c[2] && e.discId == c[3]) {
                // Sends the first half of the lines, rounded down, without the final dot: of seven
                // lines, three.
                if (m_fault == Fault::ReadWithoutEnd)
                    return QStringLiteral("210 %1 %2 CD database entry follows ").arg(e.category, e.discId) + list
                         + e.lines.mid(0, e.lines.size() / 2).join(u'\n') + QStringLiteral("\n");
                return QStringLiteral("210 %1 %2 CD database entry follows ").arg(e.category, e.discId) + list
                     + e.lines.join(u'\n') + QStringLiteral("\n.\n");
            }
        }
        return QStringLiteral("401 %1 %2 No such CD entry in database.\n").arg(c[2], c[3]);
    }
    return QStringLiteral("500 Unrecognized command.\n");
}

} // namespace vl::test
