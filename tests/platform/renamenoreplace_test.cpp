#include "platform/files/renamenoreplace.h"

#include "support/diskflushfailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <optional>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace vl;
using test::RenameNoReplaceMissing;

namespace {

// How the system renames: with the flag, or without it in the ways file systems refuse it.
enum class Way { Flag, NoFlagEinval, NoFlagEnosys, NoFlagNoLinks };
enum class Source { File, Folder };
enum class Target { Free, File, EmptyFolder, FullFolder, DanglingLink };

const char *name(Way w)
{
    switch (w) {
    case Way::Flag:
        return "WithTheFlag";
    case Way::NoFlagEinval:
        return "WithoutTheFlagEinval";
    case Way::NoFlagEnosys:
        return "WithoutTheFlagEnosys";
    case Way::NoFlagNoLinks:
        return "WithoutTheFlagOrLinks";
    }
    return "";
}

// The system as the way has it, while missing lives.
void simulate(std::optional<RenameNoReplaceMissing> &missing, Way w,
              std::function<void(const QString &)> beforeMove = {})
{
    if (w == Way::NoFlagEinval)
        missing.emplace(EINVAL, RenameNoReplaceMissing::Links::Kept, std::move(beforeMove));
    else if (w == Way::NoFlagEnosys)
        missing.emplace(ENOSYS, RenameNoReplaceMissing::Links::Kept, std::move(beforeMove));
    else if (w == Way::NoFlagNoLinks)
        missing.emplace(EINVAL, RenameNoReplaceMissing::Links::Missing, std::move(beforeMove));
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What stands at path, told so that any change shows: the kind, the bytes of a file, a folder's files.
QString look(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return u"link to "_s + info.symLinkTarget();
    if (!info.exists())
        return u"nothing"_s;
    if (info.isFile())
        return u"file "_s + QString::fromUtf8(bytesOf(path));
    QString out = u"folder"_s;
    for (const QString &entry : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        out += u" "_s + entry + u"="_s + QString::fromUtf8(bytesOf(path + u"/"_s + entry));
    return out;
}

void make(const QString &path, Source s)
{
    if (s == Source::File) {
        put(path, "the new one");
        return;
    }
    ASSERT_TRUE(QDir().mkdir(path));
    put(path + u"/page.html"_s, "the new one");
}

void make(const QString &path, Target t)
{
    switch (t) {
    case Target::Free:
        return;
    case Target::File:
        put(path, "what was there");
        return;
    case Target::EmptyFolder:
        ASSERT_TRUE(QDir().mkdir(path));
        return;
    case Target::FullFolder:
        ASSERT_TRUE(QDir().mkdir(path));
        put(path + u"/page.html"_s, "what was there");
        return;
    case Target::DanglingLink:
        ASSERT_TRUE(QFile::link(path + u".nowhere"_s, path));
        return;
    }
}

struct Case
{
    Way way;
    Source source;
    Target target;
};

std::string nameOf(const Case &c)
{
    static const char *const sources[] = {"File", "Folder"};
    static const char *const targets[] = {"ToAFreeName", "OverAFile", "OverAnEmptyFolder", "OverAFullFolder",
                                          "OverADanglingLink"};
    return std::string(name(c.way)) + sources[int(c.source)] + targets[int(c.target)];
}

void PrintTo(const Case &c, std::ostream *os)
{
    *os << nameOf(c);
}

std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return nameOf(info.param);
}

class RenameNoReplaceTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        at = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(at, 0);
        // As the system names it, so that the name a rename is given compares.
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        from = folder + u"/staging"_s;
        to = folder + u"/site"_s;
    }
    void TearDown() override
    {
        if (at >= 0)
            ::close(at);
    }
    QTemporaryDir dir;
    int at = -1;
    QString from;
    QString to;
};

} // namespace

// A free name is taken, the old name gone; a taken name, whatever holds it, stays as it was and so does the entry
// that was to be renamed. Without the flag too, an empty folder of the name included.
TEST_P(RenameNoReplaceTest, TakesOnlyAFreeName)
{
    const Case &c = GetParam();
    make(from, c.source);
    make(to, c.target);
    const QString moving = look(from);
    const QString there = look(to);
    int result = -1;
    {
        std::optional<RenameNoReplaceMissing> missing;
        simulate(missing, c.way);
        result = RenameNoReplace(at, "staging", at, "site");
    }
    if (c.target == Target::Free) {
        EXPECT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(look(to), moving);
        EXPECT_EQ(look(from), u"nothing"_s);
        struct stat st
        {};
        ASSERT_EQ(::lstat(QFile::encodeName(to).constData(), &st), 0);
        if (c.source == Source::File) {
            EXPECT_EQ(st.st_nlink, 1u) << "the old name stayed as a second one";
        }
    } else {
        EXPECT_EQ(result, EEXIST) << std::strerror(result);
        EXPECT_EQ(look(to), there);
        EXPECT_EQ(look(from), moving);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).size(),
              c.target == Target::Free ? 1 : 2)
        << "something was left beside the names";
}

std::vector<Case> everyCase()
{
    std::vector<Case> out;
    for (const Way w : {Way::Flag, Way::NoFlagEinval, Way::NoFlagEnosys, Way::NoFlagNoLinks})
        for (const Source s : {Source::File, Source::Folder})
            for (const Target t :
                 {Target::Free, Target::File, Target::EmptyFolder, Target::FullFolder, Target::DanglingLink})
                out.push_back({w, s, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Renames, RenameNoReplaceTest, ::testing::ValuesIn(everyCase()), caseName);

namespace {

class RenameNoReplaceRaceTest : public RenameNoReplaceTest
{};

} // namespace

// Another program gives the name a file of its own just before the rename or link that moves the entry: looking
// first and renaming then would replace it. Whoever has the name keeps it.
TEST_P(RenameNoReplaceRaceTest, ANameTakenMeanwhileIsKept)
{
    const Case &c = GetParam();
    make(from, c.source);
    const QString moving = look(from);
    const QByteArray target = QFile::encodeName(to);
    bool theirs = false;
    int result = -1;
    {
        std::optional<RenameNoReplaceMissing> missing;
        simulate(missing, c.way, [&](const QString &name) {
            if (name != to || theirs)
                return;
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0)
                return;
            theirs = ::write(fd, "theirs", 6) == 6;
            ::close(fd);
        });
        result = RenameNoReplace(at, "staging", at, "site");
    }
    if (theirs) {
        EXPECT_EQ(result, EEXIST) << std::strerror(result);
        EXPECT_EQ(look(to), u"file theirs"_s);
        EXPECT_EQ(look(from), moving);
    } else {
        // The name was claimed first, so the other program found it taken.
        EXPECT_EQ(result, 0) << std::strerror(result);
        EXPECT_EQ(look(to), moving);
    }
}

INSTANTIATE_TEST_SUITE_P(Renames, RenameNoReplaceRaceTest,
                         ::testing::Values(Case{Way::NoFlagEinval, Source::File, Target::Free},
                                           Case{Way::NoFlagNoLinks, Source::File, Target::Free},
                                           Case{Way::NoFlagEnosys, Source::Folder, Target::Free}),
                         caseName);

namespace {

class KilledClaimTest : public RenameNoReplaceTest
{};

} // namespace

// Without the flag and links, a kill between a file's claim of the name and the rename leaves the claim: the same
// rename, on any file system, later replaces it; a rename of another file to that name, and a rename onto a file of
// the claim's size that only looks like one, find the name taken and keep what has it.
TEST_F(KilledClaimTest, OnlyTheSameRenameTakesTheClaimALaterRunFinds)
{
    // What the claim holds at the moment of the rename, as a kill there leaves it.
    QByteArray claim;
    {
        make(from, Source::File);
        std::optional<RenameNoReplaceMissing> missing;
        simulate(missing, Way::NoFlagNoLinks, [&](const QString &name) {
            if (name == to)
                claim = bytesOf(to);
        });
        ASSERT_EQ(RenameNoReplace(at, "staging", at, "site"), 0);
    }
    ASSERT_FALSE(claim.isEmpty());
    QByteArray lookalike = claim;
    lookalike[lookalike.size() - 2] = lookalike.back() == '0' ? '1' : '0';
    for (const Way way : {Way::Flag, Way::NoFlagNoLinks}) {
        for (const char *source : {"staging", "other"}) {
            for (const QByteArray &there : {claim, lookalike}) {
                SCOPED_TRACE(std::string(name(way)) + " " + source + (there == claim ? " claim" : " look-alike"));
                QFile::remove(to);
                put(to, there);
                const QString moving = dir.filePath(QLatin1String(source));
                put(moving, "the new one");
                int result = -1;
                {
                    std::optional<RenameNoReplaceMissing> missing;
                    simulate(missing, way);
                    result = RenameNoReplace(at, source, at, "site");
                }
                if (there == claim && std::strcmp(source, "staging") == 0) {
                    EXPECT_EQ(result, 0) << std::strerror(result);
                    EXPECT_EQ(look(to), u"file the new one"_s);
                    EXPECT_EQ(look(moving), u"nothing"_s);
                } else {
                    EXPECT_EQ(result, EEXIST) << std::strerror(result);
                    EXPECT_EQ(bytesOf(to), there);
                    EXPECT_EQ(look(moving), u"file the new one"_s);
                    QFile::remove(moving);
                }
            }
        }
    }
}
