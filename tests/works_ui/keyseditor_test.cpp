#include "workstest.h"

#include "works/ui/frmkeys.h"
#include "works/wkeysdata.h"

#include <QTreeWidget>

using namespace vl;

namespace {

class KeysEditorTest : public test::WorksUiTest
{
protected:
    static QTreeWidgetItem *item(QDialog &d, int i) { return child<QTreeWidget>(d, "LV")->topLevelItem(i); }
    QString stored(int i) { return WKeysData::Load(cn, 3).at(i).name; }
};

TEST_F(KeysEditorTest, EditsAreTrimmedCutAndKeptWhenEmptyAndSavedOnOk)
{
    const QString first = stored(0);
    onModal("frmKeys", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Edit the keys");
        EXPECT_EQ(child<QTreeWidget>(d, "LV")->topLevelItemCount(), 36);
        item(d, 0)->setText(0, "   ");
        EXPECT_EQ(item(d, 0)->text(0), first);
        item(d, 1)->setText(0, "  " + QString(60, 'k') + " ");
        EXPECT_EQ(item(d, 1)->text(0), QString(50, 'k'));
        snapshot(d, "frmKeys.png");
        click(d, "cmdOk");
    });
    EXPECT_TRUE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(stored(0), first);
    EXPECT_EQ(stored(1), QString(50, 'k'));
}

TEST_F(KeysEditorTest, NamesThatKeepTheJoinedTextStillChange)
{
    const QString a = stored(0), b = stored(1);
    onModal("frmKeys", [&](QDialog &d) {
        item(d, 0)->setText(0, a + b.left(1));
        item(d, 1)->setText(0, b.mid(1));
        click(d, "cmdOk");
    });
    EXPECT_TRUE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(stored(0), a + b.left(1));
}

TEST_F(KeysEditorTest, NoChangeCancelAndAFailedWriteLeaveRetBoolFalse)
{
    onModal("frmKeys", [&](QDialog &d) { click(d, "cmdOk"); });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    onModal("frmKeys", [&](QDialog &d) {
        item(d, 0)->setText(0, "Do");
        click(d, "cmdCancel");
    });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON WKeys BEGIN SELECT RAISE(ABORT, 'x'); END");
    onModal("frmKeys", [&](QDialog &d) {
        item(d, 0)->setText(0, "Do");
        click(d, "cmdOk");
        EXPECT_TRUE(d.isVisible());
        click(d, "cmdCancel");
    });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_NE(stored(0), "Do");
}

} // namespace
