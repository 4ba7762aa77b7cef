/*
 * Checks what a run of the clean-up window frmCleanup deletes, what it reports and when it asks
 * for a restart. The tests seed rows that point to a parent 99 which they never create, start the
 * run with cmdStart or RunCleanup(), and compare the tables, the report text and Cleanup.log.
 * openCleanup() returns whether a restart is needed, and MustRestart() stays true once a run has
 * changed something. A run that fails is rolled back as a whole, while a description file that
 * cannot be removed merely stays and is reported with the reason.
 */
#include "maintenance/ui/frmcleanup.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "maintuitest.h"
#include "platform/files/filefolders.h"
#include "support/modalscripts.h"
#include "support/windowinput.h"
#include "support/withoutfileoverride.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

namespace vl::test {
namespace {

class CleanupWindowTest : public MaintUiTest
{
protected:
    // A missing log reads as an empty string, so isEmpty() also stands for "no log was written".
    QString log() const
    {
        QFile f(AppPath() + QStringLiteral("/Cleanup.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(CleanupWindowTest, ARunThatChangesSomethingAsksForTheRestart)
{
    // Track and card both refer to 99, which does not exist, so both are orphans. The description
    // file is named after the card's CardID, 7, and has to go together with its row.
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
        // The start button is enabled again after a run, so the same window can run the clean-up
        // more than once.
        EXPECT_TRUE(WidgetFinder::button(w, QStringLiteral("cmdStart"))->isEnabled());
        report = w.reportText();
        EXPECT_TRUE(WidgetFinder::child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))
                        ->toPlainText()
                        .contains(QStringLiteral("CLEANUP IS DONE.")));
        WidgetFinder::snapshot(w, QStringLiteral("frmCleanup.png"));
        w.close(); // the close box keeps the restart
    });
    EXPECT_TRUE(openCleanup(nullptr));
    // The report has a fixed number of lines, and the checks below go by position: 0 is the
    // warning, 5 the tracks, 12 the descriptions and 13 the end. A step added to the clean-up or
    // taken from it shifts these indexes. What stands before the tab in a line is not compared.
    const QStringList lines = report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 14) << report.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("WARNING: DO NOT PERFORM ANY OTHER OPERATIONS."));
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral("\t1 orphan tracks cleaned.")));
    EXPECT_TRUE(lines.at(12).endsWith(QStringLiteral("\t1 orphan descriptions cleaned.")));
    EXPECT_TRUE(lines.at(13).endsWith(QStringLiteral("\tCLEANUP IS DONE.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 0);
    EXPECT_FALSE(QFileInfo::exists(DataFolders.Documents + QStringLiteral("/7")));
    // A log entry starts with an empty line and ends with an empty line and a rule of 54 hyphens.
    // The warning not to do anything else belongs to the window alone.
    const QString entry = log();
    EXPECT_TRUE(entry.startsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(entry.endsWith(QStringLiteral("\r\n\r\n") + QString(54, QLatin1Char('-')) + QStringLiteral("\r\n")));
    EXPECT_FALSE(entry.contains(QStringLiteral("WARNING")));
}

TEST_F(CleanupWindowTest, CancelBeforeStartChangesNothingAndWritesNoLog)
{
    // The orphan track would be deleted by a run, so finding it afterwards proves that none took
    // place.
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
        // The orphan is added while the window is open, so the second run is the only one of the
        // three with something to delete. The third finds nothing and must not take the restart
        // back.
        run(QStringLiteral("INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost')"));
        w.RunCleanup();
        EXPECT_TRUE(w.MustRestart());
        w.RunCleanup();
        EXPECT_TRUE(w.MustRestart());
        WidgetFinder::click(w, QStringLiteral("cmdCancel"));
    });
    EXPECT_TRUE(openCleanup(nullptr));
    // Each of the three runs logs its own entry, including those that found nothing.
    // QString::count() also counts overlapping matches, so a rule counts once only if it is
    // exactly 54 hyphens long.
    EXPECT_EQ(log().count(QString(54, QLatin1Char('-'))), 3);
}

TEST_F(CleanupWindowTest, AFailedRunSaysNothingWasChanged)
{
    run(QStringLiteral("INSERT INTO Personages (CompID, PersonageName) VALUES (99, 'Ghost');"
                       "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (99, 1, 1, 'x', '1')"));
    // The trigger makes the delete on Personages fail. The orphan track seeded beside it shows
    // that the other deletions of the same run do not survive the failure.
    cn.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Personages BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmCleanup w;
    w.show();
    w.RunCleanup();
    // A run that was rolled back changed nothing, so it gives no cause for a restart.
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

struct KeptCase
{
    const char *name;
    // The reasons for a file to stay: the folder does not have the required name, it is marked as
    // another catalogue's, or its permissions forbid removing entries.
    enum class Folder { NamedOtherwise, OfAnotherCatalogue, TakingNoRemoval } folder;
    // The expected text after the tab, as UTF-8. The test adds the tab and the line end itself.
    const char *line;
};

class CleanupKeptFilesTest : public CleanupWindowTest, public ::testing::WithParamInterface<KeptCase>
{};

// A description file the clean-up keeps is logged with the true reason it stayed.
TEST_P(CleanupKeptFilesTest, TheLogNamesWhyTheFileStayed)
{
    run(QStringLiteral("INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat) VALUES (7, 'Notes', 99, 'Comp')"));
    using Folder = KeptCase::Folder;
    const Folder kind = GetParam().folder;
    if (kind == Folder::NamedOtherwise)
        DataFolders.Documents = folder(QStringLiteral("Documents"));
    // The files have to be created before the folder is write-protected below, since afterwards it
    // would take no new entry.
    touch(DataFolders.Documents + QStringLiteral("/7"), "the description");
    touch(outside() + QStringLiteral("/7"), "the user's own");
    // Read before the folder is protected, so that the original mode can be put back after the
    // run.
    const QFile::Permissions mode = QFileInfo(DataFolders.Documents).permissions();
    if (kind == Folder::OfAnotherCatalogue)
        markForAnother(DataFolders.Documents);
    if (kind == Folder::TakingNoRemoval) {
        ASSERT_TRUE(writeProtect(DataFolders.Documents));
    }
    // Taken after all preparation, so a difference later can come only from the run.
    const QMap<QString, QString> before = prints();

    ModalScripts scripts;
    QString report;
    scripts.on(QStringLiteral("frmCleanup"), [&](QDialog &d) {
        WindowInput::clickButton(d, QStringLiteral("cmdStart"));
        report = static_cast<frmCleanup &>(d).reportText();
        WindowInput::clickButton(d, QStringLiteral("cmdCancel"));
    });
    {
        std::optional<WithoutFileOverride> bound; // so the folder's mode binds root as it binds a user
        if (kind == Folder::TakingNoRemoval)
            bound.emplace();
        // The card's row is deleted even though its file stays, so the run still counts as a
        // change and asks for the restart.
        EXPECT_TRUE(openCleanup(nullptr));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cards")), 0);
    EXPECT_EQ(prints(), before);
    // Undoes the write protection so that the folder can be emptied again after the test.
    QFile::setPermissions(DataFolders.Documents, mode);
    // With the tab in front and the line end behind, the whole message has to match, including the
    // end of the reason.
    const QString line = QStringLiteral("\t") + QString::fromUtf8(GetParam().line) + QStringLiteral("\r\n");
    EXPECT_TRUE(report.contains(line)) << report.toStdString();
    EXPECT_TRUE(log().contains(line)) << log().toStdString();
    EXPECT_EQ(log().count(QStringLiteral("description files were left")), 1) << log().toStdString();
}

// The number at the start is how many files stayed. The path in brackets must agree with what
// markForAnother() writes, and "Permission denied" is the system's text for EACCES.
INSTANTIATE_TEST_SUITE_P(
    Folders, CleanupKeptFilesTest,
    ::testing::Values(
        KeptCase{"NamedOtherwise", KeptCase::Folder::NamedOtherwise,
                 "1 description files were left in the documents folder (it must be named \"Velloran_Docs\")."},
        KeptCase{"OfAnotherCatalogue", KeptCase::Folder::OfAnotherCatalogue,
                 "1 description files were left in the documents folder (it belongs to another catalogue "
                 "(/x/Other.vlb))."},
        KeptCase{"TakingNoRemoval", KeptCase::Folder::TakingNoRemoval,
                 "1 description files were left in the documents folder (they could not be removed: Permission "
                 "denied)."}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vl::test
