/*
 * Plays the user in the modal item chooser and checks both what the dialog shows and what
 * openChooseItem gives back. A test hands run() a script, which is registered under the dialog's
 * name before the dialog opens and then works its widgets. Checks inside the script see the live
 * list, search box and buttons; checks after run() see just the returned struct, where Id 0 means
 * no choice. SetUp inserts the composers, the label and the recording whose ids the tests compare
 * with.
 */
#include "core/ui/itemlistview.h"
#include "query/ui/frmchooseitem.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/qtprinters.h"
#include "support/widgetfinder.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class ChooseItemTest : public ItemTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        vivaldi = addComposer(QStringLiteral("Vivaldi"), QStringLiteral("Antonio"));
        // This name is stored with a leading blank. The list test expects a plain "Bach" after
        // "Abel", so the blank may neither show nor pull the row to the top.
        bachJs = addComposer(QStringLiteral(" Bach"), QStringLiteral("Johann Sebastian"));
        bachCpe = addComposer(QStringLiteral("Bach"), QStringLiteral("Carl Philipp Emanuel"));
        abel = addComposer(QStringLiteral("Abel"), QStringLiteral("Carl Friedrich"));
        // The label's name starts differently from the recording's title, so a search for "Abc"
        // tells whether the label is matched on its own.
        const qint32 label = insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("Abcde")});
        rec = addRecording(QStringLiteral("Preludes"), label, 1);
    }

    // The script has to be registered before openChooseItem, because the dialog is modal and the
    // call comes back only when it is over. The count of 1 catches a dialog that never opened: the
    // script's checks would then not have run at all, and the test could pass without them.
    ChooseItemResult run(const QString &tipo, qint32 id, ModalScripts::Script script, bool onlyRecTitle = false)
    {
        ModalScripts scripts;
        scripts.on(QStringLiteral("frmChooseItem"), std::move(script));
        ChooseItemResult r = openChooseItem(nullptr, ChooseItemArgs{tipo, id, onlyRecTitle});
        EXPECT_EQ(scripts.shownCount(QStringLiteral("frmChooseItem")), 1);
        return r;
    }

    static ItemListView *lv(QDialog &d) { return child<ItemListView>(d, QStringLiteral("LV")); }
    // Reads the model in its present row order, so the result follows a change of sorting.
    static QStringList column(QDialog &d, int c)
    {
        QStringList out;
        for (int r = 0; r < lv(d)->count(); ++r)
            out << lv(d)->listModel()->row(r).text(c);
        return out;
    }
    // With no selection this gives a null string, which compares equal to "", the mark for "none"
    // in the typed-letters cases.
    static QString selected(QDialog &d)
    {
        const QStringList t = lv(d)->selectedTexts();
        return t.isEmpty() ? QString() : t.first();
    }

    qint32 vivaldi = 0, bachJs = 0, bachCpe = 0, abel = 0, rec = 0;
};

TEST_F(ChooseItemTest, ListsTheKindSortedAndHandsBackTheChosenRow)
{
    const ChooseItemResult r = run(QStringLiteral("Cps"), 0, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Select the composer"));
        EXPECT_EQ(lv(d)->listModel()->headerText(1), QStringLiteral("First name"));
        EXPECT_EQ(column(d, 0), (QStringList{QStringLiteral("Abel"), QStringLiteral("Bach"), QStringLiteral("Bach"),
                                             QStringLiteral("Vivaldi")}));
        EXPECT_FALSE(lv(d)->hasSelection());
        EXPECT_FALSE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        // Counting from 0, Abel is row 0, the two Bachs are 1 and 2 and Vivaldi is 3. The Id
        // checked after run() is the record's, not this row number.
        lv(d)->selectRow(3);
        // A failed ASSERT leaves just the script, not the test, so the checks after run() are
        // still made.
        ASSERT_TRUE(button(d, QStringLiteral("cmdOk"))->isEnabled());
        snapshot(d, QStringLiteral("frmChooseItem-Cps.png"));
        button(d, QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(r.Id, vivaldi);
    EXPECT_EQ(r.RetValue1, QStringLiteral("Vivaldi"));
    EXPECT_EQ(r.RetValue2, QStringLiteral("Antonio"));
}

TEST_F(ChooseItemTest, TypedLettersSelectTheFirstRowStartingWithThem)
{
    run(QStringLiteral("Cps"), 0, [](QDialog &d) {
        // The text is trimmed and compared with the start of the name regardless of case: " ab "
        // finds Abel and "VIV" finds Vivaldi. The cases share one dialog, so "x" after "VIV" also
        // shows that an earlier selection is dropped when nothing matches. Ok has to follow the
        // selection both ways.
        const struct
        {
            const char *typed;
            const char *selected; // "" none
        } cases[] = {{"b", "Bach"}, {"VIV", "Vivaldi"}, {"x", ""}, {"   ", ""}, {" ab ", "Abel"}, {"Bachx", ""}};
        for (const auto &c : cases) {
            box(d, QStringLiteral("txtSearch"))->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(selected(d), QString::fromLatin1(c.selected)) << c.typed;
            EXPECT_EQ(button(d, QStringLiteral("cmdOk"))->isEnabled(), *c.selected != 0) << c.typed;
        }
        // Of two rows with the same start, the one higher in the order shown; a header click turns it.
        box(d, QStringLiteral("txtSearch"))->setText(QStringLiteral("Bach"));
        // Rows 1 and 2 both read "Bach", so their texts could not tell them apart; the ids can.
        EXPECT_EQ(lv(d)->currentId(), lv(d)->listModel()->row(1).id);
        // The list opens in ascending order, so one click on the first header reverses it and
        // brings Vivaldi from row 3 to row 0. Mouse events of a header go to its viewport.
        QTest::mouseClick(lv(d)->header()->viewport(), Qt::LeftButton, {},
                          QPoint(lv(d)->header()->sectionViewportPosition(0) + 5, 5));
        EXPECT_EQ(column(d, 0).first(), QStringLiteral("Vivaldi"));
    });
}

TEST_F(ChooseItemTest, RecordingsCarryTheirLabelUnlessBareTitlesAreAsked)
{
    // The script is the same in both rounds; just the returned title differs, with the label in
    // brackets or without it.
    for (bool bare : {false, true}) {
        const ChooseItemResult r = run(
            QStringLiteral("Rec"), 0,
            [](QDialog &d) {
                EXPECT_EQ(lv(d)->listModel()->headerText(0), QStringLiteral("Recordings: 1"));
                // The label belongs to the text searched: "Abc" finds no recording.
                box(d, QStringLiteral("txtSearch"))->setText(QStringLiteral("Abc"));
                EXPECT_FALSE(lv(d)->hasSelection());
                box(d, QStringLiteral("txtSearch"))->setText(QStringLiteral("pre"));
                snapshot(d, QStringLiteral("frmChooseItem-Rec.png"));
                // Return in the list confirms the row that "pre" selected, without the Ok button.
                QTest::keyClick(lv(d), Qt::Key_Return);
            },
            bare);
        EXPECT_EQ(r.Id, rec);
        EXPECT_EQ(r.RetValue1, bare ? QStringLiteral("Preludes") : QStringLiteral("Preludes    (Abcde)"));
        EXPECT_EQ(r.RetValue2, QString());
    }
}

TEST_F(ChooseItemTest, TheGivenIdIsPreselectedAndEveryWayOutButOkLeavesNoChoice)
{
    const struct
    {
        const char *how;
        std::function<void(QDialog &)> close;
    } cases[] = {
        {"Cancel", [](QDialog &d) { button(d, QStringLiteral("cmdCancel"))->click(); }},
        {"close box", [](QDialog &d) { d.close(); }},
        {"Esc in the list",
         [](QDialog &d) {
             lv(d)->setFocus();
             QTest::keyClick(lv(d), Qt::Key_Escape);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The script runs inside run(), so the references it captures outlive it.
        const ChooseItemResult r = run(QStringLiteral("Cps"), bachCpe, [&](QDialog &d) {
            // Another composer has the same surname, so the selection must have been made by id
            // and not by text.
            EXPECT_EQ(lv(d)->selectedIds(), QList<qint32>{bachCpe});
            c.close(d);
            // The dialog has to be gone by the time the click or key press returns, not at some
            // later event.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(r.Id, 0);
        EXPECT_EQ(r.RetValue1, QString());
    }
    // Esc elsewhere does nothing; a double-click chooses.
    const ChooseItemResult r = run(QStringLiteral("Cps"), abel, [](QDialog &d) {
        QTest::keyClick(box(d, QStringLiteral("txtSearch")), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // Lays the rows out now, so that visualRect gives a real cell to aim at.
        lv(d)->doItemsLayout();
        const QRect cell = lv(d)->visualRect(lv(d)->listModel()->index(0, 0));
        QTest::mouseClick(lv(d)->viewport(), Qt::LeftButton, {}, cell.center()); // a double-click starts with a click
        QTest::mouseDClick(lv(d)->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(r.Id, abel);
}

TEST_F(ChooseItemTest, CatalogueGenresAreTheComposersOwn)
{
    for (const auto &[cps, name] : {std::pair{bachJs, "Cantatas"}, {vivaldi, "Sonatas"}})
        insert(QStringLiteral("CpsGenres"), {QStringLiteral("CpsID"), QStringLiteral("CpsGenreName")},
               {cps, QString::fromLatin1(name)});
    // For this kind the id says whose genres to list. Two were inserted for two composers, and
    // only the one of bachJs may appear.
    const ChooseItemResult r = run(QStringLiteral("CpsGenre"), bachJs, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Select the Composer genre"));
        EXPECT_EQ(column(d, 0), QStringList{QStringLiteral("Cantatas")});
        EXPECT_FALSE(lv(d)->hasSelection()); // the composer's id is no row to preselect
        lv(d)->selectRow(0);
        button(d, QStringLiteral("cmdOk"))->click();
    });
    EXPECT_EQ(r.RetValue1, QStringLiteral("Cantatas"));
    // The genre's id was not kept when it was inserted, so the test asks just that some row was
    // returned.
    EXPECT_NE(r.Id, 0);
}

TEST_F(ChooseItemTest, TheWindowSpringsBackToItsLeastSize)
{
    run(QStringLiteral("Label"), 0, [](QDialog &d) {
        // Asks for far less than the least size in both directions.
        d.resize(50, 50);
        // At 15 twips to the pixel, 5000 twips are 333.3 pixels and 3800 are 253.3, both rounded
        // down.
        EXPECT_GE(d.width(), 333);  // 5000 twips
        EXPECT_GE(d.height(), 253); // 3800 twips
        const QRect frame = child<QWidget>(d, QStringLiteral("Frame1"))->geometry();
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. At a width of
        // 333 the frame's right is 324, which leaves 8 pixels free beside it.
        EXPECT_EQ(frame.right(), d.width() - 8 - 1);
    });
}

} // namespace
} // namespace vl::test
