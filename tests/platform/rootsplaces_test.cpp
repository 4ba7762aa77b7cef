// Where a save goes and may go: ".." taken as the system takes it, and a run kept to root's own places passing only
// folders of root's that no one else may write (or shared ones with the sticky bit) and links of root's.
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

using namespace Qt::StringLiterals;

constexpr uid_t PersonUid = 12345;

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

// A place below the test's folder, made as the row says; the folder a save or a writer goes into.
struct PlaceCase
{
    const char *name;
    int keptToRoots; // what a run kept to root's own places gets: 0 or the error number
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class RootsPlacesTest : public ::testing::TestWithParam<PlaceCase>
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "folders and links of another user's (chown) need root";
        ASSERT_TRUE(temp.isValid());
        const QDir at(temp.path());
        ASSERT_TRUE(at.mkpath(u"roots"_s) && at.mkpath(u"persons/inside"_s) && at.mkpath(u"everyones"_s)
                    && at.mkpath(u"shared/roots"_s));
        ASSERT_EQ(::chown(QFile::encodeName(at.filePath(u"persons"_s)).constData(), PersonUid, PersonUid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(at.filePath(u"everyones"_s)).constData(), 0777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(at.filePath(u"shared"_s)).constData(), 01777), 0);
        ASSERT_TRUE(QFile::link(at.filePath(u"roots"_s), at.filePath(u"rootslink"_s)));
        ASSERT_TRUE(QFile::link(at.filePath(u"roots"_s), at.filePath(u"personslink"_s)));
        ASSERT_EQ(::lchown(QFile::encodeName(at.filePath(u"personslink"_s)).constData(), PersonUid, PersonUid), 0);
    }
    QTemporaryDir temp;
};

// Each folder judged for a writer (MayWriteIn) and for a save into it, the same way; a run not kept to root's own
// places keeps the one link rule alone, by which the person's link to root's folder is refused too.
TEST_P(RootsPlacesTest, AFolderOnTheWayOrALinkOfAnothersIsRefused)
{
    const QString folder = temp.filePath(QString::fromLatin1(GetParam().name));
    const bool personsLink = QByteArray(GetParam().name) == "personslink";
    EXPECT_EQ(MayWriteIn(folder), personsLink ? EACCES : 0);
    KeepWritesToRootsOwnPlaces();
    const auto back = qScopeGuard([] { KeepWritesToRootsOwnPlaces(false); });
    EXPECT_EQ(MayWriteIn(folder), GetParam().keptToRoots);
    const QString file = folder + u"/saved"_s;
    EXPECT_EQ(SaveFileWhole(file, "bytes"), GetParam().keptToRoots);
    EXPECT_EQ(QFile::exists(file), GetParam().keptToRoots == 0);
}

INSTANTIATE_TEST_SUITE_P(Places, RootsPlacesTest,
                         ::testing::Values(PlaceCase{"roots", 0}, PlaceCase{"persons/inside", EACCES},
                                           PlaceCase{"everyones", EACCES}, PlaceCase{"shared/roots", 0},
                                           PlaceCase{"rootslink", 0}, PlaceCase{"personslink", EACCES}),
                         [](const auto &row) {
                             std::string name = row.param.name;
                             for (char &c : name)
                                 if (c == '/')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace vl::test
