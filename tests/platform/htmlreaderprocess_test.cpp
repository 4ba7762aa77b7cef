#include "platform/html/htmldocument.h"
#include "platform/html/htmlreaderprocess.h"
#include "support/peakmemory.h"
#include "support/programfoldertest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/types.h>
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
        EXPECT_EQ(HtmlDocument::parse("<p>words</p>").reading(), HtmlReading::NoReader) << c.what;
        ASSERT_EQ(log.seen().size(), 1) << c.what;
        EXPECT_TRUE(log.seen().first().contains(reader)) << log.seen().first().toStdString();
    }
    // What a window tells the user.
    EXPECT_TRUE(HtmlReaderProcess::cannotRunText().contains(reader));
    EXPECT_TRUE(HtmlReaderProcess::cannotRunText().contains(QStringLiteral("./setup.sh install")));
}

// Stand-ins for the page reader in the program folder: a reader gone wrong, or subverted by a page.
class HtmlReaderStandIn : public test::ProgramFolderTest
{
protected:
    void install(const QByteArray &script)
    {
        const QString reader = programFile(HtmlReaderProcess::programName());
        QFile::remove(reader);
        writeFile(HtmlReaderProcess::programName(), "#!/bin/sh\n" + script + "\n");
        ASSERT_TRUE(QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
};

TEST_F(HtmlReaderStandIn, AReaderThatWritesWithoutEndIsCutShortByItsPageItsClockOrAStop)
{
    const QByteArray flood = "exec cat /dev/zero";
    // Output that never stops, too slow to reach the cap before the wall limit.
    const QByteArray drip = "while :; do printf xxxxxxxxxxxxxxxx; sleep 0.01; done";
    const QByteArray small = "<p>words</p>";
    const QByteArray large = QByteArray("<p>words</p>").repeated(200000);
    const struct
    {
        const char *what;
        QByteArray script, page;
        int stopAfterMs; // -1: no stop
        HtmlReading reading;
    } cases[] = {
        {"a flood after a small page", flood, small, -1, HtmlReading::TooLarge},
        {"a flood after a page of 2 MB", flood, large, -1, HtmlReading::TooLarge},
        {"a drip past the wall limit", drip, small, -1, HtmlReading::TooLarge},
        {"a drip until a stop", drip, small, 300, HtmlReading::Stopped},
        {"a flood of errors after the tree", "exec cat /dev/zero >&2", small, 300, HtmlReading::Stopped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        install(c.script);
        std::atomic_bool stop{false};
        HtmlReading reading = HtmlReading::Read;
        QElapsedTimer clock;
        qint64 afterStop = -1;
        const qint64 rise = test::PeakMemory::riseMb([&] {
            clock.start();
            std::thread reader([&] { reading = HtmlDocument::parse(c.page, &stop).reading(); });
            if (c.stopAfterMs >= 0) {
                QThread::msleep(ulong(c.stopAfterMs));
                stop = true;
                afterStop = clock.elapsed();
            }
            reader.join();
        });
        EXPECT_EQ(reading, c.reading);
        // Against a run that goes on reading: generous, for a busy machine.
        EXPECT_LT(clock.elapsed(), HtmlReaderProcess::kWallLimitMs + 2000);
        if (afterStop >= 0) {
            EXPECT_LT(clock.elapsed() - afterStop, 2000);
        }
        EXPECT_LT(rise, 100);
    }
}

TEST_F(HtmlReaderStandIn, TheReadersStandardErrorIsLoggedOncePerPageCutShort)
{
    {
        Warnings log;
        EXPECT_EQ(HtmlDocument::parse(kAssertingPage).reading(), HtmlReading::Broken);
        ASSERT_EQ(log.seen().size(), 1);
        EXPECT_TRUE(log.seen().first().startsWith(QStringLiteral("The page reader wrote: ")));
        EXPECT_TRUE(log.seen().first().contains(QStringLiteral("ssertion"))) << log.seen().first().toStdString();
    }
    install("head -c 1000000 /dev/zero | tr '\\0' x >&2; exit 4");
    Warnings log;
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>").reading(), HtmlReading::Broken);
    ASSERT_EQ(log.seen().size(), 1);
    EXPECT_LT(log.seen().first().size(), 500);
    install("printf 'one\\033[2J\\r\\ntwo\\n' >&2; exit 4");
    Warnings second;
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>").reading(), HtmlReading::Broken);
    EXPECT_EQ(second.seen(), QStringList{QStringLiteral("The page reader wrote: one [2J two")});
}

TEST_F(HtmlReaderStandIn, TheReaderGetsNoneOfTheProgramsFiles)
{
    // A file a library might leave open without close-on-exec.
    const int fd = ::open(QFile::encodeName(programFile(HtmlReaderProcess::programName())).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    install("[ -e /proc/self/fd/" + QByteArray::number(fd) + " ] && echo inherited >&2; exit 4");
    Warnings log;
    EXPECT_EQ(HtmlDocument::parse("<p>words</p>").reading(), HtmlReading::Broken);
    ::close(fd);
    EXPECT_EQ(log.seen(), QStringList());
}

// The shipped reader has no test switch: whatever its environment says, it reads the page.
TEST_F(HtmlReaderStandIn, TheShippedReaderIgnoresTheTestSwitch)
{
    const QString reader = programFile(HtmlReaderProcess::programName());
    QFile::remove(reader);
    ASSERT_TRUE(QFile::link(shippedFile(HtmlReaderProcess::programName()), reader));
    for (const char *mode : {"abort", "crash", "hang", "garbage"}) {
        TestSwitch fault(mode);
        EXPECT_EQ(HtmlDocument::parse("<p>words</p>").text(), QStringLiteral("words")) << mode;
    }
}

// The reader ends with its program: a parent-death signal, and a check that the program is still its parent.
TEST_F(HtmlReaderStandIn, AReaderWhoseProgramIsGoneEndsAtOnce)
{
    QProcess reader;
    reader.setProgram(shippedFile(HtmlReaderProcess::programName()));
    // A parent that is not its parent: the one it was started for has gone.
    reader.setArguments({QString::number(::getpid() + 1)});
    reader.start();
    ASSERT_TRUE(reader.waitForStarted());
    reader.write("<p>words</p>");
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(5000));
    EXPECT_EQ(reader.exitCode(), htmltree::kExitBroken);
    EXPECT_TRUE(reader.readAllStandardOutput().isEmpty());
}

// A program that lives on but stops feeding its reader (a page never finished): the reader ends on its own
// clock.
TEST_F(HtmlReaderStandIn, AReaderItsProgramStopsFeedingEndsOnItsOwnClock)
{
    QProcess reader;
    reader.setProgram(shippedFile(HtmlReaderProcess::programName()));
    reader.setArguments({QString::number(::getpid())});
    reader.start();
    ASSERT_TRUE(reader.waitForStarted());
    reader.write("<p>the start of a page whose end never comes");
    ASSERT_TRUE(reader.waitForBytesWritten());
    EXPECT_FALSE(reader.waitForFinished(500)) << "the reader waits for the rest of its page";
    ASSERT_TRUE(reader.waitForFinished((htmltree::kReaderWallSeconds + 5) * 1000));
    EXPECT_EQ(reader.exitStatus(), QProcess::CrashExit); // its alarm
    EXPECT_TRUE(reader.readAllStandardOutput().isEmpty());
}

// The reader's processes that are children of `parent`.
QList<pid_t> childrenOf(pid_t parent)
{
    QList<pid_t> out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, not a ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent)
            out.append(pid);
    }
    return out;
}

// Gone, or a zombie that nobody reaped: either way it runs no more.
bool ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

TEST(HtmlReaderDeathTest, AReaderEndsWithItsProgramKilledWhileItReads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start: it finds the parent's file in its environment.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (!qEnvironmentVariableIsSet("VL_READER_PID_FILE"))
        qputenv("VL_READER_PID_FILE", QFile::encodeName(dir.filePath(QStringLiteral("reader"))));
    const QString pidFile = QFile::decodeName(qgetenv("VL_READER_PID_FILE"));
    // The program: a page read on a thread of its own by a reader that never ends, and then kill -9.
    EXPECT_EXIT(
        {
            TestSwitch hang("hang");
            std::thread([] { (void)HtmlDocument::parse("<p>words</p>"); }).detach();
            QList<pid_t> readers;
            for (int i = 0; i < 500 && readers.isEmpty(); ++i) {
                QThread::msleep(10);
                readers = childrenOf(::getpid());
            }
            QFile out(pidFile);
            if (readers.size() == 1 && out.open(QIODevice::WriteOnly))
                out.write(QByteArray::number(readers.first()));
            out.close();
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    qunsetenv("VL_READER_PID_FILE");
    QFile written(pidFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const pid_t reader = pid_t(written.readAll().toInt());
    ASSERT_GT(reader, 0);
    QElapsedTimer clock;
    clock.start();
    while (!ended(reader) && clock.elapsed() < 1000)
        QThread::msleep(5);
    EXPECT_TRUE(ended(reader));
}

} // namespace
} // namespace vl
