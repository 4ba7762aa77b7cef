#include "maintenance/ui/frmcleanup.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "maintuitest.h"
#include "platform/filefolders.h"
#include "support/modalscripts.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class CleanupWindowTest : public MaintUiTest
{
protected:
    QString log() const
    {
        QFile f(AppPath() + QStringLiteral("/Cleanup.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(CleanupWindowTest, ARunThatChangesSomethingAsksForTheRestart)
{
    run(QStringLiteral(
        "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1');"
        "INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (7, 'Notes & more', 99, 'Comp')"));
    touch(DataFolders.Documents + QStringLiteral("/7"));
    ModalScripts scripts;
    QString report;
    scripts.on(QStringLiteral("frmCleanup"), [&](QDialog &d) {
        auto &w = static_cast<frmCleanup &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" Database cleanup"));
        WidgetFinder::click(w, QStringLiteral("cmdStart"));
        EXPECT_EQ(WidgetFinder::button(w, QStringLiteral("cmdCancel"))->text(), QStringLiteral("Done"));
        EXPECT_TRUE(WidgetFinder::button(w, QStringLiteral("cmdStart"))->isEnabled());
        report = w.reportText();
        EXPECT_TRUE(WidgetFinder::child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))
                        ->toPlainText()
                        .contains(QStringLiteral("CLEANUP IS DONE.")));
        WidgetFinder::snapshot(w, QStringLiteral("frmCleanup.png"));
        w.close(); // the close box keeps the restart
    });
    EXPECT_TRUE(openCleanup(nullptr));
    const QStringList lines = report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 14) << report.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("WARNING: DO NOT PERFORM ANY OTHER OPERATIONS."));
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral("\t1 orphan tracks cleaned.")));
    EXPECT_TRUE(lines.at(12).endsWith(QStringLiteral("\t1 orphan descriptions cleaned.")));
    EXPECT_TRUE(lines.at(13).endsWith(QStringLiteral("\tCLEANUP IS DONE.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 0);
    EXPECT_FALSE(QFileInfo::exists(DataFolders.Documents + QStringLiteral("/7")));
    const QString entry = log();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("\r\n\r\n") + QString(54, QLatin1Char('-')) + QStringLiteral("\r\n")));
    EXPECT_FALSE(entry.contains(QStringLiteral("WARNING")));
}

TEST_F(CleanupWindowTest, CancelBeforeStartChangesNothingAndWritesNoLog)
{
    run(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1')"));
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmCleanup"), [](QDialog &d) { WidgetFinder::click(d, QStringLiteral("cmdCancel")); });
    EXPECT_FALSE(openCleanup(nullptr));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 1);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(CleanupWindowTest, ASecondCleanRunKeepsTheFirstRunsRestartAndLogsTwice)
{
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmCleanup"), [&](QDialog &d) {
        auto &w = static_cast<frmCleanup &>(d);
        w.RunCleanup();
        EXPECT_FALSE(w.MustRestart()); // a consistent catalogue
        run(QStringLiteral("INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost')"));
        w.RunCleanup();
        EXPECT_TRUE(w.MustRestart());
        w.RunCleanup();
        EXPECT_TRUE(w.MustRestart());
        WidgetFinder::click(w, QStringLiteral("cmdCancel"));
    });
    EXPECT_TRUE(openCleanup(nullptr));
    EXPECT_EQ(log().count(QString(54, QLatin1Char('-'))), 3);
}

TEST_F(CleanupWindowTest, AFailedRunSaysNothingWasChanged)
{
    run(QStringLiteral("INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost');"
                       "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1')"));
    cn.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Personages BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmCleanup w;
    w.show();
    w.RunCleanup();
    EXPECT_FALSE(w.MustRestart());
    EXPECT_TRUE(w.reportText().contains(QStringLiteral("NOTHING WAS CHANGED")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 1);
    // The steps before the failure were rolled back: no line, on screen or in the log, claims them.
    const QString shown = WidgetFinder::child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))->toPlainText();
    for (const QString &text : {shown, log()}) {
        EXPECT_FALSE(text.contains(QStringLiteral("cleaned"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("No orphan"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CLEANUP FAILED, NOTHING WAS CHANGED")));
    }
}

} // namespace
} // namespace vl::test
