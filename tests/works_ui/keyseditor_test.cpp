/*
 * Tests the window that edits the 36 key names of a language set. Names are changed through the
 * tree items, where the window corrects them at once, and OK writes them. The stored helper then
 * reads them back from the database, apart from the window.
 */
#include "workstest.h"

#include "works/ui/frmkeys.h"
#include "works/wkeysdata.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class KeysEditorTest : public test::WorksUiTest
{
protected:
    static QTreeWidgetItem *item(QDialog &d, int i) { return child<QTreeWidget>(d, u"LV"_s)->topLevelItem(i); }
    QString stored(int i) { return WKeysData::Load(cn, 3).at(i).name; }
};

TEST_F(KeysEditorTest, EditsAreTrimmedCutAndKeptWhenEmptyAndSavedOnOk)
{
    const QString first = stored(0);
    onModal(u"frmKeys"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Edit the keys"_s);
        EXPECT_EQ(child<QTreeWidget>(d, u"LV"_s)->topLevelItemCount(), 36);
        item(d, 0)->setText(0, u"   "_s);
        // A blank name brings the old one back as soon as it is entered, before OK.
        EXPECT_EQ(item(d, 0)->text(0), first);
        // Trimming comes before cutting to 50: cutting first would leave the two leading spaces in
        // the count and only 48 letters.
        item(d, 1)->setText(0, u"  "_s + QString(60, u'k') + u" "_s);
        EXPECT_EQ(item(d, 1)->text(0), QString(50, u'k'));
        snapshot(d, u"frmKeys.png"_s);
        click(d, u"cmdOk"_s);
    });
    EXPECT_TRUE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(stored(0), first);
    EXPECT_EQ(stored(1), QString(50, u'k'));
}

// Moves the first letter of the second name to the end of the first: "AB" and "CD" become "ABC"
// and "D". Joined, both pairs read "ABCD", so comparing joined text would miss the edit.
TEST_F(KeysEditorTest, NamesThatKeepTheJoinedTextStillChange)
{
    const QString a = stored(0), b = stored(1);
    onModal(u"frmKeys"_s, [&](QDialog &d) {
        item(d, 0)->setText(0, a + b.left(1));
        item(d, 1)->setText(0, b.mid(1));
        click(d, u"cmdOk"_s);
    });
    EXPECT_TRUE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(stored(0), a + b.left(1));
}

TEST_F(KeysEditorTest, NoChangeCancelAndAFailedWriteLeaveRetBoolFalse)
{
    onModal(u"frmKeys"_s, [&](QDialog &d) { click(d, u"cmdOk"_s); });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    onModal(u"frmKeys"_s, [&](QDialog &d) {
        item(d, 0)->setText(0, u"Do"_s);
        click(d, u"cmdCancel"_s);
    });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    cn.execScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON WKeys BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    onModal(u"frmKeys"_s, [&](QDialog &d) {
        item(d, 0)->setText(0, u"Do"_s);
        click(d, u"cmdOk"_s);
        // After a failed write the window stays open, so the edit is not lost and Cancel is still
        // possible.
        EXPECT_TRUE(d.isVisible());
        click(d, u"cmdCancel"_s);
    });
    EXPECT_FALSE(openKeysEditor(nullptr, 3));
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_NE(stored(0), u"Do"_s);
}

} // namespace
