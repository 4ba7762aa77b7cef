// A statement whose file call fails says the system's reason after SQLite's words, whichever way it ran: SQLite's
// "disk I/O error" reads the same for a full disk, a size limit and a failing drive.

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"
#include "support/programfoldertest.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace vl::test {
namespace {

enum class Way {
    Exec,   // a write on its own, committed by SQLite
    Next,   // a read after a failed write: SQLite first plays the write's journal back
    Commit, // the commit of a transaction
};

struct ReasonCase
{
    const char *name;
    Way way;
    int error; // EFBIG from a file-size limit, else from the flushes
    int code;  // SQLite's code, as before
};

void PrintTo(const ReasonCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailureReasonTest : public ProgramFolderTest, public ::testing::WithParamInterface<ReasonCase>
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        path = programFile(QStringLiteral("t.vlb"));
        cn.create(path);
        cn.exec(QStringLiteral("CREATE TABLE People (ID INTEGER PRIMARY KEY, Note TEXT)"));
    }
    void insert() { cn.exec(QStringLiteral("INSERT INTO People (Note) VALUES (?)"), {QString(64 * 1024, u'x')}); }

    QString path;
    Connection cn;
};

TEST_P(FailureReasonTest, NamesTheSystemsReason)
{
    const ReasonCase &c = GetParam();
    std::optional<DiskFlushFailure> flushes;
    std::optional<FileSizeLimit> limit;
    if (c.error == EFBIG)
        limit.emplace(rlim_t(QFileInfo(path).size()));
    else
        flushes.emplace(c.error);
    std::optional<DbError> failure;
    try {
        switch (c.way) {
        case Way::Exec:
            insert();
            break;
        case Way::Next: {
            EXPECT_THROW(insert(), DbError);
            Recordset rs = cn.query(QStringLiteral("SELECT count(*) FROM People"));
            rs.next();
            break;
        }
        case Way::Commit: {
            Transaction tx(cn);
            insert();
            tx.commit();
            break;
        }
        }
    } catch (const DbError &e) {
        failure = e;
    }
    ASSERT_TRUE(failure) << "nothing failed";
    EXPECT_EQ(failure->code(), c.code);
    const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
    EXPECT_EQ(failure->message(), QStringLiteral("disk I/O error (%1)").arg(reason)) << failure->message();

    // With the disk sound again, the catalogue holds what it held, and a failure of another kind names no
    // reason left from this one.
    flushes.reset();
    limit.reset();
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM People")).toInt(), 0);
    try {
        cn.exec(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
        ADD_FAILURE() << "a table that is not there was written";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("no such table: Nowhere"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FailureReasonTest,
                         ::testing::Values(ReasonCase{"ExecNoSpace", Way::Exec, ENOSPC, SQLITE_IOERR_FSYNC},
                                           ReasonCase{"ExecInputOutput", Way::Exec, EIO, SQLITE_IOERR_FSYNC},
                                           ReasonCase{"ExecFileTooLarge", Way::Exec, EFBIG, SQLITE_IOERR_WRITE},
                                           ReasonCase{"NextNoSpace", Way::Next, ENOSPC, SQLITE_IOERR_FSYNC},
                                           ReasonCase{"NextInputOutput", Way::Next, EIO, SQLITE_IOERR_FSYNC},
                                           ReasonCase{"CommitNoSpace", Way::Commit, ENOSPC, SQLITE_IOERR_FSYNC},
                                           ReasonCase{"CommitFileTooLarge", Way::Commit, EFBIG, SQLITE_IOERR_WRITE}),
                         [](const ::testing::TestParamInfo<ReasonCase> &row) { return std::string(row.param.name); });

// A value SQLite refuses to bind went in as NULL, and the statement ran without a word.
TEST(BindFailureTest, AValuePastTheLengthLimitIsRefused)
{
    QTemporaryDir dir;
    Connection cn;
    cn.create(dir.filePath(QStringLiteral("t.vlb")));
    cn.exec(QStringLiteral("CREATE TABLE People (ID INTEGER PRIMARY KEY, Note TEXT)"));
    sqlite3_limit(cn.handle(), SQLITE_LIMIT_LENGTH, 1000);
    for (const QVariant &value : {QVariant(QString(2000, u'x')), QVariant(QByteArray(2000, 'x'))}) {
        try {
            cn.exec(QStringLiteral("INSERT INTO People (Note) VALUES (?)"), {value});
            ADD_FAILURE() << "bound " << value.typeName();
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), SQLITE_TOOBIG) << e.message();
        }
    }
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM People")).toInt(), 0);
}

} // namespace
} // namespace vl::test
