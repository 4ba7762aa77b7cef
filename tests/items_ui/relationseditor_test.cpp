/*
 * Drives the relations window from both of its sides and checks the rows it leaves in Relations.
 * Opened from a custom item it offers card types by radio button; opened from a card it offers
 * custom items by class and sub-category. Id and Tipo are set before runModal, which runs the
 * registered clicks and leaves the outcome in RetBool. The expected rows read as custom item,
 * dash, card type and card id, whichever side the window was opened from. Relations that no list
 * has shown must survive a save.
 */
#include "editortest.h"

#include "core/ui/listviewhelpers.h"
#include "items/ui/frmnewrelations.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class RelationsEditorTest : public test::EditorTest
{
protected:
    // Finds a row by its id, so the tests need not know where sorting put it. Gives null when the
    // id is not in the list.
    static QTreeWidgetItem *itemByTag(QTreeWidget *lv, qint32 tag)
    {
        for (int r = 0; r < lv->topLevelItemCount(); ++r)
            if (lv->topLevelItem(r)->data(0, LvTagRole).toInt() == tag)
                return lv->topLevelItem(r);
        return nullptr;
    }
    // Changing the index in code does not emit `activated`, which Qt keeps for a choice made by
    // the user, so it is emitted here by hand.
    static void choose(QDialog &d, const QString &combo, int index)
    {
        QComboBox *c = child<QComboBox>(d, combo);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
};

} // namespace

TEST_F(RelationsEditorTest, FromACustomItemTheCheckedCardsOfEachShownTypeAreStored)
{
    const qint32 hall = addCustom(u"Wigmore Hall"_s);
    const qint32 bach = addComposer(u"Bach"_s);
    const qint32 brahms = addComposer(u"Brahms"_s);
    const qint32 rec = addRecording(u"Goldberg Variations"_s);
    relate(hall, bach, u"Cps"_s);
    // A relation to a type whose list is not opened in this test; the save must leave it alone.
    relate(hall, rec, u"Rec"_s);

    frmNewRelations f;
    f.Id = hall;
    f.Tipo = u"UserDef"_s;
    f.Nome = u"Wigmore Hall"_s;
    onModal(u"frmNewRelations"_s, [&](QDialog &d) {
        EXPECT_EQ(child<QLabel>(d, u"LabelForm(1)"_s)->text(), u"Choose the card type. Check/Uncheck the items."_s);
        EXPECT_FALSE(child<QComboBox>(d, u"cboArr(0)"_s)->isVisible());
        child<QRadioButton>(d, u"OptionArr(0)"_s)->click();
        QTreeWidget *lv = child<QTreeWidget>(d, u"LV(0)"_s);
        EXPECT_EQ(lv->headerItem()->text(0), u"Composers: 2"_s);
        QTreeWidgetItem *b = itemByTag(lv, bach);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->checkState(0), Qt::Checked);
        // Blue marks a checked row, and the colour has to follow when the check is taken away.
        EXPECT_EQ(b->foreground(0).color(), QColor(0, 0, 255));
        b->setCheckState(0, Qt::Unchecked);
        EXPECT_NE(b->foreground(0).color(), QColor(0, 0, 255));
        itemByTag(lv, brahms)->setCheckState(0, Qt::Checked);
        // Going to another type and back must not read the checks from the database again, or
        // Brahms would lose the one just set.
        child<QRadioButton>(d, u"OptionArr(1)"_s)->click();
        child<QRadioButton>(d, u"OptionArr(0)"_s)->click();
        EXPECT_EQ(itemByTag(lv, brahms)->checkState(0), Qt::Checked) << "a list keeps its checks";
        snapshot(d, u"frmNewRelations.png"_s);
        click(d, u"cmdArr(0)"_s);
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    // Bach was unchecked and is gone, Brahms was checked and has come in, and the recording is as
    // before.
    EXPECT_EQ(relationRows(), (QStringList{QStringLiteral("%1-Cps%2").arg(hall).arg(brahms),
                                           QStringLiteral("%1-Rec%2").arg(hall).arg(rec)}))
        << "the recordings, never shown, keep their relation";
}

TEST_F(RelationsEditorTest, FromACardTheChosenCustomItemsOfAllSubCategoriesAreStored)
{
    const qint32 places = insert(u"UserDefClass"_s, {u"UserDefClassName"_s}, {u"Places"_s});
    const qint32 halls =
        insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Halls"_s, places});
    const qint32 churches =
        insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Churches"_s, places});
    const qint32 wigmore = addCustom(u"Wigmore Hall"_s);
    const qint32 thomas = addCustom(u"Thomaskirche"_s);
    // Belongs to no sub-category, so neither of the two lists offers it. Its relation to Bach has
    // to outlast the save all the same.
    const qint32 loose = addCustom(u"In no sub-category"_s);
    insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s}, {halls, wigmore});
    insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s}, {churches, thomas});
    const qint32 bach = addComposer(u"Bach"_s);
    relate(loose, bach, u"Cps"_s);
    relate(wigmore, bach, u"Cps"_s);

    frmNewRelations f;
    f.Id = bach;
    f.Tipo = u"Cps"_s;
    f.Nome = u"Bach"_s;
    onModal(u"frmNewRelations"_s, [&](QDialog &d) {
        EXPECT_FALSE(child<QRadioButton>(d, u"OptionArr(0)"_s)->isVisible());
        choose(d, u"cboArr(0)"_s, 0);
        // The class has two sub-categories, Halls and Churches, with one item in each.
        EXPECT_EQ(child<QComboBox>(d, u"cboArr(1)"_s)->count(), 2);
        choose(d, u"cboArr(1)"_s, 0);
        QTreeWidget *lv = child<QTreeWidget>(d, u"LV(3)"_s);
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        // The checked row is Wigmore Hall, the one item in a sub-category that starts out related
        // to Bach.
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Checked);
        lv->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // The same list is filled anew for the other sub-category, so the unchecking just made has
        // to be remembered outside its rows.
        choose(d, u"cboArr(1)"_s, 1);
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
        choose(d, u"cboArr(1)"_s, 0);
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Unchecked) << "the choice is kept across sub-categories";
        click(d, u"cmdArr(0)"_s);
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    // Thomaskirche was checked under the second sub-category, Wigmore Hall was unchecked under the
    // first, and the item in neither is kept. One save covers both sub-categories, though one
    // alone is on show.
    EXPECT_EQ(relationRows(), (QStringList{QStringLiteral("%1-Cps%2").arg(thomas).arg(bach),
                                           QStringLiteral("%1-Cps%2").arg(loose).arg(bach)}));
}

TEST_F(RelationsEditorTest, TheChosenSortStaysWhenAnotherSubCategoryFillsTheList)
{
    const qint32 places = insert(u"UserDefClass"_s, {u"UserDefClassName"_s}, {u"Places"_s});
    const qint32 halls =
        insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Halls"_s, places});
    const qint32 churches =
        insert(u"UserDefSubCat"_s, {u"UserDefSubCatName"_s, u"UserDefClassID"_s}, {u"Churches"_s, places});
    for (const char *name : {"Alte Oper", "Wigmore Hall"})
        insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s},
               {halls, addCustom(QString::fromLatin1(name))});
    for (const char *name : {"Berliner Dom", "Thomaskirche"})
        insert(u"UserDefSubCatJoin"_s, {u"UserDefSubCatID"_s, u"UserDefID"_s},
               {churches, addCustom(QString::fromLatin1(name))});

    frmNewRelations f;
    f.Id = addComposer(u"Bach"_s);
    f.Tipo = u"Cps"_s;
    onModal(u"frmNewRelations"_s, [&](QDialog &d) {
        QTreeWidget *lv = child<QTreeWidget>(d, u"LV(3)"_s);
        const auto names = [lv] {
            QStringList out;
            for (int r = 0; r < lv->topLevelItemCount(); ++r)
                out << lv->topLevelItem(r)->text(0);
            return out;
        };
        choose(d, u"cboArr(0)"_s, 0);
        // Looked up by its text, so the test does not depend on the order of the sub-categories.
        const int hallsIndex = child<QComboBox>(d, u"cboArr(1)"_s)->findText(u"Halls"_s);
        choose(d, u"cboArr(1)"_s, hallsIndex);
        EXPECT_EQ(names(), (QStringList{u"Alte Oper"_s, u"Wigmore Hall"_s}));
        SortLvColumn(*lv, 0); // a header click: descending
        EXPECT_EQ(names(), (QStringList{u"Wigmore Hall"_s, u"Alte Oper"_s}));
        // With two entries, 1 minus the index is the other one: 0 gives 1 and 1 gives 0.
        choose(d, u"cboArr(1)"_s, 1 - hallsIndex);
        // Ascending order would put Berliner Dom first, so this shows that the new fill took over
        // the descending sort.
        EXPECT_EQ(names(), (QStringList{u"Thomaskirche"_s, u"Berliner Dom"_s}));
    });
    f.runModal();
}

TEST_F(RelationsEditorTest, CancelWritesNothingAndAFailedSaveIsReported)
{
    const qint32 hall = addCustom(u"Wigmore Hall"_s);
    addComposer(u"Bach"_s);
    frmNewRelations f;
    f.Id = hall;
    f.Tipo = u"UserDef"_s;
    onModal(u"frmNewRelations"_s, [](QDialog &d) {
        child<QRadioButton>(d, u"OptionArr(0)"_s)->click();
        child<QTreeWidget>(d, u"LV(0)"_s)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        // Button 1 cancels, so the check just set must not reach the table.
        click(d, u"cmdArr(1)"_s);
    });
    f.runModal();
    EXPECT_FALSE(f.RetBool);
    EXPECT_EQ(count(u"Relations"_s), 0);

    // The trigger aborts each insert into Relations while reading still works, so the window opens
    // and fills as usual and the failure comes with the save.
    cn.execScript(u"CREATE TRIGGER refuse BEFORE INSERT ON Relations BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    frmNewRelations g;
    g.Id = hall;
    g.Tipo = u"UserDef"_s;
    onModal(u"frmNewRelations"_s, [this](QDialog &d) {
        child<QRadioButton>(d, u"OptionArr(0)"_s)->click();
        child<QTreeWidget>(d, u"LV(0)"_s)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(d, u"cmdArr(0)"_s);
        // After a failed save the window stays open with one message. Closing it lets runModal
        // return, and RetBool must then be false.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        d.close();
    });
    g.runModal();
    EXPECT_FALSE(g.RetBool);
}
