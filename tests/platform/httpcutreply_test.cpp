#include "platform/httpclient.h"
#include "platform/httpfetch.h"
#include "support/httptestserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>

namespace vl::test {
namespace {

// A server that announces a body of 1,000,000 bytes and closes after 80 KB of it: both clients must report
// a failed read, never a page made of the part that came. A whole page of the same server still reads.
class CutReplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HttpTestServer::Response cut;
        cut.behaviour = HttpTestServer::Behaviour::CutShort;
        cut.body = QByteArray(1000000, 'x');
        cut.cutAfter = 80 * 1024;
        server.setResponse("/cut", cut);
        server.setPage("/whole", QByteArray(200 * 1024, 'y'));
    }
    QUrl url(const char *path) const { return QUrl(server.root() + QString::fromLatin1(path)); }

    FetchResult fetch(const char *path)
    {
        HttpFetcher fetcher;
        std::optional<FetchResult> result;
        fetcher.get(url(path), [&](const FetchResult &r) { result = r; });
        QElapsedTimer waited;
        waited.start();
        while (!result && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return result.value_or(FetchResult{});
    }

    HttpTestServer server;
};

TEST_F(CutReplyTest, TheBlockingClientReportsAFailedRead)
{
    const HttpResponse r = HttpClient().get(url("cut"));
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_NE(r.errorCode, 0);
    EXPECT_TRUE(r.errorText.startsWith(QStringLiteral("The reply was cut short"))) << r.errorText.toStdString();

    const HttpResponse whole = HttpClient().get(url("whole"));
    EXPECT_TRUE(whole.answered);
    EXPECT_EQ(whole.body.size(), 200 * 1024);
}

TEST_F(CutReplyTest, TheFetcherReportsAFailedRead)
{
    const FetchResult r = fetch("cut");
    EXPECT_FALSE(r.answered);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_NE(r.errorCode, 0);
    EXPECT_TRUE(r.errorText.startsWith(QStringLiteral("The reply was cut short"))) << r.errorText.toStdString();

    const FetchResult whole = fetch("whole");
    EXPECT_TRUE(whole.answered);
    EXPECT_EQ(whole.body.size(), 200 * 1024);
}

} // namespace
} // namespace vl::test
