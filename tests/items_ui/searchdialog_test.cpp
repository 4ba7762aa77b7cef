/*
 * Drives the search in the composer and performer lists through the real dialogs, with simulated
 * typing, clicks and key presses. onModal registers what to do when a dialog of the given name
 * opens, so each handler is set before the call that opens its dialog, and it runs inside that
 * call. Two tests reach the search from the editor for a new composer. The other two run the
 * search dialog alone and afterwards read the result from the fields of its object.
 */
#include "editortest.h"

#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"
#include "items/ui/frmsearchcps_pfr.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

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
    static QTreeWidget *list(QDialog &d) { return child<QTreeWidget>(d, u"LV"_s); }
    // Return goes to the text box, not to a button, so each search takes the Enter path. The
    // callers read the list straight afterwards, which needs the search to be finished when the
    // key click returns.
    static void search(QDialog &d, const QString &text)
    {
        type(d, u"txtSearch"_s, text);
        QTest::keyClick(box(d, u"txtSearch"_s), Qt::Key_Return);
    }
    // Joins the first two columns of each top-level row in display order, so one comparison checks
    // both content and sorting. A row with an empty second column ends in the comma, as "No
    // match," does.
    static QStringList rows(QDialog &d)
    {
        QStringList out;
        for (int r = 0; r < list(d)->topLevelItemCount(); ++r)
            out << list(d)->topLevelItem(r)->text(0) + u","_s + list(d)->topLevelItem(r)->text(1);
        return out;
    }
};

} // namespace

TEST_F(SearchDialogTest, FindsTakesAndFillsTheEditorWithTheEntry)
{
    onModal(u"frmNewCps_Pfr"_s, [this](QDialog &d) {
        // This click opens the search dialog, whose handler is registered further down, and
        // returns after it has closed. The expectations below therefore see the values already
        // taken.
        click(d, u"cmdArr(0)"_s);
        EXPECT_EQ(shownCount(u"frmSearchCps_Pfr"_s), 1);
        EXPECT_EQ(box(d, u"txtArr(0)"_s)->text(), u"Bach"_s);
        EXPECT_EQ(box(d, u"txtArr(1)"_s)->text(), u"Johann Sebastian"_s);
        EXPECT_EQ(box(d, u"txtArr(2)"_s)->text(), u"1685"_s);
        EXPECT_EQ(box(d, u"txtArr(3)"_s)->text(), u"1750"_s);
        EXPECT_EQ(box(d, u"txtArr(4)"_s)->text(), u"1685-1750"_s);
        EXPECT_EQ(box(d, u"txtArr(5)"_s)->text(), u"BWV"_s);
        // Nothing was typed in this dialog: the values taken over are enough to enable the button.
        EXPECT_TRUE(button(d, u"cmdArr(1)"_s)->isEnabled());
        click(d, u"cmdArr(1)"_s);
    });
    onModal(u"frmSearchCps_Pfr"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u"  Internal list search"_s);
        EXPECT_EQ(list(d)->columnCount(), 6);
        EXPECT_EQ(list(d)->headerItem()->text(5), u"Catalog"_s);
        // The blanks and lower case show that the text is trimmed and compared without regard to
        // case, and "Offenbach" in the result that a match may lie inside a name.
        search(d, u"  bach "_s);
        EXPECT_EQ(rows(d),
                  (QStringList{u"Bach,Johann Sebastian"_s, u"Bach,Carl Philipp Emanuel"_s, u"Offenbach,Jacques"_s}));
        // Filling the list makes no choice for the user, so the button that takes a row stays off
        // until one is current.
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());
        // Sorted by first name; the taken values are those of the chosen row.
        QHeaderView *header = list(d)->header();
        // The header's sections are not widgets of their own, so the click goes to the viewport, 5
        // pixels inside the left edge of column 1.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(rows(d).first(), u"Bach,Johann Sebastian"_s);
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        EXPECT_TRUE(button(d, u"cmdArr(2)"_s)->isEnabled());
        snapshot(d, u"frmSearchCps_Pfr.png"_s);
        click(d, u"cmdArr(2)"_s);
        EXPECT_FALSE(d.isVisible());
    });
    const qint32 id = CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
    ASSERT_GT(id, 0);
    // In SQLite a NULL in one of the three columns would make the whole joined text NULL, so this
    // single comparison also fails on a missing value.
    EXPECT_EQ(cn.scalar(u"SELECT CpsFname || '|' || CatAcr || '|' || VRC FROM Cps WHERE CpsID = ?"_s, {id}).toString(),
              u"Johann Sebastian|BWV|1"_s);
}

TEST_F(SearchDialogTest, TheChosenSortStaysForTheNextSearch)
{
    onModal(u"frmNewCps_Pfr"_s, [](QDialog &d) { click(d, u"cmdArr(0)"_s); });
    onModal(u"frmSearchCps_Pfr"_s, [](QDialog &d) {
        search(d, u"bach"_s);
        QHeaderView *header = list(d)->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
        // The first click on the column sorts first names downwards: Johann, Jacques, Carl. Last
        // names play no part, which is why Offenbach stands between the two Bachs.
        const QStringList byFirstName = {u"Bach,Johann Sebastian"_s, u"Offenbach,Jacques"_s,
                                         u"Bach,Carl Philipp Emanuel"_s};
        EXPECT_EQ(rows(d), byFirstName);
        // The list is filled anew here. Without the kept sort the rows would come back as Johann,
        // Carl, Jacques, the order that the first test sees before its click.
        search(d, u"bach"_s);
        EXPECT_EQ(rows(d), byFirstName);
        EXPECT_EQ(list(d)->headerItem()->data(1, LvIconKeyRole).toString(), u"ChDown"_s);
    });
    CMIT(cn, folders()).AggiungiItem(ItemKind::Composer, false);
}

TEST_F(SearchDialogTest, ShortTextsNoMatchAndApostrophes)
{
    frmSearchCps_Pfr f;
    // Tipo selects the list to search and has to be set before runModal: "Cps" gives composers in
    // six columns, "Pfr" performers in four.
    f.Tipo = u"Cps"_s;
    onModal(u"frmSearchCps_Pfr"_s, [](QDialog &d) {
        // The blanks do not count towards the length: " ba " leaves two characters, too few to
        // start a search.
        search(d, u" ba "_s);
        EXPECT_EQ(list(d)->topLevelItemCount(), 0) << "two characters do nothing";
        EXPECT_EQ(QApplication::focusWidget(), button(d, u"cmdArr(0)"_s)) << "Enter moves to Start search";
        // An apostrophe put unescaped into SQL text would end the string early; here it has to
        // match as an ordinary character.
        search(d, u"d'ang"_s);
        EXPECT_EQ(rows(d), QStringList{u"D'Anglebert,Jean-Henri"_s});
        search(d, u"Mozart"_s);
        // The message is a real row of the list and can be made current, so the test tries to take
        // it both with the button and with Return.
        ASSERT_EQ(rows(d), QStringList{u"No match,"_s});
        EXPECT_EQ(list(d)->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());
        QTest::keyClick(list(d), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "the message row cannot be taken";
        click(d, u"cmdArr(1)"_s);
    });
    f.runModal();
    EXPECT_FALSE(f.RetBool);
    EXPECT_EQ(f.Cognome, u""_s);
}

TEST_F(SearchDialogTest, PerformersShowFourColumnsAndNoDateNote)
{
    frmSearchCps_Pfr f;
    f.Tipo = u"Pfr"_s;
    onModal(u"frmSearchCps_Pfr"_s, [](QDialog &d) {
        EXPECT_EQ(list(d)->columnCount(), 4);
        search(d, u"MARTHA"_s);
        list(d)->setCurrentItem(list(d)->topLevelItem(0));
        // Return on a row takes it just as the button does, and the values are then read from f
        // once runModal has returned.
        QTest::keyClick(list(d), Qt::Key_Return);
    });
    f.runModal();
    EXPECT_TRUE(f.RetBool);
    EXPECT_EQ(f.Cognome, u"Argerich"_s);
    EXPECT_EQ(f.Nome, u"Martha"_s);
    EXPECT_EQ(f.Born, u"1941"_s);
    EXPECT_EQ(f.DateNote, u""_s);
    EXPECT_EQ(f.CatAcr, u""_s);
    EXPECT_EQ(f.IntId, 7);
}
