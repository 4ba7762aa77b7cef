#include "editortest.h"

#include "core/ui/listviewhelpers.h"
#include "items/ui/frmnewrelations.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

using namespace vl;

namespace {

class RelationsEditorTest : public test::EditorTest
{
protected:
    static QTreeWidgetItem *itemByTag(QTreeWidget *lv, qint32 tag)
    {
        for (int r = 0; r < lv->topLevelItemCount(); ++r)
            if (lv->topLevelItem(r)->data(0, LvTagRole).toInt() == tag)
                return lv->topLevelItem(r);
        return nullptr;
    }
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
    const qint32 hall = addCustom("Wigmore Hall");
    const qint32 bach = addComposer("Bach");
    const qint32 brahms = addComposer("Brahms");
    const qint32 rec = addRecording("Goldberg Variations");
    relate(hall, bach, "Cps");
    relate(hall, rec, "Rec");

    frmNewRelations f;
    f.Id = hall;
    f.Tipo = "UserDef";
    f.Nome = "Wigmore Hall";
    onModal("frmNewRelations", [&](QDialog &d) {
        EXPECT_EQ(child<QLabel>(d, "LabelForm(1)")->text(), "Choose the card type. Check/Uncheck the items.");
        EXPECT_FALSE(child<QComboBox>(d, "cboArr(0)")->isVisible());
        child<QRadioButton>(d, "OptionArr(0)")->click();
        QTreeWidget *lv = child<QTreeWidget>(d, "LV(0)");
        EXPECT_EQ(lv->headerItem()->text(0), "Composers: 2");
        QTreeWidgetItem *b = itemByTag(lv, bach);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->checkState(0), Qt::Checked);
        EXPECT_EQ(b->foreground(0).color(), QColor(0, 0, 255));
        b->setCheckState(0, Qt::Unchecked);
        EXPECT_NE(b->foreground(0).color(), QColor(0, 0, 255));
        itemByTag(lv, brahms)->setCheckState(0, Qt::Checked);
        child<QRadioButton>(d, "OptionArr(1)")->click();
        child<QRadioButton>(d, "OptionArr(0)")->click();
        EXPECT_EQ(itemByTag(lv, brahms)->checkState(0), Qt::Checked) << "a list keeps its checks";
        snapshot(d, "frmNewRelations.png");
        click(d, "cmdArr(0)");
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    EXPECT_EQ(relationRows(), (QStringList{QStringLiteral("%1-Cps%2").arg(hall).arg(brahms),
                                           QStringLiteral("%1-Rec%2").arg(hall).arg(rec)}))
        << "the recordings, never shown, keep their relation";
}

TEST_F(RelationsEditorTest, FromACardTheChosenCustomItemsOfAllSubCategoriesAreStored)
{
    const qint32 places = insert("UserDefClass", {"UserDefClassName"}, {"Places"});
    const qint32 halls = insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Halls", places});
    const qint32 churches = insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Churches", places});
    const qint32 wigmore = addCustom("Wigmore Hall");
    const qint32 thomas = addCustom("Thomaskirche");
    const qint32 loose = addCustom("In no sub-category");
    insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {halls, wigmore});
    insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {churches, thomas});
    const qint32 bach = addComposer("Bach");
    relate(loose, bach, "Cps");
    relate(wigmore, bach, "Cps");

    frmNewRelations f;
    f.Id = bach;
    f.Tipo = "Cps";
    f.Nome = "Bach";
    onModal("frmNewRelations", [&](QDialog &d) {
        EXPECT_FALSE(child<QRadioButton>(d, "OptionArr(0)")->isVisible());
        choose(d, "cboArr(0)", 0);
        EXPECT_EQ(child<QComboBox>(d, "cboArr(1)")->count(), 2);
        choose(d, "cboArr(1)", 0);
        QTreeWidget *lv = child<QTreeWidget>(d, "LV(3)");
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Checked);
        lv->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        choose(d, "cboArr(1)", 1);
        ASSERT_EQ(lv->topLevelItemCount(), 1);
        lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
        choose(d, "cboArr(1)", 0);
        EXPECT_EQ(lv->topLevelItem(0)->checkState(0), Qt::Unchecked) << "the choice is kept across sub-categories";
        click(d, "cmdArr(0)");
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    EXPECT_EQ(relationRows(), (QStringList{QStringLiteral("%1-Cps%2").arg(thomas).arg(bach),
                                           QStringLiteral("%1-Cps%2").arg(loose).arg(bach)}));
}

TEST_F(RelationsEditorTest, TheChosenSortStaysWhenAnotherSubCategoryFillsTheList)
{
    const qint32 places = insert("UserDefClass", {"UserDefClassName"}, {"Places"});
    const qint32 halls = insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Halls", places});
    const qint32 churches = insert("UserDefSubCat", {"UserDefSubCatName", "UserDefClassID"}, {"Churches", places});
    for (const char *name : {"Alte Oper", "Wigmore Hall"})
        insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {halls, addCustom(name)});
    for (const char *name : {"Berliner Dom", "Thomaskirche"})
        insert("UserDefSubCatJoin", {"UserDefSubCatID", "UserDefID"}, {churches, addCustom(name)});

    frmNewRelations f;
    f.Id = addComposer("Bach");
    f.Tipo = "Cps";
    onModal("frmNewRelations", [&](QDialog &d) {
        QTreeWidget *lv = child<QTreeWidget>(d, "LV(3)");
        const auto names = [lv] {
            QStringList out;
            for (int r = 0; r < lv->topLevelItemCount(); ++r)
                out << lv->topLevelItem(r)->text(0);
            return out;
        };
        choose(d, "cboArr(0)", 0);
        const int hallsIndex = child<QComboBox>(d, "cboArr(1)")->findText("Halls");
        choose(d, "cboArr(1)", hallsIndex);
        EXPECT_EQ(names(), (QStringList{"Alte Oper", "Wigmore Hall"}));
        SortLvColumn(*lv, 0); // a header click: descending
        EXPECT_EQ(names(), (QStringList{"Wigmore Hall", "Alte Oper"}));
        choose(d, "cboArr(1)", 1 - hallsIndex);
        EXPECT_EQ(names(), (QStringList{"Thomaskirche", "Berliner Dom"}));
    });
    f.runModal();
}

TEST_F(RelationsEditorTest, CancelWritesNothingAndAFailedSaveIsReported)
{
    const qint32 hall = addCustom("Wigmore Hall");
    addComposer("Bach");
    frmNewRelations f;
    f.Id = hall;
    f.Tipo = "UserDef";
    onModal("frmNewRelations", [](QDialog &d) {
        child<QRadioButton>(d, "OptionArr(0)")->click();
        child<QTreeWidget>(d, "LV(0)")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(d, "cmdArr(1)");
    });
    f.runModal();
    EXPECT_FALSE(f.RetBool);
    EXPECT_EQ(count("Relations"), 0);

    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Relations BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmNewRelations g;
    g.Id = hall;
    g.Tipo = "UserDef";
    onModal("frmNewRelations", [this](QDialog &d) {
        child<QRadioButton>(d, "OptionArr(0)")->click();
        child<QTreeWidget>(d, "LV(0)")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(d, "cmdArr(0)");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ui->messages().size(), 1);
        d.close();
    });
    g.runModal();
    EXPECT_FALSE(g.RetBool);
}
