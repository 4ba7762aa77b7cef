/*
 * Runs ListReport over a two-row model in two ways: writing report.htm into the work folder and
 * opening it, and handing the data to a reporter installed with SetListReporter. The fixture sets
 * the globals WorkFolder and the desktop, so a test can read the page back from disk and see which
 * address was opened. Both globals are cleared again before the base class tears down.
 */
#include "core/globals.h"
#include "core/reports.h"

#include "support/fakedesktop.h"
#include "support/programfoldertest.h"

#include <QFile>
#include <QStandardItemModel>
#include <QSortFilterProxyModel>

using namespace vl;
using namespace vl::test;

namespace {

class ListReportTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WorkFolder = programFolder();
        setDesktop(&desktop);
        model.setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("Year")});
        model.appendRow({new QStandardItem(QStringLiteral("Zeta <b>")), new QStandardItem(QStringLiteral("1901"))});
        // The rows stand in reverse alphabetical order and carry characters that HTML reserves, so
        // both sorting and escaping leave a visible trace in the page.
        model.appendRow({new QStandardItem(QStringLiteral("Alpha & co")), new QStandardItem(QStringLiteral("1850"))});
    }
    void TearDown() override
    {
        // The global points at a member of this fixture and must not outlive it.
        setDesktop(nullptr);
        WorkFolder.clear();
        ProgramFolderTest::TearDown();
    }

    RecordingDesktop desktop;
    QStandardItemModel model;
};

TEST_F(ListReportTest, ThePlainPageHasTheRowsInDisplayOrderEscaped)
{
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(0);
    ListReport(QStringLiteral("Works"), {QStringLiteral("Composer: <x>")}, sorted);
    QFile page(programFile(QStringLiteral("report.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Composer: &lt;x&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Year</th>")));
    const qsizetype alpha = html.indexOf(QStringLiteral("Alpha &amp; co"));
    const qsizetype zeta = html.indexOf(QStringLiteral("Zeta &lt;b&gt;"));
    // indexOf gives -1 for absent text, so these two checks prove that both titles are present as
    // well as their order.
    EXPECT_GE(alpha, 0);
    EXPECT_GT(zeta, alpha);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first().toLocalFile(), page.fileName());
}

TEST_F(ListReportTest, AnInstalledReporterTakesOverUntilRemoved)
{
    QString seenTitle;
    // No model has -1 rows, so a reporter that was not called would show.
    int seenRows = -1;
    SetListReporter([&](const QString &title, const QStringList &, const QAbstractItemModel &m) {
        seenTitle = title;
        seenRows = m.rowCount();
    });
    ListReport(QStringLiteral("Recordings"), {}, model);
    EXPECT_EQ(seenTitle, QStringLiteral("Recordings"));
    EXPECT_EQ(seenRows, 2);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("report.htm"))));
    // An empty function brings the page back. It also drops the lambda, which holds references to
    // locals of this test.
    SetListReporter({});
    ListReport(QStringLiteral("Recordings"), {}, model);
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("report.htm"))));
}

} // namespace
