#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include <QCheckBox>

using namespace vl;

using UserDefEditorTest = test::EditorTest;

TEST_F(UserDefEditorTest, AddEditAndDuplicate)
{
    RuntimeSettings.ShowCus = 1;
    onModal("frmNewUserDef", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " New Custom item");
        type(d, "txtName", "   ");
        EXPECT_FALSE(button(d, "cmdArr(1)")->isEnabled()) << "blanks only";
        type(d, "txtName", " Wigmore Hall ");
        snapshot(d, "frmNewUserDef.png");
        click(d, "cmdArr(1)");
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cards.opened, QStringList{QStringLiteral("%1#UserDef").arg(id)});

    onModal("frmNewUserDef", [](QDialog &d) {
        type(d, "txtName", "WIGMORE HALL");
        click(d, "cmdArr(1)");
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true), 0);
    EXPECT_EQ(ui->messages(), QStringList{"Item already exists"});
    EXPECT_EQ(ui->shown().first().title, "Duplicate item");
    EXPECT_EQ(cards.opened.size(), 1) << "no card for an item not stored";

    onModal("frmNewUserDef", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Edit Custom item");
        EXPECT_FALSE(child<QCheckBox>(d, "Check1")->isVisible());
        EXPECT_EQ(box(d, "txtName")->text(), "Wigmore Hall");
        EXPECT_FALSE(button(d, "cmdArr(1)")->isEnabled());
        type(d, "txtName", "Wigmore Hall, London");
        click(d, "cmdArr(1)");
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Custom, id, {}));
    EXPECT_EQ(cn.scalar("SELECT UserDefTitle FROM UserDef WHERE UserDefID = ?", {id}).toString(),
              "Wigmore Hall, London");
}

TEST_F(UserDefEditorTest, AFailedSaveIsReportedAndCancelStoresNothing)
{
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON UserDef BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    onModal("frmNewUserDef", [this](QDialog &d) {
        type(d, "txtName", "Festivals");
        click(d, "cmdArr(1)");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        click(d, "cmdArr(0)");
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true), 0);
    EXPECT_TRUE(cards.opened.isEmpty());
    EXPECT_EQ(count("UserDef"), 0);
}
