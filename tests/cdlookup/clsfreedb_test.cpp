/*
 * Runs clsFreeDb lookups against a local test server and checks both what the caller gets back and
 * which commands went over the wire. A lookup sends a query built from the disc's table of
 * contents and, when the reply names a match, a read for that category and id; the getters then
 * expose the entry. Entries, inexact matches or a fault are loaded into the server before the
 * lookup, and the messages shown to the user are collected in ui. The proxy source and the default
 * server are static settings, so the tests that change them set them back.
 */
#include "cdlookup/clsfreedb.h"
#include "support/cddbtestserver.h"
#include "platform/net/httpclient.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::CddbTestServer;

namespace {

// Start frames of three tracks followed by the lead-out, at 75 frames a second. Track 3, for
// example, lasts (52275 - 31203) / 75 = 280.96 seconds, which is cut to 280.
const QString kToc = QStringLiteral("150 17358 31203 52275");
// The id that belongs to kToc. The tracks start at seconds 2, 231 and 416, whose digits add up to
// 2 + 6 + 11 = 19 (0x13); the playing time is 697 - 2 = 695 seconds (0x02b7); the last byte is the
// track count. A change to kToc means working this out again.
const QString kId = QStringLiteral("1302b703");

QString fixture(const char *name)
{
    QFile f(QStringLiteral(VL_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    // ASSERT cannot be used in a function that returns a value. A file that does not open
    // therefore marks the test as failed but still yields an empty string, and the test runs on.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

class CddbLookup : public ::testing::Test
{
protected:
    void SetUp() override { db.FreeDbServer(server.host()); }

    // Valid only after a lookup of kToc, because the id, the three tracks and the 280 seconds are
    // that disc's own.
    void expectNoDisc() const
    {
        EXPECT_EQ(db.GetArtistName(), QString());
        EXPECT_EQ(db.GetAlbumName(), QString());
        EXPECT_EQ(db.GetAlbumYear(), QString());
        EXPECT_EQ(db.GetAlbumGenre(), QString());
        EXPECT_EQ(db.GetAlbumCategory(), QString());
        EXPECT_EQ(db.GetTrackName(1), QString());
        // A match that came to nothing leaves the disc's own id.
        EXPECT_EQ(db.GetMediaID(), kId);
        // What the disc itself tells stays.
        EXPECT_EQ(db.GetAlbumTracks(), 3);
        EXPECT_EQ(db.GetTrackTime(3), 280);
    }

    // Members are destroyed in reverse order, so db goes before the server it was pointed at, and
    // ui goes last.
    test::ScriptedInteractive ui;
    CddbTestServer server;
    clsFreeDb db;
};

TEST_F(CddbLookup, ExactMatchFillsTheDisc)
{
    server.addEntry(QStringLiteral("classical"), kId, fixture("symphony.xmcd"));
    // One exact match gives 2; several exact matches or an inexact one give 1 in the tests below,
    // and 0 means no entry was read.
    ASSERT_EQ(db.LookupMediaByToc(kToc, false), 2);

    EXPECT_EQ(db.GetMediaID(), kId);
    EXPECT_EQ(db.GetArtistName(), QStringLiteral("Orchestre de la Suisse Romande"));
    EXPECT_EQ(db.GetAlbumName(), QStringLiteral("Saint-Saëns: Symphonie nº 3 \"avec orgue\""));
    EXPECT_EQ(db.GetAlbumCategory(), QStringLiteral("classical"));
    EXPECT_EQ(db.GetAlbumGenre(), QStringLiteral("Classical"));
    EXPECT_EQ(db.GetAlbumYear(), QStringLiteral("1998"));
    EXPECT_EQ(db.GetAlbumRevision(), QStringLiteral("4"));
    EXPECT_EQ(db.GetAlbumNotes(),
              QStringLiteral("Recorded live in Geneva.\r\nRemastered 1998. Booklet notes in French and English."));
    // The length counts from frame 0: 52275 / 75 = 697. It is therefore more than the sum of the
    // track times, 229 + 184 + 280 = 693.
    EXPECT_EQ(db.GetAlbumLength(), 697);
    EXPECT_EQ(db.GetAlbumTracks(), 3);
    EXPECT_EQ(db.GetTrackName(1), QStringLiteral("Adagio - Allegro moderato"));
    EXPECT_EQ(db.GetTrackName(2), QStringLiteral("Poco adagio, with a title long enough that the submitting "
                                                 "program had to continue it on a second line"));
    EXPECT_EQ(db.GetTrackName(3), QStringLiteral("Allegro moderato - Presto - Maestoso"));
    // One past the last track gives an empty string.
    EXPECT_EQ(db.GetTrackName(4), QString());
    EXPECT_EQ(db.GetTrackNotes(2), QStringLiteral("Organ: A. Player\r\nSoloist"));
    EXPECT_EQ(db.GetTrackTime(1), 229);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();

    // ASSERT, because the checks below index into the recorded requests and commands.
    ASSERT_EQ(server.commands().size(), 2);
    // The query ends with the disc length in seconds (697), not with the lead-out frame 52275 that
    // ends kToc. The hello fields are the defaults, as setHello was not called.
    EXPECT_TRUE(server.requests[0].target.endsWith(
        "/~cddb/cddb.cgi?cmd=cddb+query+1302b703+3+150+17358+31203+697&hello=me+you+Velloran+0.1.0&proto=5"))
        << server.requests[0].target.toStdString();
    EXPECT_EQ(server.commands()[1],
              QStringList({QStringLiteral("cddb"), QStringLiteral("read"), QStringLiteral("classical"), kId}));
    EXPECT_EQ(server.requests.last().userAgent, QByteArray("uFreedb"));
}

TEST_F(CddbLookup, LineFeedOnlyRepliesReadTheSame)
{
    // The notes must still break with \r\n although the reply's own lines end in \n alone, so
    // their line breaks cannot be taken over from the reply.
    server.setLfOnly(true);
    server.addEntry(QStringLiteral("classical"), kId, fixture("symphony.xmcd"));
    ASSERT_EQ(db.LookupMediaByToc(kToc, false), 2);
    EXPECT_EQ(db.GetAlbumName(), QStringLiteral("Saint-Saëns: Symphonie nº 3 \"avec orgue\""));
    EXPECT_EQ(db.GetTrackName(3), QStringLiteral("Allegro moderato - Presto - Maestoso"));
    EXPECT_EQ(db.GetAlbumNotes(),
              QStringLiteral("Recorded live in Geneva.\r\nRemastered 1998. Booklet notes in French and English."));
}

TEST_F(CddbLookup, SeveralExactMatchesReadTheFirst)
{
    // TTITLE keys count from 0, so TTITLE0 is track 1. DTITLE holds artist and album, split at the
    // " / ".
    server.addEntry(QStringLiteral("classical"), kId, QStringLiteral("DTITLE=First / Listed\nTTITLE0=a\n"));
    server.addEntry(QStringLiteral("misc"), kId, QStringLiteral("DTITLE=Second / Listed\nTTITLE0=b\n"));
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 1);
    EXPECT_EQ(db.GetArtistName(), QStringLiteral("First"));
    EXPECT_EQ(db.GetAlbumCategory(), QStringLiteral("classical"));
    // No genre in the entry: the category stands in.
    EXPECT_EQ(db.GetAlbumGenre(), QStringLiteral("classical"));
    EXPECT_EQ(db.GetMediaID(), kId);
}

TEST_F(CddbLookup, InexactMatchReadsTheMatchedDisc)
{
    const QString other = QStringLiteral("1302b804");
    // Two candidates are offered and the first one listed is taken; the jazz disc must not be
    // read.
    server.addInexact(kId, QStringLiteral("classical"), other, QStringLiteral("Near / Match"));
    server.addInexact(kId, QStringLiteral("jazz"), QStringLiteral("1302b905"), QStringLiteral("Far / Match"));
    server.addEntry(QStringLiteral("classical"), other, QStringLiteral("DTITLE=Near / Match\nDYEAR=1975\n"));
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 1);
    // The id is now that of the matched disc, no longer the one computed from kToc.
    EXPECT_EQ(db.GetMediaID(), other);
    EXPECT_EQ(db.GetAlbumName(), QStringLiteral("Match"));
    EXPECT_EQ(db.GetAlbumYear(), QStringLiteral("1975"));
    ASSERT_EQ(server.commands().size(), 2);
    EXPECT_EQ(server.commands()[1].mid(2), QStringList({QStringLiteral("classical"), other}));
}

TEST_F(CddbLookup, UnknownDiscIsNotFound)
{
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    expectNoDisc();
    EXPECT_EQ(server.commands().size(), 1); // no read after "no match"
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(CddbLookup, MatchWithoutEntryIsNotFound)
{
    // The query names a disc for which no entry was added, so the read that follows finds nothing.
    // That counts as not found, without a message, unlike the faults further down.
    server.addInexact(kId, QStringLiteral("classical"), QStringLiteral("1302b804"), QStringLiteral("Gone / Away"));
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    expectNoDisc();
    EXPECT_EQ(server.commands().size(), 2);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(CddbLookup, ServerTextsTravelEscaped)
{
    // A category from the server must not add parameters to the next request.
    server.addInexact(kId, QStringLiteral("rock&cmd=sites"), QStringLiteral("1302b804"), QStringLiteral("X / Y"));
    clsFreeDb::Hello hello;
    hello.user = QStringLiteral("collector@example.org");
    hello.host = QStringLiteral("desk");
    // The hello fields are separated by spaces, so a space inside one would shift those after it.
    // The outer spaces are trimmed and the inner one becomes an underscore: "My_Client".
    hello.client = QStringLiteral(" My Client ");
    hello.version = QStringLiteral("2.0");
    db.setHello(hello);
    // No entry stands behind the match, so the status is 0; the two requests sent on the way are
    // what is tested.
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    ASSERT_EQ(server.commands().size(), 2);
    EXPECT_EQ(server.requests[0].hello, QStringList({QStringLiteral("collector@example.org"), QStringLiteral("desk"),
                                                     QStringLiteral("My_Client"), QStringLiteral("2.0")}));
    // With a bare & the category would end at "rock" and a second cmd parameter would follow it.
    EXPECT_EQ(server.commands()[1], QStringList({QStringLiteral("cddb"), QStringLiteral("read"),
                                                 QStringLiteral("rock&cmd=sites"), QStringLiteral("1302b804")}));
    EXPECT_EQ(server.requests.last().proto, QStringLiteral("5"));
}

struct FailureCase
{
    const char *name;
    CddbTestServer::Fault fault;
    const char *message;
    // 1 when the lookup stops at the query, 2 when it gets as far as the read.
    int commands;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class CddbFailure : public CddbLookup, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(CddbFailure, IsReportedAndGivesNoDisc)
{
    const FailureCase &c = GetParam();
    server.setFault(c.fault);
    server.addEntry(QStringLiteral("classical"), kId, fixture("symphony.xmcd"));
    // In milliseconds. The no_answer case expects "0.2 seconds" in its text, so the two have to
    // change together.
    db.setTimeout(200);
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    expectNoDisc();
    // Comparing the whole list also proves that the failure is reported exactly once.
    EXPECT_EQ(ui.messages(), QStringList(QString::fromUtf8(c.message)));
    // value(0) gives a default entry when nothing was shown, so the check fails without reading
    // past the end of the list.
    EXPECT_EQ(ui.shown().value(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(server.commands().size(), c.commands);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Server, CddbFailure,
    ::testing::Values(
        FailureCase{"refused_client", CddbTestServer::Fault::RefuseAll, "FreeDbError: 500\r\nUnknown developer email",
                    1},
        FailureCase{"web_page", CddbTestServer::Fault::HtmlPage,
                    "FreeDbError: 404\r\nThe server sent a web page instead of a CDDB reply.", 1},
        FailureCase{"read_refused", CddbTestServer::Fault::ReadError, "FreeDbError: 402\r\nServer error.", 2},
        FailureCase{"read_without_end", CddbTestServer::Fault::ReadWithoutEnd,
                    "FreeDbError: 210\r\nThe server's reply is incomplete: it was cut before its end.", 2},
        FailureCase{"bare_match", CddbTestServer::Fault::BareMatch,
                    "FreeDbError: 200\r\nThe server's reply is incomplete: it names no disc.", 1},
        FailureCase{"no_answer", CddbTestServer::Fault::NeverAnswer,
                    "FreeDbError: 4\r\nThe server did not answer within 0.2 seconds.", 1}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(CddbLookup, UnreachableServerIsReported)
{
    // Listening on port 0 lets the system pick a free port. Once the socket is closed nothing
    // answers there, so the connection fails at once instead of running into the timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    db.FreeDbServer(QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(QStringLiteral("FreeDbError: 1\r\n"))) << ui.messages()[0].toStdString();

    // Messages pile up in ui, and the last check compares the whole list.
    ui.clear();
    db.FreeDbServer(QString());
    EXPECT_EQ(db.LookupMediaByToc(kToc, false), 0);
    EXPECT_EQ(ui.messages(), QStringList(QStringLiteral("FreeDbError: 0\r\nThe CDDB server name \"\" is not valid.")));
}

TEST_F(CddbLookup, RequestsGoThroughTheConfiguredProxy)
{
    // The test server stands in as the proxy: it receives the full address of the server.
    server.addEntry(QStringLiteral("classical"), kId, fixture("symphony.xmcd"));
    // host() has the form address:port; section(':', 1) takes the part after the colon.
    const quint16 port = quint16(server.host().section(u':', 1).toUInt());
    HttpClient::setProxySource([port] {
        HttpProxy p;
        p.enabled = true;
        p.address = QStringLiteral("127.0.0.1");
        p.port = port;
        return p;
    });
    // Names under .invalid never resolve, so the lookup can succeed only by way of the proxy.
    db.FreeDbServer(QStringLiteral("cddb.example.invalid"));
    const int status = db.LookupMediaByToc(kToc, false);
    // Reset before the checks: a failing ASSERT leaves the test at once and would keep the proxy
    // set for the tests that run after it.
    HttpClient::setProxySource({});

    EXPECT_EQ(status, 2);
    ASSERT_EQ(server.commands().size(), 2);
    EXPECT_TRUE(server.requests[0].target.startsWith("http://cddb.example.invalid/~cddb/cddb.cgi?cmd=cddb+query"))
        << server.requests[0].target.toStdString();
    EXPECT_EQ(db.GetArtistName(), QStringLiteral("Orchestre de la Suisse Romande"));
}

TEST_F(CddbLookup, NextLookupStartsFromNothing)
{
    server.addEntry(QStringLiteral("classical"), kId, fixture("symphony.xmcd"));
    ASSERT_EQ(db.LookupMediaByToc(kToc, false), 2);
    // A two-track disc the server has no entry for. Its own track count is filled in, while all
    // texts of the first disc must be gone and the revision is back at "0".
    EXPECT_EQ(db.LookupMediaByToc(QStringLiteral("150 20000 40000"), false), 0);
    EXPECT_EQ(db.GetArtistName(), QString());
    EXPECT_EQ(db.GetAlbumRevision(), QStringLiteral("0"));
    EXPECT_EQ(db.GetAlbumNotes(), QString());
    EXPECT_EQ(db.GetTrackNotes(2), QString());
    EXPECT_EQ(db.GetTrackName(1), QString());
    EXPECT_EQ(db.GetAlbumTracks(), 2);
}

class ServerSites : public ::testing::Test
{
protected:
    void SetUp() override { clsFreeDb::setDefaultServer(server.host()); }
    // The default server is shared by all clsFreeDb objects, so it must not outlive the test
    // server it points to.
    void TearDown() override { clsFreeDb::setDefaultServer({}); }

    test::ScriptedInteractive ui;
    CddbTestServer server;
};

TEST_F(ServerSites, KeepsTheHttpSitesOfTheDefaultServer)
{
    // Three sites are offered; the cddbp line is dropped and the two http lines are kept whole, in
    // their order.
    server.setSites({QStringLiteral("gnudb.gnudb.org cddbp 8880 - N000.00 W000.00 Main server"),
                     QStringLiteral("gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Main server"),
                     QStringLiteral("mirror1 http 80 /~cddb/cddb.cgi N037.23 W122.01 Fremont, CA USA")});
    clsFreeDb db;
    db.FreeDbServer(QStringLiteral("elsewhere.invalid")); // the list always comes from the default server
    QStringList sites;
    EXPECT_EQ(db.GetServerSites(sites), 2);
    EXPECT_EQ(sites, QStringList({QStringLiteral("gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Main server"),
                                  QStringLiteral("mirror1 http 80 /~cddb/cddb.cgi N037.23 W122.01 Fremont, CA USA")}));
    ASSERT_EQ(server.commands().size(), 1);
    EXPECT_EQ(server.commands()[0].value(0), QStringLiteral("sites"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ServerSites, NoListGivesNoSites)
{
    struct Case
    {
        CddbTestServer::Fault fault;
        QStringList messages;
    };
    const Case cases[] = {
        {CddbTestServer::Fault::None, {}}, // 401: the server keeps no list
        {CddbTestServer::Fault::RefuseAll, {QStringLiteral("FreeDbError: 500\r\nUnknown developer email")}},
        {CddbTestServer::Fault::HtmlPage,
         {QStringLiteral("FreeDbError: 404\r\nThe server sent a web page instead of a CDDB reply.")}},
    };
    for (const Case &c : cases) {
        // The cases share one ui, so the messages of the case before have to go first.
        ui.clear();
        server.setFault(c.fault);
        clsFreeDb db;
        // Starts with an entry in it to show that the list is emptied even when no sites arrive.
        QStringList sites{QStringLiteral("stale")};
        EXPECT_EQ(db.GetServerSites(sites), 0);
        EXPECT_TRUE(sites.isEmpty());
        EXPECT_EQ(ui.messages(), c.messages);
    }
}

} // namespace
