/*
 * Drives the mass-change window over one composer's works and checks the grid and the Compositions
 * table separately, since edits stay in the grid until a save succeeds. Two tests enter through
 * openMassChanges, with a script playing the user where the window is expected; the other two
 * build frmMassChanges themselves and call fill() before they touch the grid. Answers to message
 * boxes are queued ahead of the step that raises the message, and the recorded messages are read
 * afterwards.
 */
#include "maintenance/ui/frmmasschanges.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "maintuitest.h"
#include "support/modalscripts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MassChangesWindowTest : public MaintUiTest
{
protected:
    void SetUp() override
    {
        MaintUiTest::SetUp();
        // Composer 1 has two works that differ in the case of "Sonata" and in having a number and
        // year; composer 2 has none. run() splits at every semicolon, so a seeded value must not
        // contain one.
        run(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname) VALUES (1, 'Haydn');"
                           "INSERT INTO Cps (CpsID, CpsLname) VALUES (2, 'Nobody');"
                           "INSERT INTO Compositions (CompID, CompTitle, CompNbr, CompYear, CpsID) "
                           "VALUES (1, 'Sonata No. 1', 'Hob. 1', '1790', 1);"
                           "INSERT INTO Compositions (CompID, CompTitle, CompNbr, CompYear, CpsID) "
                           "VALUES (2, 'sonata No. 2', NULL, NULL, 1)"));
    }
    // Follows the grid's row order, so the expected lists below name work 1 first and work 2
    // second.
    static QStringList column(const frmMassChanges &w, int c)
    {
        QStringList out;
        for (const MassChanges::GridRow &r : w.grid().rows())
            out << r.cells.value(c);
        return out;
    }
    // Reads the table, not the grid, and so tells whether a save has really been written.
    QString title(int id)
    {
        return cn.scalar(QStringLiteral("SELECT CompTitle FROM Compositions WHERE CompID = ?"), {id}).toString();
    }
};

TEST_F(MassChangesWindowTest, ApplyUndoReloadAndSave)
{
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmMassChanges"), [&](QDialog &d) {
        auto &w = static_cast<frmMassChanges &>(d);
        EXPECT_EQ(w.grid().rowCount(), 2);
        WidgetFinder::child<QTabWidget>(w, QStringLiteral("TS"))->setCurrentIndex(1);
        EXPECT_TRUE(WidgetFinder::child<QWidget>(w, QStringLiteral("FrameArr(1)"))->isVisible());
        // The capitals match both "Sonata" and "sonata", so the search ignores case.
        WidgetFinder::type(w, QStringLiteral("txtSearch"), QStringLiteral("SONATA"));
        WidgetFinder::type(w, QStringLiteral("txtReplace"), QStringLiteral("Trio"));
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("Trio No. 1"), QStringLiteral("Trio No. 2")}));
        EXPECT_TRUE(WidgetFinder::button(w, QStringLiteral("cmdUndo"))->isEnabled());
        // Insert a year prefix, then undo only that.
        WidgetFinder::child<QTabWidget>(w, QStringLiteral("TS"))->setCurrentIndex(3);
        WidgetFinder::child<QComboBox>(w, QStringLiteral("cboInsert"))->setCurrentIndex(3);
        WidgetFinder::type(w, QStringLiteral("txtInsert"), QStringLiteral("c. "));
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        // Work 2 has a NULL year, and the prefix goes into its empty cell as well.
        EXPECT_EQ(column(w, 3), (QStringList{QStringLiteral("c. 1790"), QStringLiteral("c. ")}));
        WidgetFinder::click(w, QStringLiteral("cmdUndo"));
        EXPECT_EQ(column(w, 3), (QStringList{QStringLiteral("1790"), QString()}));
        EXPECT_EQ(column(w, 0).first(), QStringLiteral("Trio No. 1"));
        // Two steps were applied and one undone, yet the button is off: Undo reaches back one step
        // only, and the title replacement stays.
        EXPECT_FALSE(WidgetFinder::button(w, QStringLiteral("cmdUndo"))->isEnabled());
        WidgetFinder::snapshot(w, QStringLiteral("frmMassChanges.png"));
        // A year too long stops the save and is marked.
        WidgetFinder::child<QTabWidget>(w, QStringLiteral("TS"))->setCurrentIndex(0);
        // The edit goes to the current row, so row 1 (work 2) must be current before Apply.
        w.view().setCurrentIndex(w.grid().index(1, 0));
        WidgetFinder::child<QComboBox>(w, QStringLiteral("cboEdit"))->setCurrentIndex(3);
        WidgetFinder::type(w, QStringLiteral("txtEdit"), QStringLiteral("12345678901"));
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        // Queued before the click, because the message comes up while cmdSave is still being
        // handled.
        ui->answerMessage(MsgResult::Ok);
        WidgetFinder::click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(w.grid().data(w.grid().index(1, 3), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        // The bad year is in row 1, but row 0's valid new title is not written either: one refused
        // cell holds back the whole save.
        EXPECT_EQ(title(1), QStringLiteral("Sonata No. 1"));
        WidgetFinder::type(w, QStringLiteral("txtEdit"), QStringLiteral("1795"));
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        WidgetFinder::click(w, QStringLiteral("cmdSave"));
        // An invalid variant means the cell has no colour of its own any more, so the successful
        // save cleared the red mark.
        EXPECT_FALSE(w.grid().data(w.grid().index(1, 3), Qt::ForegroundRole).isValid());
        EXPECT_EQ(title(1), QStringLiteral("Trio No. 1"));
        // Reload shows the catalogue and drops Undo.
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        WidgetFinder::click(w, QStringLiteral("cmdReload"));
        EXPECT_FALSE(WidgetFinder::button(w, QStringLiteral("cmdUndo"))->isEnabled());
        WidgetFinder::click(w, QStringLiteral("cmdClose"));
    });
    openMassChanges(nullptr, QStringLiteral("Work"), 1);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompYear FROM Compositions WHERE CompID = 2")).toString(),
              QStringLiteral("1795"));
    // One message in the whole script shows that the second save raised none. The ASSERT also
    // keeps first() from running on an empty list.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("Field: Year\r\n")));
}

TEST_F(MassChangesWindowTest, SplitByPositionReadsTheBoxAsTheImportWizardDoes)
{
    frmMassChanges w(nullptr, QStringLiteral("Work"), 1);
    ASSERT_TRUE(w.fill());
    w.show();
    w.ShowOperationPanel(2);
    WidgetFinder::child<QRadioButton>(w, QStringLiteral("optSplit(1)"))->setChecked(true);
    // The title "Sonata No. 1" split at the position, the right part kept.
    const struct
    {
        // The position counts the characters cut from the left: "3" drops "Son", "2.5" rounds to 2
        // and drops "So", "3.5" rounds to 4 and drops "Sona".
        const char *position;
        QString title;
    } cases[] = {
        {"3", QStringLiteral("ata No. 1")},
        {"2.5", QStringLiteral("nata No. 1")}, // halves round to the even number
        {"3.5", QStringLiteral("ta No. 1")},
        {"abc", QStringLiteral("Sonata No. 1")},   // no number: 0, no split
        {"40000", QStringLiteral("Sonata No. 1")}, // beyond 16 bits: no split
        {"-2", QStringLiteral("Sonata No. 1")},
    };
    for (const auto &c : cases) {
        // Nothing is saved in this loop, so Reload brings back "Sonata No. 1"; without it each
        // case would split what the one before had left.
        WidgetFinder::click(w, QStringLiteral("cmdReload"));
        WidgetFinder::type(w, QStringLiteral("txtSplit(1)"), QString::fromLatin1(c.position));
        WidgetFinder::click(w, QStringLiteral("cmdApply"));
        EXPECT_EQ(column(w, 0).first(), c.title) << c.position;
        // Undo is enabled even after the cases that leave the title as it was.
        EXPECT_TRUE(WidgetFinder::button(w, QStringLiteral("cmdUndo"))->isEnabled()) << c.position;
    }
}

TEST_F(MassChangesWindowTest, ABlankTitleStopsTheSaveAtItsRow)
{
    frmMassChanges w(nullptr, QStringLiteral("Work"), 1);
    ASSERT_TRUE(w.fill());
    w.view().setCurrentIndex(w.grid().index(1, 0));
    w.show();
    WidgetFinder::child<QComboBox>(w, QStringLiteral("cboEdit"))->setCurrentIndex(0);
    // Three spaces count as a blank title, just as an empty box would be no title.
    WidgetFinder::type(w, QStringLiteral("txtEdit"), QStringLiteral("   "));
    w.Apply();
    ui->answerMessage(MsgResult::Ok);
    w.Save();
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Missed value!")});
    // With nothing selected, value(0) gives an invalid index whose row is -1, so the check fails
    // instead of reading past the list.
    EXPECT_EQ(w.view().selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(title(2), QStringLiteral("sonata No. 2"));
}

TEST_F(MassChangesWindowTest, AComposerWithoutWorksGetsAMessageInsteadOfTheWindow)
{
    ModalScripts scripts;
    ui->answerMessage(MsgResult::Ok);
    openMassChanges(nullptr, QStringLiteral("Work"), 2);
    // No script is registered; the object is here for its count, which stays 0 when no window
    // opens.
    EXPECT_EQ(scripts.runs(), 0);
    EXPECT_EQ(ui->messages().size(), 1);
}

} // namespace
} // namespace vl::test
