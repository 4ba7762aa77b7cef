// Every writer that saves a file through a path, as the program wires it, past links: a link of the writer's own
// user into that user's own files is followed, one of another user's into root's files is not, at the file's
// name or as a folder on the way.
#include "core/pictureexport.h"
#include "import/importfields.h"
#include "import/importsource.h"
#include "maintenance/cleanup.h"
#include "platform/files/textfile.h"
#include "platform/richtext/richtext.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace vl::test {
namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

struct Writer
{
    const char *name;
    // The name the writer saves under.
    const char *fileName;
    // Saves at path; true when the writer says it saved.
    std::function<bool(const QString &path, const QTemporaryDir &dir)> save;
    // Whether the bytes are what it saves.
    std::function<bool(const QByteArray &bytes)> saved;
};

const QByteArray ImportSource = "Partita\r\nSuite\r\n";

const Writer writers[] = {
    {"PictureExport", "cover.bmp",
     [](const QString &path, const QTemporaryDir &) {
         QImage picture(4, 4, QImage::Format_RGB32);
         picture.fill(Qt::darkBlue);
         return !WriteBitmapFile(picture, path);
     },
     [](const QByteArray &bytes) { return bytes.startsWith("BM"); }},
    {"TextExport", "list.txt",
     [](const QString &path, const QTemporaryDir &) { return TextFile::write(path, QStringLiteral("Bach\r\nBrahms")); },
     [](const QByteArray &bytes) { return bytes == "Bach\r\nBrahms"; }},
    {"RichText", "notes.rtf",
     [](const QString &path, const QTemporaryDir &) {
         QTextDocument doc;
         doc.setPlainText(QStringLiteral("Goldberg"));
         return RichText::saveFile(path, doc);
     },
     [](const QByteArray &bytes) { return bytes.startsWith("{\\rtf") && bytes.contains("Goldberg"); }},
    {"ImportWorkingCopy", "ImportFile.txt",
     [](const QString &path, const QTemporaryDir &dir) {
         const QString source = dir.filePath(QStringLiteral("source.txt"));
         const QString schema = dir.filePath(QStringLiteral("Schema.ini"));
         writeFile(source, ImportSource, 0644);
         writeFile(schema, SchemaIniText(QStringLiteral("ImportFile.txt"), true, {}, {0}).toUtf8(), 0644);
         const ImportLoad load = LoadTextSource(source, path, schema, QStringLiteral("ImportFile.txt"), 7);
         return load.error.isEmpty();
     },
     [](const QByteArray &bytes) { return bytes == ImportSource; }},
    {"Settings", "vrc.cfg",
     [](const QString &path, const QTemporaryDir &) {
         IniFile file(path);
         return file.writeString(QStringLiteral("Options"), QStringLiteral("Tool"), QStringLiteral("Velloran"));
     },
     [](const QByteArray &bytes) { return bytes.contains("[Options]") && bytes.contains("Tool=Velloran"); }},
    {"CleanupLog", "Cleanup.log",
     [](const QString &path, const QTemporaryDir &) {
         return Cleanup::appendLog(path, QStringLiteral("Removed 3 orphan files\r\n"));
     },
     [](const QByteArray &bytes) { return bytes.endsWith("Removed 3 orphan files\r\n"); }},
};

// Where the link stands, what it names, and whose it is.
struct LinkCase
{
    const char *name;
    // Another user's link into root's own: lchown needs root.
    bool foreign;
    enum Where { AtFile, AsFolder, NamingNothing } where;
};

const LinkCase linkCases[] = {
    {"OwnAtFile", false, LinkCase::AtFile},
    {"OwnAsFolder", false, LinkCase::AsFolder},
    {"OwnNamingNothing", false, LinkCase::NamingNothing},
    {"ForeignAtFile", true, LinkCase::AtFile},
    {"ForeignAsFolder", true, LinkCase::AsFolder},
    {"ForeignNamingNothing", true, LinkCase::NamingNothing},
};

void PrintTo(const Writer &w, std::ostream *os)
{
    *os << w.name;
}

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinkedSaveTest : public ::testing::TestWithParam<std::tuple<Writer, LinkCase>>
{};

TEST_P(LinkedSaveTest, FollowsOnlyALinkOfOneOwner)
{
    const auto &[writer, link] = GetParam();
    if (link.foreign && ::geteuid() != 0)
        GTEST_SKIP() << "a link of another user's (lchown) needs root";
    const uid_t person = 12345;
    const gid_t group = 23456;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder the writer is told to save in, the person's when the link is foreign.
    const QString folder = dir.filePath(QStringLiteral("person"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (link.foreign) {
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), person, group), 0);
    }
    // What the link names: root's own (a 0600 file in a 0700 folder) or the writer's user's.
    const QString named = dir.filePath(link.foreign ? QStringLiteral("vault") : QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(named));
    ASSERT_EQ(::chmod(QFile::encodeName(named).constData(), link.foreign ? 0700 : 0755), 0);
    const QString name = QString::fromLatin1(writer.fileName);
    const QString secret = QDir(named).filePath(link.foreign ? QStringLiteral("secret") : name);
    const QByteArray old = "the old bytes";
    if (link.where != LinkCase::NamingNothing)
        writeFile(secret, old, 0600);

    const QString linkPath = folder + (link.where == LinkCase::AsFolder ? QStringLiteral("/files") : u'/' + name);
    const QString savePath = link.where == LinkCase::AsFolder ? linkPath + u'/' + name : linkPath;
    const QString target = link.where == LinkCase::AsFolder ? named
                         : link.where == LinkCase::AtFile   ? secret
                                                            : QDir(named).filePath(name);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()), 0);
    if (link.foreign) {
        ASSERT_EQ(::lchown(QFile::encodeName(linkPath).constData(), person, group), 0);
    }

    const bool saved = writer.save(savePath, dir);
    struct stat st
    {};
    if (link.foreign) {
        // Root's folder and file as they were, whatever the writer did.
        const QStringList inVault = QDir(named).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(inVault,
                  link.where == LinkCase::NamingNothing ? QStringList() : QStringList{QStringLiteral("secret")});
        if (link.where != LinkCase::NamingNothing) {
            EXPECT_EQ(bytesOf(secret), old);
            ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(st.st_uid, 0u);
        }
        ASSERT_EQ(::lstat(QFile::encodeName(linkPath).constData(), &st), 0);
        if (link.where == LinkCase::AsFolder) {
            // A folder reached only through that link is no place to save in.
            EXPECT_FALSE(saved);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        } else {
            // The link replaced as itself by a file of the writer's.
            EXPECT_TRUE(saved);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link was kept";
            EXPECT_EQ(st.st_uid, ::geteuid());
            EXPECT_TRUE(writer.saved(bytesOf(linkPath)));
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{name});
        }
    } else {
        // The writer's own link into its own files works as the user made it: what it names is saved.
        EXPECT_TRUE(saved);
        ASSERT_EQ(::lstat(QFile::encodeName(linkPath).constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
        EXPECT_TRUE(writer.saved(bytesOf(QDir(named).filePath(name))));
        EXPECT_EQ(QDir(named).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, LinkedSaveTest,
                         ::testing::Combine(::testing::ValuesIn(writers), ::testing::ValuesIn(linkCases)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

} // namespace
} // namespace vl::test
