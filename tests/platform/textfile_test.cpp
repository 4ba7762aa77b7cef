/*
 * Decodes bytes as UTF-8 or Windows-1252 and checks that writing a text file replaces it as a
 * whole.
 */
#include "platform/files/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using vl::TextFile;

TEST(TextFileTest, ReadsUtf8AndFallsBackToWindows1252)
{
    EXPECT_EQ(TextFile::decode(QByteArray("Dvo\xC5\x99\xC3\xA1k")), QStringLiteral("Dvořák"));
    // The three-byte mark at the start is dropped. The literal is split because "a" is a hex
    // digit.
    EXPECT_EQ(TextFile::decode(QByteArray("\xEF\xBB\xBF"
                                          "abc")),
              QStringLiteral("abc"));
    // "Café – 5 €" in Windows-1252: é, the en dash and the euro sign are single bytes.
    EXPECT_EQ(TextFile::decode(QByteArray("Caf\xE9 \x96 5 \x80")), QStringLiteral("Café – 5 €"));
}

TEST(TextFileTest, WriteReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(TextFile::write(path, QStringLiteral("first")));
    ASSERT_TRUE(TextFile::write(path, QStringLiteral("Saint-Saëns")));
    EXPECT_EQ(TextFile::read(path).value(), QStringLiteral("Saint-Saëns"));
    // Nothing but the target may remain in the folder after two writes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
    EXPECT_FALSE(TextFile::read(dir.filePath(QStringLiteral("missing.txt"))).has_value());
    // Folders that do not exist are not created; the write fails.
    EXPECT_FALSE(TextFile::write(dir.filePath(QStringLiteral("no/such/folder/b.txt")), QStringLiteral("x")));
}
