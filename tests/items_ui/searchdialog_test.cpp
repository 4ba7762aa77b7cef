#include "editortest.h"

#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/frmsearchcps_pfr.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

using namespace vl;

namespace {

class SearchDialogTest : public test::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        writeReferenceLists();
    }
    static QTreeWidget *list(QDialog &d) { return child<QTreeWidget>(d, "LV"); }
    static void search(QDialog &d, const QString &text)
    {
        type(d, "txtSearch", text);
        QTest::keyClick(box(d, "txtSearch"), Qt::Key_Return);
    }
    static QStringList rows(QDialog &d)
    {
        QStringList out;
        for (int r = 0; r < list(d)->topLevelItemCount(); ++r)
            out << list(d)->topLevelItem(r)->text(0) + "," + list(d)->topLevelItem(r)->text(1);
        return out;
    }
};

} // namespace

TEST_F(SearchDialogTest, FindsTakesAndFillsTheEditorWithTheEntry)
{
    onModal("frmNewCps_Pfr", [this](QDialog &d) {
        click(d, "cmdArr(0)");
        EXPECT_EQ(shownCount("frmSearchCps_Pfr"), 1);
        EXPECT_EQ(box(d, "txtArr(0)")->text(), "Bach");
        EXPECT_EQ(box(d, "txtArr(1)")->text(), "Johann Sebastian");
        EXPECT_EQ(box(d, "txtArr(2)")->text(), "1685");
        EXPECT_EQ(box(d, "txtArr(3)")->text(), "1750");
        EXPECT_EQ(box(d, "txtArr(4)")->text(), "1685-1750");
        EXPECT_EQ(box(d, "txtArr(5)")->text(), "BWV");
        EXPECT_TRUE(button(d, "cmdArr(1)")->isEnabled());
        click(d, "cmdArr(1)");
    });
    onModal("frmSearchCps_Pfr", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "  Internal list search");
        EXPECT_EQ(list(d)->columnCount(), 6);
        EXPECT_EQ(list(d)->headerItem()->text(5), "Catalog");
        search(d, "  bach ");
        EXPECT_EQ(rows(d), (QStringList{"Bach,Johann Sebastian", "Bach,Carl Philipp Emanuel", "Offenbach,Jacques"}));
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());
        // Sorted by first name; the taken values are those of the chosen row.
        QHeaderView *header = list(d)->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(rows(d).first(), "Bach,Johann Sebastian");
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        EXPECT_TRUE(button(d, "cmdArr(2)")->isEnabled());
        snapshot(d, "frmSearchCps_Pfr.png");
        click(d, "cmdArr(2)");
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(cn.scalar("SELECT CpsFname || '|' || CatAcr || '|' || VRC FROM Cps WHERE CpsID = ?", {id}).toString(),
              "Johann Sebastian|BWV|1");
}

TEST_F(SearchDialogTest, TheChosenSortStaysForTheNextSearch)
{
    onModal("frmNewCps_Pfr", [](QDialog &d) { click(d, "cmdArr(0)"); });
    onModal("frmSearchCps_Pfr", [](QDialog &d) {
        search(d, "bach");
        QHeaderView *header = list(d)->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        const QStringList byFirstName = {"Bach,Johann Sebastian", "Offenbach,Jacques", "Bach,Carl Philipp Emanuel"};
        EXPECT_EQ(rows(d), byFirstName);
        search(d, "bach");
        EXPECT_EQ(rows(d), byFirstName);
        EXPECT_EQ(list(d)->headerItem()->data(1, LvIconKeyRole).toString(), "ChDown");
    });
    CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
}

TEST_F(SearchDialogTest, ShortTextsNoMatchAndApostrophes)
{
    frmSearchCps_Pfr f;
    f.Tipo = "Cps";
    onModal("frmSearchCps_Pfr", [](QDialog &d) {
        search(d, " ba ");
        EXPECT_EQ(list(d)->topLevelItemCount(), 0) << "two characters do nothing";
        EXPECT_EQ(QApplication::focusWidget(), button(d, "cmdArr(0)")) << "Enter moves to Start search";
        search(d, "d'ang");
        EXPECT_EQ(rows(d), QStringList{"D'Anglebert,Jean-Henri"});
        search(d, "Mozart");
        ASSERT_EQ(rows(d), QStringList{"No match,"});
        EXPECT_EQ(list(d)->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());
        QTest::keyClick(list(d), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "the message row cannot be taken";
        click(d, "cmdArr(1)");
    });
    f.runModal();
    EXPECT_FALSE(f.RetBool);
    EXPECT_EQ(f.Cognome, "");
}

TEST_F(SearchDialogTest, PerformersShowFourColumnsAndNoDateNote)
{
    frmSearchCps_Pfr f;
    f.Tipo = "Pfr";
    onModal("frmSearchCps_Pfr", [](QDialog &d) {
        EXPECT_EQ(list(d)->columnCount(), 4);
        search(d, "MARTHA");
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        QTest::keyClick(list(d), Qt::Key_Return);
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    EXPECT_EQ(f.Cognome, "Argerich");
    EXPECT_EQ(f.Nome, "Martha");
    EXPECT_EQ(f.Born, "1941");
    EXPECT_EQ(f.DateNote, "");
    EXPECT_EQ(f.CatAcr, "");
    EXPECT_EQ(f.IntId, 7);
}
