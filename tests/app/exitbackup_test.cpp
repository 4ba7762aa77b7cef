// The exit's copy into the backup folder, in the assembled program: it takes the fixed names without a question
// over an older copy or a damaged file, and goes beside another catalogue's copy or a file another program has
// open (locked, or in a write of its own), which stays.

#include "app/programendfixture.h"
#include "core/datafolderowner.h"
#include "platform/inifile.h"
#include "support/exclusiveholder.h"
#include "support/filesizelimit.h"

#include <memory>
#include <optional>

namespace vl::test {
namespace {

using Identity = DataFolderOwner::FileIdentity;

struct BackupThereCase
{
    const char *name;
    const char *file; // the file in the backup folder: "Velloran.vlb" or "Velloran.bak"
    enum class There { OlderCopy, Another, Damaged, Held, Written } there;
    const char *why; // how the message names a file that stays; none when it is replaced
};

void PrintTo(const BackupThereCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExitBackupTest : public ProgramEndFixture, public ::testing::WithParamInterface<BackupThereCase>
{
protected:
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A catalogue at path holding one composer, with an identity of its own when another is set.
    void putCatalogue(const QString &path, bool another) const
    {
        createCatalogue(path);
        Connection there;
        there.open(path);
        there.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Copied long ago', '')"));
        if (another) {
            ASSERT_FALSE(DataFolderOwner::catalogueId(there, true).isEmpty());
        }
    }
};

TEST_P(ExitBackupTest, TheCopiesTakeTheFixedNamesUnlessTheFileThereIsAnotherCataloguesOrHeld)
{
    using There = BackupThereCase::There;
    const BackupThereCase &c = GetParam();
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    const QString dbBackup = programFile(QStringLiteral("Velloran.bak"));
    ASSERT_TRUE(QFile::copy(db, dbBackup));
    const QString there = backup.filePath(QString::fromLatin1(c.file));
    putCatalogue(there, c.there == There::Another);
    if (c.there == There::Damaged) {
        // The table list cut through: SQLite reads a malformed database.
        QFile f(there);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write(QByteArray(3900, '\x5a'));
    }
    std::unique_ptr<ExclusiveHolder> holder;
    if (c.there == There::Held || c.there == There::Written) {
        holder = std::make_unique<ExclusiveHolder>(there, c.there == There::Written);
        ASSERT_TRUE(holder->holding());
    }
    const Identity read = DataFolderOwner::identityOfFile(there);
    ASSERT_EQ(read.state, c.there == There::Another     ? Identity::State::Id
                          : c.there == There::OlderCopy ? Identity::State::None
                                                        : Identity::State::Unreadable);
    if (c.there == There::Damaged) {
        ASSERT_EQ(read.cause, Identity::Cause::Damaged);
    }
    const QByteArray before = bytes(there);

    bool asked = false;
    const bool ended = runProgram(std::function<void()>(), [&] {
        if (!asked && commandReturned && frame && frame->isVisible()) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    });
    ASSERT_TRUE(ended) << "the program did not end";
    expectAnOrdinaryEnd(false);
    const QString own = DataFolderOwner::identityOfFile(db).id;
    ASSERT_FALSE(own.isEmpty());
    const QStringList names = QDir(backup.path()).entryList(QDir::Files, QDir::Name);
    const QString fixedCopy = backup.filePath(QStringLiteral("Velloran.vlb"));
    const QString fixedBackup = backup.filePath(QStringLiteral("Velloran.bak"));
    if (!c.why) {
        EXPECT_EQ(names, (QStringList{QStringLiteral("Velloran.bak"), QStringLiteral("Velloran.vlb")}));
        EXPECT_EQ(DataFolderOwner::identityOfFile(fixedCopy).id, own);
        Connection copy;
        copy.open(fixedCopy);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT count(*) FROM Cps")).toLongLong(), 0);
        EXPECT_EQ(bytes(fixedBackup), bytes(dbBackup));
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
        return;
    }
    EXPECT_EQ(bytes(there), before) << "a file that stays was replaced";
    const QStringList beside = names.filter(QStringLiteral("Velloran-"));
    ASSERT_EQ(beside.size(), 2) << names.join(u' ').toStdString();
    const QString copy = backup.filePath(beside.last());
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".vlb"))) << beside.join(u' ').toStdString();
    EXPECT_EQ(DataFolderOwner::identityOfFile(copy).id, own);
    EXPECT_EQ(bytes(backup.filePath(beside.first())), bytes(dbBackup));
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("The backup folder holds ") + there + QStringLiteral(", ")
                          + QString::fromLatin1(c.why) + QStringLiteral("; it stays as it is.\nThe copy of ") + db
                          + QStringLiteral(" is ") + copy + QLatin1Char('.')});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, ExitBackupTest,
    ::testing::Values(BackupThereCase{"OlderCopy", "Velloran.vlb", BackupThereCase::There::OlderCopy, nullptr},
                      BackupThereCase{"DamagedCopy", "Velloran.vlb", BackupThereCase::There::Damaged, nullptr},
                      BackupThereCase{"DamagedBackup", "Velloran.bak", BackupThereCase::There::Damaged, nullptr},
                      BackupThereCase{"AnotherCatalogue", "Velloran.vlb", BackupThereCase::There::Another,
                                      "the copy of another catalogue"},
                      BackupThereCase{"AnotherCataloguesBackup", "Velloran.bak", BackupThereCase::There::Another,
                                      "the copy of another catalogue"},
                      BackupThereCase{"HeldCopy", "Velloran.vlb", BackupThereCase::There::Held,
                                      "which another program has open now"},
                      BackupThereCase{"HeldBackup", "Velloran.bak", BackupThereCase::There::Held,
                                      "which another program has open now"},
                      // A database tool's write under way: the file can still be read, but is not to be taken away.
                      BackupThereCase{"CopyBeingWritten", "Velloran.vlb", BackupThereCase::There::Written,
                                      "which another program has open now"}),
    [](const ::testing::TestParamInfo<BackupThereCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// A write the system refuses at the exit (here a file-size limit below the catalogue's size) is named by the
// system's reason and the file, never taken for another catalogue's copy.
TEST_F(ProgramEndFixture, AFailedWriteAtTheExitNamesTheSystemsReason)
{
    IniFile(programFile(QStringLiteral("vrc.cfg")))
        .writeString(QStringLiteral("Maintenance"), QStringLiteral("Compact"), QStringLiteral("1"));
    const QString db = programFile(QStringLiteral("Velloran.vlb"));
    std::optional<FileSizeLimit> limit;
    limit.emplace(rlim_t(QFileInfo(db).size() / 2));
    bool asked = false;
    const bool ended = runProgram(std::function<void()>(), [&] {
        if (!asked && commandReturned && frame && frame->isVisible()) {
            asked = true;
            askToEnd(ProgramEndRequest::Sigterm, frame);
        }
    });
    limit.reset();
    ASSERT_TRUE(ended) << "the program did not end";
    const QStringList messages = ui.messages();
    ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    // The compaction's failed write, then the copy that could not be checked, not "another one's copy".
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("Error in line #0; Error#: ")));
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("The catalogue ") + db));
    for (const QString &m : messages) {
        EXPECT_TRUE(m.contains(QStringLiteral("(File too large)"))) << m.toStdString();
        EXPECT_TRUE(m.contains(programFile(QStringLiteral("Velloran.vlb")))) << m.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(backup.filePath(QStringLiteral("Velloran.vlb"))));
}

} // namespace
} // namespace vl::test
