/*
 * Checks the file and folder helpers against real files, links, FIFOs and modes, and the path-text
 * helpers on plain strings. Tests of the first kind use the FileFolders fixture: make() puts a
 * file on disk, the helper runs, and the test looks at the disk again with Qt or POSIX calls.
 * Messages shown by a failed write are read back from ui. Listings are judged by their look as
 * well as their names, since an empty list of names alone would not tell an empty folder from a
 * missing or unreadable one. The path tests need no files and so no fixture.
 */
#include "platform/files/filefolders.h"
#include "platform/files/programfolder.h"

#include "support/diskflushfailure.h"
#include "support/withoutfileoverride.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vl;

namespace {

// The base gives programFile() and programFolder(); ui keeps what the user would be shown, so a
// test can ask for silence or for one certain message.
class FileFolders : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ui = std::make_unique<test::ScriptedInteractive>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: ui goes while the base is still set up.
        ui.reset();
        ProgramFolderTest::TearDown();
    }
    // Writes the bytes to a file under the program folder and gives back its full path. The QFile
    // closes as it leaves scope, so the bytes are on disk before the caller looks. The open is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    QString make(const QString &name, const QByteArray &bytes = "x") const
    {
        QString p = programFile(name);
        // Makes the folders on the way as well: "list/sub/c.txt" needs both list and list/sub.
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    std::unique_ptr<test::ScriptedInteractive> ui;
};

TEST_F(FileFolders, FilesAndFoldersAreToldApart)
{
    const QString file = make(QStringLiteral("a.txt"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FileExists(programFolder()));
    EXPECT_TRUE(FolderExists(programFolder()));
    EXPECT_FALSE(FolderExists(programFile(QStringLiteral("missing"))));
    // A null path names no file, and is answered with false.
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(FileFolders, KillFileTellsWhetherTheFileIsGone)
{
    const QString file = make(QStringLiteral("ro.txt"));
    // Mode 0400: the file itself may not be written, yet its removal needs a write right on the
    // folder alone.
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_TRUE(KillFile(file));
    EXPECT_FALSE(QFile::exists(file));
    // The answer is about the outcome: a file that was never there is gone too, so this is true.
    EXPECT_TRUE(KillFile(programFile(QStringLiteral("missing.txt"))));
    // A file the system will not delete stays, and the caller hears so.
    EXPECT_FALSE(KillFile(QStringLiteral("/proc/self/status")));
}

// A link, or another name of a file, is removed as itself: the file it names keeps its bytes and its read-only
// mode. Nothing needs a write right on the file to remove a name of it.
TEST_F(FileFolders, KillFileRemovesALinkAsItselfAndChangesNothingItPointsTo)
{
    const QString outside = make(QStringLiteral("outside.txt"));
    const QByteArray name = QFile::encodeName(outside);
    // No write right for anyone, so that a change of mode on the way to the removal would show in
    // the check below.
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    const QString symbolic = programFile(QStringLiteral("symbolic"));
    const QString hard = programFile(QStringLiteral("hard"));
    const QString dangling = programFile(QStringLiteral("dangling"));
    ASSERT_EQ(::symlink(name.constData(), QFile::encodeName(symbolic).constData()), 0);
    ASSERT_EQ(::link(name.constData(), QFile::encodeName(hard).constData()), 0);
    // The target does not exist, so this link can be seen only as a link, not through what it
    // points to.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(dangling).constData()), 0);
    for (const QString &path : {symbolic, hard, dangling}) {
        EXPECT_TRUE(KillFile(path)) << path.toStdString();
        // exists() follows links and is false for a dangling one even while the link is still
        // there; isSymLink() catches that case.
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
        struct stat st
        {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        // The mask keeps the permission bits and drops the file type that st_mode also carries.
        // Looked at after each removal, so the message names the path that changed the mode.
        EXPECT_EQ(st.st_mode & 07777, 0444u) << path.toStdString();
    }
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().isEmpty());
}

TEST_F(FileFolders, WholeTextFilesRoundTrip)
{
    const QString path = programFile(QStringLiteral("t.txt"));
    // The carriage return must come back as well: neither the write nor the read may turn "\r\n"
    // into "\n".
    ASSERT_TRUE(WriteTextFile(QStringLiteral("Dvořák\r\nline"), path));
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("Dvořák\r\nline"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Dvo\xC5\x99\xC3\xA1k\r\nline")); // no byte-order mark, nothing added
    // The byte E9 would open a three-byte UTF-8 sequence, but the text ends there. Bytes that are
    // not UTF-8 are read as Latin-1, where E9 is é.
    EXPECT_EQ(ReadTextFile(make(QStringLiteral("old.txt"), "caf\xE9")), QStringLiteral("café"));
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(FileFolders, FailedWriteKeepsTheOldFileAndSaysSo)
{
    const QString path = make(QStringLiteral("keep.txt"), "old");
    // A folder in the way of the temporary file's rename: the write fails.
    const QString blocked = programFile(QStringLiteral("dir.txt"));
    // The inner folder keeps dir.txt from being empty, so a rename cannot put a file in its place.
    QDir().mkpath(blocked + QStringLiteral("/inner"));
    EXPECT_FALSE(WriteTextFile(QStringLiteral("new"), blocked));
    // Counted before the second failing write below, which may add a message of its own.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Critical);
    // The folders on the way are missing, and the write is refused rather than making them.
    EXPECT_FALSE(WriteTextFile(QStringLiteral("new"), programFile(QStringLiteral("no/such/dir/x.txt"))));
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("old"));
}

TEST_F(FileFolders, ProgramFolderWithoutTrailingSeparator)
{
    // The path is set with a slash at its end, and AppPath() must give it without one, so that
    // callers can add their own.
    ProgramFolder::setPath(programFolder() + QLatin1Char('/'));
    EXPECT_EQ(AppPath(), programFolder());
}

// One path and the pieces expected of it: folder keeps the separator at its end, folderNoSep is
// the same without it.
struct PathCase
{
    const char *path;
    const char *fileName;
    const char *folder;
    const char *folderNoSep;
};

class PathPieces : public ::testing::TestWithParam<PathCase>
{};

TEST_P(PathPieces, SplitAtTheLastSeparator)
{
    // The text is UTF-8 in the table and becomes a QString here. The second argument of
    // GetFolderPart() asks for the folder without its last separator.
    const auto &c = GetParam();
    const QString p = QString::fromUtf8(c.path);
    EXPECT_EQ(GetFileName(p), QString::fromUtf8(c.fileName));
    EXPECT_EQ(GetFolderPart(p), QString::fromUtf8(c.folder));
    EXPECT_EQ(GetFolderPart(p, true), QString::fromUtf8(c.folderNoSep));
}

// Backslash and slash both split. Without a separator the whole text is the file name and the
// folder is empty; with one at the end the file name is empty. Blanks at the ends of either piece
// go, so " /music/ a b.mp3 " gives "/music/" and "a b.mp3", while the blank inside the name stays.
INSTANTIATE_TEST_SUITE_P(Paths, PathPieces,
                         ::testing::Values(PathCase{"C:\\Music\\a.mp3", "a.mp3", "C:\\Music\\", "C:\\Music"},
                                           PathCase{"/home/me/Music/a.mp3", "a.mp3", "/home/me/Music/",
                                                    "/home/me/Music"},
                                           PathCase{"a.mp3", "a.mp3", "", ""}, PathCase{"", "", "", ""},
                                           PathCase{" /music/ a b.mp3 ", "a b.mp3", "/music/", "/music"},
                                           PathCase{"/music/", "", "/music/", "/music"}));

TEST(PathText, ExtensionsAndCleanNames)
{
    // The cut is made at the last dot, so one ending goes and ".tar" stays; a name without a dot
    // comes back whole.
    EXPECT_EQ(StripExtension(QStringLiteral("archive.tar.gz")), QStringLiteral("archive.tar"));
    EXPECT_EQ(StripExtension(QStringLiteral("README")), QStringLiteral("README"));
    EXPECT_EQ(StripExtension(QStringLiteral("/my.dir/README")), QStringLiteral("/my"));
    // Colon, brackets and dot are dropped, and then no blank is left at either end. In the next
    // check sixteen marks stand between the letters a to q, and nothing takes their place.
    EXPECT_EQ(CleanFileName(QStringLiteral(" Bach: Mass (BWV 232). ")), QStringLiteral("Bach Mass BWV 232"));
    EXPECT_EQ(CleanFileName(QStringLiteral("a/b\\c?d*e&f$g@h`i!j'k.l:m,n(o)p\"q")),
              QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(CleanFileName(QStringLiteral("Dvořák é")), QStringLiteral("Dvořák é"));
}

TEST(PathText, SizeColumnIsTwelveWide)
{
    // The grouping sign depends on the locale, so the default is fixed to US English for the
    // expected commas and put back to the system's at the end for the tests that follow in this
    // process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Nine characters with the commas, so three blanks go in front to make twelve.
    EXPECT_EQ(FormatSize12(1234567), QStringLiteral("   1,234,567"));
    EXPECT_EQ(FormatSize12(0), QStringLiteral("           0"));
    EXPECT_EQ(FormatSize12(999), QStringLiteral("         999"));
    // Beyond twelve characters the number is shown whole.
    EXPECT_EQ(FormatSize12(5'000'000'000'000LL), QStringLiteral("5,000,000,000,000"));
    QLocale::setDefault(QLocale::system());
}

TEST_F(FileFolders, FolderListingHasPlainFilesOnly)
{
    const QString dir = programFile(QStringLiteral("list")) + QLatin1Char('/');
    // Asked before the first make() below creates the folder.
    EXPECT_EQ(ListFolderFiles(dir).look.state, FolderLook::State::Missing);
    make(QStringLiteral("list/a.txt"));
    make(QStringLiteral("list/b.txt"));
    make(QStringLiteral("list/.hidden"));
    make(QStringLiteral("list/sub/c.txt"));
    ASSERT_TRUE(QFile::link(programFile(QStringLiteral("list/a.txt")), programFile(QStringLiteral("list/d.txt"))));
    ASSERT_TRUE(QFile::link(programFile(QStringLiteral("gone")), programFile(QStringLiteral("list/e.txt"))));
    // A FIFO must be left out by its type: opening one for reading can wait without end for a
    // writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(programFile(QStringLiteral("list/f"))).constData(), 0600), 0);
    const FolderFiles files = ListFolderFiles(dir);
    ASSERT_TRUE(files.look.readable());
    // Sorted here, so the test does not depend on the order in which the folder gives its names.
    QStringList sorted = files.names;
    sorted.sort();
    // A link to a file counts as the file; a broken link or a FIFO is none.
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
}

// A folder that cannot be read is told from a missing one and from an empty one: neither lists as empty.
TEST_F(FileFolders, AFolderThatCannotBeReadIsNoEmptyFolder)
{
    make(QStringLiteral("shut/a"));
    make(QStringLiteral("blind/a"));
    make(QStringLiteral("outer/inner/a"));
    make(QStringLiteral("plain"));
    QDir().mkpath(programFile(QStringLiteral("empty")));
    const QByteArray shut = QFile::encodeName(programFile(QStringLiteral("shut")));
    const QByteArray blind = QFile::encodeName(programFile(QStringLiteral("blind")));
    const QByteArray outer = QFile::encodeName(programFile(QStringLiteral("outer")));
    // Mode 0 takes away both reading the names and passing through the folder.
    ASSERT_EQ(::chmod(shut.constData(), 0), 0);
    ASSERT_EQ(::chmod(blind.constData(), 0600), 0); // names can be read, files not reached
    // Without the search right on outer, inner cannot be reached, though inner's own mode is
    // untouched.
    ASSERT_EQ(::chmod(outer.constData(), 0600), 0);
    {
        // Root passes over these mode bits, so the looks are taken while this guard lives.
        test::WithoutFileOverride asUser;
        struct Case
        {
            const char *name;
            FolderLook::State state;
            int error;
        };
        // A plain file in the folder's place (ENOTDIR) counts as Missing, like a name that is not
        // there; EACCES on the folder or on the way to it counts as Unreadable. The errno must
        // come through unchanged, and is 0 for a readable folder.
        for (const Case &c :
             {Case{"shut", FolderLook::State::Unreadable, EACCES}, Case{"blind", FolderLook::State::Unreadable, EACCES},
              Case{"outer/inner", FolderLook::State::Unreadable, EACCES},
              Case{"nothing", FolderLook::State::Missing, ENOENT}, Case{"plain", FolderLook::State::Missing, ENOTDIR},
              Case{"empty", FolderLook::State::Readable, 0}}) {
            const FolderFiles files = ListFolderFiles(programFile(QString::fromLatin1(c.name)));
            EXPECT_EQ(files.look.state, c.state) << c.name;
            EXPECT_EQ(files.look.error, c.error) << c.name;
            EXPECT_TRUE(files.names.isEmpty()) << c.name;
            // The look on its own must agree with the look that comes with a listing.
            EXPECT_EQ(LookAtFolder(programFile(QString::fromLatin1(c.name))).state, c.state) << c.name;
        }
    }
    // Full owner rights again, so that the folders can be entered and cleared away.
    for (const QByteArray &folder : {shut, blind, outer})
        ::chmod(folder.constData(), 0700);
}

// Every name but "." and ".." with Everything: hidden ones, sub-folders, links and FIFOs too.
TEST_F(FileFolders, AFolderListedWholeHasEveryName)
{
    const QString dir = programFile(QStringLiteral("all"));
    make(QStringLiteral("all/a.txt"));
    make(QStringLiteral("all/.hidden"));
    make(QStringLiteral("all/sub/c.txt"));
    ASSERT_TRUE(QFile::link(programFile(QStringLiteral("gone")), programFile(QStringLiteral("all/e"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(programFile(QStringLiteral("all/f"))).constData(), 0600), 0);
    const FolderFiles files = ListFolderFiles(dir, FolderEntries::Everything);
    ASSERT_TRUE(files.look.readable());
    QStringList sorted = files.names;
    sorted.sort();
    // The dot sorts before the letters. The listing stops at sub: c.txt inside it is not named.
    EXPECT_EQ(sorted, (QStringList{QStringLiteral(".hidden"), QStringLiteral("a.txt"), QStringLiteral("e"),
                                   QStringLiteral("f"), QStringLiteral("sub")}));
}

// A listing the disk cuts short part-way (EIO from a failing disk or share) is no whole one: the folder cannot be
// read, and none of the names it gave are taken for all it holds.
TEST_F(FileFolders, AListingCutShortLeavesTheFolderUnreadable)
{
    const QString dir = programFile(QStringLiteral("failing"));
    for (const char *name : {"failing/a", "failing/b", "failing/c", "failing/d"})
        make(QString::fromLatin1(name));
    for (const FolderEntries which : {FolderEntries::PlainFiles, FolderEntries::Everything}) {
        // With 0 the listing fails at once, with 3 part-way; the outcome must be the same.
        for (const int given : {0, 3}) {
            test::FolderListFailure failing(dir, EIO, given);
            const FolderFiles files = ListFolderFiles(dir, which);
            // Shows that the failure was really met, once, and that the listing was not tried
            // again after it.
            EXPECT_EQ(failing.failed(), 1) << given;
            EXPECT_EQ(files.look.state, FolderLook::State::Unreadable) << given;
            EXPECT_EQ(files.look.error, EIO) << given;
            EXPECT_TRUE(files.names.isEmpty()) << given;
        }
    }
    // The guards are gone, so the same folder now gives its four files.
    EXPECT_EQ(ListFolderFiles(dir).names.size(), 4);
}

} // namespace
