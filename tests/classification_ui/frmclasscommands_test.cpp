/*
 * Drives the classification window through its commands: adding, renaming and deleting categories
 * and sub-categories, classifying listed items, closing, and reporting. A test usually clicks a
 * node to fill the list, then focuses the tree or the list, because a command works on the
 * selection of the pane that has the focus. Typed names, message answers and dialog scripts are
 * set up before the command runs, since it asks for them while it is still running. The checks
 * then compare tree, list and database, and where it matters the reloads of other windows.
 */
#include "classwindowtest.h"

#include "classification/classtables.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/splitter.h"
#include "mainwin/ui/mdi.h"
#include "platform/desktop/idesktop.h"
#include "platform/values/twips.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

TEST_F(ClassWindowContents, NewCategoriesAndSubCategoriesAreCheckedAddedAndListed)
{
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    focus(*w, w->tree());
    auto *newCat = w->findChild<QAction *>(QStringLiteral("mnuCatNewCat"));
    editors.names = {QStringLiteral("Country")};
    w->EnableCatMenu(); // as the menu does when it opens
    newCat->trigger();
    // Stops the test unless exactly one box was asked for, because the next line takes a reference
    // to the first recorded request.
    ASSERT_EQ(editors.asked.size(), 1);
    const InputBoxArgs &a = editors.asked[0];
    EXPECT_EQ(a.title, QStringLiteral("  New category"));
    EXPECT_EQ(a.message, QStringLiteral("Category name"));
    EXPECT_EQ(a.length, 50);
    EXPECT_TRUE(a.initialText.isEmpty());
    EXPECT_EQ(a.symbol, QStringLiteral("Class"));
    EXPECT_EQ(a.symbolText, QStringLiteral("Add a new category"));
    EXPECT_FALSE(a.okEnabled);
    // The query selects an id, so the number returned is the key of the new row and not a count. A
    // result of 0 would mean that nothing was inserted.
    const qint32 country = rows.count(QStringLiteral("SELECT CpsClassID FROM CpsClass WHERE CpsClassName = 'Country'"));
    ASSERT_GT(country, 0);
    QTreeWidgetItem *node = w->node(catKey(country));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->parent(), w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(node->data(0, LvTagRole).toString(), QStringLiteral("2#Cps"));
    EXPECT_EQ(w->tree()->currentItem(), node);
    // The tree's highlighted item and the window's current node are separate. Adding highlights
    // the new category, while the current node stays the parent whose children the list shows.
    // That is why the list gains Country and its header counts 4.
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Cat")));
    EXPECT_TRUE(listTexts(*w).contains(QStringLiteral("Country")));
    EXPECT_EQ(header(*w), QStringLiteral("Categories (4)"));
    EXPECT_TRUE(w->changed());

    // A taken name, whatever its letter case, is refused with the name typed; cancel asks nothing more.
    focus(*w, w->tree());
    // The first add left the highlight on Country, so it goes back to the parent before the next
    // category is added.
    w->tree()->setCurrentItem(w->node(QStringLiteral("1#Cat")));
    editors.names = {QStringLiteral("period")};
    w->EnableCatMenu();
    newCat->trigger();
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("period alredy exists!")});
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Exclamation);
    // The refused attempt used up the only scripted name, so this prompt ends as a cancel and the
    // message count stays at 1.
    newCat->trigger();
    EXPECT_EQ(ui->messages().size(), 1);
    // Empty, Form and Period were there from the start, and Country makes four. Neither the
    // refused name nor the cancelled prompt left a row or a node behind.
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 4);
    EXPECT_EQ(w->node(QStringLiteral("1#Cat"))->childCount(), 4);

    // Only the highlight moves, without a click, so the list still shows the categories at this
    // point. The command takes the parent from the highlight and then makes it the current node,
    // which switches the list to its single new child.
    w->tree()->setCurrentItem(node);
    editors.names = {QStringLiteral("Baroque")}; // free under another category
    w->NewSubCategory();
    EXPECT_EQ(editors.asked.last().message, QStringLiteral("Sub-Category name"));
    EXPECT_EQ(editors.asked.last().symbolText, QStringLiteral("Add a new sub-category"));
    ASSERT_EQ(node->childCount(), 1);
    EXPECT_EQ(w->tree()->currentItem(), node->child(0));
    EXPECT_EQ(w->currentNode(), node);
    EXPECT_EQ(listTexts(*w), QStringList{QStringLiteral("Baroque")});
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCat WHERE CpsClassID = ?"), {country}), 1);
}

TEST_F(ClassWindowContents, ARenameChangesTheNodeAndTheEntryOfTheSameKey)
{
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    // From the tree, with F2.
    focus(*w, w->tree());
    // Highlighting without a click keeps the list on the categories, so one rename can be checked
    // in both the tree and the list.
    w->tree()->setCurrentItem(w->node(catKey(period)));
    // The new name differs from the old one in letter case only. The duplicate check ignores case,
    // so it has to leave out the row being renamed or this change would be refused.
    editors.names = {QStringLiteral("PERIOD")};
    QTest::keyClick(w->tree(), Qt::Key_F2);
    EXPECT_EQ(editors.asked.last().title, QStringLiteral("  Rename category"));
    EXPECT_EQ(editors.asked.last().initialText, QStringLiteral("Period"));
    // Looking the node up by the same key still works after the rename, because the key is built
    // from the row id and not from the name.
    EXPECT_EQ(w->node(catKey(period))->text(0), QStringLiteral("PERIOD"));
    EXPECT_TRUE(listTexts(*w).contains(QStringLiteral("PERIOD")));
    // From the list.
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Form"));
    editors.names = {QStringLiteral("Genre")};
    QTest::keyClick(w->list(), Qt::Key_F2);
    EXPECT_EQ(w->node(catKey(form))->text(0), QStringLiteral("Genre"));
    EXPECT_TRUE(listTexts(*w).contains(QStringLiteral("Genre")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CpsClassName FROM CpsClass WHERE CpsClassID = ?"), {form}).toString(),
              QStringLiteral("Genre"));
    // A sub-category cannot take a sibling's name.
    w->clickNode(w->node(catKey(period)));
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Baroque"));
    // Romantic is the other sub-category under Period, so this clashes with a sibling despite the
    // lower case. The refusal comes after the prompt and leaves the node's text alone.
    editors.names = {QStringLiteral("romantic")};
    w->RenameSubCategory();
    EXPECT_EQ(editors.asked.last().title, QStringLiteral("  Rename sub-category"));
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("romantic alredy exists!")});
    EXPECT_EQ(w->node(subKey(baroque))->text(0), QStringLiteral("Baroque"));
    // Keys on the entries of a kind's list do nothing.
    w->clickNode(w->rootNode(QStringLiteral("Cps")));
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Categories"));
    // Earlier renames have already recorded prompts, so the check compares with this number
    // instead of zero. In the same way, the single message expected below is the refusal of the
    // name romantic.
    const qsizetype asked = editors.asked.size();
    QTest::keyClick(w->list(), Qt::Key_F2);
    QTest::keyClick(w->list(), Qt::Key_Delete);
    EXPECT_EQ(editors.asked.size(), asked);
    EXPECT_EQ(ui->messages().size(), 1);
}

TEST_F(ClassWindowContents, DeletingTheCurrentNodesCategoryLeavesNothingCurrent)
{
    auto w = open();
    w->clickNode(w->node(subKey(romantic)));
    ASSERT_EQ(w->list()->count(), 1);
    focus(*w, w->tree());
    // The current node is Romantic, inside the category about to be deleted. The highlight moves
    // to its parent, so the delete removes the branch the list is showing, not just a node
    // elsewhere in the tree.
    w->tree()->setCurrentItem(w->node(catKey(period)));
    ui->answerMessage(MsgResult::Cancel);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Do you want to delete Period?"));
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Deleting category"));
    EXPECT_EQ(ui->shown()[0].icon, MsgIcon::Question);
    EXPECT_TRUE(w->node(catKey(period)));
    // The three joins are Bach in Fugue, Bach in Baroque and Brahms in Romantic. A cancelled
    // question must leave all of them.
    EXPECT_EQ(rows.joins().size(), 3);

    ui->answerMessage(MsgResult::Ok);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    EXPECT_FALSE(w->node(catKey(period)));
    EXPECT_FALSE(w->node(subKey(romantic)));
    EXPECT_EQ(w->currentNode(), nullptr);
    EXPECT_EQ(w->tree()->currentItem(), nullptr);
    EXPECT_EQ(w->list()->count(), 0);
    // Deleting Period takes the joins of Baroque and Romantic with it, so 3 falls to 1 and only
    // Bach in Fugue is left. The two composers themselves stay in the catalogue.
    EXPECT_EQ(rows.joins(), QStringList{QStringLiteral("%1:%2").arg(fugue).arg(bach)});
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM Cps")), 2);
    // The next click on any node lists it.
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Empty"), QStringLiteral("Form")}));

    // From the list: the entry and the node of its key go.
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Form"));
    ui->answerMessage(MsgResult::Ok);
    w->DeleteCategory();
    EXPECT_EQ(listTexts(*w), QStringList{QStringLiteral("Empty")});
    EXPECT_FALSE(w->node(catKey(form)));
    // This time the deleted category is a child of the current node, so the current node survives
    // and the list merely loses one entry. The last join, under Fugue, goes as well.
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Cat")));
    EXPECT_TRUE(rows.joins().isEmpty());
}

TEST_F(ClassWindowContents, ARefusedDeleteShowsTheDatabaseErrorAndKeepsTreeAndList)
{
    rows.failOn(QStringLiteral("DELETE"), QStringLiteral("CpsSubCat"));
    auto w = open();
    w->clickNode(w->node(catKey(period)));
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Baroque"));
    ui->answerMessage(MsgResult::Ok);
    QTest::keyClick(w->list(), Qt::Key_Delete);
    // The first message is the delete question and the second is the error, hence index 1 below.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].icon, MsgIcon::Critical);
    EXPECT_TRUE(ui->shown()[1].text.contains(QStringLiteral("Baroque")));
    EXPECT_TRUE(ui->shown()[1].text.contains(QStringLiteral("injected")));
    EXPECT_TRUE(w->node(subKey(baroque)));
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Baroque"), QStringLiteral("Romantic")}));
    EXPECT_EQ(rows.joins().size(), 3);
    EXPECT_FALSE(w->changed());
}

TEST_F(ClassWindowContents, ClassifyingFromASubCategoryRebuildsItsListAndReloadsTheCard)
{
    // Three open cards share the id, but only the first matches the window name and the kind as
    // well. The other two show that an equal id alone does not cause a reload.
    FakeCardWindow card(QStringLiteral("frmItem"), CardKey(bach, QStringLiteral("Cps")));
    FakeCardWindow otherKind(QStringLiteral("frmItem"), CardKey(bach, QStringLiteral("Pfr")));
    FakeCardWindow work(QStringLiteral("frmWork"), CardKey(bach, QStringLiteral("Cps")));
    // Brahms joins Baroque before the list is filled, so the list starts with two entries and one
    // is left once Bach moves away.
    rows.join(baroque, brahms);
    auto w = open();
    w->clickNode(w->node(subKey(baroque)));
    ASSERT_EQ(w->list()->count(), 2);
    focus(*w, w->list());
    w->list()->selectById(bach);

    ModalScripts scripts;
    QStringList offered;
    scripts.on(QStringLiteral("frmClassItem"), [&](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        // Read before any tick changes, so this records what the dialog offered: Bach's existing
        // joins come up checked.
        offered = checkRows(*lv);
        tick(*lv, QStringLiteral("Baroque"), false);
        tick(*lv, QStringLiteral("Romantic"), true);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_EQ(scripts.shownCount(QStringLiteral("frmClassItem")), 1);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("[x]Form/Fugue"), QStringLiteral("[x]Period/Baroque"),
                                    QStringLiteral("Period/Romantic")}));
    EXPECT_EQ(listTexts(*w), QStringList{QStringLiteral("Brahms Johannes (1833-1897)")});
    EXPECT_EQ(header(*w), QStringLiteral("Baroque (1)"));
    // Bach had Fugue and Baroque. Baroque is swapped for Romantic, so the count is still 2
    // although the item has left this list.
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = ?"), {bach}), 2);
    EXPECT_EQ(card.reloads, 1);
    EXPECT_EQ(otherKind.reloads, 0);
    EXPECT_EQ(work.reloads, 0);

    // Cancel writes nothing and reloads nothing.
    w->list()->selectById(brahms);
    scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
        tick(*d.findChild<QTreeWidget *>(QStringLiteral("LV")), QStringLiteral("Fugue"), true);
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    w->EnableItemsMenu();
    w->findChild<QAction *>(QStringLiteral("mnuItemsClassify"))->trigger();
    // Brahms is in Romantic and Baroque. The tick on Fugue would have made it 3, so 2 shows that
    // cancel discarded it.
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = ?"), {brahms}), 2);
    EXPECT_EQ(w->list()->count(), 1);
}

TEST_F(ClassWindowContents, ClassifyingFromTheGlobalViewRewritesThatRowOnly)
{
    FakeCardWindow card(QStringLiteral("frmItem"), CardKey(brahms, QStringLiteral("Cps")));
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    focus(*w, w->list());
    // The double click below is sent for row 0, so the sort has to put Brahms there first.
    w->list()->sortLvColumn(0); // Brahms first
    w->list()->selectById(brahms);
    const QStringList before = listTexts(*w);
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        tick(*lv, QStringLiteral("Fugue"), true);
        tick(*lv, QStringLiteral("Baroque"), true);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    emit w->list()->doubleClicked(w->list()->listModel()->index(0, 0));
    EXPECT_EQ(scripts.runs(), 1);
    // The cells are name, Empty, Form and Period, parted by bars. Each sub-category is followed by
    // a space, so Form reads "Fugue " and Period "Baroque Romantic ", while Empty has no text.
    // Bach's row is compared with its earlier text.
    EXPECT_EQ(listTexts(*w),
              (QStringList{QStringLiteral("Brahms, Johannes (1833-1897)||Fugue |Baroque Romantic "), before[1]}));
    EXPECT_EQ(card.reloads, 1);

    // Every tick cleared: the cells empty, the name stays.
    scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        for (const char *s : {"Fugue", "Baroque", "Romantic"})
            tick(*lv, QString::fromLatin1(s), false);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    // Nothing is selected again here, so this also relies on Brahms staying selected after the row
    // was rewritten.
    w->ClassifySelectedItem();
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Brahms, Johannes (1833-1897)|||"), before[1]}));
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = ?"), {brahms}), 0);
    EXPECT_EQ(card.reloads, 2);
}

TEST_F(ClassWindowContents, AFailedSaveSaysSoAndRefreshesNothing)
{
    FakeCardWindow card(QStringLiteral("frmItem"), CardKey(brahms, QStringLiteral("Cps")));
    rows.failOn(QStringLiteral("INSERT"), QStringLiteral("CpsSubCatJoin"));
    auto w = open();
    w->clickNode(w->node(subKey(romantic)));
    focus(*w, w->list());
    w->list()->selectById(brahms);
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
        tick(*d.findChild<QTreeWidget *>(QStringLiteral("LV")), QStringLiteral("Baroque"), true);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    w->ClassifySelectedItem();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(QStringLiteral("The changes could not be saved.")));
    // Brahms keeps the Romantic join as well: a save that fails on the insert must not lose what
    // was stored before.
    EXPECT_EQ(rows.joins().size(), 3);
    EXPECT_EQ(card.reloads, 0);
    EXPECT_FALSE(w->changed());
}

TEST_F(ClassWindowContents, AnItemDeletedWhileListedIsToldAndDropped)
{
    auto w = open();
    w->clickNode(w->node(subKey(romantic)));
    // The row goes after the list was filled, so the entry is stale when it is classified. The
    // item has to be looked up again before the dialog opens, which is why no dialog run is
    // expected.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {brahms});
    focus(*w, w->list());
    w->list()->selectById(brahms);
    ModalScripts scripts;
    w->ClassifySelectedItem();
    EXPECT_EQ(scripts.runs(), 0);
    EXPECT_EQ(ui->messages(),
              QStringList{QStringLiteral("Brahms Johannes (1833-1897) is no longer in the catalogue.")});
    EXPECT_EQ(w->list()->count(), 0);
}

TEST_F(ClassWindowContents, ClosingAfterAChangeReloadsTheMainWindowsBrowsePane)
{
    {
        // The first window closes without a change and must not reload the pane. The inner scope
        // ends its use before the second one opens, so the later count of 1 comes from the second
        // window alone.
        auto w = open();
        w->clickNode(w->node(QStringLiteral("1#Glo")));
        w->close();
    }
    EXPECT_EQ(main.paneReloads, 0);
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    focus(*w, w->tree());
    editors.names = {QStringLiteral("Country")};
    w->NewCategory();
    w->findChild<QAction *>(QStringLiteral("mnuFileClose"))->trigger();
    EXPECT_EQ(main.paneReloads, 1);
    EXPECT_FALSE(w->isVisible());
}

// The report's subtitle names the kind of the listed items, then the chosen node.
TEST_F(ClassWindowContents, TheReportListsWhatTheListShowsUnderItsKind)
{
    RecordingDesktop desktop;
    setDesktop(&desktop);
    WorkFolder = programFile(QStringLiteral("work"));
    QDir().mkpath(WorkFolder);
    // Builds an Era category with a Modern sub-category for the given kind, puts the item in it
    // and returns the sub-category id, from which the node key is made.
    const auto classified = [this](const QString &kind, qint32 item) {
        const qint32 sub = rows.subCategory(rows.category(QStringLiteral("Era"), kind), QStringLiteral("Modern"), kind);
        rows.join(sub, item, kind);
        return sub;
    };
    // The calls in this table write their rows while it is being initialised, so the data for all
    // four kinds exists before the first window opens. Composers use the existing Romantic
    // sub-category, which holds Brahms alone.
    const struct
    {
        const char *kind;
        qint32 subCategory;
        const char *subtitle;
    } cases[] = {
        {"Cps", romantic, "Composers: Romantic"},
        {"Pfr", classified(QStringLiteral("Pfr"), rows.performer(QStringLiteral("Kremer"))), "Performers: Modern"},
        {"Rec", classified(QStringLiteral("Rec"), rows.recording(QStringLiteral("Sonatas"))), "Recordings: Modern"},
        {"UserDef", classified(QStringLiteral("UserDef"), rows.custom(QStringLiteral("Concert 1999"))),
         "Custom items: Modern"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto w = open();
        // The key joins id and kind: sub-category 7 of kind Pfr would give 7#PfrSubCat.
        w->clickNode(w->node(QStringLiteral("%1#%2SubCat").arg(c.subCategory).arg(QLatin1String(c.kind))));
        focus(*w, w->list());
        ASSERT_EQ(w->list()->count(), 1);
        w->list()->selectRow(0);
        w->ClassListReport();
        // Each pass reads a report of the same name, so it has to be checked before the next kind
        // is reported.
        QFile page(WorkFolder + QStringLiteral("/report.htm"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("Classifications")));
        EXPECT_TRUE(html.contains(QLatin1String(c.subtitle))) << html.toStdString();
        EXPECT_TRUE(html.contains(w->list()->listModel()->row(0).texts.value(0)));
    }
    // One report is opened on the desktop for each of the four kinds.
    EXPECT_EQ(desktop.opened.size(), 4);
    setDesktop(nullptr);
    WorkFolder.clear();
}

} // namespace
} // namespace vl::test
