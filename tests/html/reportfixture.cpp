/*
 * Gives report tests a fixed setting and the means to judge the page they write. SetUp points
 * global settings and hooks at the fixture's own fakes, the code under test writes its page to
 * clsReport::reportPath(), and the helpers read it back from there. TearDown must undo the hooks,
 * since they are global and point into the fixture object.
 */
#include "html/reportfixture.h"

#include "core/globals.h"
#include "core/reports.h"
#include "html/clsreport.h"
#include "html/modcolors.h"
#include "platform/desktop/iinteractive.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextBrowser>

namespace vl::test {

::testing::AssertionResult IsValidHtml401Strict(const QString &path)
{
    QProcess sgml;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These two variables make the OpenSP parser read the page as Latin-1, the encoding the pages
    // are stored in, whatever the machine's locale.
    env.insert(QStringLiteral("SP_CHARSET_FIXED"), QStringLiteral("YES"));
    env.insert(QStringLiteral("SP_ENCODING"), QStringLiteral("ISO-8859-1"));
    sgml.setProcessEnvironment(env);
    sgml.start(QStringLiteral(VL_ONSGMLS), {QStringLiteral("-s"), QStringLiteral("-wnon-sgml-char-ref"),
                                            QStringLiteral("-c"), QStringLiteral(VL_SGML_CATALOG), path});
    // A program that cannot be started also ends here. After a timeout the QProcess destructor
    // kills the one still running.
    if (!sgml.waitForFinished(60000))
        return ::testing::AssertionFailure() << "onsgmls did not finish";
    const QString messages = QString::fromLocal8Bit(sgml.readAllStandardError());
    // Warnings may leave the exit code at 0, so any text on the error stream fails the page too.
    if (sgml.exitCode() != 0 || !messages.isEmpty())
        return ::testing::AssertionFailure() << "onsgmls: " << messages.toStdString();
    return ::testing::AssertionSuccess();
}

void SnapshotReport(const QString &file)
{
    QTextBrowser view;
    // Relative image addresses in the page are looked up in the work folder.
    view.setSearchPaths({WorkFolder});
    QFile page(clsReport::reportPath());
    if (!page.open(QIODevice::ReadOnly))
        return;
    view.setHtml(QString::fromLatin1(page.readAll()));
    view.resize(900, 700);
    const QString dir = QStringLiteral(VL_BIN_DIR) + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    view.grab().save(dir + QLatin1Char('/') + file);
}

ReportChecksResult ScriptedReportDialogs::askColumnsAndRows(const QAbstractItemModel &list)
{
    ++checksAsked;
    // Queued answers are used in order, one for each call; after the last, calls fall back to the
    // full selection below.
    if (!checks.empty()) {
        ReportChecksResult r = checks.front();
        checks.pop_front();
        return r;
    }
    ReportChecksResult r;
    r.RetBool = true;
    for (int c = 0; c < list.columnCount(); ++c) {
        r.columns << c;
        r.RetHeaders << list.headerData(c, Qt::Horizontal).toString();
    }
    r.RowTo = list.rowCount();
    // A list of 12 rows gives RowTo 12 and RetCount 11; an empty list gives 0 and 1.
    r.RetCount = std::max(r.RowTo - 1, 1);
    return r;
}

ReportRangeResult ScriptedReportDialogs::askDocumentRange(qint16 totPages, qint16 curPage)
{
    // Recorded before the queue is looked at, so a cancelled question is counted as well.
    rangeAsked << std::pair(totPages, curPage);
    if (ranges.empty())
        return {};
    ReportRangeResult r = ranges.front();
    ranges.pop_front();
    return r;
}

void ReportTest::SetUp()
{
    // The base class goes first because programFile needs its folder. If the assertion below
    // fails, the rest of SetUp and the test body are skipped, but TearDown still runs.
    ProgramFolderTest::SetUp();
    WorkFolder = programFile(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(WorkFolder));
    ReportSettings = ReportSettingsRec{};
    // 16766975 is 0xFFD7FF, a light pink that reads the same in either byte order.
    ReportSettings.BackgroundColor = 16766975;
    ReportSettings.HeaderFontSize = 14;
    ReportSettings.TextFontSize = 10;
    ReportSettings.TextFontColor = 0x800000; // navy
    ReportSettings.TextFontType = QStringLiteral("Tahoma");
    ReportSettings.Signature = 1;
    MiscSettings.MakerSite = QStringLiteral("https://velloran.example/");
    SetGetSysColor([](qint32 index) { return index == 5 ? 0xFFFFFF : 0x102030 + index; });
    setDesktop(&desktop);
    setInteractive(&ui);
    setReportDialogs(&dialogs);
    SetListReporter(RunListReport);
}

void ReportTest::TearDown()
{
    // The hooks are cleared while the fakes still exist, and the base class is torn down last.
    SetListReporter({});
    setReportDialogs(nullptr);
    setInteractive(nullptr);
    setDesktop(nullptr);
    SetGetSysColor({});
    MiscSettings.MakerSite.clear();
    ReportSettings = ReportSettingsRec{};
    WorkFolder.clear();
    ProgramFolderTest::TearDown();
}

QString ReportTest::workFile(const QString &name) const
{
    return QDir(WorkFolder).filePath(name);
}

QByteArray ReportTest::page() const
{
    QFile f(clsReport::reportPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<QStandardItemModel> ReportTest::listModel(const QStringList &headers, const QList<QStringList> &rows)
{
    auto m = std::make_unique<QStandardItemModel>(int(rows.size()), int(headers.size()));
    m->setHorizontalHeaderLabels(headers);
    // Cells beyond the headers are dropped, and a short row leaves its last cells without an item.
    // The model owns the items.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < headers.size(); ++c)
            m->setItem(r, c, new QStandardItem(rows.at(r).at(c)));
    return m;
}

void ReportTest::expectGoldenPage(const QString &name) const
{
    const QByteArray actual = page();
    ASSERT_FALSE(actual.isEmpty()) << "no report.htm";
    const QString golden = QStringLiteral(VL_HTML_GOLDEN_DIR "/") + name + QStringLiteral(".htm");
    // The variable counts as set whatever its value, even 0. The block closes the file before it
    // is read again below, so a new golden page is compared with itself but still has to pass the
    // validator.
    if (qEnvironmentVariableIsSet("VL_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual);
    }
    QFile in(golden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no golden page " << golden.toStdString();
    EXPECT_EQ(actual.toStdString(), in.readAll().toStdString()) << name.toStdString();
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath())) << name.toStdString();
}

} // namespace vl::test
