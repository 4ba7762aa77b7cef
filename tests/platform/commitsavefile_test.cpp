// A file replaced through a save file stays whole when the disk cannot take the new one, also when the last of
// it is written only at the commit (Qt 6.4 then put the cut-short file in place and reported success).
#include "platform/commitsavefile.h"
#include "platform/textfile.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
} // namespace vl::test
