/*
 * Checks ScanCdLookup from the drive to the finished disc and track rows. A fake drive supplies
 * the table of contents, a clsFreeDb client works out the disc id from it and asks a local test
 * server, and the test inspects the DiscResults. Each test first prepares the server with entries
 * or a fault and then calls scan(). The cases cover matches, an unknown disc, server failures, an
 * unreadable disc and cancelling.
 */
#include "cdlookup/clsfreedb.h"
#include "cdlookup/scancdlookup.h"
#include "support/cddbfixtures.h"
#include "support/cddbtestserver.h"
#include "support/fakecdrom.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::CddbTestServer;
using vl::test::FakeCdRom;

namespace {

// The fake drive holds its disc under this exact text and scan() passes the same text, so the two
// have to agree.
const QString kDrive = QStringLiteral("/dev/sr0 (Audio CD)");

// The server is declared before the client and is therefore destroyed after it. The cancel token
// is shared: the client holds a copy of the pointer, so setting the flag reaches a request already
// under way.
class CdScan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The disc has to be in the drive before GetMediaTOC reads it two lines further down.
        drives.discs.insert(kDrive, FakeCdRom::toc(test::twelveTrackStarts(), test::kTwelveTrackLeadOut));
        // The expected id is worked out from the same table of contents that the scan will read,
        // so the tests can register entries under it without a fixed id.
        clsFreeDb idOnly;
        idOnly.LookupMediaByToc(idOnly.GetMediaTOC(kDrive), true);
        discId = idOnly.GetMediaID();
        client.FreeDbServer(server.host());
        client.setQuiet(true);
        client.setCancelToken(cancel);
    }

    // The cancel flag goes to the scan itself as well as to the client, which got it in SetUp.
    DiscResults scan() { return ScanCdLookup(client, kDrive, *cancel, {}); }

    test::ScriptedInteractive ui; // any message box fails the test
    FakeCdRom drives;
    CddbTestServer server;
    clsFreeDb client;
    HttpClient::CancelToken cancel = std::make_shared<std::atomic_bool>(false);
    QString discId;
};

TEST_F(CdScan, AnExactMatchGivesOneDiscWithTwelveTracks)
{
    server.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
    const DiscResults r = scan();
    ASSERT_EQ(r.rsDiscs.size(), 1);
    EXPECT_EQ(r.rsDiscs[0].ItemID, 1);
    EXPECT_EQ(r.rsDiscs[0].Tag, 1);
    EXPECT_EQ(r.rsDiscs[0].Title, QStringLiteral("Twelve Preludes"));
    EXPECT_EQ(r.rsDiscs[0].DiscId, discId);
    EXPECT_EQ(r.scannedId, discId);
    ASSERT_EQ(r.rsDiscTracks.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(r.rsDiscTracks[i].ItemID, 1);
        // Rows are counted from 0 and track numbers from 1.
        EXPECT_EQ(r.rsDiscTracks[i].TrackNbr, i + 1);
        EXPECT_EQ(r.rsDiscTracks[i].TrackName, QStringLiteral("Prelude %1").arg(i + 1));
    }
    // (18000 - 150) / 75 = 238 seconds
    EXPECT_EQ(r.rsDiscTracks[0].TrackLen, QStringLiteral("03.58"));
    EXPECT_EQ(r.status, QStringLiteral("FreeDB: 1 item(s) found. "));
}

TEST_F(CdScan, AnInexactMatchReadsTheFirstListed)
{
    // The entry exists only under another id, so the query for the scanned disc can find it only
    // through the inexact list.
    server.addEntry(QStringLiteral("classical"), QStringLiteral("0a0b0c0d"), test::twelveTrackEntry());
    server.addInexact(discId, QStringLiteral("classical"), QStringLiteral("0a0b0c0d"), QStringLiteral("Near"));
    const DiscResults r = scan();
    ASSERT_EQ(r.rsDiscs.size(), 1);
    // The row carries the id of the entry that was read, not the id of the disc in the drive.
    EXPECT_EQ(r.rsDiscs[0].DiscId, QStringLiteral("0a0b0c0d"));
    EXPECT_EQ(r.rsDiscTracks.size(), 12);
}

// A disc the server does not know can still be named and imported.
TEST_F(CdScan, AnUnknownDiscGivesAnUntitledDiscWithTheTocLengths)
{
    // No entry was added, so the server does not know the disc.
    const DiscResults r = scan();
    ASSERT_EQ(r.rsDiscs.size(), 1);
    EXPECT_EQ(r.rsDiscs[0].Title, QString());
    EXPECT_EQ(r.rsDiscs[0].DiscId, discId);
    EXPECT_EQ(r.rsDiscs[0].Tag, 1);
    ASSERT_EQ(r.rsDiscTracks.size(), 12);
    EXPECT_EQ(r.rsDiscTracks[11].TrackName, QString());
    EXPECT_EQ(r.rsDiscTracks[0].TrackLen, QStringLiteral("03.58"));
    // The status counts what the server found, not the rows: one untitled disc is in the results,
    // yet the count is 0.
    EXPECT_EQ(r.status, QStringLiteral("FreeDB: 0 item(s) found. "));
}

// A failure leaves no disc and no track, and says why on the status line.
TEST_F(CdScan, FailuresLeaveNothingAndTellWhy)
{
    // The statuses are compared as beginnings, because the text after a dropped connection is not
    // fixed here.
    const struct
    {
        CddbTestServer::Fault fault;
        const char *status;
    } cases[] = {
        {CddbTestServer::Fault::RefuseAll, "FreeDbError: 500 Unknown developer email"},
        {CddbTestServer::Fault::HtmlPage, "FreeDbError: 404 The server sent a web page instead of a CDDB reply."},
        {CddbTestServer::Fault::ReadError, "FreeDbError: 402 Server error."},
        {CddbTestServer::Fault::Oversized, "FreeDbError: 413 The server's reply is larger than 1024 KB."},
        {CddbTestServer::Fault::DropConnection, "FreeDbError: "},
    };
    // With a matching entry in place, empty results can come only from the fault.
    server.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
    for (const auto &c : cases) {
        server.setFault(c.fault);
        const DiscResults r = scan();
        EXPECT_TRUE(r.rsDiscs.isEmpty()) << c.status;
        EXPECT_TRUE(r.rsDiscTracks.isEmpty()) << c.status;
        EXPECT_TRUE(r.scannedId.isEmpty()) << c.status;
        EXPECT_TRUE(r.status.startsWith(QString::fromLatin1(c.status))) << r.status.toStdString();
    }
}

TEST_F(CdScan, ASilentServerEndsInTheTimeOut)
{
    server.setFault(CddbTestServer::Fault::NeverAnswer);
    client.setTimeout(300);
    const DiscResults r = scan();
    EXPECT_TRUE(r.rsDiscs.isEmpty());
    // The space after the 4 matters: without it, replies such as 402 or 404 would pass as a
    // time-out.
    EXPECT_TRUE(r.status.startsWith(QStringLiteral("FreeDbError: 4 "))) << r.status.toStdString();
}

TEST_F(CdScan, ADripFedReplyIsReadWhole)
{
    server.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
    server.setFault(CddbTestServer::Fault::DripFeed);
    const DiscResults r = scan();
    ASSERT_EQ(r.rsDiscs.size(), 1);
    // value() returns a default row for an index out of range, so a reply cut short fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(r.rsDiscTracks.value(11).TrackName, QStringLiteral("Prelude 12"));
}

TEST_F(CdScan, NoReadableTocStopsBeforeTheServer)
{
    for (const QString &drive : {QStringLiteral("/dev/sr1 (NOT Audio)"), QString()}) {
        const DiscResults r = ScanCdLookup(client, drive, *cancel, {});
        EXPECT_EQ(r.status, QStringLiteral("CD-ROM ERROR: unable to read TOC..."));
        EXPECT_TRUE(r.rsDiscs.isEmpty());
    }
    drives.failNextReads = 1; // the disc was taken out after Refresh
    EXPECT_EQ(scan().status, QStringLiteral("CD-ROM ERROR: unable to read TOC..."));
    // One check for all three attempts: neither the two drives without a disc nor the failed read
    // led to a request.
    EXPECT_TRUE(server.requests.isEmpty());
}

// The cancel token ends a request the server holds at once, not at the time-out.
TEST_F(CdScan, ACancelEndsAHeldRequestAtOnce)
{
    server.setFault(CddbTestServer::Fault::NeverAnswer);
    DiscResults r;
    // The scan blocks its own thread, which leaves this one free to run the event loop. The worker
    // writes to r by reference, so r is read only after wait() has returned.
    QThread *worker = QThread::create([&] { r = scan(); });
    QElapsedTimer clock;
    clock.start();
    worker->start();
    // Cancelling waits until the request has arrived, since an earlier cancel would test the case
    // of the next test instead. The limit keeps a failing run from hanging.
    while (server.requests.isEmpty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    *cancel = true;
    // The clock is not restarted, so at least ten of the twenty seconds remain for the worker to
    // end.
    while (!worker->isFinished() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(client.LastError().startsWith(QStringLiteral("FreeDbError: 5"))) << client.LastError().toStdString();
    EXPECT_TRUE(r.rsDiscs.isEmpty());
    EXPECT_TRUE(r.rsDiscTracks.isEmpty());
}

TEST_F(CdScan, ACancelBeforeTheQueryAsksNothing)
{
    // Only the flag passed to the scan is set; the client's own token stays false. The scan must
    // therefore check its argument before it sends anything.
    const std::atomic_bool set = true;
    const DiscResults r = ScanCdLookup(client, kDrive, set, {});
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(server.requests.isEmpty());
}

} // namespace
