#pragma once

#include "platform/net/httpclient.h"

#include <QString>
#include <QStringList>
#include <QList>
#include <functional>

namespace vl {

// The CDDB status of a lookup: 0 nothing found (or identifier only, or a failure), 1 several or inexact
// matches of which the first was read, 2 one exact match.
using CddbStatus = int;

// Client of a CDDB server over its HTTP interface: the disc id and track times of a table of contents, the
// "cddb query" and "cddb read" of the disc, and the server's list of mirror sites. Every request blocks
// until the server has answered or failed; a failure is reported in a message box and yields nothing.
class clsFreeDb
{
public:
    // What the client says of itself in every request. Servers refuse client names they do not know, so
    // user, host and client are settings (keys FreeDBUser, FreeDBHost, FreeDBClient of section Misc); an
    // empty client or version means the program's own title and version.
    struct Hello
    {
        QString user = QStringLiteral("me");
        QString host = QStringLiteral("you");
        QString client;
        QString version;

        // The names set in section Misc of the given vrc.cfg; the defaults for an empty path.
        static Hello fromSettings(const QString &configFile);
    };
    // Where each new client takes its names from; start-up installs a reading of the program's vrc.cfg.
    // No source: the defaults.
    using HelloSource = std::function<Hello()>;
    static void setHelloSource(HelloSource source);

    clsFreeDb();

    QString GetMediaID() const { return m_discId; }
    void SetMediaID(const QString &id) { m_discId = id; }
    QString GetArtistName() const { return m_artist; }
    QString GetAlbumName() const { return m_album; }
    QString GetAlbumCategory() const { return m_category; }
    QString GetAlbumGenre() const { return m_genre.isEmpty() ? m_category : m_genre; }
    int GetAlbumLength() const { return m_albumLength; }
    int GetAlbumTracks() const { return m_trackCount; }
    QString GetAlbumNotes() const { return m_notes; }
    QString GetAlbumYear() const { return m_year; }
    QString GetAlbumRevision() const { return QString::number(m_revision); }
    QString GetTrackName(int i) const;
    int GetTrackTime(int i) const;
    QString GetTrackNotes(int i) const;
    QString GetCdText() const { return m_cdText; }

    // Host (and optional ":port") of the server that query and read go to.
    void FreeDbServer(const QString &host) { m_server = host; }
    void setHello(const Hello &hello) { m_hello = hello; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setCancelToken(HttpClient::CancelToken token) { m_cancel = std::move(token); }
    // Quiet: failures are kept for LastError instead of shown, for a caller that reports them itself (or
    // runs off the user-interface thread).
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // The "FreeDbError: " text of the first failure of the last lookup; empty when none.
    QString LastError() const { return m_lastError; }

    // The MediaToc of the audio CD in the drive; "" when there is no drive, no disc or no readable TOC.
    QString GetMediaTOC(const QString &drive);
    // Disc id and track times from the TOC; unless idOnly, the query and read on the server as well.
    CddbStatus LookupMediaByToc(const QString &toc, bool idOnly);
    // Reads the answer to "cddb read" (a database entry) into the disc fields.
    void ProcessReadMessage(const QString &reply);
    // Mirror sites of the default server: one "site protocol port address lat long description" line each.
    int GetServerSites(QStringList &sites);

    static QString SecondsToTimeString(int seconds);
    void ProtocolError(int code, const QString &text);

    // The host GetServerSites asks: the default CDDB host unless a test points it elsewhere.
    static QString defaultServer();
    static void setDefaultServer(const QString &host); // empty: back to the default host

private:
    static Hello currentHello();
    void CddbQuery();
    void CddbParseQueryReply(const QString &reply);
    // Body of a CDDB reply; "" after a failure, which has been reported.
    QString HttpGetText(const QString &host, const QString &command);
    QString CddbHello() const;
    // Status 0 and nothing of a match kept: the disc id is the computed one again.
    void NoDisc();

    QStringList m_sites;
    QStringList m_trackNames;
    QList<int> m_trackTimes;
    QStringList m_trackNotes;
    QString m_queryArgs;
    CddbStatus m_status = 0;
    QString m_server;
    QString m_toc;
    QString m_discId;
    QString m_computedId;
    QString m_artist;
    QString m_album;
    QString m_category;
    QString m_genre;
    int m_albumLength = 0;
    int m_trackCount = 0;
    QString m_notes;
    QString m_year;
    int m_revision = 0;
    QString m_cdText;

    Hello m_hello = currentHello();
    int m_timeoutMs = 0; // 0: the HTTP client's default
    HttpClient::CancelToken m_cancel;
    bool m_quiet = false;
    QString m_lastError;
};

} // namespace vl
