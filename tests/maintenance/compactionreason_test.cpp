// The exit's compaction under a file-size limit (`ulimit -f`) smaller than its copy: the message names the work
// file and the system's reason, and the catalogue stays as it was with no work file left.

#include "core/exitworkfiles.h"
#include "maintenance/modre.h"
#include "platform/database/transaction.h"
#include "platform/desktop/iinteractive.h"
#include "support/filesizelimit.h"
#include "support/freshcatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vl::test {
namespace {

class CompactionReasonTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        setInteractive(ui.get());
    }
    void TearDown() override
    {
        setInteractive(nullptr);
        FreshCatalogueTest::TearDown();
    }
};

TEST_F(CompactionReasonTest, AFileSizeLimitIsNamedWithTheWorkFile)
{
    {
        Transaction tx(cn);
        for (int i = 0; i < 400; ++i)
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, ?)"),
                    {QStringLiteral("Composer %1").arg(i), QString(500, QLatin1Char('x'))});
        tx.commit();
    }
    const QString db = cataloguePath();
    const qint64 size = QFileInfo(db).size();
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        FileSizeLimit limit(rlim_t(size / 2));
        EXPECT_FALSE(CompactDb(&cn, db));
    }
    ASSERT_EQ(ui->messages().size(), 1) << ui->messages().join(u'|').toStdString();
    // The work file by its name's pattern, its random part any.
    const QString work =
        QRegularExpression::escape(
            QDir(programFolder()).filePath(ExitWorkFileTemplate(QStringLiteral("Velloran.vlb"), ExitWorkStep::Compact)))
            .replace(QStringLiteral("XXXXXX"), QStringLiteral("[A-Za-z0-9]{6}"));
    const QRegularExpression said(QStringLiteral("^Error in line #0; Error#: %1\nDescription: disk I/O error \\(File "
                                                 "too large\\): %2$")
                                      .arg(SQLITE_IOERR_WRITE)
                                      .arg(work));
    EXPECT_TRUE(said.match(ui->messages().first()).hasMatch()) << ui->messages().first().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QDir(programFolder()).entryList({QStringLiteral("*.vlwork")}, QDir::Files), QStringList());
}

} // namespace
} // namespace vl::test
