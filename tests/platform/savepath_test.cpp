// Where a save goes: ".." taken as the system takes it.
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "link/.." is the folder above where the link leads, not the folder that holds the link.
TEST(SavePathTest, DotDotIsTheParentOfWhereALinkLeads)
{
    QTemporaryDir temp;
    ASSERT_TRUE(QDir(temp.path()).mkpath(u"deep/inner"_s));
    ASSERT_TRUE(QFile::link(temp.filePath(u"deep/inner"_s), temp.filePath(u"link"_s)));
    ASSERT_EQ(SaveFileWhole(temp.filePath(u"link/../saved"_s), "bytes"), 0);
    EXPECT_EQ(bytesOf(temp.filePath(u"deep/saved"_s)), "bytes");
    EXPECT_FALSE(QFile::exists(temp.filePath(u"saved"_s)));
}

} // namespace
} // namespace vl::test
