/*
 * Drives the window that manages a shared list and compares its tree, its list and the catalogue
 * after the steps. The tree has a root with a node for each entry and, beside it, an Unclassified
 * node; a click on the root lists the entries, a click on another node lists the works that belong
 * to it. Name prompts take their answers from editors.names, message boxes from ui->answerMessage
 * and the picker dialog from a modal runner, so an answer has to be in place before the command
 * that asks for it.
 */
#include "mainwin/ui/frmmanagefull.h"

#include "core/startupdata.h"
#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "platform/ui/modalrunner.h"
#include "support/mainwindowtest.h"
#include "support/recordingwindowfactory.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class ManageFullTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        cn.exec(
            QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname, CatAcr) VALUES (1, 'Verdi', 'Giuseppe', '')"));
        cn.exec(QStringLiteral("INSERT INTO Genres (GenreID, GenreName) VALUES (1, 'Symphony'), (2, 'Chamber')"));
        // Genre 1 has Aida and Otello, and Quartet with genre 0 is the single unclassified work.
        // The counts in the tests build on this.
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, GenreID, CpsID) VALUES "
                               "(10, 'Aida', 1, 1), (11, 'Otello', 1, 1), (12, 'Quartet', 0, 1)"));
    }
    void TearDown() override
    {
        // A runner may hold references to local variables of the test that has just ended, so it
        // is dropped before anything else is torn down.
        setModalRunner({});
        MainWindowTest::TearDown();
    }
    // Tipo names the list to manage and is set before show, so that the window opens on that list.
    // The caller owns the window.
    std::unique_ptr<frmManageFull> open(const QString &tipo)
    {
        auto w = std::make_unique<frmManageFull>();
        w->Tipo = tipo;
        w->show();
        return w;
    }
    // Gives the texts of the direct children in the order shown, so a comparison checks the
    // sorting as well as the content.
    static QStringList nodeTexts(const QTreeWidgetItem *root)
    {
        QStringList out;
        for (int i = 0; i < root->childCount(); ++i)
            out << root->child(i)->text(0);
        return out;
    }

    RecordingWindowFactory editors; // answers the input box with the names queued
};

TEST_F(ManageFullTest, OpensOnTheEntriesAndShowsTheWorksOfAGenreAndOfNone)
{
    auto w = open(QStringLiteral("Genre"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Genres"));
    QTreeWidgetItem *root = w->rootNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(nodeTexts(root), (QStringList{QStringLiteral("Chamber"), QStringLiteral("Symphony")}));
    // Unclassified is a second top-level item and no child of the root, so the root's child count
    // is the number of real entries.
    EXPECT_EQ(w->tree()->topLevelItem(1)->text(0), QStringLiteral("Unclassified"));
    EXPECT_TRUE(w->entriesView());
    EXPECT_EQ(w->list()->count(), 2);
    EXPECT_EQ(w->list()->listModel()->headerText(0), QStringLiteral("Genres"));

    // entryNode takes the entry's id and not its position: id 1 is Symphony, which is the second
    // child.
    w->clickNode(w->entryNode(1));
    EXPECT_FALSE(w->entriesView());
    EXPECT_EQ(w->list()->count(), 2);
    // The composer has an empty CatAcr and the work no number, so the title stands alone in the
    // first column.
    EXPECT_EQ(w->list()->listModel()->row(0).texts,
              (QStringList{QStringLiteral("Aida"), QStringLiteral("Verdi Giuseppe")}));
    w->clickNode(w->tree()->topLevelItem(1));
    EXPECT_EQ(w->list()->count(), 1);
    EXPECT_EQ(w->list()->listModel()->row(0).id, 12);
}

TEST_F(ManageFullTest, AddingAnEntryPlacesItInTextOrderAndSkipsDuplicates)
{
    auto w = open(QStringLiteral("Genre"));
    // The prompt that AddEntry opens is answered with this name. Afterwards the new entry is
    // current in the tree and selected in the list, which still shows entries.
    editors.names = {QStringLiteral("Opera")};
    w->AddEntry();
    EXPECT_EQ(nodeTexts(w->rootNode()),
              (QStringList{QStringLiteral("Chamber"), QStringLiteral("Opera"), QStringLiteral("Symphony")}));
    EXPECT_EQ(w->tree()->currentItem()->text(0), QStringLiteral("Opera"));
    EXPECT_EQ(w->list()->selectedTexts(), QStringList{QStringLiteral("Opera")});
    EXPECT_EQ(w->list()->count(), 3);

    // This differs from the existing Opera in case alone and counts as a duplicate: neither the
    // tree nor the table gets a fourth entry.
    editors.names = {QStringLiteral("opera")};
    w->AddEntry();
    EXPECT_EQ(w->rootNode()->childCount(), 3);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Genres")).toInt(), 3);
}

TEST_F(ManageFullTest, DeletingAnEntryAsksFirstAndEmptiesTheItemsItShowed)
{
    auto w = open(QStringLiteral("Genre"));
    w->clickNode(w->entryNode(1));
    // Cancel must leave the entry where it is. The same node stays current, so the second
    // DeleteTreeEntry below asks about Symphony again.
    ui->answerMessage(MsgResult::Cancel);
    w->DeleteTreeEntry();
    EXPECT_TRUE(w->entryNode(1));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages().first(), QStringLiteral("The following items will be deleted. \n\nSymphony\nConfirm?"));

    ui->answerMessage(MsgResult::Ok);
    w->DeleteTreeEntry();
    EXPECT_FALSE(w->entryNode(1));
    EXPECT_EQ(w->list()->count(), 0);
    // Deleting a genre keeps its works and sets them to genre 0: Aida and Otello join Quartet,
    // which makes three.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Compositions WHERE GenreID = 0")).toInt(), 3);
}

TEST_F(ManageFullTest, AssignMovesTheSelectedWorksAndUnassignTakesThemOff)
{
    auto w = open(QStringLiteral("Genre"));
    w->clickNode(w->entryNode(1));
    QStringList offered;
    // Stands in for the user at the picker: it notes the choices offered, takes the first and
    // presses the button that confirms.
    setModalRunner([&](QDialog &d) {
        auto *cbo = d.findChild<QComboBox *>(QStringLiteral("cbo"));
        for (int i = 0; i < cbo->count(); ++i)
            offered << cbo->itemText(i);
        cbo->setCurrentIndex(0);
        d.findChild<QPushButton *>(QStringLiteral("cmdArr(1)"))->click();
        return d.result();
    });
    w->list()->selectById(10);
    w->AssignItems();
    // The entry whose works are on show is left out of the choices, since moving a work to its own
    // genre would change nothing.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Chamber")});
    // The moved work leaves the list at once, so Otello remains, and the catalogue now has Aida
    // under Chamber, id 2.
    EXPECT_EQ(w->list()->count(), 1);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT GenreID FROM Compositions WHERE CompID = 10")).toInt(), 2);

    w->list()->selectById(11);
    w->UnassignItems();
    EXPECT_EQ(w->list()->count(), 0);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT GenreID FROM Compositions WHERE CompID = 11")).toInt(), 0);
}

TEST_F(ManageFullTest, DefaultSupportsAreRedAndCannotBeRemovedFromTheMenu)
{
    LoadDefaultSupportIcons(cn);
    auto w = open(QStringLiteral("Support"));
    QTreeWidgetItem *cd = w->rootNode()->child(0);
    ASSERT_EQ(cd->text(0), QStringLiteral("CD"));
    EXPECT_EQ(cd->foreground(0).color(), QColor(255, 0, 0));
    // Qt gives keyboard focus to a widget in the active window, so the window is activated before
    // the tree asks for focus.
    QApplication::setActiveWindow(w.get());
    w->tree()->setFocus();
    w->tree()->setCurrentItem(cd);
    // The menu state is worked out from the current tree item when this is called, so it has to
    // run again after the current item changes.
    w->EnableManageMenu();
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnuManageEdit"))->isEnabled());
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("mnuManageRemove"))->isEnabled());
    w->tree()->setCurrentItem(w->rootNode());
    w->EnableManageMenu();
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("mnuManageEdit"))->isEnabled());
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// What the catalogue refused stays in the window, and the user is told why.
TEST_F(ManageFullTest, RefusedChangesAreReportedAndTheWindowKeepsWhatTheCatalogueHolds)
{
    cn.exec(QStringLiteral("INSERT INTO Genres (GenreID, GenreName) VALUES (3, 'Opera')"));
    // The first trigger refuses to delete Symphony, the second refuses any change of a work's
    // genre. Opera has no works, so its deletion updates no composition row and meets neither
    // trigger.
    cn.execScript(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Genres WHEN OLD.GenreID = 1 "
                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END;"
                                 "CREATE TRIGGER stay BEFORE UPDATE OF GenreID ON Compositions "
                                 "BEGIN SELECT RAISE(ABORT, 'fixed'); END"));
    auto w = open(QStringLiteral("Genre"));
    // Expects exactly two boxes since the last ui->clear and returns the text of the second. If
    // that one is not a critical message the result is empty, so a search for expected words in it
    // fails.
    const auto failure = [this] {
        const QList<ScriptedInteractive::Shown> shown = ui->shown();
        EXPECT_EQ(shown.size(), 2) << "a question, then the failure";
        return shown.isEmpty() || shown.last().icon != MsgIcon::Critical ? QString() : shown.last().text;
    };

    // Sets the current node without clickNode, so the list goes on showing the entries and can be
    // searched for Symphony's row.
    w->tree()->setCurrentItem(w->entryNode(1));
    ui->answerMessage(MsgResult::Ok);
    w->DeleteTreeEntry();
    EXPECT_TRUE(w->entryNode(1));
    EXPECT_NE(w->list()->listModel()->rowOfId(1), -1);
    EXPECT_TRUE(failure().startsWith(QStringLiteral("The following items could not be deleted:\r\nSymphony\n")));

    ui->clear();
    w->list()->selectById(1);
    // Adds Opera to the selection that already holds Symphony, so one command meets both an entry
    // that can go and one that cannot.
    w->list()->selectionModel()->select(w->list()->listModel()->index(w->list()->listModel()->rowOfId(3), 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui->answerMessage(MsgResult::Ok);
    w->DeleteListEntries();
    // The entries succeed or fail one by one: Opera leaves the tree and the list although Symphony
    // was refused in the same run.
    EXPECT_EQ(nodeTexts(w->rootNode()), (QStringList{QStringLiteral("Chamber"), QStringLiteral("Symphony")}));
    EXPECT_NE(w->list()->listModel()->rowOfId(1), -1);
    EXPECT_EQ(w->list()->listModel()->rowOfId(3), -1);
    const QString text = failure();
    EXPECT_TRUE(text.contains(QStringLiteral("Symphony")) && text.contains(QStringLiteral("kept")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Opera")));

    // Assign and unassign: the rows stay where the catalogue keeps them.
    w->clickNode(w->entryNode(1));
    setModalRunner([](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("cbo"))->setCurrentIndex(0);
        d.findChild<QPushButton *>(QStringLiteral("cmdArr(1)"))->click();
        return d.result();
    });
    // Runs both commands through a member pointer on the same work. Neither asks a question in a
    // message box first, so the one message expected is the failure, and both works stay listed.
    for (const auto &command : {&frmManageFull::AssignItems, &frmManageFull::UnassignItems}) {
        ui->clear();
        w->list()->selectById(10);
        (w.get()->*command)();
        EXPECT_EQ(w->list()->count(), 2);
        ASSERT_EQ(ui->messages().size(), 1);
        EXPECT_TRUE(ui->messages().first().contains(QStringLiteral("fixed")));
    }
}

TEST_F(ManageFullTest, ARightClickInTheTreeOpensTheMenuWithoutMovingTheSelection)
{
    auto w = open(QStringLiteral("Genre"));
    QApplication::setActiveWindow(w.get());
    w->tree()->setCurrentItem(w->entryNode(1));
    auto *menu = w->findChild<QMenu *>(QStringLiteral("mnuManage"));
    ASSERT_TRUE(menu);
    // visualItemRect gives viewport coordinates, which is why the click and the context-menu event
    // go to the viewport and not to the tree itself.
    const QRect other = w->tree()->visualItemRect(w->entryNode(2));
    QTest::mouseClick(w->tree()->viewport(), Qt::RightButton, {}, other.center());
    // The platform follows the right button with the context-menu event.
    QContextMenuEvent context(QContextMenuEvent::Mouse, other.center(),
                              w->tree()->viewport()->mapToGlobal(other.center()));
    QApplication::sendEvent(w->tree()->viewport(), &context);
    QApplication::processEvents(); // the menu opens once the click's events are through
    EXPECT_EQ(w->tree()->currentItem(), w->entryNode(1));
    EXPECT_EQ(w->tree()->selectedItems(), QList<QTreeWidgetItem *>{w->entryNode(1)});
    EXPECT_TRUE(menu->isVisible());
    // Closes the popup so that it is not still open when the window is destroyed.
    menu->hide();
}

TEST_F(ManageFullTest, KeysRenameInTheTreeAndEnterOnAnEntryShowsItsItems)
{
    auto w = open(QStringLiteral("Genre"));
    w->tree()->setCurrentItem(w->entryNode(2));
    editors.names = {QStringLiteral("Trio")};
    QTest::keyClick(w->tree(), Qt::Key_F2);
    // The renamed entry is sorted again: Chamber stood before Symphony, Trio comes after it.
    EXPECT_EQ(nodeTexts(w->rootNode()), (QStringList{QStringLiteral("Symphony"), QStringLiteral("Trio")}));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT GenreName FROM Genres WHERE GenreID = 2")).toString(),
              QStringLiteral("Trio"));
    // F2 on the root renames nothing and asks nothing.
    w->tree()->setCurrentItem(w->rootNode());
    QTest::keyClick(w->tree(), Qt::Key_F2);
    EXPECT_TRUE(editors.names.isEmpty());

    // Enter opens an entry just while the list shows entries, so the view goes back to the root
    // first.
    w->clickNode(w->rootNode());
    w->list()->selectById(1);
    // Enter does the work of a click on the entry's node: the tree moves to Symphony and the list
    // changes to its two works.
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_FALSE(w->entriesView());
    EXPECT_EQ(w->tree()->currentItem(), w->entryNode(1));
    EXPECT_EQ(w->list()->count(), 2);
}

} // namespace
} // namespace vl::test
