#include "maintenance/ui/frmmigrate.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "core/itemkind.h"
#include "core/listrow.h"
#include "maintuitest.h"
#include "support/modalscripts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MigrateWindowTest : public MaintUiTest
{
protected:
    void SetUp() override
    {
        MaintUiTest::SetUp();
        run(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (1, 'Bach', 'J. S.');"
                           "INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (2, 'Bach', 'J. S.');"
                           "INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (3, 'Händel & Co', '');"
                           "INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Mass', 1)"));
    }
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
        run(QStringLiteral("DELETE FROM Cps WHERE CpsID = 2"));
        ui->answerMessage(MsgResult::Ok);
        ui->answerMessage(MsgResult::Ok);
        w.ConfirmMigration();
    });
    EXPECT_FALSE(openMigrate(nullptr, ItemKind::Composer, 1, QStringLiteral("Bach J. S.")));
    EXPECT_EQ(count(QStringLiteral("SELECT CpsID FROM Compositions")), 1);
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Critical);
}

} // namespace
} // namespace vl::test
