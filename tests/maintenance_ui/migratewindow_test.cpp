/*
 * Checks that migrating a composer or label moves the records that refer to it to the chosen
 * target, and that a cancelled or failed migration leaves them alone. Each test opens the window
 * through openMigrate, whose result says whether the data moved, while a script registered
 * beforehand picks the target and confirms. The tests then read the foreign key in the referring
 * table. The label tests also compare the folders' contents before and after, because a logo file
 * that cannot be moved must not stop the rows.
 */
#include "maintenance/ui/frmmigrate.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "core/itemkind.h"
#include "core/listrow.h"
#include "maintuitest.h"
#include "support/modalscripts.h"
#include "support/windowinput.h"
#include "support/withoutfileoverride.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>

namespace vl::test {
namespace {

class MigrateWindowTest : public MaintUiTest
{
protected:
    void SetUp() override
    {
        MaintUiTest::SetUp();
        // Composers 1 and 2 share a name and can be told apart only by number. The single work
        // belongs to 1, so its CpsID shows where the data went.
        run(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (1, 'Bach', 'J. S.');"
                           "INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (2, 'Bach', 'J. S.');"
                           "INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (3, 'Händel & Co', '');"
                           "INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Mass', 1)"));
    }
    // Finds a row by the number stored in its first column, as names may repeat. A missing number
    // records a failure without ending the test and returns null, so check the result before
    // dereferencing it.
    static QTreeWidgetItem *itemOf(QTreeWidget &lv, qint32 id)
    {
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->data(0, LvTagRole).toInt() == id)
                return lv.topLevelItem(i);
        ADD_FAILURE() << id;
        return nullptr;
    }
};

TEST_F(MigrateWindowTest, ADuplicateOfTheSameNameReceivesTheData)
{
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMigrate"), [&](QDialog &d) {
        auto &w = static_cast<frmMigrate &>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("  Migrate composer"));
        QPushButton *ok = WidgetFinder::button(w, QStringLiteral("cmdArr(0)"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(w.list().topLevelItemCount(), 3);
        // The source is listed among the three rows, but choosing it leaves the target box empty
        // and OK disabled.
        w.chooseTarget(itemOf(w.list(), 1)); // the source itself
        EXPECT_TRUE(WidgetFinder::box(w, QStringLiteral("txtArr(1)"))->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());
        w.chooseTarget(itemOf(w.list(), 2));
        EXPECT_TRUE(ok->isEnabled());
        WidgetFinder::snapshot(w, QStringLiteral("frmMigrate.png"));
        ui->answerMessage(MsgResult::Ok);
        WidgetFinder::click(w, QStringLiteral("cmdArr(0)"));
    });
    EXPECT_TRUE(openMigrate(nullptr, ItemKind::Composer, 1, QStringLiteral("Bach J. S.")));
    // The query returns the work's composer number, not a number of rows: 2 means the work moved
    // from 1 to 2.
    EXPECT_EQ(count(QStringLiteral("SELECT CpsID FROM Compositions")), 2);
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("Migrate Bach J. S."));
}

TEST_F(MigrateWindowTest, CancelInTheQuestionChangesNothing)
{
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMigrate"), [&](QDialog &d) {
        auto &w = static_cast<frmMigrate &>(d);
        w.chooseTarget(itemOf(w.list(), 3));
        ui->answerMessage(MsgResult::Cancel);
        w.ConfirmMigration();
        // Cancelling the question closes the window too, and openMigrate then returns false.
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_FALSE(openMigrate(nullptr, ItemKind::Composer, 1, QStringLiteral("Bach J. S.")));
    EXPECT_EQ(count(QStringLiteral("SELECT CpsID FROM Compositions")), 1);
}

TEST_F(MigrateWindowTest, ASourceDeletedMeanwhileIsReportedAndNothingMoves)
{
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMigrate"), [&](QDialog &d) {
        auto &w = static_cast<frmMigrate &>(d);
        w.chooseTarget(itemOf(w.list(), 2));
        // The chosen target disappears from the table after the list was filled, so the list alone
        // cannot show that the migration is impossible.
        run(QStringLiteral("DELETE FROM Cps WHERE CpsID = 2"));
        // Two answers are queued: one for the question, one for the critical message that follows
        // it.
        ui->answerMessage(MsgResult::Ok);
        ui->answerMessage(MsgResult::Ok);
        w.ConfirmMigration();
    });
    EXPECT_FALSE(openMigrate(nullptr, ItemKind::Composer, 1, QStringLiteral("Bach J. S.")));
    EXPECT_EQ(count(QStringLiteral("SELECT CpsID FROM Compositions")), 1);
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Critical);
}

struct LogoCase
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    bool anotherCatalogue; // else a labels folder that takes no rename
    // A fragment that the message to the user must contain.
    const char *reason;
};

class MigrateLogoTest : public MigrateWindowTest, public ::testing::WithParamInterface<LogoCase>
{};

// The rows move all the same; the logo stays under the source's number, and the user hears why.
TEST_P(MigrateLogoTest, TheLogoStaysAndTheUserIsTold)
{
    run(QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Decca');"
                       "INSERT INTO Labels (LabelID, LabelName) VALUES (2, 'Decca Records');"
                       "INSERT INTO Rec (RecID, RecTitle, LabelID) VALUES (1, 'Messiah', 1)"));
    touch(DataFolders.Labels + QStringLiteral("/1"), "the logo");
    // A file of the same name outside the data folders; prints() covers it, so a change to it
    // would fail the comparison.
    touch(outside() + QStringLiteral("/1"), "the user's own");
    const QFile::Permissions mode = QFileInfo(DataFolders.Labels).permissions();
    if (GetParam().anotherCatalogue) {
        markForAnother(DataFolders.Labels);
    } else {
        ASSERT_TRUE(writeProtect(DataFolders.Labels));
    }
    // Taken after the marker is written or the mode changed, since the marker itself alters the
    // labels folder.
    const QMap<QString, QString> before = prints();

    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMigrate"), [&](QDialog &d) {
        auto &w = static_cast<frmMigrate &>(d);
        QTreeWidgetItem *target = itemOf(w.list(), 2);
        // Inside the lambda a failed ASSERT leaves only the script, not the test.
        ASSERT_TRUE(target);
        // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not
        // to the list.
        WindowInput::click(w.list().viewport(), Qt::LeftButton, {}, w.list().visualItemRect(target).center());
        ui->answerMessage(MsgResult::Ok);
        WindowInput::clickButton(w, QStringLiteral("cmdArr(0)"));
    });
    bool migrated = false;
    {
        // Filled only for the write-protected case and ended with this block, before the checks
        // and the restoring of the mode.
        std::optional<WithoutFileOverride> bound; // so the folder's mode binds root as it binds a user
        if (!GetParam().anotherCatalogue)
            bound.emplace();
        migrated = openMigrate(nullptr, ItemKind::Label, 1, QStringLiteral("Decca"));
    }
    EXPECT_TRUE(migrated);
    EXPECT_EQ(count(QStringLiteral("SELECT LabelID FROM Rec WHERE RecID = 1")), 2);
    // The question comes first and the notice about the logo last.
    ASSERT_EQ(ui->messages().size(), 2) << ui->messages().join(QLatin1Char('\n')).toStdString();
    const QString told = ui->messages().last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The data was migrated, but the label's logo was not moved.\r\n")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromUtf8(GetParam().reason))) << told.toStdString();
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(prints(), before);
    // Gives the folder its write permission back, so that its entries can be removed again.
    QFile::setPermissions(DataFolders.Labels, mode);
}

// The path in the first reason is the one markForAnother() writes into the marker.
INSTANTIATE_TEST_SUITE_P(Folders, MigrateLogoTest,
                         ::testing::Values(LogoCase{"OfAnotherCatalogue", true,
                                                    "belongs to another catalogue (/x/Other.vlb)"},
                                           LogoCase{"TakingNoRename", false, ": Permission denied"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vl::test
