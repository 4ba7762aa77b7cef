#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

namespace vl::test {

// A CDDB server on 127.0.0.1 speaking HTTP and the CDDB protocol ("cddb query", "cddb read", "sites") from
// entries the test gives it, plus the faults a real server shows.
class CddbTestServer : public QObject
{
public:
    enum class Fault {
        None,
        RefuseAll,      // every command: 500 Unknown developer email
        HtmlPage,       // HTTP 404 with a web page
        ReadError,      // queries answer, reads fail with 402
        NeverAnswer,    // takes the connection and stays silent
        DripFeed,       // answers a few bytes at a time
        Oversized,      // answers with megabytes of text after the reply
        DropConnection, // closes the connection without a word
        BareMatch,      // queries answer "200 " and nothing more
        ReadWithoutEnd, // reads answer with half the entry and no final "." line
    };

    struct Request
    {
        QByteArray target;   // the request target as sent
        QStringList command; // cmd, split into words and decoded
        QStringList hello;
        QString proto;
        QByteArray userAgent;
    };

    CddbTestServer();

    QString host() const; // "127.0.0.1:port"

    // An entry of the database: xmcd lines (LF or CR LF), without the reply header and the final ".".
    void addEntry(const QString &category, const QString &discId, const QString &xmcd);
    // A close match offered for a disc id the server does not hold.
    void addInexact(const QString &queriedId, const QString &category, const QString &discId, const QString &title);
    void setSites(const QStringList &lines) { m_sites = lines; }
    void setFault(Fault f) { m_fault = f; }
    void setLfOnly(bool lfOnly) { m_lfOnly = lfOnly; }
    // A web page served for a request whose path (without the leading "/") is `path`; with page > 0 only
    // for the request whose query carries "page=<page>". Paths without a page are 404.
    void addPage(const QString &path, const QByteArray &html, int page = 0);
    // Base address for pages: "http://127.0.0.1:port/".
    QString root() const;

    // Every request as it came, and the commands they carried. Qt sends a GET again when the server
    // closes the connection as it answers, so a request repeated at once is one command.
    QList<Request> requests;
    QList<QStringList> commands() const;

private:
    struct Entry
    {
        QString category;
        QString discId;
        QStringList lines;
    };
    struct Inexact
    {
        QString category;
        QString discId;
        QString title;
    };

    void serve(class QTcpSocket *socket);
    QByteArray answer(const Request &r, int &httpStatus);
    QByteArray pageFor(const QByteArray &target, int &httpStatus) const;
    QString cddbReply(const Request &r);
    static QString titleOf(const Entry &e);

    QTcpServer m_server;
    QList<Entry> m_entries;
    QMultiMap<QString, Inexact> m_inexact;
    QStringList m_sites;
    Fault m_fault = Fault::None;
    bool m_lfOnly = false;
    QMap<QString, QByteArray> m_pages;
};

} // namespace vl::test
