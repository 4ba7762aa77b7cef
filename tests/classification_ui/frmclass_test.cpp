/*
 * Drives the classification window as a user would, with clicks, keys and focus, and checks its
 * tree, list, menus and messages. clickNode on a tree node fills the list, and the focused control
 * together with the selection decides which commands are enabled. Nodes are looked up by keys such
 * as "1#Cat" for a kind's fixed nodes, or an id with "#CpsClass" or "#CpsSubCat". The last test
 * adds the real main window, whose browse pane must pick up the changes after the window closes.
 * GlobalViewAtFirstPaint watches the list from outside to see what its first paint shows.
 */
#include "classwindowtest.h"

#include "classification/classtables.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/splitter.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxpane.h"
#include "platform/desktop/idesktop.h"
#include "platform/values/twips.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

TEST_F(ClassWindowTest, AnEmptyCatalogueOpensOnTheFourKindsAndNothingCurrent)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Manage classifications"));
    QTreeWidget *tv = w->tree();
    ASSERT_EQ(tv->topLevelItemCount(), 4);
    const struct
    {
        const char *kind;
        const char *text;
        const char *icon;
        // The kind's number in the keys of its fixed nodes, as in "1#Glo" and "1#Cat" for Cps.
        const char *n;
    } kinds[] = {{"Cps", "Composers", "c", "1"},
                 {"Pfr", "Performers", "p", "2"},
                 {"Rec", "Recordings", "Recordings", "3"},
                 {"UserDef", "Custom", "User", "4"}};
    for (int i = 0; i < 4; ++i) {
        const auto &k = kinds[i];
        SCOPED_TRACE(k.kind);
        QTreeWidgetItem *root = tv->topLevelItem(i);
        EXPECT_EQ(root, w->rootNode(QString::fromLatin1(k.kind)));
        EXPECT_EQ(root->text(0), QString::fromLatin1(k.text));
        EXPECT_EQ(root->data(0, LvTagRole).toString(), QStringLiteral("0#") + QString::fromLatin1(k.kind));
        EXPECT_EQ(root->data(0, LvIconKeyRole).toString(), QString::fromLatin1(k.icon));
        EXPECT_TRUE(root->isExpanded());
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(0), w->node(QString::fromLatin1(k.n) + QStringLiteral("#Glo")));
        EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Global view"));
        EXPECT_EQ(root->child(1), w->node(QString::fromLatin1(k.n) + QStringLiteral("#Cat")));
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Categories"));
        EXPECT_EQ(root->child(1)->childCount(), 0);
    }
    // Opening chooses no node, so the list stays empty without a tag, and the commands that need a
    // node are off while Close and Help stay on.
    EXPECT_EQ(w->currentNode(), nullptr);
    EXPECT_EQ(w->list()->count(), 0);
    EXPECT_TRUE(w->listTag().isEmpty());
    for (const char *name : catItems)
        EXPECT_FALSE(w->findChild<QAction *>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("mnuFileReport"))->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnuFileClose"))->isEnabled());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnuHelpHelp"))->isEnabled());
}

TEST_F(ClassWindowTest, ASecondOpeningComesBackAsTheFirstWasClosed)
{
    // The inner block destroys the first window before the second is made, so size and splitter
    // position have to come from what was kept at closing.
    QSize closedSize;
    {
        auto w = open();
        auto *split = w->findChild<Splitter *>(QStringLiteral("picToSplit"));
        ASSERT_TRUE(split);
        EXPECT_EQ(split->SplitterPos(), 40);
        // Never smaller than 7700 by 5600 twips.
        w->resize(100, 100);
        // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips and the least width is about 513
        // pixels.
        EXPECT_GE(w->width(), twipsToPx(7700));
        EXPECT_GE(w->height(), twipsToPx(5600));
        // Counted from the minimum, so that the size is allowed at different screen scales and yet
        // differs from the smallest one.
        w->resize(w->minimumWidth() + 120, w->minimumHeight() + 80);
        closedSize = w->size();
        // Differs from the starting 40, so finding 55 later shows that it was kept.
        split->setSplitterPos(55);
        w->close();
    }
    auto w = open();
    EXPECT_EQ(w->size(), closedSize);
    EXPECT_EQ(w->findChild<Splitter *>(QStringLiteral("picToSplit"))->SplitterPos(), 55);
}

TEST_F(ClassWindowContents, EachNodeListsWhatItHolds)
{
    auto w = open();
    w->clickNode(w->rootNode(QStringLiteral("Cps")));
    EXPECT_EQ(w->listTag(), QStringLiteral("0#Cps"));
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Global view"), QStringLiteral("Categories")}));
    EXPECT_EQ(header(*w), QStringLiteral("Composers"));
    EXPECT_EQ(w->list()->listModel()->row(1).icon, QStringLiteral("Class"));

    w->clickNode(w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Empty"), QStringLiteral("Form"), QStringLiteral("Period")}));
    EXPECT_EQ(header(*w), QStringLiteral("Categories (3)"));
    // Entry keys carry the row id, so the third name in order, Period, leads to its own category
    // node.
    EXPECT_EQ(w->entryKey(2), catKey(period));

    w->clickNode(w->node(catKey(empty)));
    EXPECT_EQ(w->list()->count(), 0);
    EXPECT_EQ(header(*w), QStringLiteral("Empty (0)"));
    w->clickNode(w->node(catKey(period)));
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Baroque"), QStringLiteral("Romantic")}));
    EXPECT_EQ(header(*w), QStringLiteral("Period (2)"));

    w->clickNode(w->node(subKey(romantic)));
    EXPECT_EQ(w->listTag(), QStringLiteral("Items"));
    EXPECT_EQ(listTexts(*w), QStringList{QStringLiteral("Brahms Johannes (1833-1897)")});
    EXPECT_EQ(w->list()->listModel()->row(0).id, brahms);
    EXPECT_EQ(w->list()->listModel()->row(0).icon, QStringLiteral("c"));
    EXPECT_EQ(header(*w), QStringLiteral("Romantic (1)"));

    // A second click on the current node reads nothing again.
    w->list()->listModel()->clear();
    // The model was emptied by hand, so a count that stays 0 shows that the click did not load the
    // node again.
    w->clickNode(w->node(subKey(romantic)));
    EXPECT_EQ(w->list()->count(), 0);
    // Another kind's node of the same text lists its own contents.
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    EXPECT_EQ(w->listTag(), QStringLiteral("Glo"));
    EXPECT_EQ(w->list()->count(), 2);
    w->clickNode(w->node(QStringLiteral("2#Glo")));
    // Both global views have the tag "Glo", so the tag cannot tell the kinds apart. The count
    // does: two composers, no performers.
    EXPECT_EQ(w->listTag(), QStringLiteral("Glo"));
    EXPECT_EQ(w->list()->count(), 0);
}

TEST_F(ClassWindowContents, TheGlobalViewHasACellPerCategoryAndEveryItem)
{
    rows.join(fugue, bach); // an older catalogue's repeated row shows once
    // Added after Fugue but shown before it, as a cell lists names in name order with a blank
    // after each.
    const qint32 chorale = rows.subCategory(form, QStringLiteral("Chorale"));
    rows.join(chorale, bach);
    rows.composer(QStringLiteral("Abel")); // in no sub-category
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    EXPECT_EQ(header(*w, 0), QStringLiteral("Composers: 3"));
    ASSERT_EQ(w->list()->listModel()->columnCount(), 4);
    EXPECT_EQ(header(*w, 1), QStringLiteral("Empty"));
    EXPECT_EQ(header(*w, 2), QStringLiteral("Form"));
    EXPECT_EQ(header(*w, 3), QStringLiteral("Period"));
    EXPECT_EQ(listTexts(*w),
              (QStringList{QStringLiteral("Abel|||"), QStringLiteral("Bach, Johann Sebastian||Chorale Fugue |Baroque "),
                           QStringLiteral("Brahms, Johannes (1833-1897)|||Romantic ")}));
    EXPECT_EQ(w->list()->listModel()->row(1).id, bach);
}

// The global view of a long list at its first paint and at the end: its rows' ids and texts.
class GlobalViewAtFirstPaint : public QObject
{
public:
    // Paint events of a scroll area arrive at its viewport, so the filter goes there. Qt drops the
    // filter when this object is destroyed.
    explicit GlobalViewAtFirstPaint(ItemListView *lv) : m_lv(lv) { lv->viewport()->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the view paints, so rows holds what the model has at that moment.
        // Later paints are passed over, and the event goes on to the view through the returned
        // value.
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            rows = shown(*m_lv);
        }
        return QObject::eventFilter(watched, event);
    }
    // Writes a row as its id, a colon and its texts parted by bars. Names repeat in the long list,
    // so the id is needed to tell rows apart.
    static QStringList shown(const ItemListView &lv)
    {
        QStringList out;
        for (int r = 0; r < lv.count(); ++r) {
            const ItemListRow &row = lv.listModel()->row(r);
            out << QString::number(row.id) + QLatin1Char(':') + row.texts.join(QLatin1Char('|'));
        }
        return out;
    }
    bool painted = false;
    QStringList rows;

private:
    ItemListView *m_lv;
};

TEST_F(ClassWindowContents, ALongGlobalViewPaintsItsFirstScreenAsTheWholeViewBeginsAndASortedOneWhole)
{
    // Names out of id order, with repeats, in sub-categories of both categories.
    constexpr int Added = 1000;
    // (i * 7919) % 400 scatters the names: 1 gives 319, 2 gives 238. Since 7919 and 400 share no
    // factor, 400 steps meet each number once, and 1000 rows use each name two or three times. The
    // blank after the % sign keeps arg() from taking it for a place mark.
    cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Cps (CpsLname) SELECT 'Composer ' || ((i * 7919) % 400) FROM n")
                .arg(Added));
    cn.exec(
        QStringLiteral("INSERT INTO CpsSubCatJoin (CpsSubCatID, CpsID) SELECT %1, CpsID FROM Cps WHERE CpsID % 3 = 0 "
                       "UNION ALL SELECT %2, CpsID FROM Cps WHERE CpsID % 5 = 0 "
                       "UNION ALL SELECT %3, CpsID FROM Cps WHERE CpsID % 7 = 0")
            .arg(romantic)
            .arg(baroque)
            .arg(fugue));
    const int total = Added + 2;
    auto w = open();
    // A window that is not exposed gets no paint events, and the filter would see nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ItemListView *lv = w->list();
    {
        GlobalViewAtFirstPaint first(lv);
        w->clickNode(w->node(QStringLiteral("1#Glo")));
        // No events are processed in between here, so the click itself has to have painted the
        // list before it returns.
        ASSERT_TRUE(first.painted);
        const QStringList whole = GlobalViewAtFirstPaint::shown(*lv);
        ASSERT_EQ(whole.size(), total);
        ASSERT_GT(first.rows.size(), 0);
        EXPECT_LT(first.rows.size(), total);
        // The early rows must be the exact start of the finished list, so that nothing moves when
        // the rest is added. The size checks above make sure that it was a true part, neither
        // empty nor whole.
        EXPECT_EQ(first.rows, whole.mid(0, first.rows.size()));
        EXPECT_EQ(header(*w, 0), QStringLiteral("Composers: %1").arg(total));
        // Id 21, the 19th added, is in a sub-category of each category.
        const QString bothCategories =
            QStringLiteral("%1:Composer %2||Fugue |Romantic ").arg(21).arg((19 * 7919) % 400);
        // 19 * 7919 is 150461, which leaves 61 after division by 400. Id 21 can be divided by 3
        // and 7 but not by 5, so the row is "21:Composer 61||Fugue |Romantic " with the Empty cell
        // blank.
        EXPECT_TRUE(whole.contains(bothCategories));
    }
    // Sorted by its first column, descending: the first paint already shows every row in that order.
    QHeaderView *head = lv->header();
    QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                      QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    ASSERT_EQ(lv->listModel()->sortColumn(), 0);
    const QStringList sorted = GlobalViewAtFirstPaint::shown(*lv);
    // A click on the current node reads nothing again, so the test goes to Categories first to
    // have the global view loaded anew.
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    GlobalViewAtFirstPaint first(lv);
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    // Lets a pending paint happen. The sorted view may not start with a part, since a row read
    // later could belong further up.
    QApplication::processEvents();
    EXPECT_EQ(first.rows, sorted);
}

TEST_F(ClassWindowContents, EnterOnAnEntryGoesToItsNode)
{
    auto w = open();
    w->clickNode(w->rootNode(QStringLiteral("Cps")));
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Categories"));
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(w->tree()->currentItem(), w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(header(*w), QStringLiteral("Categories (3)"));
    // On a list with nothing selected Enter does nothing.
    w->list()->selectionModel()->clearSelection();
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Cat")));
}

TEST_F(ClassWindowContents, TheMenusAreEnabledFromTheActiveControlAndTheSelection)
{
    const struct
    {
        const char *name;
        const char *node;  // clicked in the tree: its list is shown
        bool list;         // the list is the active control, else the tree
        const char *entry; // selected in the list; nullptr for none
        // Listed as enabled() reports them: the category commands in the order of catItems, then
        // classify, then report. Another order fails the comparison.
        QStringList on;
    } cases[] = {
        {"tree on a global view", "1#Glo", false, nullptr, {u"mnuFileReport"_s}},
        {"tree on Categories", "1#Cat", false, nullptr, {u"mnuCatNewCat"_s, u"mnuFileReport"_s}},
        {"tree on a category",
         "category",
         false,
         nullptr,
         {u"mnuCatRenameCat"_s, u"mnuCatRemoveCat"_s, u"mnuCatNewSubCat"_s, u"mnuFileReport"_s}},
        {"tree on an empty category",
         "empty",
         false,
         nullptr,
         {u"mnuCatRenameCat"_s, u"mnuCatRemoveCat"_s, u"mnuCatNewSubCat"_s}},
        {"tree on a sub-category",
         "sub",
         false,
         nullptr,
         {u"mnuCatRenameSubCat"_s, u"mnuCatRemoveSubCat"_s, u"mnuFileReport"_s}},
        {"list of categories",
         "1#Cat",
         true,
         "Form",
         {u"mnuCatNewCat"_s, u"mnuCatRenameCat"_s, u"mnuCatRemoveCat"_s, u"mnuFileReport"_s}},
        {"list of categories, none selected", "1#Cat", true, nullptr, {u"mnuCatNewCat"_s, u"mnuFileReport"_s}},
        {"list of sub-categories",
         "category",
         true,
         "Baroque",
         {u"mnuCatNewSubCat"_s, u"mnuCatRenameSubCat"_s, u"mnuCatRemoveSubCat"_s, u"mnuFileReport"_s}},
        {"list of a kind", "Cps", true, "Categories", {u"mnuFileReport"_s}},
        {"list of items", "sub", true, "Brahms Johannes (1833-1897)", {u"mnuItemsClassify"_s, u"mnuFileReport"_s}},
        {"global view", "1#Glo", true, nullptr, {u"mnuItemsClassify"_s, u"mnuFileReport"_s}},
    };
    auto w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Row ids are known at run time, so the table uses words for these nodes; "sub" becomes
        // the id of Romantic with "#CpsSubCat".
        QString key = QString::fromLatin1(c.node);
        if (key == QLatin1String("category"))
            key = catKey(period);
        else if (key == QLatin1String("empty"))
            key = catKey(empty);
        else if (key == QLatin1String("sub"))
            key = subKey(romantic);
        w->tree()->setCurrentItem(w->node(key));
        w->ShowNodeList(w->node(key));
        // The same node gives different commands by focus: on Categories the tree offers New,
        // while the list with Form selected also offers Rename and Remove.
        focus(*w, c.list ? static_cast<QWidget *>(w->list()) : w->tree());
        if (c.entry)
            selectEntry(*w, QString::fromLatin1(c.entry));
        else
            w->list()->selectionModel()->clearSelection();
        EXPECT_EQ(enabled(*w), c.on);
    }
}

TEST_F(ClassWindowTest, AnUnreadableTableGivesOneMessageAndTheOtherKindsStillShow)
{
    rows.subCategory(rows.category(QStringLiteral("Period")), QStringLiteral("Baroque"));
    // Two kinds are damaged in different tables, yet one message is expected for both.
    cn.exec(QStringLiteral("DROP TABLE PfrSubCat"));
    cn.exec(QStringLiteral("DROP TABLE RecClass"));
    auto w = open();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(
        ui->shown()[0].text.startsWith(QStringLiteral("The categories could not be read.\r\nDatabase error #")));
    EXPECT_EQ(w->node(QStringLiteral("1#Cat"))->childCount(), 1);
    EXPECT_EQ(w->rootNode(QStringLiteral("Rec"))->childCount(), 2);
    EXPECT_EQ(w->node(QStringLiteral("3#Cat"))->childCount(), 0);
}

TEST_F(ClassWindowContents, ARightClickPopsUpTheCategoriesMenuOnTheCurrentNodeOnly)
{
    auto w = open();
    QApplication::setActiveWindow(w.get());
    w->clickNode(w->node(catKey(period)));
    auto *menu = w->findChild<QMenu *>(QStringLiteral("mnuCat"));
    const auto rightClick = [&](QTreeWidgetItem *n) {
        const QPoint at = w->tree()->visualItemRect(n).center();
        // QTest sends the mouse press and release alone, so the context menu event is sent by hand
        // for the same point.
        QTest::mouseClick(w->tree()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, w->tree()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w->tree()->viewport(), &context);
        QApplication::processEvents(); // the menu opens once the click's events are through
    };
    rightClick(w->node(catKey(form)));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(w->currentNode(), w->node(catKey(period)));
    EXPECT_EQ(w->tree()->currentItem(), w->node(catKey(period)));
    EXPECT_EQ(header(*w), QStringLiteral("Period (2)"));
    rightClick(w->node(catKey(period)));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnuCatNewSubCat"))->isEnabled());
    // An open popup holds the mouse and keyboard, so it is closed before the window goes.
    menu->hide();
}

TEST_F(ClassWindowContents, TheKeysMoveThroughTheTreeAsClicksDo)
{
    auto w = open();
    focus(*w, w->tree());
    w->clickNode(w->rootNode(QStringLiteral("Cps")));
    w->tree()->setCurrentItem(w->rootNode(QStringLiteral("Cps")));
    QTest::keyClick(w->tree(), Qt::Key_Down);
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Glo")));
    EXPECT_EQ(w->listTag(), QStringLiteral("Glo"));
    // F2 and Delete do nothing on a kind's nodes.
    QTest::keyClick(w->tree(), Qt::Key_F2);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    EXPECT_TRUE(editors.asked.isEmpty());
    EXPECT_TRUE(ui->shown().isEmpty());
}

// The real main window: its browse pane follows what the window changed once the window closes.
TEST_F(ClassWindowContents, TheMainWindowsBrowsePaneFollowsAfterTheWindowCloses)
{
    auto *frame = new MDI;
    frame->show();
    frame->toolboxPane()->switchView(2);
    auto *tv = frame->findChild<QTreeWidget *>(QStringLiteral("TV"));
    auto *lv1 = frame->findChild<ItemListView *>(QStringLiteral("LV1"));
    ASSERT_TRUE(tv && lv1);
    // Finds the first node with this text at any depth, or null. It is called again after a
    // reload, as a pointer kept from before may belong to a deleted item.
    const auto paneNode = [tv](const QString &text) -> QTreeWidgetItem * {
        const QList<QTreeWidgetItem *> found = tv->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_TRUE(paneNode(QStringLiteral("Baroque")));
    // Emitting the signal stands in for the user's click; Baroque lists Bach alone at this point.
    emit tv->itemClicked(paneNode(QStringLiteral("Baroque")), 0);
    ASSERT_EQ(lv1->count(), 1);

    {
        // Brahms joins Baroque; Fugue goes with its category.
        auto w = open();
        w->clickNode(w->node(subKey(baroque)));
        focus(*w, w->list());
        ModalScripts scripts;
        // Set before the command runs, as the modal dialog does not return until it is answered.
        scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
            tick(*d.findChild<QTreeWidget *>(QStringLiteral("LV")), QStringLiteral("Baroque"), true);
            d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        });
        w->clickNode(w->node(subKey(romantic)));
        w->list()->selectById(brahms);
        w->ClassifySelectedItem();
        w->clickNode(w->node(QStringLiteral("1#Cat")));
        focus(*w, w->list());
        selectEntry(*w, QStringLiteral("Form"));
        // The answer has to be ready before DeleteCategory shows its message.
        ui->answerMessage(MsgResult::Ok);
        w->DeleteCategory();
        // Nothing reaches the pane before the window closes.
        EXPECT_TRUE(paneNode(QStringLiteral("Fugue")));
        w->close();
    }
    EXPECT_FALSE(paneNode(QStringLiteral("Fugue")));
    EXPECT_FALSE(paneNode(QStringLiteral("Form")));
    // The reload keeps Baroque current and lists it afresh, now with Bach and Brahms.
    EXPECT_EQ(tv->currentItem(), paneNode(QStringLiteral("Baroque")));
    EXPECT_EQ(lv1->count(), 2);

    // A shown sub-category that is gone leaves the list empty.
    emit tv->itemClicked(paneNode(QStringLiteral("Romantic")), 0);
    // Deleted through the tables with no window involved, so the pane has to be reloaded by hand.
    ClassTables(cn).DeleteSubCategory(QStringLiteral("Cps"), romantic);
    frame->ReloadBrowsePane();
    EXPECT_FALSE(paneNode(QStringLiteral("Romantic")));
    EXPECT_EQ(lv1->count(), 0);
    delete frame;
}

} // namespace
} // namespace vl::test
