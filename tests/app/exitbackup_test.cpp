// The exit's copy into the backup folder, in the assembled program: it takes the fixed name without a question
// over an older copy, and goes beside another catalogue's copy, which stays.

#include "app/programendfixture.h"
#include "core/datafolderowner.h"

namespace vl::test {
namespace {

struct BackupThereCase
{
    const char *name;
    bool another; // the copy there names another catalogue; otherwise it names none (an older version's)
};

class ExitBackupTest : public ProgramEndFixture, public ::testing::WithParamInterface<BackupThereCase>
{};

TEST_P(ExitBackupTest, TheCopyTakesTheFixedNameUnlessItIsAnotherCataloguesCopy)
{
    const QString fixed = backup.filePath(QStringLiteral("Velloran.vlb"));
    createCatalogue(fixed);
    {
        Connection there;
        there.open(fixed);
        there.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Copied long ago', '')"));
        if (GetParam().another) {
            ASSERT_FALSE(DataFolderOwner::catalogueId(there, true).isEmpty());
        }
    }
    ASSERT_EQ(DataFolderOwner::identityOfFile(fixed).id.isEmpty(), !GetParam().another);
    const QByteArray before = [&fixed] {
        QFile f(fixed);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    bool asked = false;
    const bool ended = runProgram(std::function<void()>(), [&] {
        if (!asked && commandReturned && frame && frame->isVisible()) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    });
    ASSERT_TRUE(ended) << "the program did not end";
    expectAnOrdinaryEnd();
    const QString own = DataFolderOwner::identityOfFile(programFile(QStringLiteral("Velloran.vlb"))).id;
    ASSERT_FALSE(own.isEmpty());
    const QStringList beside = QDir(backup.path()).entryList({QStringLiteral("Velloran-*.vlb")}, QDir::Files);
    if (GetParam().another) {
        QFile f(fixed);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before) << "the other catalogue's backup was replaced";
        ASSERT_EQ(beside.size(), 1);
        const QString copy = backup.filePath(beside.first());
        EXPECT_EQ(DataFolderOwner::identityOfFile(copy).id, own);
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The backup folder holds ") + fixed
                                             + QStringLiteral(", the copy of another catalogue; it stays as it "
                                                              "is.\nThe copy of ")
                                             + programFile(QStringLiteral("Velloran.vlb")) + QStringLiteral(" is ")
                                             + copy + QLatin1Char('.')});
    } else {
        EXPECT_EQ(DataFolderOwner::identityOfFile(fixed).id, own);
        Connection copy;
        copy.open(fixed);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM Cps")).toLongLong(), 0);
        EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, ExitBackupTest,
                         ::testing::Values(BackupThereCase{"OlderCopy", false},
                                           BackupThereCase{"AnotherCatalogue", true}),
                         [](const ::testing::TestParamInfo<BackupThereCase> &row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace vl::test
