/*
 * Walks the statistics window through its two pages, using its menu actions, and checks the
 * figures against seeded rows and files. The database page is filled at opening, while the folders
 * are measured on the first visit to their page and again only on Refresh. A list reporter set for
 * the test receives each report and collects its subtitle, so the order of reports can be checked
 * after the window closes.
 */
#include "maintenance/ui/frmstat.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "core/reports.h"
#include "core/ui/headerband.h"
#include "maintuitest.h"
#include "support/modalscripts.h"

#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class StatWindowTest : public MaintUiTest
{
protected:
    void TearDown() override
    {
        // The reporter outlives the test body but refers to its local list, so it is removed here.
        SetListReporter({});
        MaintUiTest::TearDown();
    }
    // Matches the whole caption, including the leading spaces of indented rows. A missing caption
    // records a failure, because the empty text returned is also a valid value for a heading row.
    static QString value(const QTreeWidget &lv, const QString &caption)
    {
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->text(0) == caption)
                return lv.topLevelItem(i)->text(1);
        ADD_FAILURE() << caption.toStdString();
        return {};
    }
    static void trigger(QWidget &w, const QString &name) { WidgetFinder::child<QAction>(w, name)->trigger(); }
};

TEST_F(StatWindowTest, PagesCountRecordsAndMeasureFoldersOnce)
{
    run(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('A & B');INSERT INTO Compositions (CompTitle, InCollection) "
                       "VALUES ('w', 1);INSERT INTO Compositions (CompTitle, InCollection) VALUES ('v', 0)"));
    // 1,500,000 bytes must show as 1.50, so the size is in millions of bytes; units of 1,048,576
    // would give 1.43.
    touch(DataFolders.Images + QStringLiteral("/1"), QByteArray(1500000, 'x'));
    QStringList subtitles;
    SetListReporter([&](const QString &title, const QStringList &subs, const QAbstractItemModel &model) {
        EXPECT_EQ(title, QStringLiteral("Statistics"));
        EXPECT_GT(model.rowCount(), 0);
        subtitles << subs;
    });
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmStat"), [&](QDialog &d) {
        auto &w = static_cast<frmStat &>(d);
        EXPECT_EQ(w.page(), QStringLiteral("0"));
        QTreeWidget &db = w.list(0);
        EXPECT_EQ(db.topLevelItemCount(), 15);
        EXPECT_EQ(value(db, QStringLiteral("Composers")), QStringLiteral("1"));
        EXPECT_EQ(value(db, QStringLiteral("     Total")), QStringLiteral("2"));
        EXPECT_EQ(value(db, QStringLiteral("     In collection")), QStringLiteral("1"));
        // A heading row: its counts stand in the indented rows, and its own value stays empty.
        EXPECT_EQ(value(db, QStringLiteral("Works")), QString());
        EXPECT_EQ(w.list(1).topLevelItemCount(), 0); // not measured at opening
        trigger(w, QStringLiteral("mnuStatReport"));
        trigger(w, QStringLiteral("mnuStatFiles"));
        EXPECT_EQ(w.page(), QStringLiteral("1"));
        EXPECT_EQ(WidgetFinder::child<HeaderBand>(w, QStringLiteral("PicForm"))->title()->text(),
                  QStringLiteral("Data files"));
        QTreeWidget &files = w.list(1);
        // Stops the script if rows are missing, since topLevelItem() returns null beyond the end
        // and the checks below dereference it.
        ASSERT_EQ(files.topLevelItemCount(), 18);
        EXPECT_EQ(files.topLevelItem(1)->text(1), QStringLiteral("1"));
        // Formatted with the current locale, so the check holds whatever the decimal separator is.
        EXPECT_EQ(files.topLevelItem(2)->text(1), QLocale().toString(1.5, 'f', 2));
        EXPECT_EQ(files.topLevelItem(7)->text(1), QStringLiteral("0")); // documents
        EXPECT_EQ(files.topLevelItem(8)->text(1), QLocale().toString(0.0, 'f', 2));
        EXPECT_EQ(files.topLevelItem(8)->foreground(1).color(), QColor(192, 64, 0));
        // A second "Data files" keeps the rows; Refresh measures again.
        touch(DataFolders.Images + QStringLiteral("/2"));
        trigger(w, QStringLiteral("mnuStatFiles"));
        EXPECT_EQ(files.topLevelItem(1)->text(1), QStringLiteral("1"));
        trigger(w, QStringLiteral("mnuStatRefresh"));
        EXPECT_EQ(files.topLevelItem(1)->text(1), QStringLiteral("2"));
        // The data files page is open now, so this report carries the other subtitle.
        trigger(w, QStringLiteral("mnuStatReport"));
        WidgetFinder::snapshot(w, QStringLiteral("frmStat.png"));
        trigger(w, QStringLiteral("mnuStatDb"));
        EXPECT_EQ(w.page(), QStringLiteral("0"));
        trigger(w, QStringLiteral("mnuStatClose"));
        EXPECT_FALSE(w.isVisible());
    });
    openStat(nullptr);
    // Exactly two reports, in the order they were triggered, each named after the page open at the
    // time.
    EXPECT_EQ(subtitles, (QStringList{QStringLiteral("Database"), QStringLiteral("Data files")}));
}

} // namespace
} // namespace vl::test
