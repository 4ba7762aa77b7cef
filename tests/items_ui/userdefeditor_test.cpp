/*
 * Adds, refuses and edits custom items through their editor dialog, then checks the stored row,
 * the messages and the cards opened. Each onModal handler is set before the CMIT call that opens
 * the dialog and runs inside it. The steps of the first test build on each other: the duplicate
 * and the edit both need the item stored at its start.
 */
#include "editortest.h"

#include "core/globals.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

using namespace vl;

using UserDefEditorTest = test::EditorTest;

TEST_F(UserDefEditorTest, AddEditAndDuplicate)
{
    RuntimeSettings.ShowCus = 1;
    onModal(u"frmNewUserDef"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" New Custom item"_s);
        type(d, u"txtName"_s, u"   "_s);
        EXPECT_FALSE(button(d, u"cmdArr(1)"_s)->isEnabled()) << "blanks only";
        // The outer blanks are dropped on saving: the edit step below finds "Wigmore Hall" in the
        // box.
        type(d, u"txtName"_s, u" Wigmore Hall "_s);
        snapshot(d, u"frmNewUserDef.png"_s);
        click(d, u"cmdArr(1)"_s);
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cards.opened, QStringList{QStringLiteral("%1#UserDef").arg(id)});

    onModal(u"frmNewUserDef"_s, [](QDialog &d) {
        // Only the case differs from the stored name, and that still counts as a duplicate, so the
        // call returns 0 instead of an ID.
        type(d, u"txtName"_s, u"WIGMORE HALL"_s);
        click(d, u"cmdArr(1)"_s);
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true), 0);
    EXPECT_EQ(ui->messages(), QStringList{u"Item already exists"_s});
    EXPECT_EQ(ui->shown().first().title, u"Duplicate item"_s);
    EXPECT_EQ(cards.opened.size(), 1) << "no card for an item not stored";

    onModal(u"frmNewUserDef"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit Custom item"_s);
        EXPECT_FALSE(child<QCheckBox>(d, u"Check1"_s)->isVisible());
        EXPECT_EQ(box(d, u"txtName"_s)->text(), u"Wigmore Hall"_s);
        // An unchanged name leaves nothing to save; the button comes on once the text differs.
        EXPECT_FALSE(button(d, u"cmdArr(1)"_s)->isEnabled());
        type(d, u"txtName"_s, u"Wigmore Hall, London"_s);
        click(d, u"cmdArr(1)"_s);
    });
    EXPECT_TRUE(CMIT(cn, folders()).ModificaItem(ItemKind::Custom, id, {}));
    EXPECT_EQ(cn.scalar(u"SELECT UserDefTitle FROM UserDef WHERE UserDefID = ?"_s, {id}).toString(),
              u"Wigmore Hall, London"_s);
}

TEST_F(UserDefEditorTest, AFailedSaveIsReportedAndCancelStoresNothing)
{
    // The trigger aborts each insert into UserDef, so the save fails in the database although the
    // name itself is acceptable.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON UserDef BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    onModal(u"frmNewUserDef"_s, [this](QDialog &d) {
        type(d, u"txtName"_s, u"Festivals"_s);
        click(d, u"cmdArr(1)"_s);
        // A failed save leaves the dialog open after its one message, so it takes the other button
        // to leave it.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        click(d, u"cmdArr(0)"_s);
    });
    EXPECT_EQ(CMIT(cn, folders()).AggiungiItem(ItemKind::Custom, true), 0);
    EXPECT_TRUE(cards.opened.isEmpty());
    EXPECT_EQ(count(u"UserDef"_s), 0);
}
