// Reports and the web site through the assembled program: the real window factory, main window, query
// window and report dialogs over a fresh catalogue; only the desktop's browser is recorded.
#include "app/programroadtest.h"
#include "app/querywindowinput.h"

#include "core/ui/itemlistview.h"
#include "html/clsreport.h"
#include "query/ui/frmquery.h"
#include "support/windowinput.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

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
};

TEST_F(ReportRoadTest, TheQueryWindowReportsRowsPastThe32767th)
{
    constexpr int Rows = 33000;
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
        EXPECT_EQ(box(d, QStringLiteral("txtRange(1)"))->text(), QString::number(Rows));
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("lblRangeHint"))->text(), QString());
        // Every column of the list can be brought into sight and read whole.
        auto *area = child<QScrollArea>(d, QStringLiteral("ColumnsArea"));
        const QList<QCheckBox *> boxes = area->widget()->findChildren<QCheckBox *>();
        EXPECT_EQ(boxes.size(), query->lv1()->model()->columnCount());
        for (QCheckBox *b : boxes) {
            SCOPED_TRACE(b->text().toStdString());
            area->ensureWidgetVisible(b, 0, 0);
            EXPECT_TRUE(area->widget()->rect().contains(b->geometry()));
            EXPECT_TRUE(area->viewport()->rect().contains(QRect(b->mapTo(area->viewport(), QPoint()), b->size())));
            EXPECT_GE(b->width(), b->sizeHint().width());
        }
        area->ensureWidgetVisible(boxes.first());
        snapshot(d, QStringLiteral("frmReportChecks-query.png"));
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

TEST_F(ReportRoadTest, TheWebSitesPagesAreTitledByTheirCardsAndItsWindowSaysWhenItIsBuilt)
{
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
