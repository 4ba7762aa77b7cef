/*
 * Runs the real main window on a small catalogue and checks it through its named widgets. The
 * toolbox pane chooses a view and a kind of item: the list view fills LV2, the browse view fills
 * the tree TV, whose nodes fill LV1. toolboxDocking moves the pane between the edges and a
 * floating window and keeps ToolboxSettings in step. Further tests cover search, filter, deletion
 * and the way out, which saves settings and closes the catalogue. Settings that shape the start
 * are set before open() creates the window.
 */
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxdocking.h"
#include "mainwin/ui/toolboxpane.h"

#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/frmtoolbox.h"
#include "support/mainwindowtest.h"
#include "support/recordingwindowfactory.h"
#include "core/ui/cmdisplit.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class MdiTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The rows get their ids in this order: Mozart 1, Bach 2, Ravel 3, Monteverdi 4. The join
        // rows below refer to these numbers.
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Mozart', 'Wolfgang'), "
                               "('Bach', 'Johann'), ('Ravel', 'Maurice'), ('Monteverdi', 'Claudio')"));
        cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Goldberg Variations')"));
        cn.exec(QStringLiteral("INSERT INTO CpsClass (CpsClassName) VALUES ('Periods')"));
        // Two sub-categories share a name but not a class. The second belongs to class 2, for
        // which no row is added, so it must not turn up under Periods.
        cn.exec(
            QStringLiteral("INSERT INTO CpsSubCat (CpsSubCatName, CpsClassID) VALUES ('Baroque', 1), ('Baroque', 2)"));
        // Puts Bach and Monteverdi into the first Baroque and leaves Mozart and Ravel
        // unclassified.
        cn.exec(QStringLiteral("INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (1, 2), (1, 4)"));
    }
    void TearDown() override
    {
        // The window is destroyed while the catalogue fixture still stands. A test may have
        // deleted it already; the QPointer is then null.
        delete frame.data();
        MainWindowTest::TearDown();
    }
    // The window has no parent and is owned by the test. A test that opens a second one deletes
    // the first before, or the QPointer would lose it.
    void open()
    {
        frame = new MDI;
        frame->show();
    }
    ItemListView *lv(const char *name) const { return frame->findChild<ItemListView *>(QString::fromLatin1(name)); }
    // Looks for the key inside one toolbar, so equal keys on different bars stay apart. Gives null
    // when the bar or the button is missing.
    QAction *button(const char *toolbar, const char *key) const
    {
        QObject *bar = frame->findChild<QObject *>(QString::fromLatin1(toolbar));
        return bar ? bar->findChild<QAction *>(QString::fromLatin1(key)) : nullptr;
    }
    RecordingWindowFactory factory;
    QPointer<MDI> frame;
};

TEST_F(MdiTest, OpensOnTheComposerListAndSwitchesKinds)
{
    open();
    ItemListView *lv2 = lv("LV2");
    ASSERT_TRUE(lv2);
    // Mode 3 is the list view and mode 2 the browse view; kind 1 is the composers.
    EXPECT_EQ(frame->toolboxPane()->toolboxMode(), 3);
    EXPECT_EQ(frame->listKind(), 1);
    EXPECT_EQ(lv2->count(), 4);
    EXPECT_EQ(lv2->Tag(), QStringLiteral("Cps"));
    EXPECT_TRUE(lv2->listModel()->headerText(0).startsWith(QStringLiteral("Composers: 4")));
    EXPECT_TRUE(button("tbrList", "Migrate")->isEnabled());
    EXPECT_TRUE(frame->findChild<QLineEdit *>(QStringLiteral("txtList"))->isEnabled());
    EXPECT_TRUE(frame->findChild<QMenu *>(QStringLiteral("mnuFile")));
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("mnuToolsQuick"))->isEnabled());

    // Kind 3 is the recordings. Migrating and the quick search are switched off for them, while
    // the card stays within reach.
    frame->toolboxPane()->chooseKind(3);
    EXPECT_EQ(lv2->count(), 1);
    EXPECT_EQ(lv2->Tag(), QStringLiteral("Rec"));
    EXPECT_FALSE(button("tbrList", "Migrate")->isEnabled());
    EXPECT_TRUE(button("tbrList", "GoToCard")->isEnabled());
    EXPECT_FALSE(frame->findChild<QLineEdit *>(QStringLiteral("txtList"))->isEnabled());
    // Kind 4 has no rows here: the button that needs an item is off, and those that work on an
    // empty list stay on.
    frame->toolboxPane()->chooseKind(4);
    EXPECT_EQ(lv2->count(), 0);
    EXPECT_FALSE(button("tbrList", "Edit")->isEnabled());
    EXPECT_TRUE(button("tbrList", "New")->isEnabled());
    EXPECT_TRUE(button("tbrList", "Refresh")->isEnabled());
}

TEST_F(MdiTest, QuickSearchSelectsTheFirstItemStartingWithTheText)
{
    open();
    ItemListView *lv2 = lv("LV2");
    auto *txt = frame->findChild<QLineEdit *>(QStringLiteral("txtList"));
    // setText is enough to start the search. Spaces around the text and its case are ignored, and
    // Monteverdi wins over Mozart because the list is in name order, although Mozart was inserted
    // first.
    txt->setText(QStringLiteral("  mo "));
    ASSERT_EQ(lv2->selectedIds().size(), 1);
    EXPECT_TRUE(lv2->selectedTexts().first().startsWith(QStringLiteral("Monteverdi")));
    txt->setText(QStringLiteral("moz"));
    EXPECT_TRUE(lv2->selectedTexts().first().startsWith(QStringLiteral("Mozart")));
    // Clearing the text keeps the last selection, whereas a text that matches nothing removes it.
    txt->setText(QString());
    EXPECT_EQ(lv2->selectedIds().size(), 1);
    txt->setText(QStringLiteral("xyz"));
    EXPECT_FALSE(lv2->hasSelection());
}

TEST_F(MdiTest, DoubleClickOrEnterOpensTheCardOfTheCurrentItem)
{
    open();
    ItemListView *lv2 = lv("LV2");
    const qint32 ravel = cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Ravel'")).toInt();
    // Refills the list and makes the item with this id current; 0 refills it without naming an
    // item.
    frame->PopolaLV2(ravel);
    EXPECT_EQ(lv2->currentId(), ravel);
    // Emits the view's signal in place of a real double click. The card is then requested with a
    // key made of id and kind, such as 3#Cps.
    emit lv2->doubleClicked(lv2->currentIndex());
    EXPECT_EQ(factory.opened, QStringList{QStringLiteral("%1#Cps").arg(ravel)});
}

TEST_F(MdiTest, BrowseViewListsSubCategoriesUnclassifiedAndIgnoresARepeatedClick)
{
    open();
    frame->toolboxPane()->switchView(2);
    EXPECT_EQ(frame->toolboxPane()->toolboxMode(), 2);
    auto *tv = frame->findChild<QTreeWidget *>(QStringLiteral("TV"));
    ItemListView *lv1 = lv("LV1");
    QTreeWidgetItem *root = tv->topLevelItem(0);
    ASSERT_EQ(root->text(0), QStringLiteral("Composers"));
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem *periods = root->child(0);
    QTreeWidgetItem *unclassified = root->child(1);
    EXPECT_EQ(unclassified->text(0), QStringLiteral("Unclassified"));
    ASSERT_EQ(periods->childCount(), 1);

    emit tv->itemClicked(periods->child(0), 0);
    EXPECT_EQ(lv1->count(), 2);
    EXPECT_EQ(lv1->listModel()->headerText(0), QStringLiteral("Baroque (2)"));
    EXPECT_EQ(lv1->Tag(), QStringLiteral("Cps"));
    // Adds Mozart to Baroque behind the window's back. The second click on the same node must not
    // read the catalogue again, so the count stays at 2 and not 3.
    cn.exec(QStringLiteral("INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) VALUES (1, 1)"));
    emit tv->itemClicked(periods->child(0), 0);
    EXPECT_EQ(lv1->count(), 2);

    emit tv->itemClicked(unclassified, 0);
    // Ravel alone is left, because the row added above has taken Mozart out of the unclassified
    // composers.
    EXPECT_EQ(lv1->count(), 1);
    EXPECT_EQ(lv1->listModel()->headerText(0), QStringLiteral("Unclassified (1)"));
    // A class node holds sub-categories and no composers of its own, so it empties the list and
    // its header.
    emit tv->itemClicked(periods, 0);
    EXPECT_EQ(lv1->count(), 0);
    EXPECT_TRUE(lv1->listModel()->headerText(0).isEmpty());
    // Another node was clicked in between, so this click does read again and finds Bach,
    // Monteverdi and Mozart.
    emit tv->itemClicked(periods->child(0), 0);
    EXPECT_EQ(lv1->count(), 3);

    // The kind chooser rebuilds the tree of the browse view only.
    frame->toolboxPane()->chooseKind(2);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), QStringLiteral("Performers"));
    EXPECT_EQ(tv->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(lv("LV2")->Tag(), QStringLiteral("Cps"));
    // Each view remembers its own kind: the browse view was set to performers, yet the list view
    // comes back with composers.
    frame->toolboxPane()->switchView(3);
    EXPECT_EQ(frame->listKind(), 1);
}

TEST_F(MdiTest, PaneDocksFloatsAndHides)
{
    // Position is -1 for the left edge, 0 for floating and 1 for the right edge.
    ToolboxSettings.Position = -1;
    ToolboxSettings.Visible = true;
    open();
    EXPECT_EQ(frame->toolboxDocking()->splitLeft()->pane(), frame->toolboxPane());
    EXPECT_EQ(frame->toolboxDocking()->splitRight()->pane(), nullptr);
    // The same pane is moved and not rebuilt: it becomes a child of the floating window and the
    // left splitter is left without one.
    frame->toolboxDocking()->placePane(0);
    EXPECT_EQ(ToolboxSettings.Position, 0);
    EXPECT_EQ(frame->toolboxPane()->parentWidget(), frame->toolboxDocking()->floatingToolbox());
    EXPECT_EQ(frame->toolboxDocking()->splitLeft()->pane(), nullptr);
    frame->toolboxDocking()->placePane(1);
    EXPECT_EQ(frame->toolboxDocking()->splitRight()->pane(), frame->toolboxPane());
    // Docking again has to hide the floating window, which would otherwise stay on screen empty.
    EXPECT_FALSE(frame->toolboxDocking()->floatingToolbox()->isVisible());
    frame->toolboxDocking()->HideToolbox();
    EXPECT_FALSE(ToolboxSettings.Visible);
    EXPECT_FALSE(frame->toolboxPane()->isVisible());
    frame->toolboxDocking()->ShowToolbox();
    EXPECT_TRUE(frame->toolboxPane()->isVisible());
}

TEST_F(MdiTest, HiddenFloatingPaneStartsInsideTheHiddenWindow)
{
    ToolboxSettings.Position = 0;
    ToolboxSettings.Visible = false;
    open();
    EXPECT_FALSE(frame->toolboxDocking()->floatingToolbox()->isVisible());
    // The pane already sits in the floating window while both are hidden, so ShowToolbox can bring
    // up the two together.
    EXPECT_EQ(frame->toolboxPane()->parentWidget(), frame->toolboxDocking()->floatingToolbox());
    frame->toolboxDocking()->ShowToolbox();
    EXPECT_TRUE(frame->toolboxDocking()->floatingToolbox()->isVisible());
    EXPECT_TRUE(frame->toolboxPane()->isVisible());
}

TEST_F(MdiTest, ExitQuestionKeepsOrSavesThePaneState)
{
    ToolboxSettings.Position = 1;
    ToolboxSettings.Visible = true;
    ToolboxSettings.Width = 4500;
    open();
    // Kept for comparison: answering No must write nothing to the settings file.
    const QByteArray before = config();
    ui->answerMessage(MsgResult::No);
    frame->close();
    // Checks the pointer first, since a refused close must leave the window both existing and
    // visible.
    EXPECT_TRUE(frame && frame->isVisible());
    EXPECT_EQ(config(), before);
    ASSERT_EQ(ui->messages().value(0), QStringLiteral("Exit the program?"));

    ui->answerMessage(MsgResult::Yes);
    frame->close();
    const QString text = QString::fromUtf8(config());
    EXPECT_TRUE(text.contains(QStringLiteral("Visible=True"))) << qPrintable(text);
    // The comparison includes the blank after the equals sign, as the file stores it; the width
    // below is written without one.
    EXPECT_TRUE(text.contains(QStringLiteral("Position= 1"))) << qPrintable(text);
    // The width it opened with goes back unchanged.
    EXPECT_TRUE(text.contains(QStringLiteral("Width=4500"))) << qPrintable(text);
    // No splitter position was stored before, so the default of 40 is what gets saved.
    EXPECT_TRUE(text.contains(QStringLiteral("MDI=40"))) << qPrintable(text);
    EXPECT_FALSE(cn.isOpen());
    EXPECT_EQ(ui->messages(), (QStringList{QStringLiteral("Exit the program?"), QStringLiteral("Exit the program?")}));
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown().first().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Question);
}

TEST_F(MdiTest, YesSavesTheRuntimeStateAndCompactsTheCatalogue)
{
    RuntimeSettings.LastDirDocs = programFolder();
    open();
    // Measured before the scratch table exists, so that it can serve as the upper limit after
    // closing.
    const qint64 sizeBefore = QFileInfo(cataloguePath()).size();
    cn.exec(QStringLiteral("CREATE TABLE Scratch (x)"));
    // Makes the file grow by about 200,000 bytes. Dropping the table merely marks its pages as
    // free in SQLite, so without compacting the file would still be larger than sizeBefore.
    cn.exec(QStringLiteral("INSERT INTO Scratch VALUES (zeroblob(200000))"));
    cn.exec(QStringLiteral("DROP TABLE Scratch"));
    ui->answerMessage(MsgResult::Yes);
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(cn.isOpen());
    const QString text = QString::fromUtf8(config());
    EXPECT_TRUE(text.contains(QStringLiteral("ClassCps= 1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("LastDirDocs=") + programFolder()));
    EXPECT_LE(QFileInfo(cataloguePath()).size(), sizeBefore); // compacted on the way out
}

TEST_F(MdiTest, AfterTheCleanUpItClosesWithoutAsking)
{
    open();
    // With this flag set no answer is queued and no box may appear, but the catalogue connection
    // must still be closed.
    ExitWithoutPrompt = true;
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_FALSE(cn.isOpen());
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

TEST_F(MdiTest, HighlightedMenuItemsShowTheirHelpTextUntilTheMenuCloses)
{
    open();
    auto *file = frame->findChild<QMenu *>(QStringLiteral("mnuFile"));
    auto *exit = frame->findChild<QAction *>(QStringLiteral("mnuFileExit"));
    auto *panel = frame->findChild<QLabel *>(QStringLiteral("SBPanel1"));
    ASSERT_TRUE(file && exit && panel);
    EXPECT_FALSE(exit->icon().isNull());
    // The menu signals are emitted directly, so the menu never has to open on screen. hovered
    // fills the status panel and aboutToHide clears it.
    emit file->hovered(exit);
    EXPECT_EQ(panel->text(), QStringLiteral("Close the program"));
    emit file->aboutToHide();
    EXPECT_TRUE(panel->text().isEmpty());
    // Items without their windows yet are disabled; the shared lists open from the Manage menu.
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("mnuToolsSettings"))->isEnabled());
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("mnuManageLabels"))->isEnabled());
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

TEST_F(MdiTest, LetterFilterListsTheItemsOfOneLetterUntilItIsRemoved)
{
    open();
    ItemListView *lv2 = lv("LV2");
    auto *filter = frame->findChild<QMenu *>(QStringLiteral("FilterMenu"));
    ASSERT_TRUE(filter);
    // The letters start with A at index 0, so index 12 is M, which fits Mozart and Monteverdi.
    QAction *m = filter->actions().value(12);
    emit filter->triggered(m);
    EXPECT_EQ(lv2->count(), 2);
    // The mark after the letter shows which filter is active.
    EXPECT_EQ(m->text(), QStringLiteral("&M \u00AB"));
    // Filling the list afresh drops the filter, so all four composers are back.
    frame->PopolaLV2(0);
    EXPECT_EQ(lv2->count(), 4);
}

TEST_F(MdiTest, DeleteAsksForASelectionAndSaysWhichItemsStayed)
{
    // The catalogue refuses to delete Ravel.
    cn.execScript(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Cps WHEN OLD.CpsLname = 'Ravel' "
                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    open();
    ItemListView *lv2 = lv("LV2");
    QAction *del = button("tbrList", "Delete");
    ASSERT_TRUE(del && del->isEnabled());

    lv2->clearSelection();
    del->trigger();
    EXPECT_TRUE(ui->messages().isEmpty()) << "nothing selected, nothing asked";
    EXPECT_EQ(lv2->count(), 4);

    // Looks the id up by name when called, so it serves just for composers still in the table.
    const auto idOf = [&](const char *name) {
        return cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = ?"), {QString::fromLatin1(name)})
            .toInt();
    };
    lv2->selectById(idOf("Mozart"));
    // Adds Ravel to the selection without losing Mozart. One deletion will succeed and the other
    // will be refused by the trigger.
    lv2->selectionModel()->select(lv2->listModel()->index(lv2->listModel()->rowOfId(idOf("Ravel")), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui->answerMessage(MsgResult::Yes);
    del->trigger();
    const QStringList shown = ui->messages();
    // The first message is the question, the second the report, which names Ravel and the reason
    // but not Mozart, who is gone.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[1].contains(QStringLiteral("Mozart")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("The following items could not be deleted:\r\nRavel")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("kept")));
    EXPECT_EQ(ui->shown()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(lv2->count(), 3);
    EXPECT_NE(lv2->listModel()->rowOfId(idOf("Ravel")), -1);
}

// The delete lets events through while it runs; a second Delete or a close then must wait for it.
TEST_F(MdiTest, DeleteRunsToItsEndBeforeAnotherDeleteOrTheClose)
{
    open();
    ItemListView *lv2 = lv("LV2");
    QAction *del = button("tbrList", "Delete");
    for (int r = 0; r < lv2->count(); ++r)
        lv2->selectionModel()->select(lv2->listModel()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Stays at -1 if the timer below never fires during the delete, so the check for 1 also proves
    // that it did.
    qsizetype askedDuringDelete = -1;
    // A timer of 0 ms fires as soon as events are processed, which here happens inside the running
    // delete. It then tries both things that must wait.
    QTimer::singleShot(0, frame, [&] {
        del->trigger();
        frame->close();
        askedDuringDelete = ui->messages().size();
    });
    // The answers are used in the order queued: Yes for the delete, No for the exit question that
    // follows it.
    ui->answerMessage(MsgResult::Yes);
    ui->answerMessage(MsgResult::No); // "Exit the program?"
    del->trigger();
    EXPECT_EQ(askedDuringDelete, 1) << "neither the second Delete nor the close asked while the first ran";
    // The close that waited comes back from the event loop once the delete has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui->messages().size() >= 2; }));
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages()[1], QStringLiteral("Exit the program?")) << "the close came after the delete";
    // The No to the exit question keeps the window open, so the emptied list can still be checked.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Cps")).toInt(), 0);
    EXPECT_EQ(lv2->count(), 0);
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// Sends a left-button event at a screen position. The local point is worked out at each call
// because the grip travels with the pane. As Qt expects, a move names no button of its own but
// reports the left one as held, and a release reports none as held.
void sendMouse(QWidget *w, QEvent::Type type, QPoint global)
{
    const QPointF local = w->mapFromGlobal(global);
    QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(MdiTest, DraggingTheGripFloatsThePaneAndDropsItOnAnEdge)
{
    ToolboxSettings.Position = -1;
    ToolboxSettings.Visible = true;
    open();
    // Fixes the size, because whether a drop docks the pane depends on its distance from the
    // window's edges.
    frame->setGeometry(0, 0, 1200, 800);
    QWidget *grip = frame->findChild<QWidget *>(QStringLiteral("PicLines"));
    ASSERT_TRUE(grip);
    const QPoint start = grip->mapToGlobal(QPoint(40, 5));
    const QPoint middle = frame->mapToGlobal(QPoint(500, 300));

    sendMouse(grip, QEvent::MouseButtonPress, start);
    sendMouse(grip, QEvent::MouseMove, middle);
    // The pane is already in the floating window during the move; the release then settles its
    // position.
    EXPECT_EQ(frame->toolboxPane()->parentWidget(), frame->toolboxDocking()->floatingToolbox());
    sendMouse(grip, QEvent::MouseButtonRelease, middle);
    EXPECT_EQ(ToolboxSettings.Position, 0);
    EXPECT_TRUE(frame->toolboxDocking()->floatingToolbox()->isVisible());
    EXPECT_EQ(frame->toolboxDocking()->splitLeft()->pane(), nullptr);

    // The grip has moved with the pane, so its place on screen is read again.
    const QPoint from = grip->mapToGlobal(QPoint(40, 5));
    sendMouse(grip, QEvent::MouseButtonPress, from);
    // In a window 1200 wide, 1150 to the right takes the pane to the right side, where the release
    // docks it as position 1.
    sendMouse(grip, QEvent::MouseMove, from + QPoint(1150, 0));
    sendMouse(grip, QEvent::MouseButtonRelease, from + QPoint(1150, 0));
    EXPECT_EQ(ToolboxSettings.Position, 1);
    EXPECT_EQ(frame->toolboxDocking()->splitRight()->pane(), frame->toolboxPane());
    EXPECT_FALSE(frame->toolboxDocking()->floatingToolbox()->isVisible());
    EXPECT_TRUE(frame->toolboxPane()->isVisible());

    // A right button on the grip changes nothing.
    const QPointF local(40, 5);
    // Built by hand because sendMouse knows just the left button. The move after it reports the
    // left button as held, so a drag started by mistake would show in the position.
    QMouseEvent right(QEvent::MouseButtonPress, local, local, grip->mapToGlobal(local), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &right);
    sendMouse(grip, QEvent::MouseMove, middle);
    EXPECT_EQ(ToolboxSettings.Position, 1);
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

TEST_F(MdiTest, TheSplitterOfThePaneOpensWhereItWasLeft)
{
    // Written before the window is created, since the position is taken from the file as it opens.
    WriteIni(QStringLiteral("Splitters"), QStringLiteral("MDI"), QStringLiteral("25"), ConfigFile);
    open();
    QObject *splitter = frame->findChild<QObject *>(QStringLiteral("picToSplit"));
    ASSERT_TRUE(splitter);
    EXPECT_EQ(splitter->property("SplitterPos").toInt(), 25);
    // The first window has to go so that a new one reads the changed value. The QPointer turns
    // null and can take the second window.
    delete frame.data();
    // A value that is no number leaves the default.
    WriteIni(QStringLiteral("Splitters"), QStringLiteral("MDI"), QStringLiteral("wide"), ConfigFile);
    open();
    EXPECT_EQ(frame->findChild<QObject *>(QStringLiteral("picToSplit"))->property("SplitterPos").toInt(), 40);
}

} // namespace
} // namespace vl::test
