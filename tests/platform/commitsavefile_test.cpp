// A file replaced through a save file stays whole when the disk cannot take the new one, also when the last of
// it is written only at the commit (Qt 6.4 then put the cut-short file in place and reported success).
#include "platform/commitsavefile.h"
#include "platform/richtext.h"
#include "platform/textfile.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace vl::test {
namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FullDiskCase
{
    const char *name;
    std::function<bool(const QString &path, const QByteArray &text)> replace;
};

class FullDiskReplaceTest : public ::testing::TestWithParam<FullDiskCase>
{};

TEST_P(FullDiskReplaceTest, KeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray old(1000, 'o');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    // Smaller than Qt's write buffer: the whole new file is written at the commit.
    const QByteArray text(6000, 'n');
    bool replaced = true;
    {
        FileSizeLimit full(4096);
        replaced = GetParam().replace(path, text);
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});

    // With room, the same write replaces it.
    EXPECT_TRUE(GetParam().replace(path, text));
    EXPECT_EQ(bytesOf(path), text);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskReplaceTest,
                         ::testing::Values(FullDiskCase{"SaveFile",
                                                        [](const QString &path, const QByteArray &text) {
                                                            QSaveFile f(path);
                                                            QString why;
                                                            const bool ok = f.open(QIODevice::WriteOnly)
                                                                         && f.write(text) == text.size()
                                                                         && CommitSaveFile(f, &why);
                                                            EXPECT_EQ(ok, why.isEmpty()) << why.toStdString();
                                                            return ok;
                                                        }},
                                           FullDiskCase{"TextFile",
                                                        [](const QString &path, const QByteArray &text) {
                                                            return TextFile::write(path, QString::fromLatin1(text));
                                                        }}),
                         [](const ::testing::TestParamInfo<FullDiskCase> &row) { return std::string(row.param.name); });

// What a writer reports: whether the file was written, and why not.
struct Outcome
{
    bool written = false;
    QString why;
};

struct FlushCase
{
    const char *name;
    std::function<Outcome(const QString &path, const QByteArray &text)> replace;
};

void PrintTo(const FlushCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailedFlushTest : public ::testing::TestWithParam<std::tuple<FlushCase, int>>
{};

// A network file system reports data it could not store only at the flush to disk (EIO, EDQUOT); Qt 6.4's
// commit ignores that failure and put the new file in place, whose data may never have reached the disk.
TEST_P(FailedFlushTest, KeepsTheOldFileAndGivesTheReason)
{
    const auto &[writer, error] = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writer.replace(path, "old").written);
    const QByteArray old = bytesOf(path);
    for (const int size : {10, 40000}) {
        Outcome outcome;
        {
            DiskFlushFailure failing(error);
            outcome = writer.replace(path, QByteArray(size, 'n'));
            EXPECT_GT(failing.failed(), 0) << size;
        }
        EXPECT_FALSE(outcome.written) << size;
        EXPECT_EQ(outcome.why, QString::fromLocal8Bit(std::strerror(error))) << size << outcome.why.toStdString();
        EXPECT_EQ(bytesOf(path), old) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")})
            << size;
    }
    EXPECT_TRUE(writer.replace(path, "new").written);
    EXPECT_NE(bytesOf(path), old);
}

Outcome viaSaveFile(const QString &path, const QByteArray &text)
{
    QSaveFile f(path);
    Outcome o;
    o.written = f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && CommitSaveFile(f, &o.why);
    return o;
}

Outcome viaRichText(const QString &path, const QByteArray &text)
{
    QTextDocument doc;
    doc.setPlainText(QString::fromLatin1(text));
    Outcome o;
    QFileDevice::FileError error = QFileDevice::NoError;
    o.written = RichText::saveFile(path, doc, &error, &o.why);
    EXPECT_EQ(o.written, error == QFileDevice::NoError);
    return o;
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedFlushTest,
                         ::testing::Combine(::testing::Values(FlushCase{"SaveFile", viaSaveFile},
                                                              FlushCase{"RichText", viaRichText}),
                                            ::testing::Values(EIO, EDQUOT)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name)
                                  + (std::get<1>(row.param) == EIO ? "_EIO" : "_EDQUOT");
                         });

} // namespace
} // namespace vl::test
