/*
 * Puts exact bytes into a temporary folder, lets IniFile read, edit or save them, and compares the
 * bytes and values that come back. Most tests follow one path: put() lays the file down, an
 * IniFile acts on it, bytes() shows the disk and value() shows what a reader gets. Parameterised
 * suites cover lookups, links sorted by owner, and files the process may not write. The last group
 * of tests works with POSIX owners and modes, and skips itself where the process lacks the rights
 * to set them up. IniWriteScope is checked for holding saves back until a commit or the scope's
 * end.
 */
#include "platform/settings/inifile.h"

#include "support/qtprinters.h"
#include "support/withoutfileoverride.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vl::IniFile;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("test.ini")); }
    // Opens without text mode, so line ends and byte-order marks reach the disk as given. The
    // ASSERT leaves this helper alone: after a failed open the calling test is marked as failed
    // but still runs on.
    void put(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing file gives the same empty array as an empty one, so use QFileInfo::exists where
    // that difference matters.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // googletest builds a new fixture for each test, so each has a folder of its own, removed with
    // its contents afterwards.
    QTemporaryDir m_dir;
};

struct ReadCase
{
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    // std::nullopt means that no such key is found. A key with nothing after its equals sign is
    // found and holds an empty string; Qt compares null and empty strings as equal, so QString()
    // stands for both.
    std::optional<QString> expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. It makes a failure show the row's name instead of a dump of the object.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase>
{};

TEST_P(IniReadTest, FindsValuesAsTheProfileFunctionsDo)
{
    put(GetParam().file);
    // The names go in exactly as the row spells them, blanks and case included, so any trimming or
    // case folding has to happen inside IniFile.
    const auto v = IniFile(path()).value(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key));
    EXPECT_EQ(v, GetParam().expected);
}

// Rows with repeated names fix which one counts. FirstSectionWins asks for j, which stands only
// under the second header [S]; the lookup stops at the first [s], so the answer is nullopt and not
// 3. HeaderUpToLastBracket reads "[a]b]" as the name "a]b". The final lambda turns the row's name
// into part of the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lookups, IniReadTest,
    ::testing::Values(ReadCase{"CaseInsensitiveNames", "[Data Folders]\r\nIMAGES=/x\r\n", "data folders", "images",
                               QStringLiteral("/x")},
                      ReadCase{"TrimmedSectionAndKey", "[ section1 ]\r\n  key1  =  value  \r\n", " section1", "key1 ",
                               QStringLiteral("value")},
                      ReadCase{"DoubleQuotesDropped", "[s]\nname2=\"val2\"\n", "s", "name2", QStringLiteral("val2")},
                      ReadCase{"SingleQuotesDropped", "[s]\nk='a b'\n", "s", "k", QStringLiteral("a b")},
                      ReadCase{"UnmatchedQuoteKept", "[s]\nk=\"a\n", "s", "k", QStringLiteral("\"a")},
                      ReadCase{"FirstSectionWins", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", std::nullopt},
                      ReadCase{"FirstKeyWins", "[s]\nk=1\nK=2\n", "s", "k", QStringLiteral("1")},
                      ReadCase{"SplitAtFirstEquals", "[s]\nk=a=b\n", "s", "k", QStringLiteral("a=b")},
                      ReadCase{"KeysBeforeAnySectionUnreachable", "k=1\n[s]\n", "s", "k", std::nullopt},
                      ReadCase{"LineWithoutEqualsHasNoValue", "[s]\nk\n", "s", "k", std::nullopt},
                      ReadCase{"HeaderUpToLastBracket", "[a]b]\nk=1\n", "a]b", "k", QStringLiteral("1")},
                      ReadCase{"CommentIsNotAKey", "[s]\n;k=1\n", "s", ";k", std::nullopt},
                      ReadCase{"ControlZAndTabsTrimmed", "[s]\n\tk=v\t\x1A\n", "s", "k", QStringLiteral("v")},
                      ReadCase{"EmptyValue", "[s]\nk=\n", "s", "k", QString()},
                      ReadCase{"MissingSection", "[s]\nk=1\n", "t", "k", std::nullopt}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(IniFileTest, DefaultsAndBufferCut)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    // With no file the default comes back, and it loses its trailing blanks just as a stored value
    // would.
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("def  ")), QStringLiteral("def"));
    put("[s]\nk=" + QByteArray(300, 'x') + "\n");
    // The size counts a terminator, as a C buffer does: 256 leaves room for 255 of the 300
    // characters. Without a size the value comes back whole. The same object was made before the
    // file existed and still sees it.
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), {}, 256).size(), 255);
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k")).size(), 300);
}

TEST_F(IniFileTest, WritesCreateFileSectionAndKeyWithoutBlankLines)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1")));
    // An empty value still writes the key, as "x=". Removing a key is the work of deleteKey.
    ASSERT_TRUE(ini.writeString(QStringLiteral("B"), QStringLiteral("x"), QString()));
    // "a" matches the existing [A], so no second section is made and the header keeps its first
    // spelling. The new key goes to the end of that section, ahead of [B], not to the end of the
    // file.
    ASSERT_TRUE(ini.writeString(QStringLiteral("a"), QStringLiteral("j"), QStringLiteral(" 2")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nk=1\r\nj= 2\r\n[B]\r\nx=\r\n"));
    // Leading blanks are written verbatim and read back trimmed.
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("J")), QStringLiteral("2"));
    // A write creates a missing file but not a missing folder, and reports that by returning
    // false.
    EXPECT_FALSE(IniFile(m_dir.filePath(QStringLiteral("no/folder.ini")))
                     .writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v")));
}

TEST_F(IniFileTest, WritesKeepEverythingElseOfAHandEditedFile)
{
    put("; settings\n[Misc]\nMenu = 0\n; the server\nFreeDB=old\n\n[Other]\nUnknown=keep\n");
    IniFile ini(path());
    // The match ignores case, yet the line keeps the spelling FreeDB from the file; just the value
    // changes.
    ASSERT_TRUE(ini.writeString(QStringLiteral("misc"), QStringLiteral("freedb"), QStringLiteral("new")));
    // A new key goes after the section's last line with text, so the blank line before [Other]
    // stays a separator. It also takes the file's own "\n" line end instead of the "\r\n" used for
    // a new file.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Misc"), QStringLiteral("WKey"), QStringLiteral("1")));
    EXPECT_EQ(bytes(),
              QByteArray("; settings\n[Misc]\nMenu = 0\n; the server\nFreeDB=new\nWKey=1\n\n[Other]\nUnknown=keep\n"));
    // Hand edits are seen at the next read.
    put(bytes().replace("Menu = 0", "Menu = 1"));
    // The edit swaps one digit, so the size stays the same, and it follows directly on a save. The
    // same object must still notice it.
    EXPECT_EQ(ini.value(QStringLiteral("Misc"), QStringLiteral("Menu")), QStringLiteral("1"));
}

TEST_F(IniFileTest, DeletesKeyAndSectionOnly)
{
    put("[A]\r\nk=1\r\nj=2\r\n[B]\r\nx=1\r\n[C]\r\ny=1\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("a"), QStringLiteral("K")));
    // Takes the header together with its keys, so [C] follows directly on what is left of [A].
    ASSERT_TRUE(ini.deleteSection(QStringLiteral("b")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nj=2\r\n[C]\r\ny=1\r\n"));
    EXPECT_EQ(ini.sectionNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    ASSERT_TRUE(ini.addSection(QStringLiteral("D")));
    // Adding a section that exists in another case succeeds and changes nothing: A, C and D make
    // three.
    ASSERT_TRUE(ini.addSection(QStringLiteral("d")));
    EXPECT_EQ(ini.sectionNames().size(), 3);
}

TEST_F(IniFileTest, ListsKeysAndSectionLines)
{
    put("[s]\na=1\n;c\nb\nc = 3\n");
    IniFile ini(path());
    // Names come back in file order. The comment is left out, and so is "b", which has no equals
    // sign and therefore no value.
    EXPECT_EQ(ini.keyNames(QStringLiteral("S")), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    // Unlike keyNames, this keeps the bare "b". It still drops the comment, and it closes up the
    // blanks around the equals sign: "c = 3" becomes "c=3".
    EXPECT_EQ(ini.sectionLines(QStringLiteral("s")),
              (QStringList{QStringLiteral("a=1"), QStringLiteral("b"), QStringLiteral("c=3")}));
}

TEST_F(IniFileTest, RefusesLineBreaksThatWouldChangeTheFile)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Data folders"), QStringLiteral("Images"), QStringLiteral("/a")));
    // Written as it stands, this value would read back as a second [Data folders] header with a
    // key under it. The write is refused as a whole, so not even the [Reports] header appears in
    // the bytes checked below.
    EXPECT_FALSE(ini.writeString(QStringLiteral("Reports"), QStringLiteral("MainPageTitle"),
                                 QStringLiteral("x\n[Data folders]\nDatabase=/elsewhere")));
    // A section name can break the file in the same way, so it is held to the same rule.
    EXPECT_FALSE(ini.writeString(QStringLiteral("A\r\nB"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(bytes(), QByteArray("[Data folders]\r\nImages=/a\r\n"));
}

TEST_F(IniFileTest, KeepsTheEncodingItRead)
{
    // Windows-1252 stays Windows-1252 while it can hold the text...
    put("[s]\nk=Caf\xE9\n");
    IniFile ini(path());
    EXPECT_EQ(ini.value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("Café"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("Saint-Saëns")));
    EXPECT_EQ(bytes(), QByteArray("[s]\nk=Caf\xE9\nj=Saint-Sa\xEBns\n"));
    // ...and becomes UTF-8 rather than lose a character it cannot hold.
    ASSERT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("Dvořák")));
    // The whole file changes encoding, not just the new line: the é of the untouched key k goes
    // from the one byte E9 to the two bytes C3 A9. No byte-order mark is added, and the line ends
    // stay "\n".
    EXPECT_EQ(bytes(), QByteArray("[s]\nk=Caf\xC3\xA9\nj=Dvo\xC5\x99\xC3\xA1k\n"));

    // UTF-16LE with its byte-order mark is written back the same way.
    const QString text = QStringLiteral("[s]\r\nk=Dvořák\r\n");
    // A UTF-16 unit takes two bytes, hence size() * 2. The units are copied in the machine's own
    // byte order, which agrees with the FF FE mark on a little-endian machine.
    put(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    EXPECT_EQ(ini.value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("Dvořák"));
    ASSERT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("1")));
    const QString after = QStringLiteral("[s]\r\nk=Dvořák\r\nj=1\r\n");
    EXPECT_EQ(bytes(),
              QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(after.utf16()), after.size() * 2));
}

} // namespace

namespace {

// Dates the file back, as a file is at start-up, so that its stamp is no longer a recent change.
void ageFile(const QString &path, int secondsAgo)
{
    QFile f(path);
    // ReadWrite opens the file without emptying it; WriteOnly alone would truncate the text the
    // test has just put there. The file must be open for setFileTime to work.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(IniFileTest, AFileIsReadOnceUntilItChanges)
{
    QByteArray text = "[Misc]\r\nWKey=3\r\n";
    for (int i = 0; i < 200; ++i)
        text += "[S" + QByteArray::number(i) + "]\r\nK=" + QByteArray::number(i) + "\r\n";
    put(text);
    ageFile(path(), 60);
    // The counter is static and goes on counting across tests, so only the difference from this
    // point means something.
    const quint64 before = IniFile::fileReads();
    // Each lookup builds a new IniFile, so the text it has read must be kept outside the object
    // for the single read expected below.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(IniFile(path()).readString(QStringLiteral("s%1").arg(i), QStringLiteral("k")), QString::number(i));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Misc"), QStringLiteral("WKey")), QStringLiteral("3"));
    // 200 numbered sections and [Misc] make 201 lookups through 201 objects, answered by one read
    // of the file.
    EXPECT_EQ(IniFile::fileReads() - before, 1u);

    // A change by hand, even of the same size, is seen at the next read.
    put(QByteArray(text).replace("WKey=3", "WKey=4"));
    // The size has not changed, so the file is given another time, 30 seconds back instead of 60.
    // With the same time as before, the two states would agree in both size and time.
    ageFile(path(), 30);
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Misc"), QStringLiteral("WKey")), QStringLiteral("4"));
    // and so is a write of ours.
    ASSERT_TRUE(IniFile(path()).writeString(QStringLiteral("Misc"), QStringLiteral("WKey"), QStringLiteral("5")));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Misc"), QStringLiteral("WKey")), QStringLiteral("5"));
    // A file that goes away reads as missing.
    ASSERT_TRUE(QFile::remove(path()));
    // What was kept from earlier reads must not outlive the file: the value is absent, not the
    // last one seen.
    EXPECT_FALSE(IniFile(path()).value(QStringLiteral("Misc"), QStringLiteral("WKey")).has_value());
}

TEST_F(IniFileTest, RepeatedSectionsStillGiveTheFirst)
{
    // Four headers fold to two names. The later [a] and [B] hold a key j that the first ones lack,
    // so a lookup that merged sections, or let the last one win, would find 4 or 5 here.
    put("[A]\r\nk=1\r\n[b]\r\nk=2\r\n[a]\r\nk=3\r\nj=4\r\n[B]\r\nj=5\r\n");
    ageFile(path(), 60);
    const IniFile ini(path());
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("j")), std::nullopt);
    EXPECT_EQ(ini.value(QStringLiteral(" B "), QStringLiteral("k")), QStringLiteral("2"));
    EXPECT_EQ(ini.value(QStringLiteral("b"), QStringLiteral("j")), std::nullopt);
}

namespace {

// A snapshot for telling whether a file was touched. The inode is there because replacing a file
// by a new one of the same name usually changes it, even when mode and owner are set to match.
struct FileState
{
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const QString &path)
{
    struct stat st
    {};
    // lstat describes a link itself, where stat would describe the file it names. If there is
    // nothing at the path, the result is all zeros.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mode, st.st_uid, st.st_gid};
}

} // namespace

// A write keeps what the file is besides its text: its mode, and a link stays a link to the file it names.
TEST_F(IniFileTest, AWriteKeepsTheFilesModeAndItsLink)
{
    put("[s]\r\nk=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = m_dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(path(), link));
    // The write goes through the link while the checks look at the real path, so a save that put a
    // new file in the link's place would fail both.
    ASSERT_TRUE(IniFile(link).writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=2\r\n"));
    // The mask removes the file type bits and leaves the permissions: owner read and write (0600)
    // plus group read (0040) give 0640.
    EXPECT_EQ(stateOf(path()).mode & 07777, 0640u);
}

// A link is followed only into a file of the link's owner (a link that names nothing: only when it is this
// process's user's); otherwise the link is replaced as itself and the file it names is neither written nor made.
struct LinkCase
{
    const char *name;
    uid_t linksOwner;
    uid_t filesOwner; // of the file named, when it is there
    bool fileThere;
    bool followed;
};

void PrintTo(const LinkCase &c, std::ostream *os)
{
    *os << c.name;
}

class IniLinkTest : public IniFileTest, public ::testing::WithParamInterface<LinkCase>
{};

TEST_P(IniLinkTest, IsFollowedOnlyIntoAFileOfItsOwner)
{
    const LinkCase &c = GetParam();
    // Handing a file or link to another user takes root, so rows with a foreign owner are skipped
    // for ordinary users.
    if ((c.linksOwner != ::geteuid() || c.filesOwner != ::geteuid()) && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString named = m_dir.filePath(QStringLiteral("named/settings.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(named).absolutePath()));
    if (c.fileThere) {
        QFile f(named);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[s]\r\nk=1\r\n");
        f.close();
        // An id of -1 leaves the group as it is.
        ASSERT_EQ(::chown(QFile::encodeName(named).constData(), c.filesOwner, uid_t(-1)), 0);
    }
    const QString link = m_dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(named, link));
    // lchown changes the link itself. chown would follow it, and so change the named file's owner
    // or fail where the link names nothing.
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.linksOwner, uid_t(-1)), 0);
    const FileState before = stateOf(named);

    ASSERT_TRUE(IniFile(link).writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(QFileInfo(link).isSymLink(), c.followed);
    // Holds in both outcomes: the path leads either to the updated named file or to the new file
    // that took the link's place.
    EXPECT_EQ(IniFile(link).value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("2"));
    if (c.followed) {
        EXPECT_EQ(IniFile(named).value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("2"));
        return;
    }
    // A link that was not followed is now a plain file of this process's user, whoever owned the
    // link before.
    EXPECT_EQ(stateOf(link).owner, ::geteuid());
    EXPECT_EQ(QFileInfo::exists(named), c.fileThere);
    if (c.fileThere) {
        // Equal inode, mode and owners show that the named file was neither rewritten by
        // replacement nor changed in its attributes; the next check covers its text.
        EXPECT_EQ(stateOf(named), before);
        EXPECT_EQ(IniFile(named).value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, IniLinkTest,
                         ::testing::Values(LinkCase{"OwnLinkOwnFile", ::geteuid(), ::geteuid(), true, true},
                                           LinkCase{"OwnLinkOwnNothing", ::geteuid(), ::geteuid(), false, true},
                                           LinkCase{"OthersLinkOthersFile", 12345, 12345, true, true},
                                           LinkCase{"OthersLinkOwnFile", 12345, ::geteuid(), true, false},
                                           LinkCase{"OwnLinkOthersFile", ::geteuid(), 12345, true, false},
                                           LinkCase{"OthersLinkNamingNothing", 12345, 12345, false, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A file this process may not write is never replaced, though its folder would let a new file take its place:
// its owner made it read-only, or it is another user's. Checked as this process writes (its effective ids and
// capabilities), so a root process that dropped its file override is bound by the modes as a user is.
struct UnwritableCase
{
    const char *name;
    mode_t mode;
    bool anotherUsers;
};

class UnwritableIniTest : public IniFileTest, public ::testing::WithParamInterface<UnwritableCase>
{};

TEST_P(UnwritableIniTest, IsLeftAsItIsAndTheReasonGiven)
{
    const UnwritableCase &c = GetParam();
    const QByteArray text = "[Misc]\r\nMenu=0\r\n; my own note\r\n";
    put(text);
    // The mode is set before the owner changes, because chmod is for the file's owner or a
    // privileged process.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), c.mode), 0);
    if (c.anotherUsers && ::chown(QFile::encodeName(path()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "this process cannot give a file to another user";
    // Taken after chmod and chown, so that the comparison at the end sees just what the writes
    // did.
    const FileState before = stateOf(path());
    // Stays in force to the end of the test, so the writes below and the checks after them run
    // under it. The chown has to come earlier, while the process still has its full rights.
    vl::test::WithoutFileOverride asUser;
    // AT_EACCESS asks with the effective ids, which are the ones that count when a file is opened;
    // without it the real ids would be used.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path()).constData(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "this process writes a write-protected file";

    IniFile ini(path());
    EXPECT_FALSE(ini.writeString(QStringLiteral("Misc"), QStringLiteral("Menu"), QStringLiteral("1")));
    EXPECT_EQ(ini.errorString(), QStringLiteral("Permission denied"));
    {
        // In a write scope the value reads back until the scope saves, which fails the same way.
        vl::IniWriteScope scope;
        // Succeeds where the same call failed above, because inside a scope it changes just the
        // pending text. The refusal comes out at commit().
        EXPECT_TRUE(ini.writeString(QStringLiteral("Misc"), QStringLiteral("Menu"), QStringLiteral("1")));
        EXPECT_EQ(ini.value(QStringLiteral("Misc"), QStringLiteral("Menu")), QStringLiteral("1"));
        EXPECT_FALSE(scope.commit());
        ASSERT_EQ(scope.failures().size(), 1);
        // A failure pairs the file's path with the reason, in the same words that errorString()
        // gave for the direct write.
        EXPECT_EQ(scope.failures().first(), std::make_pair(path(), QStringLiteral("Permission denied")));
    }
    // Once the scope is gone, so is the value it could not save: readers get the 0 that is on
    // disk, not the 1 that was pending.
    EXPECT_EQ(ini.value(QStringLiteral("Misc"), QStringLiteral("Menu")), QStringLiteral("0"));
    EXPECT_EQ(bytes(), text);
    EXPECT_EQ(stateOf(path()), before);
    // Hidden files are listed too, so a temporary file left over from the failed saves would show
    // up.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("test.ini")});
}

// In the second row the mode 0644 lets the owner write, but the file belongs to someone else, so
// this process may just read it.
INSTANTIATE_TEST_SUITE_P(Files, UnwritableIniTest,
                         ::testing::Values(UnwritableCase{"MadeReadOnly", 0444, false},
                                           UnwritableCase{"AnotherUsers", 0644, true}),
                         [](const auto &row) { return std::string(row.param.name); });

// A write scope saves each file once, with everything written in it; the file on disk is untouched till then,
// while reads see the new values. A scope inside another leaves the save to the outer one.
TEST_F(IniFileTest, AWriteScopeSavesEachFileOnceAtItsEnd)
{
    const QString other = m_dir.filePath(QStringLiteral("other.ini"));
    put("[s]\r\nk=1\r\n");
    {
        vl::IniWriteScope scope;
        IniFile ini(path());
        ASSERT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2")));
        ASSERT_TRUE(ini.writeString(QStringLiteral("t"), QStringLiteral("j"), QStringLiteral("3")));
        ASSERT_TRUE(IniFile(other).writeString(QStringLiteral("o"), QStringLiteral("k"), QStringLiteral("4")));
        {
            vl::IniWriteScope inner;
            // Deletes a key that exists so far only in the outer scope's pending text, so both
            // scopes must work on the same text.
            ASSERT_TRUE(ini.deleteKey(QStringLiteral("t"), QStringLiteral("j")));
            ASSERT_TRUE(ini.writeString(QStringLiteral("t"), QStringLiteral("i"), QStringLiteral("5")));
            // The inner commit reports success without saving. The two checks after the block show
            // the disk still as it was before the outer scope began.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=1\r\n"));
        EXPECT_FALSE(QFileInfo::exists(other));
        EXPECT_EQ(ini.value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("2"));
        // The key j, written by the outer scope and deleted in the inner one, is gone; i, written
        // after it, remains.
        EXPECT_EQ(ini.keyNames(QStringLiteral("t")), QStringList{QStringLiteral("i")});
        EXPECT_TRUE(scope.commit());
        EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=2\r\n[t]\r\ni=5\r\n"));
        // What is written after a commit waits for the next one, or the scope's end.
        ASSERT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("6")));
        EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=2\r\n[t]\r\ni=5\r\n"));
    }
    // No commit() followed the last write, so it was the end of the outer scope that saved the 6.
    EXPECT_EQ(bytes(), QByteArray("[s]\r\nk=6\r\n[t]\r\ni=5\r\n"));
    EXPECT_EQ(IniFile(other).value(QStringLiteral("o"), QStringLiteral("k")), QStringLiteral("4"));
}
