/*
 * A small HTTP server for tests, together with builders for the HTML it serves. A test adds pages
 * or hanging targets under their exact request target, then points the code under test at host().
 * Each socket's bytes are gathered until the request head is complete; the target is then logged
 * and answered, or left open. The server runs on the event loop of the thread that made it, so a
 * test must keep that loop turning while it waits.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace vl::test {

// The music guide on 127.0.0.1: pages by request target ("/cg/amg.dll?p=amg&sql=1:Bach~C"), 404 for the
// rest, targets that are never answered, and the log of targets asked for.
class WorklistSite : public QObject
{
public:
    WorklistSite()
    {
        // No port is given, so the system picks a free one; host() reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        });
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QString root() const { return QStringLiteral("http://") + host() + u'/'; }

    void addPage(const QByteArray &target, const QByteArray &html) { m_pages[target] = html; }
    // Takes the request and never answers, as a stuck page does.
    void hang(const QByteArray &target) { m_hang.insert(target); }

    QList<QByteArray> requests;

private:
    void serve(QTcpSocket *s)
    {
        // A request may arrive in pieces, so the bytes are kept per socket until the blank line
        // that ends the head.
        m_buffer[s] += s->readAll();
        if (!m_buffer[s].contains("\r\n\r\n"))
            return;
        const QByteArray line = m_buffer[s].left(m_buffer[s].indexOf("\r\n"));
        m_buffer.remove(s);
        const QList<QByteArray> parts = line.split(' ');
        const QByteArray target = parts.value(1);
        // A hanging target asked for again straight after itself is logged once.
        if (!requests.isEmpty() && requests.last() == target && m_hang.contains(target))
            return;
        requests.append(target);
        if (m_hang.contains(target))
            return;
        const auto page = m_pages.constFind(target);
        const QByteArray body = page == m_pages.cend() ? QByteArray("<html><body>Not found</body></html>") : *page;
        const QByteArray status = page == m_pages.cend() ? "404 Not Found" : "200 OK";
        s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Qt sends the pending bytes before it closes the connection.
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QByteArray, QByteArray> m_pages;
    QSet<QByteArray> m_hang;
    QMap<QTcpSocket *, QByteArray> m_buffer;
};

// Page makers of the guide's layouts.
inline QByteArray composerRow(const QString &name, const QString &href, const QString &genre, const QString &dates,
                              const QString &id = QStringLiteral("trlink"),
                              const QString &cls = QStringLiteral("visible"))
{
    // One arg() call fills all places in a single pass, so a "%20" inside href is not taken for a
    // placeholder.
    return QStringLiteral("<tr id=\"%1\" class=\"%2\"><td></td><td></td><td><a href=\"%3\">%4</a></td><td>%5</td>"
                          "<td>%6</td></tr>")
        .arg(id, cls, href, name, genre, dates)
        .toUtf8();
}

inline QByteArray guidePage(const QByteArray &rows, const QByteArray &extra = {})
{
    return "<html><head><title>allmusic</title></head><body>" + extra
         + "<table id=\"ExpansionTable1\"><tr class=\"header\"><td>x</td></tr>" + rows + "</table></body></html>";
}

inline QByteArray workRow(const QString &year, const QString &title, const QString &catGenre, const QString &genre)
{
    return QStringLiteral("<tr class=\"visible\"><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
        .arg(year, title, catGenre, genre)
        .toUtf8();
}

inline QByteArray pagingRow(int pages)
{
    QByteArray links;
    for (int p = 1; p <= pages; ++p)
        links += "<a href=\"#\">" + QByteArray::number(p) + "</a> ";
    return "<div class=\"PagingRow\">" + links + "<a href=\"#\">Next</a></div>";
}

} // namespace vl::test
