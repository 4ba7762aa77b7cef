#include "platform/net/httpclient.h"
#include "platform/net/httpfetch.h"
#include "support/httptestserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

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

// The gzip form of data (RFC 1952), made from the deflate stream inside qCompress's zlib form.
QByteArray gzip(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9); // 4 bytes of length, 2 of header, deflate, 4 of Adler-32
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    QByteArray out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    out += zlib.mid(6, zlib.size() - 10);
    for (const quint32 v : {crc, quint32(data.size())})
        for (int i = 0; i < 4; ++i)
            out += char(quint8(v >> (8 * i)));
    return out;
}

// A server that compresses its pages whatever it is asked, and closes after half of one. Qt decompresses a
// reply only when it asked for a compressed one, and then cannot tell where the compressed body ended.
class CompressedReplyTest : public CutReplyTest
{
protected:
    void SetUp() override
    {
        QByteArray html;
        for (int i = 0; html.size() < 200026; ++i)
            html += "<p>Track " + QByteArray::number(i) + " of the disc</p>\n";
        html.truncate(200026);
        HttpTestServer::Response half;
        half.behaviour = HttpTestServer::Behaviour::CutShort;
        half.contentEncoding = "gzip";
        half.body = gzip(html);
        half.cutAfter = half.body.size() / 2;
        server.setResponse("/half", half);
        server.setRedirect("/moved", "/half");
        HttpTestServer::Response whole;
        whole.contentEncoding = "gzip";
        whole.body = gzip(html);
        server.setResponse("/whole", whole);
        server.setPage("/plain", html);
    }
};

TEST_F(CompressedReplyTest, BothClientsAskForThePlainBodyAndNeverTakeAPartForTheWhole)
{
    struct Case
    {
        const char *path;
        const char *error; // the start of the error; none: the page reads whole
    };
    const Case cases[] = {
        {"half", "The reply was cut short"},
        {"moved", "The reply was cut short"}, // the request after a redirection asks the same
        {"whole", "The server sent its reply compressed (gzip) although asked not to"},
        {"plain", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse blocking = HttpClient().get(url(c.path));
        const FetchResult fetched = fetch(c.path);
        for (const auto &[answered, body, errorText] :
             {std::tuple(blocking.answered, blocking.body, blocking.errorText),
              std::tuple(fetched.answered, fetched.body, fetched.errorText)}) {
            if (c.error) {
                EXPECT_FALSE(answered) << body.size() << " of 200026 bytes taken for the page";
                EXPECT_TRUE(body.isEmpty());
                EXPECT_TRUE(errorText.startsWith(QLatin1String(c.error))) << errorText.toStdString();
            } else {
                EXPECT_TRUE(answered) << errorText.toStdString();
                EXPECT_EQ(body.size(), 200026);
            }
        }
    }
    ASSERT_FALSE(server.heads.isEmpty());
    for (const QByteArray &head : std::as_const(server.heads))
        EXPECT_TRUE(head.contains("\r\nAccept-Encoding: identity")) << head.toStdString();
}

} // namespace
} // namespace vl::test
