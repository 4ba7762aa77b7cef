#pragma once

#include "online/adapters/htmlpage.h"
#include "online/adapters/resultset.h"
#include "online/adapters/searchstate.h"
#include "online/adapters/siteadapter.h"
#include "support/fakeresultsink.h"
#include "support/httptestserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vl::test {

// Runs the event loop until the condition holds; false when it never did.
inline bool waitUntil(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VL_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

inline HtmlPage fixturePage(const char *name, const QString &url = QStringLiteral("http://shop.test/page"))
{
    return HtmlPage::fromHtml(fixture(name), "text/html; charset=utf-8", QUrl(url));
}

// One search window's worth of shared state, a loopback site and the result tree's roots.
struct SearchBench
{
    explicit SearchBench(const QStringList &roots) : sink(roots) {}
    void prepare(SiteAdapter &adapter)
    {
        adapter.setTvDest(&sink);
        adapter.setResults(results);
        for (SiteIndex i : adapter.sites())
            state.setSiteState(i, kSiteRunning);
    }
    bool finished(SiteIndex i)
    {
        return waitUntil([&] { return state.SiteState(i) == kSiteFinished; });
    }
    // The detail query's outcome once its callback has run.
    std::optional<DetailOutcome> detail(SiteAdapter &adapter, const QString &url)
    {
        std::optional<DetailOutcome> outcome;
        int calls = 0;
        adapter.StartQuery(url, [&](const DetailOutcome &o) {
            outcome = o;
            ++calls;
        });
        waitUntil([&] { return calls > 0; });
        // A second call would be a fault; give it the chance to show.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        return outcome;
    }
    QStringList logLines() const
    {
        QStringList out;
        for (const QString &line : state.SearchLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            out.append(line.section(u'\t', 1));
        return out;
    }

    SearchState state;
    FakeResultSink sink;
    std::shared_ptr<ResultSet> results = std::make_shared<ResultSet>();
    HttpTestServer server;
};

// Stop while the site stays silent: the site ends stopped, a second Stop says nothing more, and nothing of
// the query arrives later.
inline void expectStopWhileLoading(SearchBench &s, SiteAdapter &adapter, const QByteArray &listPath)
{
    const SiteInfo &site = SiteTable()[size_t(adapter.sites().value(0))];
    HttpTestServer::Response silent;
    silent.behaviour = HttpTestServer::Behaviour::NeverAnswer;
    s.server.setResponse(listPath, silent);
    adapter.StartQuery();
    ASSERT_TRUE(waitUntil([&] { return !s.server.targets.isEmpty(); }));
    adapter.StopMe();
    const QString stopped = site.caption + QStringLiteral(" - Stopped");
    EXPECT_EQ(s.state.SiteState(site.index), kSiteFinished);
    EXPECT_EQ(s.state.SiteStatus(site.index), stopped);
    adapter.StopMe(); // already finished: nothing
    EXPECT_EQ(s.logLines().count(stopped), 1);
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(s.sink.children.value(site.key).isEmpty());
    EXPECT_TRUE(s.results->RsItems().isEmpty());
    EXPECT_EQ(s.state.SiteStatus(site.index), stopped);
}

// Esc while the detail page stays silent ends the query at once with nothing stored.
inline void expectEscEndsDetail(SearchBench &s, SiteAdapter &adapter, const QByteArray &path, const QString &url)
{
    HttpTestServer::Response silent;
    silent.behaviour = HttpTestServer::Behaviour::NeverAnswer;
    s.server.setResponse(path, silent);
    std::optional<DetailOutcome> outcome;
    adapter.StartQuery(url, [&](const DetailOutcome &o) { outcome = o; });
    ASSERT_TRUE(waitUntil([&] { return !s.server.targets.isEmpty(); }));
    EXPECT_FALSE(outcome);
    s.state.setSearchAbort(true);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->itemId);
    EXPECT_EQ(s.results->SearchItemId(), 1);
}

} // namespace vl::test
