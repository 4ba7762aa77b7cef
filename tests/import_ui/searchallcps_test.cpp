/*
 * Drives the batch import dialog for composers and performers through scripts that run while it is
 * open. A script is registered under the dialog's name before openSearchAllCps is called, picks a
 * letter to fill the list, and checks rows, marks and buttons from inside. The reference lists
 * written in SetUp supply the names, and the test catalogue decides which of them count as already
 * present. What the import stored is read from the catalogue after the dialog has closed.
 */
#include "core/globals.h"
#include "import/ui/importopeners.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class SearchAllCpsTest : public test::ItemTest, protected test::WidgetFinder
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        writeReferenceLists();
        Cn = &cn;
    }
    void TearDown() override
    {
        // The global is cleared before the base class takes down what it points to.
        Cn = nullptr;
        ItemTest::TearDown();
    }
    // These helpers are static because the scripts are lambdas without captures and have no test
    // object to call them on.
    static QTreeWidget *list(QDialog &d) { return child<QTreeWidget>(d, u"LV"_s); }
    static QString panel(QDialog &d) { return child<QLabel>(d, u"SB.Panel1"_s)->text(); }
    static void letter(QDialog &d, const QString &l)
    {
        auto *cbo = child<QComboBox>(d, u"cbo"_s);
        // A letter that is not in the box gives index -1, which clears the choice.
        cbo->setCurrentIndex(cbo->findText(l));
    }
};

} // namespace

TEST_F(SearchAllCpsTest, LettersMarksCountsCheckRulesAndImport)
{
    const qint32 taken = addComposer(u"Bach"_s, u"J. S."_s);
    // The existing composer gets VRC 1, so the imported one can be seen to receive 2.
    cn.exec(u"UPDATE Cps SET VRC = 1 WHERE CpsID = ?"_s, {taken});
    test::ModalScripts modals;
    modals.on(u"frmSearchAllCps"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Batch import composers"_s);
        EXPECT_EQ(child<QComboBox>(d, u"cbo"_s)->count(), 26);
        EXPECT_EQ(child<QComboBox>(d, u"cbo"_s)->currentIndex(), -1);
        EXPECT_EQ(list(d)->topLevelItemCount(), 0);
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());

        letter(d, u"Z"_s);
        ASSERT_EQ(list(d)->topLevelItemCount(), 1);
        // The notice is an ordinary row of the list, so ticking it must not enable Import.
        EXPECT_EQ(list(d)->topLevelItem(0)->text(0), u"No match"_s);
        EXPECT_EQ(panel(d), u""_s);
        list(d)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());

        letter(d, u"B"_s);
        ASSERT_EQ(list(d)->topLevelItemCount(), 2);
        QTreeWidgetItem *js = list(d)->topLevelItem(0);
        QTreeWidgetItem *cpe = list(d)->topLevelItem(1);
        EXPECT_EQ(js->checkState(0), Qt::Checked);
        EXPECT_EQ(js->foreground(1).color(), QColor(0, 0, 255));
        EXPECT_EQ(panel(d), u"     Total: 2; In archive: 1"_s);
        // A blue row stays checked; another row governs Import.
        js->setCheckState(0, Qt::Unchecked);
        // The dialog puts the tick back as soon as it is removed, and a blue row does not count
        // towards enabling Import.
        EXPECT_EQ(js->checkState(0), Qt::Checked);
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());
        cpe->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(button(d, u"cmdArr(2)"_s)->isEnabled());
        cpe->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());
        cpe->setCheckState(0, Qt::Checked);
        snapshot(d, u"frmSearchAllCps.png"_s);
        click(d, u"cmdArr(2)"_s);
        EXPECT_EQ(panel(d), u"     Total: 2; In archive: 2"_s);
        // The row just imported has turned blue, and with nothing new left to import the button is
        // off again.
        EXPECT_EQ(list(d)->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        EXPECT_FALSE(button(d, u"cmdArr(2)"_s)->isEnabled());
        click(d, u"cmdArr(1)"_s);
    });
    openSearchAllCps(nullptr, u"Cps"_s);
    // The checks sit inside the script, so a dialog that never opened would otherwise pass
    // unnoticed.
    EXPECT_EQ(modals.shownCount(u"frmSearchAllCps"_s), 1);
    // Leaving out the composer added above leaves one row, whose first name and VRC are compared
    // as one text.
    EXPECT_EQ(cn.scalar(u"SELECT CpsFname || '|' || VRC FROM Cps WHERE CpsID <> ?"_s, {taken}).toString(),
              u"Carl Philipp Emanuel|2"_s);
}

TEST_F(SearchAllCpsTest, PerformersShowFourColumns)
{
    test::ModalScripts modals;
    modals.on(u"frmSearchAllCps"_s, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Batch import performers"_s);
        EXPECT_EQ(list(d)->columnCount(), 4);
        letter(d, u"A"_s);
        // Under A the lists hold one performer, with the first name in the second column.
        ASSERT_EQ(list(d)->topLevelItemCount(), 1);
        EXPECT_EQ(list(d)->topLevelItem(0)->text(1), u"Martha"_s);
    });
    openSearchAllCps(nullptr, u"Pfr"_s);
}
