// A file replaced through a save file stays whole when the disk cannot take the new one, also when the last of
// it is written only at the commit (Qt 6.4 then put the cut-short file in place and reported success).
#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/richtext/richtext.h"
#include "platform/settings/inifile.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"
#include "support/withoutfileoverride.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <utility>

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
                                                            SaveFile f(path);
                                                            FileCommit commit;
                                                            const bool ok = f.open(QIODevice::WriteOnly)
                                                                         && f.write(text) == text.size()
                                                                         && (commit = CommitSaveFile(f)).done();
                                                            EXPECT_EQ(ok, commit.why.isEmpty())
                                                                << commit.why.toStdString();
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
    SaveFile f(path);
    Outcome o;
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size()) {
        const FileCommit commit = CommitSaveFile(f);
        o.written = commit.inPlace();
        o.why = commit.why;
    }
    return o;
}

Outcome viaRichText(const QString &path, const QByteArray &text)
{
    QTextDocument doc;
    doc.setPlainText(QString::fromLatin1(text));
    Outcome o;
    int error = 0;
    o.written = RichText::saveFile(path, doc, &error, &o.why);
    EXPECT_EQ(o.written, error == 0);
    if (!o.written) {
        EXPECT_EQ(o.why, qt_error_string(error)) << "the number and the words go together";
    }
    return o;
}

Outcome viaTextFile(const QString &path, const QByteArray &text)
{
    Outcome o;
    int error = 0;
    o.written = TextFile::write(path, QString::fromLatin1(text), &error);
    if (!o.written)
        o.why = qt_error_string(error);
    return o;
}

// The settings file's writer: one value into the file, or into a write scope that saves it at its commit.
Outcome viaIniFile(const QString &path, const QByteArray &text)
{
    IniFile ini(path);
    Outcome o;
    o.written = ini.writeString(QStringLiteral("Misc"), QStringLiteral("Notes"), QString::fromLatin1(text));
    o.why = ini.errorString();
    return o;
}

Outcome viaIniScope(const QString &path, const QByteArray &text)
{
    IniWriteScope scope;
    Outcome o;
    o.written = IniFile(path).writeString(QStringLiteral("Misc"), QStringLiteral("Notes"), QString::fromLatin1(text));
    o.written = scope.commit() && o.written;
    if (!scope.failures().isEmpty()) {
        EXPECT_EQ(scope.failures().first().first, path);
        o.why = scope.failures().first().second;
    }
    return o;
}

const FlushCase writers[] = {{"SaveFile", viaSaveFile},
                             {"RichText", viaRichText},
                             {"TextFile", viaTextFile},
                             {"IniFile", viaIniFile},
                             {"IniScope", viaIniScope}};

INSTANTIATE_TEST_SUITE_P(Writers, FailedFlushTest,
                         ::testing::Combine(::testing::ValuesIn(writers), ::testing::Values(EIO, EDQUOT)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name)
                                  + (std::get<1>(row.param) == EIO ? "_EIO" : "_EDQUOT");
                         });

class WriteTakingNothingTest : public ::testing::TestWithParam<FlushCase>
{};

// A write that takes nothing sets no error number of its own: it fails as a full disk, never with the reason of
// whatever call failed before it; also a file larger than what Qt holds back before it writes.
TEST_P(WriteTakingNothingTest, FailsAsAFullDisk)
{
    QList<QByteArray> texts{QByteArray("new"), QByteArray(40000, 'n')};
    // A bare save file writes a large text through Qt before the commit: only its buffered rest is the commit's.
    if (std::string_view(GetParam().name) == "SaveFile")
        texts.removeLast();
    for (const QByteArray &text : std::as_const(texts)) {
        SCOPED_TRACE(text.size());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(GetParam().replace(path, "old").written);
        const QByteArray old = bytesOf(path);
        Outcome outcome;
        {
            ShortWrites cutting(dir.path());
            errno = EACCES;
            outcome = GetParam().replace(path, text);
            EXPECT_GT(cutting.shortened(), 0);
        }
        EXPECT_FALSE(outcome.written);
        EXPECT_EQ(outcome.why, qt_error_string(ENOSPC));
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteTakingNothingTest, ::testing::ValuesIn(writers),
                         [](const auto &row) { return std::string(row.param.name); });

class FailedCloseTest : public ::testing::TestWithParam<FlushCase>
{};

// The same file system may report the failure only when the file is closed.
TEST_P(FailedCloseTest, KeepsTheOldFileAndGivesTheReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(GetParam().replace(path, "old").written);
    const QByteArray old = bytesOf(path);
    Outcome outcome;
    {
        FileCloseFailure failing(dir.path(), EIO);
        outcome = GetParam().replace(path, QByteArray(40000, 'n'));
        EXPECT_GT(failing.failed(), 0);
    }
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.why, QString::fromLocal8Bit(std::strerror(EIO))) << outcome.why.toStdString();
    EXPECT_EQ(bytesOf(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.txt")});
}

INSTANTIATE_TEST_SUITE_P(Writers, FailedCloseTest, ::testing::ValuesIn(writers),
                         [](const auto &row) { return std::string(row.param.name); });

// After the rename the folder is flushed too, or a crash may bring back the old file, or no file. Each writer
// writes to a link: the folder of the file it points at is the one renamed into.
class FolderFlushTest : public ::testing::TestWithParam<FlushCase>
{};

TEST_P(FolderFlushTest, FollowsTheRename)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString real = folder + QStringLiteral("/notes.txt");
    const QString link = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(GetParam().replace(real, "old").written);
    ASSERT_TRUE(QFile::link(real, link));
    const QByteArray before = bytesOf(real);

    QList<std::pair<QString, QByteArray>> seen;
    Outcome outcome;
    {
        DiskFlushLog log([&seen, &real](const QString &flushed) { seen.append({flushed, bytesOf(real)}); });
        outcome = GetParam().replace(link, "new");
    }
    ASSERT_TRUE(outcome.written) << outcome.why.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The folder was flushed when it already held the new file.
    EXPECT_NE(bytesOf(real), before);
    EXPECT_TRUE(seen.contains(std::make_pair(folder, bytesOf(real))));
}

INSTANTIATE_TEST_SUITE_P(Writers, FolderFlushTest, ::testing::ValuesIn(writers),
                         [](const auto &row) { return std::string(row.param.name); });

// A folder that cannot be flushed leaves the new file in place, which may not survive a crash: the commit says
// so, and the writers, whose file holds the new text, do not call it unwritten. A file system that cannot flush a
// folder at all keeps nothing back.
TEST(FolderFlushFailureTest, LeavesTheNewFileInPlaceAndSaysSoUnlessTheFileSystemCannotFlushAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    for (const int error : {EIO, EINVAL, EROFS}) {
        for (const FlushCase &writer : writers) {
            const QByteArray text = QByteArray::number(error) + writer.name;
            Outcome outcome;
            {
                DiskFlushFailure failing(error, DiskFlushFailure::Flushes::OfFolders);
                outcome = writer.replace(path, text);
            }
            EXPECT_TRUE(outcome.written) << writer.name << error << outcome.why.toStdString();
            EXPECT_TRUE(bytesOf(path).contains(text.right(4))) << writer.name << error;
        }
        SaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the commit's own words");
        FileCommit commit;
        {
            DiskFlushFailure failing(error, DiskFlushFailure::Flushes::OfFolders);
            commit = CommitSaveFile(f);
        }
        EXPECT_EQ(commit.state, error == EIO ? FileCommit::State::Unflushed : FileCommit::State::Replaced) << error;
        EXPECT_EQ(commit.why, error == EIO ? QString::fromLocal8Bit(std::strerror(EIO)) : QString()) << error;
        EXPECT_EQ(bytesOf(path), QByteArray("the commit's own words"));
        DiskFlushFailure failing(error, DiskFlushFailure::Flushes::OfFolders);
        EXPECT_EQ(FlushFolder(dir.path()), error != EIO);
    }
    {
        DiskFlushFailure failing(EIO, DiskFlushFailure::Flushes::OfFolders);
        EXPECT_FALSE(FlushFolder(dir.path()));
        EXPECT_EQ(errno, EIO);
    }
    // A folder that is not there cannot be flushed either.
    EXPECT_FALSE(FlushFolder(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(errno, ENOENT);
}

// A replaced file keeps its exact mode, and, when root replaces it, its owner and group: a run of the program as
// root never takes a user's file. QSaveFile alone maps this process's own rights onto the owner's bits. A save
// file leaves a file without its owner's write bit as it was, also when root runs it.
struct KeptModeCase
{
    const char *name;
    std::function<bool(const QString &path, const QByteArray &text)> replace;
    // Refuses a file without its owner's write bit, whoever runs it.
    bool keepsUnwritable;
};

class KeptOwnerAndModeTest : public ::testing::TestWithParam<KeptModeCase>
{};

TEST_P(KeptOwnerAndModeTest, OfTheFileReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray name = QFile::encodeName(path);
    const bool root = ::geteuid() == 0;
    // Not this process's own user and group, when it may give them.
    const uid_t user = root ? 12345 : ::geteuid();
    const gid_t group = root ? 23456 : ::getegid();
    for (const mode_t mode : {mode_t(0464), mode_t(0640), mode_t(0604), mode_t(0700), mode_t(0666)}) {
        ASSERT_TRUE(GetParam().replace(path, "old"));
        ASSERT_EQ(::chown(name.constData(), user, group), 0);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        const bool refused = GetParam().keepsUnwritable && (mode & S_IWUSR) == 0;
        ASSERT_EQ(GetParam().replace(path, "new"), !refused) << std::oct << mode;
        EXPECT_EQ(bytesOf(path), QByteArray(refused ? "old" : "new")) << std::oct << mode;
        struct stat st
        {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(st.st_uid, user);
        EXPECT_EQ(st.st_gid, group);
        QFile::remove(path);
    }
}

bool viaWrittenFile(const QString &path, const QByteArray &text)
{
    const QString temp = path + QStringLiteral(".work");
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size())
        return false;
    return CommitWrittenFile(fd, temp, path, 0644).done();
}

INSTANTIATE_TEST_SUITE_P(Commits, KeptOwnerAndModeTest,
                         ::testing::Values(KeptModeCase{"SaveFile",
                                                        [](const QString &path, const QByteArray &text) {
                                                            return viaSaveFile(path, text).written;
                                                        },
                                                        true},
                                           KeptModeCase{"WrittenFile", viaWrittenFile, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A commit that renames over a link replaces the link itself, so the new file takes nothing of what it points to:
// run as root in a person's folder, over a link to a file of root's (root:shadow 0640), the new file is the
// process's own with its own mode, and the file pointed to keeps its owner, mode and bytes.
struct OverLinkCase
{
    const char *name;
    std::function<bool(const QString &path, const QByteArray &text)> replace;
    mode_t madeMode; // the mode of the new file
};

class CommitOverLinkTest : public ::testing::TestWithParam<OverLinkCase>
{};

TEST_P(CommitOverLinkTest, TakesNothingOfWhatTheLinkPointsTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    const uid_t user = 12345;
    const gid_t group = 23456;
    const gid_t shadow = 42;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("users"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), user, group), 0);
    const QString secret = dir.filePath(QStringLiteral("secret"));
    const QByteArray secretName = QFile::encodeName(secret);
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("root's own");
    }
    ASSERT_EQ(::chown(secretName.constData(), 0, shadow), 0);
    ASSERT_EQ(::chmod(secretName.constData(), 0640), 0);
    const QString path = folder + QStringLiteral("/marker");
    ASSERT_EQ(::symlink(secretName.constData(), QFile::encodeName(path).constData()), 0);

    ASSERT_TRUE(GetParam().replace(path, "new"));
    struct stat st
    {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link went as a link";
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_gid, ::getegid());
    EXPECT_EQ(st.st_mode & 07777, GetParam().madeMode) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
    ASSERT_EQ(::stat(secretName.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, shadow);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(bytesOf(secret), QByteArray("root's own"));
}

bool viaPlaceOver(const QString &path, const QByteArray &text)
{
    const QString temp = path + QStringLiteral(".work");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()
        || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    f.close();
    return PlaceOver(temp, path).done();
}

INSTANTIATE_TEST_SUITE_P(Commits, CommitOverLinkTest,
                         ::testing::Values(OverLinkCase{"WrittenFile", viaWrittenFile, 0644},
                                           OverLinkCase{"PlaceOver", viaPlaceOver, 0600}),
                         [](const auto &row) { return std::string(row.param.name); });

// A write is taken whole: one the system cuts short goes on with the rest, and one that takes nothing ends in a
// full disk instead of trying for ever.
TEST(WriteWholeTest, FinishesShortWritesAndStopsAtWritesThatTakeNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written"));
    const QByteArray text = "every byte of it, in pieces";
    for (const int most : {1, 5, 0}) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        int result = -1;
        int shortened = 0;
        {
            ShortWrites cutting(dir.path(), most);
            result = WriteWhole(fd, text.constData(), text.size());
            shortened = cutting.shortened();
        }
        ::close(fd);
        EXPECT_GT(shortened, 0) << most;
        EXPECT_EQ(result, most == 0 ? ENOSPC : 0) << most;
        EXPECT_EQ(bytesOf(path), most == 0 ? QByteArray() : text) << most;
    }
}

// A folder this process may write but not read (a drop folder) cannot be opened to be flushed: its rename went
// through, and the commit does not call it a failure.
TEST(FolderFlushFailureTest, AFolderThatCannotBeReadCountsAsFlushed)
{
    QTemporaryDir dir;
    const QString drop = dir.filePath(QStringLiteral("drop"));
    ASSERT_TRUE(QDir().mkpath(drop));
    ASSERT_EQ(::chmod(QFile::encodeName(drop).constData(), 0333), 0);
    WithoutFileOverride asUser;
    if (::faccessat(AT_FDCWD, QFile::encodeName(drop).constData(), R_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process reads a folder without the read right";
    EXPECT_TRUE(FlushFolder(drop));
    EXPECT_TRUE(viaWrittenFile(drop + QStringLiteral("/notes.txt"), "dropped"));
}

// A file the person made read-only (no write bit for its owner) is kept by every writer through a path, also one that
// adds to it and also when root runs it, which the system lets write anything: each says the system's reason.
struct ReadOnlyWriterCase
{
    const char *name;
    // The reason of the failure, or empty when the writer wrote.
    std::function<QString(const QString &path)> write;
};

class ReadOnlyFileTest : public ::testing::TestWithParam<ReadOnlyWriterCase>
{};

TEST_P(ReadOnlyFileTest, IsKeptAndTheReasonGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.cfg"));
    const QByteArray bytes("[Section]\r\nKey=the person's\r\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const mode_t mode : {mode_t(0444), mode_t(0464), mode_t(0400)}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_EQ(GetParam().write(path), QString::fromLocal8Bit(std::strerror(EACCES))) << std::oct << mode;
        EXPECT_EQ(bytesOf(path), bytes) << std::oct << mode;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.cfg")});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ReadOnlyFileTest,
    ::testing::Values(ReadOnlyWriterCase{"SaveFileWhole",
                                         [](const QString &path) {
                                             QString why;
                                             return SaveFileWhole(path, "new", &why) == 0 ? QString() : why;
                                         }},
                      ReadOnlyWriterCase{"AppendToFile",
                                         [](const QString &path) {
                                             const int error = AppendToFile(path, "added");
                                             return error == 0 ? QString() : qt_error_string(error);
                                         }},
                      ReadOnlyWriterCase{"TextFile",
                                         [](const QString &path) {
                                             int error = 0;
                                             return TextFile::write(path, QStringLiteral("new"), &error)
                                                      ? QString()
                                                      : qt_error_string(error);
                                         }},
                      ReadOnlyWriterCase{"IniFile",
                                         [](const QString &path) {
                                             IniFile ini(path);
                                             return ini.writeString(QStringLiteral("Section"), QStringLiteral("Key"),
                                                                    QStringLiteral("new"))
                                                      ? QString()
                                                      : ini.errorString();
                                         }}),
    [](const auto &row) { return std::string(row.param.name); });

// A save killed between its write and its commit: where the file system has unnamed files it leaves nothing; where it
// has none, a file under a name of the program's own, which ClearSaveLeftovers removes. A person's files that only look
// like one (a name the program never makes, a link, a copy of another user's) stay.
class SaveLeftoverTest : public ::testing::TestWithParam<bool>
{};

TEST_P(SaveLeftoverTest, OnlyTheProgramsOwnGo)
{
    const bool named = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(SaveFileWhole(path, "old") == 0);
    for (const char *name : {"notes.txt.Ab12Cd", ".notes.txt.Ab12Cd0123abcd.vlsave"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const QStringList persons = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    {
        std::optional<UnnamedFilesMissing> noUnnamed;
        if (named)
            noUnnamed.emplace();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The kill: the save written, and the process gone before its commit.
            SaveFile file(path);
            const bool written = file.open(QIODevice::WriteOnly) && file.write("new") == 3 && file.flush();
            std::_Exit(written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : persons)
        left.removeOne(name);
    ASSERT_EQ(left.size(), named ? 1 : 0) << left.join(u' ').toStdString();
    if (named) {
        // The same name as a link, and as a copy of another user's, in another folder.
        const QString other = dir.filePath(QStringLiteral("other"));
        ASSERT_TRUE(QDir().mkpath(other));
        ASSERT_TRUE(QFile::link(path, other + u'/' + left.first()));
        ClearSaveLeftovers(other);
        EXPECT_TRUE(QFileInfo(other + u'/' + left.first()).isSymLink());
        if (::geteuid() == 0) {
            ASSERT_TRUE(QFile::remove(other + u'/' + left.first()));
            ASSERT_TRUE(QFile::copy(dir.filePath(left.first()), other + u'/' + left.first()));
            ASSERT_EQ(::chown(QFile::encodeName(other + u'/' + left.first()).constData(), 12345, 12345), 0);
            ClearSaveLeftovers(other);
            EXPECT_TRUE(QFileInfo::exists(other + u'/' + left.first()));
        }
        ASSERT_TRUE(QDir(other).removeRecursively());
    }
    ClearSaveLeftovers(dir.path());
    QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(after, persons);
    EXPECT_EQ(bytesOf(path), QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SaveLeftoverTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "WithoutUnnamedFiles" : "WithUnnamedFiles"; });

} // namespace
} // namespace vl::test
