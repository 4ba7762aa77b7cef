#include "platform/htmldocument.h"
#include "platform/htmlreaderprocess.h"
#include "support/programfoldertest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace vl {
namespace {

// The page on which the parser asserts, and so aborts the process it runs in.
const QByteArray kAssertingPage = "<table><svg><select><title><select><td>";

// Far past the depth cap, inside an element the quick scan does not count: the parser needs minutes for it.
QByteArray deepForeignPage()
{
    return "<svg><foreignObject>" + QByteArray("<div>").repeated(200000) + "x";
}

// Every page read in a test is read by a reader of the build's; the switch makes it fail on demand.
class TestSwitch
{
public:
    explicit TestSwitch(const char *mode) { qputenv(htmltree::kTestSwitch, mode); }
    ~TestSwitch() { qunsetenv(htmltree::kTestSwitch); }
    TestSwitch(const TestSwitch &) = delete;
    TestSwitch &operator=(const TestSwitch &) = delete;
};

struct FailingReader
{
    const char *mode;
    HtmlReading reading;
};

class HtmlReaderFails : public ::testing::TestWithParam<FailingReader>
{};

TEST_P(HtmlReaderFails, ThePageIsUnreadAndTheNextOneReads)
{
    {
        TestSwitch fault(GetParam().mode);
        const HtmlDocument doc = HtmlDocument::parse("<p>words</p>");
        EXPECT_EQ(doc.reading(), GetParam().reading);
        EXPECT_TRUE(doc.elementsByTag(QStringLiteral("*")).isEmpty());
        EXPECT_EQ(doc.text(), QString());
    }
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>").text(), QStringLiteral("words"));
}

INSTANTIATE_TEST_SUITE_P(Modes, HtmlReaderFails,
                         ::testing::Values(FailingReader{"abort", HtmlReading::Broken},
                                           FailingReader{"crash", HtmlReading::Broken},
                                           FailingReader{"garbage", HtmlReading::Broken},
                                           // Killed past its wall-clock limit.
                                           FailingReader{"hang", HtmlReading::TooLarge}),
                         [](const auto &testInfo) { return std::string(testInfo.param.mode); });

TEST(HtmlReader, APageTheParserTakesMinutesOnEndsAtTheWallLimit)
{
    QElapsedTimer clock;
    clock.start();
    const HtmlDocument doc = HtmlDocument::parse(deepForeignPage());
    EXPECT_EQ(doc.reading(), HtmlReading::TooLarge);
    // Against a hang: the limit, and time to start and kill the reader on a busy machine.
    EXPECT_LT(clock.elapsed(), HtmlReaderProcess::kWallLimitMs + 5000);
}

TEST(HtmlReader, AStopKillsTheReaderAtOnce)
{
    std::atomic_bool stop{false};
    HtmlReading reading = HtmlReading::Read;
    qint64 afterStop = -1;
    QElapsedTimer clock;
    std::thread reader([&] {
        reading = HtmlDocument::parse(deepForeignPage(), &stop).reading();
        afterStop = clock.elapsed();
    });
    QThread::msleep(300);
    clock.start();
    stop = true;
    reader.join();
    EXPECT_EQ(reading, HtmlReading::Stopped);
    // Generous: the reader is polled every few milliseconds.
    EXPECT_LT(afterStop, 2000);
}

TEST(HtmlReader, SixThreadsReadPagesAtOnce)
{
    std::vector<std::thread> threads;
    threads.reserve(6);
    std::vector<int> wrong(6, 0);
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 10; ++i) {
                const QByteArray n = QByteArray::number(t * 100 + i);
                // Every third page one the parser asserts on: the others read on regardless.
                if (i % 3 == 2) {
                    wrong[t] += HtmlDocument::parse(kAssertingPage).reading() != HtmlReading::Broken;
                    continue;
                }
                const HtmlDocument doc = HtmlDocument::parse("<table>" + QByteArray("<tr><td>").repeated(200)
                                                             + "<td id=last>" + n + "</table>");
                const auto cells = doc.elementsByTag(QStringLiteral("td"));
                wrong[t] += cells.size() != 201 || cells.last()->text() != QString::fromLatin1(n);
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong, std::vector<int>(6, 0));
}

// The program once caught SIGABRT for the parser's sake: an abort after a page then no longer ended it.
TEST(HtmlReaderDeathTest, AnAbortAfterAPageStillEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(HtmlDocument::parse(kAssertingPage).reading(), HtmlReading::Broken);
    struct sigaction now = {};
    ASSERT_EQ(sigaction(SIGABRT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    EXPECT_EXIT(
        {
            (void)HtmlDocument::parse(kAssertingPage);
            (void)HtmlDocument::parse("<p>words</p>");
            std::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

// What the program's log says, for the missing reader.
class Warnings
{
public:
    Warnings() : m_previous(qInstallMessageHandler(&Warnings::keep)) { s_seen.clear(); }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    Warnings(const Warnings &) = delete;
    Warnings &operator=(const Warnings &) = delete;
    QStringList seen() const { return s_seen; }

private:
    static void keep(QtMsgType, const QMessageLogContext &, const QString &text) { s_seen.append(text); }
    static inline QStringList s_seen;
    QtMessageHandler m_previous;
};

class HtmlReaderMissing : public test::ProgramFolderTest
{};

TEST_F(HtmlReaderMissing, APageIsUnreadAndTheLogNamesTheReader)
{
    const QString reader = programFile(HtmlReaderProcess::programName());
    ASSERT_TRUE(QFile::exists(reader));
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>").text(), QStringLiteral("words"));
    const struct
    {
        const char *what;
        QByteArray file; // empty: no file at all
    } cases[] = {{"missing", {}}, {"not executable", "#!/bin/sh\n"}};
    for (const auto &c : cases) {
        QFile::remove(reader);
        if (!c.file.isEmpty())
            writeFile(HtmlReaderProcess::programName(), c.file);
        Warnings log;
        EXPECT_EQ(HtmlDocument::parse("<p>words</p>").reading(), HtmlReading::Broken) << c.what;
        ASSERT_EQ(log.seen().size(), 1) << c.what;
        EXPECT_TRUE(log.seen().first().contains(reader)) << log.seen().first().toStdString();
    }
}

} // namespace
} // namespace vl
