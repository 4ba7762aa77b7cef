/*
 * Checks that only regular files, reached directly or through a link, are opened and read, and
 * that a size limit refuses a file whole. The fixture fills a temporary folder with one entry of
 * nearly each kind, and the parameterized test picks one by name and puts it through read, open
 * and isRegular, which must agree. The limit has its own test, which needs no fixture.
 */
#include "platform/files/regularfile.h"
#include "support/fifoinplace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using vl::RegularFile;

namespace {

struct SpecialFileCase
{
    // Serves both as the entry's name in the folder and as the test's name suffix, so it must keep
    // to characters GoogleTest accepts there.
    const char *name;
    RegularFile::Status status;
};

class RegularFileTest : public testing::TestWithParam<SpecialFileCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(path("plain"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("twelve bytes");
        f.close();
        ASSERT_TRUE(QFile::link(path("plain"), path("link")));
        ASSERT_TRUE(vl::test::LinkToDevZero(path("device")));
        ASSERT_TRUE(QDir().mkdir(path("folder")));
        // "nowhere" is never made, which leaves this link without a target.
        ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
        // The socket call alone leaves nothing in the folder; the bind below creates the entry.
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path("socket"));
        // Strictly less, so that at least one zero byte of the zeroed addr remains after the
        // copied path as its terminator.
        ASSERT_LT(size_t(p.size()), sizeof addr.sun_path);
        std::copy(p.begin(), p.end(), addr.sun_path);
        ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    }
    void TearDown() override { ::close(sock); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    // Stays -1 if SetUp stops early; TearDown still runs, and close(-1) merely returns an error.
    int sock = -1;
};

// Each kind of file as a reader meets it in a data folder: only a regular file, or a link to one, is read;
// nothing waits, and nothing reads without end.
TEST_P(RegularFileTest, OnlyARegularFileIsRead)
{
    // Made only for its own row, and kept at this level so that it outlives all the calls below.
    std::optional<vl::test::FifoInPlace> fifo;
    if (QString::fromLatin1(GetParam().name) == QLatin1String("fifo")) {
        fifo.emplace(path("fifo"));
        ASSERT_TRUE(fifo->made());
    }
    const QString file = path(GetParam().name);
    // Starts filled to show that a refused read empties the buffer: for "folder" the result must
    // be empty, not "left over".
    QByteArray bytes = "left over";
    EXPECT_EQ(RegularFile::read(file, bytes), GetParam().status);
    EXPECT_EQ(bytes, GetParam().status == RegularFile::Status::Ok ? QByteArray("twelve bytes") : QByteArray());
    QFile opened;
    EXPECT_EQ(RegularFile::open(file, opened), GetParam().status);
    EXPECT_EQ(opened.isOpen(), GetParam().status == RegularFile::Status::Ok);
    EXPECT_EQ(RegularFile::isRegular(file), GetParam().status == RegularFile::Status::Ok);
    if (fifo) {
        EXPECT_FALSE(fifo->unblocked());
    }
}

// Links are judged by where they lead: "link" counts as the plain file, while "dangling" gets the
// same status as "missing", which SetUp never creates.
INSTANTIATE_TEST_SUITE_P(Kinds, RegularFileTest,
                         testing::Values(SpecialFileCase{"plain", RegularFile::Status::Ok},
                                         SpecialFileCase{"link", RegularFile::Status::Ok},
                                         SpecialFileCase{"fifo", RegularFile::Status::NotRegular},
                                         SpecialFileCase{"device", RegularFile::Status::NotRegular},
                                         SpecialFileCase{"folder", RegularFile::Status::NotRegular},
                                         SpecialFileCase{"socket", RegularFile::Status::NotRegular},
                                         SpecialFileCase{"dangling", RegularFile::Status::Missing},
                                         SpecialFileCase{"missing", RegularFile::Status::Missing}),
                         [](const testing::TestParamInfo<SpecialFileCase> &testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(RegularFileLimit, AFileLargerThanTheLimitIsRefusedWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(101, 'x'));
    f.close();
    QByteArray bytes;
    // The limit is inclusive: 101 bytes are refused at 100, with no partial content handed back,
    // and accepted at 101.
    EXPECT_EQ(RegularFile::read(file, bytes, 100), RegularFile::Status::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(RegularFile::read(file, bytes, 101), RegularFile::Status::Ok);
    EXPECT_EQ(bytes.size(), 101);
    EXPECT_EQ(RegularFile::message(RegularFile::Status::NotRegular, QStringLiteral("/data/1")),
              QStringLiteral("/data/1 is not a regular file and is not read."));
}

} // namespace
