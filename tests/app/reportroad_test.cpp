// Reports and the web site through the assembled program: the real window factory, main window, query
// window and report dialogs over a fresh catalogue; only the desktop's browser is recorded.
#include "app/programroadtest.h"
#include "app/querywindowinput.h"

#include "core/ui/itemlistview.h"
#include "html/clsreport.h"
#include "query/ui/frmquery.h"
#include "support/diskflushfailure.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// Drives the program's report and web commands through its own menus and dialogs, then judges the
// files written, the path handed to the desktop and the messages shown. The dialogs open inside
// the call that triggers them, so each test registers its handlers on modals first, then triggers,
// and reads the pages only once that call is back. The helpers use ASSERT, which leaves only the
// helper or handler it stands in, so the test itself goes on after such a failure.
class ReportRoadTest : public ProgramRoadTest
{
protected:
    // A Tools menu command, always enabled.
    void pick(const QString &item)
    {
        auto *a = frame->findChild<QAction *>(item);
        ASSERT_TRUE(a) << item.toStdString();
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }

    frmQuery *queryWindow() const { return QueryWindowOf(*frame); }

    // Make Report of the statistics window, through Report settings' OK; meanwhile runs while those are open.
    void makeStatisticsReport(const std::function<void()> &meanwhile)
    {
        // Set before the dialogs open, so the report is made with this value.
        ReportSettings.Signature = 1;
        // The handlers capture by reference, also the caller's function, so they must have run
        // before this method returns. The inner one is registered while the statistics window is
        // open and before its report command is triggered, so that it is ready when Report
        // settings appears.
        modals->on(QStringLiteral("frmStat"), [&](QDialog &stat) {
            modals->on(QStringLiteral("frmReportChecks"), [&](QDialog &d) {
                meanwhile();
                click(d, QStringLiteral("cmdArr(0)"));
            });
            QAction *report = stat.findChild<QAction *>(QStringLiteral("mnuStatReport"));
            ASSERT_TRUE(report);
            WindowInput::openMenusOf(report);
            report->trigger();
        });
        pick(QStringLiteral("mnuToolsGlobalStat"));
        // Without this count a settings dialog that never opened would go unnoticed, and with it
        // the checks a caller put in meanwhile.
        EXPECT_EQ(modals->shownCount(QStringLiteral("frmReportChecks")), 1);
    }
};

// A file that cannot be opened gives the same empty bytes as an empty one; the caller compares
// with text that is never empty, so a lost file still shows as a difference.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// lchown changes the owner of the link itself, where chown would follow it and give away the
// target. The group id -1 leaves the group as it is.
void symlinkOf(const QString &target, const QString &link, uid_t owner)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), owner, gid_t(-1)), 0);
}

// Root's report in a work folder a person took over: the person's links, planted once the report started, at the
// report and at its picture folder lead to root's files (0600 in a 0700 folder), which stay as they were.
TEST_F(ReportRoadTest, RootsReportReplacesAnotherUsersLinksAndLeavesWhatTheyName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "links of another user's (lchown) need root";
    // The number needs no account behind it, as chown and lchown take bare ids; it only has to
    // differ from root's 0.
    const uid_t person = 12345;
    ASSERT_EQ(::chown(QFile::encodeName(WorkFolder).constData(), person, person), 0);
    const QString vault = programFile(QStringLiteral("vault"));
    ASSERT_TRUE(QDir().mkpath(vault));
    ASSERT_EQ(::chmod(QFile::encodeName(vault).constData(), 0700), 0);
    // In name order, because the list is later compared with entryList, which sorts by name.
    // Logo.gif is also the name of a report picture, so a picture written through the planted
    // folder link would land on root's file.
    const QStringList rootsFiles{QStringLiteral("Logo.gif"), QStringLiteral("secret"),
                                 QStringLiteral("valid-html401.gif")};
    for (const QString &name : rootsFiles) {
        QFile f(QDir(vault).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("root's own " + name.toUtf8());
        f.close();
        // Set explicitly, so that the mode is 0600 whatever the umask gave the new file.
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    openMainWindow();
    // Planted once the report started: its start clears what stands at the report's name.
    makeStatisticsReport([&] {
        symlinkOf(QDir(vault).filePath(QStringLiteral("secret")), clsReport::reportPath(), person);
        const QString images = clsReport::imagesPath();
        // The real picture folder has to leave its name first, as symlink fails where something
        // already stands. The rename also proves that the folder existed by the time the settings
        // were open.
        ASSERT_EQ(std::rename(QFile::encodeName(images).constData(), QFile::encodeName(images + u".aside").constData()),
                  0);
        symlinkOf(vault, images, person);
    });

    // Hidden entries are listed too, so a new file left in the vault fails the test as much as a
    // missing one.
    EXPECT_EQ(QDir(vault).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), rootsFiles);
    for (const QString &name : rootsFiles) {
        const QString path = QDir(vault).filePath(name);
        EXPECT_EQ(bytesOf(path), "root's own " + name.toUtf8()) << name.toStdString();
        // The word struct is needed here, since the function stat hides the type of the same name.
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits and keeps the permissions with setuid, setgid and
        // sticky, so none of those may have been added either.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name.toStdString();
        EXPECT_EQ(st.st_uid, 0u) << name.toStdString();
    }
    struct stat st
    {};
    // lstat looks at the name itself. With stat a link still in place would be followed to root's
    // secret, a regular file of owner 0, and both checks below would pass.
    ASSERT_EQ(::lstat(QFile::encodeName(clsReport::reportPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link at the report was kept";
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_TRUE(fileText(clsReport::reportPath()).contains(QStringLiteral("Statistics")));
    ASSERT_FALSE(desktopShell.opened.isEmpty());
    EXPECT_EQ(desktopShell.opened.last().toLocalFile(), clsReport::reportPath());
}

TEST_F(ReportRoadTest, TheQueryWindowReportsRowsPastThe32767th)
{
    // Beyond 32767, the largest signed 16-bit number, so a row number held in that width could not
    // reach the end of the list.
    constexpr int Rows = 33000;
    // The titles are padded to five digits, so their order as text is also their order by number,
    // and the last ten rows are 32991 to 33000.
    cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %05d', i) FROM n")
                .arg(Rows));
    openMainWindow();
    pick(QStringLiteral("mnuToolsQuery"));
    frmQuery *query = queryWindow();
    ASSERT_TRUE(query);
    ClickQueryNode(*query, QStringLiteral("30#C"));
    ASSERT_EQ(query->lv1()->count(), Rows);

    modals->on(QStringLiteral("frmReportChecks"), [&](QDialog &d) {
        // The upper end of the range starts at the full row count, 33000, and no hint is shown
        // beside it.
        EXPECT_EQ(box(d, QStringLiteral("txtRange(1)"))->text(), QString::number(Rows));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblRangeHint"))->text(), QString());
        // Every column of the list can be brought into sight and read whole.
        auto *area = child<QScrollArea>(d, QStringLiteral("ColumnsArea"));
        const QList<QCheckBox *> boxes = area->widget()->findChildren<QCheckBox *>();
        EXPECT_EQ(boxes.size(), query->lv1()->model()->columnCount());
        for (QCheckBox *b : boxes) {
            SCOPED_TRACE(b->text().toStdString());
            // With margins of 0 the area scrolls just far enough for the box, and the next checks
            // ask that it lies wholly inside both the scrolled content and the visible part.
            area->ensureWidgetVisible(b, 0, 0);
            EXPECT_TRUE(area->widget()->rect().contains(b->geometry()));
            EXPECT_TRUE(area->viewport()->rect().contains(QRect(b->mapTo(area->viewport(), QPoint()), b->size())));
            // A box narrower than its size hint would cut its caption even when fully in view.
            EXPECT_GE(b->width(), b->sizeHint().width());
        }
        area->ensureWidgetVisible(boxes.first());
        snapshot(d, QStringLiteral("frmReportChecks-query.png"));
        // Rows 32991 to 33000 are asked for, ten with both ends counted. The page must therefore
        // hold 32991 and 33000 but not 32990, the row just before the range.
        type(d, QStringLiteral("txtRange(0)"), QString::number(Rows - 9));
        click(d, QStringLiteral("cmdArr(0)"));
    });
    click(*query, QStringLiteral("cmdArr(1)"));
    EXPECT_EQ(modals->shownCount(QStringLiteral("frmReportChecks")), 1);
    const QString page = fileText(clsReport::reportPath());
    EXPECT_TRUE(page.contains(QStringLiteral("Recording %1").arg(Rows - 9)));
    EXPECT_TRUE(page.contains(QStringLiteral("Recording %1").arg(Rows)));
    EXPECT_FALSE(page.contains(QStringLiteral("Recording %1").arg(Rows - 10)));
    ASSERT_FALSE(desktopShell.opened.isEmpty());
    EXPECT_EQ(desktopShell.opened.last().toLocalFile(), clsReport::reportPath());
}

// The statistics' two columns have no captions: none in Report settings' column boxes, none over the page's columns.
TEST_F(ReportRoadTest, TheStatisticsColumnsHaveNoCaptionsInTheSettingsOrOnThePage)
{
    openMainWindow();
    makeStatisticsReport([&] {
        // The function passed in receives no dialog, so the open one is looked up among the
        // top-level widgets by its name; the visibility test passes over a hidden one.
        QDialog *settings = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmReportChecks") && w->isVisible())
                settings = qobject_cast<QDialog *>(w);
        ASSERT_TRUE(settings);
        auto *area = child<QScrollArea>(*settings, QStringLiteral("ColumnsArea"));
        const QList<QCheckBox *> boxes = area->widget()->findChildren<QCheckBox *>();
        ASSERT_EQ(boxes.size(), 2);
        for (const QCheckBox *b : boxes)
            EXPECT_EQ(b->text(), QString());
    });
    const QString page = fileText(clsReport::reportPath());
    ASSERT_TRUE(page.contains(QStringLiteral("Statistics")));
    // One empty heading for each of the two columns. Qt's models number a column without a caption
    // by default, so 1 and 2 are what would appear if that default reached the page.
    EXPECT_EQ(page.count(QStringLiteral("<b></b>")), 2);
    EXPECT_FALSE(page.contains(QStringLiteral("<b>1</b>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>2</b>")));
}

// A report whose pictures the disk refuses (full, or the quota used up) opens without them, and the person is told
// which picture could not be written and the system's reason.
class ReportPicturesRefusedTest : public ReportRoadTest, public ::testing::WithParamInterface<int>
{};

TEST_P(ReportPicturesRefusedTest, TheReportSaysWhyItsPicturesAreMissing)
{
    openMainWindow();
    // The folder is made beforehand, so it exists when the refusal is set on it; mkpath also
    // succeeds where it already stands.
    ASSERT_TRUE(QDir().mkpath(clsReport::imagesPath()));
    const FailingWrites refusing(clsReport::imagesPath(), GetParam());
    makeStatisticsReport([] {});
    // Shows that a write really met the refusal, so the message below comes from it.
    EXPECT_GT(refusing.failed(), 0);
    EXPECT_TRUE(fileText(clsReport::reportPath()).contains(QStringLiteral("Statistics")));
    ASSERT_FALSE(desktopShell.opened.isEmpty());
    EXPECT_EQ(desktopShell.opened.last().toLocalFile(), clsReport::reportPath());
    const QString logo = QDir::toNativeSeparators(QDir(clsReport::imagesPath()).filePath(QStringLiteral("Logo.gif")));
    // The whole list of messages is compared, so a second message, such as one for each picture,
    // would fail. The last arg call fills both places in one pass, which keeps a percent sign in
    // the reason or the path from being taken for a marker.
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("The report's pictures could not be written.\nError nr. %1  "
                                                         "%2.\nFile: %3")
                                              .arg(GetParam())
                                              .arg(qt_error_string(GetParam()), logo)});
}

// Anything but ENOSPC gets the second name, so another error number added to the values needs its
// own name here: the names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Disks, ReportPicturesRefusedTest, ::testing::Values(ENOSPC, EDQUOT),
                         [](const auto &row) { return row.param == ENOSPC ? "DiskFull" : "QuotaUsedUp"; });

TEST_F(ReportRoadTest, TheWebSitesPagesAreTitledByTheirCardsAndItsWindowSaysWhenItIsBuilt)
{
    // The record's id gives the page its name, Cps7.htm, and the title expected there joins last
    // name, first name and years with single spaces.
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname, CpsY) VALUES (7, 'Vivaldi', 'Antonio', "
                           "'1678-1741')"));
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (3, 'Le quattro stagioni')"));
    openMainWindow();
    modals->on(QStringLiteral("frmWeb"), [](QDialog &d) {
        for (int i = 0; i < 4; ++i)
            child<QCheckBox>(d, QStringLiteral("CheckArr(%1)").arg(i))->setChecked(true);
        click(d, QStringLiteral("cmdStart"));
    });
    modals->on(QStringLiteral("frmWebPages"), [](QDialog &d) {
        // Cancel going grey marks the end of the build. qWaitFor keeps handling events meanwhile,
        // up to 60 seconds, so the window can go on working and repainting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button(d, QStringLiteral("cmdCancel"))->isEnabled(); }, 60000));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label(1)"))->text(), QStringLiteral("Done"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Web pages built"));
        click(d, QStringLiteral("cmdClose"));
    });
    pick(QStringLiteral("mnuToolsWebBuilder"));
    const QString site = ReportSettings.OutputDir;
    EXPECT_TRUE(fileText(site + QStringLiteral("/Cps7.htm"))
                    .contains(QStringLiteral("<title>Vivaldi Antonio 1678-1741</title>")));
    EXPECT_TRUE(
        fileText(site + QStringLiteral("/Rec3.htm")).contains(QStringLiteral("<title>Le quattro stagioni</title>")));
    EXPECT_TRUE(fileText(site + QStringLiteral("/Composers.htm")).contains(QStringLiteral("<title>Composers</title>")));
    // A fresh installation has no site title.
    EXPECT_TRUE(fileText(site + QStringLiteral("/Index.htm")).contains(QStringLiteral("<title>Home</title>")));
}

} // namespace
} // namespace vl::test
