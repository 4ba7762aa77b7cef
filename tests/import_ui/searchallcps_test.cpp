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
        Cn = nullptr;
        ItemTest::TearDown();
    }
    static QTreeWidget *list(QDialog &d) { return child<QTreeWidget>(d, "LV"); }
    static QString panel(QDialog &d) { return child<QLabel>(d, "SB.Panel1")->text(); }
    static void letter(QDialog &d, const QString &l)
    {
        auto *cbo = child<QComboBox>(d, "cbo");
        cbo->setCurrentIndex(cbo->findText(l));
    }
};

} // namespace

TEST_F(SearchAllCpsTest, LettersMarksCountsCheckRulesAndImport)
{
    const qint32 taken = addComposer("Bach", "J. S.");
    cn.exec("UPDATE Cps SET VRC = 1 WHERE CpsID = ?", {taken});
    test::ModalScripts modals;
    modals.on("frmSearchAllCps", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Batch import composers");
        EXPECT_EQ(child<QComboBox>(d, "cbo")->count(), 26);
        EXPECT_EQ(child<QComboBox>(d, "cbo")->currentIndex(), -1);
        EXPECT_EQ(list(d)->topLevelItemCount(), 0);
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());

        letter(d, "Z");
        ASSERT_EQ(list(d)->topLevelItemCount(), 1);
        EXPECT_EQ(list(d)->topLevelItem(0)->text(0), "No match");
        EXPECT_EQ(panel(d), "");
        list(d)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());

        letter(d, "B");
        ASSERT_EQ(list(d)->topLevelItemCount(), 2);
        QTreeWidgetItem *js = list(d)->topLevelItem(0);
        QTreeWidgetItem *cpe = list(d)->topLevelItem(1);
        EXPECT_EQ(js->checkState(0), Qt::Checked);
        EXPECT_EQ(js->foreground(1).color(), QColor(0, 0, 255));
        EXPECT_EQ(panel(d), "     Total: 2; In archive: 1");
        // A blue row stays checked; another row governs Import.
        js->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(js->checkState(0), Qt::Checked);
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());
        cpe->setCheckState(0, Qt::Checked);
        EXPECT_TRUE(button(d, "cmdArr(2)")->isEnabled());
        cpe->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());
        cpe->setCheckState(0, Qt::Checked);
        snapshot(d, "frmSearchAllCps.png");
        click(d, "cmdArr(2)");
        EXPECT_EQ(panel(d), "     Total: 2; In archive: 2");
        EXPECT_EQ(list(d)->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        EXPECT_FALSE(button(d, "cmdArr(2)")->isEnabled());
        click(d, "cmdArr(1)");
    });
    openSearchAllCps(nullptr, "Cps");
    EXPECT_EQ(modals.shownCount("frmSearchAllCps"), 1);
    EXPECT_EQ(cn.scalar("SELECT CpsFname || '|' || VRC FROM Cps WHERE CpsID <> ?", {taken}).toString(),
              "Carl Philipp Emanuel|2");
}

TEST_F(SearchAllCpsTest, PerformersShowFourColumns)
{
    test::ModalScripts modals;
    modals.on("frmSearchAllCps", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Batch import performers");
        EXPECT_EQ(list(d)->columnCount(), 4);
        letter(d, "A");
        ASSERT_EQ(list(d)->topLevelItemCount(), 1);
        EXPECT_EQ(list(d)->topLevelItem(0)->text(1), "Martha");
    });
    openSearchAllCps(nullptr, "Pfr");
}
