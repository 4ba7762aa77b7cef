#include "classwindowtest.h"

#include "classification/classtables.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/splitter.h"
#include "mainwin/ui/mdi.h"
#include "platform/idesktop.h"
#include "platform/twips.h"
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

constexpr const char *catItems[] = {"mnuCatNewCat",       "mnuCatRenameCat",    "mnuCatRemoveCat",
                                    "mnuCatNewSubCat",    "mnuCatRenameSubCat", "mnuCatRemoveSubCat"};

// A composer catalogue: Brahms and Bach in "Period", Bach twice over in "Form".
class ClassWindowContents : public ClassWindowTest
{
protected:
    void SetUp() override
    {
        ClassWindowTest::SetUp();
        brahms = rows.composer(QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("1833-1897"));
        bach = rows.composer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
        period = rows.category(QStringLiteral("Period"));
        form = rows.category(QStringLiteral("Form"));
        empty = rows.category(QStringLiteral("Empty"));
        romantic = rows.subCategory(period, QStringLiteral("Romantic"));
        baroque = rows.subCategory(period, QStringLiteral("Baroque"));
        fugue = rows.subCategory(form, QStringLiteral("Fugue"));
        rows.join(romantic, brahms);
        rows.join(baroque, bach);
        rows.join(fugue, bach);
    }
    static QString catKey(qint32 id) { return QStringLiteral("%1#CpsClass").arg(id); }
    static QString subKey(qint32 id) { return QStringLiteral("%1#CpsSubCat").arg(id); }
    static QStringList listTexts(const frmClass &w)
    {
        QStringList out;
        for (int r = 0; r < w.list()->count(); ++r)
            out << w.list()->listModel()->row(r).texts.join(QLatin1Char('|'));
        return out;
    }
    static QString header(const frmClass &w, int column = 0) { return w.list()->listModel()->headerText(column); }
    static QStringList enabled(frmClass &w)
    {
        w.EnableCatMenu();
        w.EnableItemsMenu();
        w.EnableFileMenu();
        QStringList out;
        for (const char *name : catItems)
            if (w.findChild<QAction *>(QString::fromLatin1(name))->isEnabled())
                out << QString::fromLatin1(name);
        for (const char *name : {"mnuItemsClassify", "mnuFileReport"})
            if (w.findChild<QAction *>(QString::fromLatin1(name))->isEnabled())
                out << QString::fromLatin1(name);
        return out;
    }
    void selectEntry(frmClass &w, const QString &text)
    {
        for (int r = 0; r < w.list()->count(); ++r)
            if (w.list()->listModel()->row(r).texts.value(0) == text) {
                w.list()->selectRow(r);
                return;
            }
        ADD_FAILURE() << "no entry " << text.toStdString();
    }

    qint32 brahms = 0, bach = 0, period = 0, form = 0, empty = 0, romantic = 0, baroque = 0, fugue = 0;
};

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
        const char *n;
    } kinds[] = {{"Cps", "Composers", "c", "1"}, {"Pfr", "Performers", "p", "2"},
                 {"Rec", "Recordings", "Recordings", "3"}, {"UserDef", "Custom", "User", "4"}};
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
    QSize closedSize;
    {
        auto w = open();
        auto *split = w->findChild<Splitter *>(QStringLiteral("picToSplit"));
        ASSERT_TRUE(split);
        EXPECT_EQ(split->SplitterPos(), 40);
        // Never smaller than 7700 by 5600 twips.
        w->resize(100, 100);
        EXPECT_GE(w->width(), twipsToPx(7700));
        EXPECT_GE(w->height(), twipsToPx(5600));
        w->resize(w->minimumWidth() + 120, w->minimumHeight() + 80);
        closedSize = w->size();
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
    w->clickNode(w->node(subKey(romantic)));
    EXPECT_EQ(w->list()->count(), 0);
    // Another kind's node of the same text lists its own contents.
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    EXPECT_EQ(w->listTag(), QStringLiteral("Glo"));
    EXPECT_EQ(w->list()->count(), 2);
    w->clickNode(w->node(QStringLiteral("2#Glo")));
    EXPECT_EQ(w->listTag(), QStringLiteral("Glo"));
    EXPECT_EQ(w->list()->count(), 0);
}

TEST_F(ClassWindowContents, TheGlobalViewHasACellPerCategoryAndEveryItem)
{
    rows.join(fugue, bach); // an older catalogue's repeated row shows once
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
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Abel|||"), QStringLiteral("Bach, Johann Sebastian||Chorale Fugue |Baroque "),
                                          QStringLiteral("Brahms, Johannes (1833-1897)|||Romantic ")}));
    EXPECT_EQ(w->list()->listModel()->row(1).id, bach);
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
        const char *node; // clicked in the tree: its list is shown
        bool list;        // the list is the active control, else the tree
        const char *entry; // selected in the list; nullptr for none
        QStringList on;
    } cases[] = {
        {"tree on a global view", "1#Glo", false, nullptr, {"mnuFileReport"}},
        {"tree on Categories", "1#Cat", false, nullptr, {"mnuCatNewCat", "mnuFileReport"}},
        {"tree on a category", "category", false, nullptr,
         {"mnuCatRenameCat", "mnuCatRemoveCat", "mnuCatNewSubCat", "mnuFileReport"}},
        {"tree on an empty category", "empty", false, nullptr, {"mnuCatRenameCat", "mnuCatRemoveCat", "mnuCatNewSubCat"}},
        {"tree on a sub-category", "sub", false, nullptr, {"mnuCatRenameSubCat", "mnuCatRemoveSubCat", "mnuFileReport"}},
        {"list of categories", "1#Cat", true, "Form",
         {"mnuCatNewCat", "mnuCatRenameCat", "mnuCatRemoveCat", "mnuFileReport"}},
        {"list of categories, none selected", "1#Cat", true, nullptr, {"mnuCatNewCat", "mnuFileReport"}},
        {"list of sub-categories", "category", true, "Baroque",
         {"mnuCatNewSubCat", "mnuCatRenameSubCat", "mnuCatRemoveSubCat", "mnuFileReport"}},
        {"list of a kind", "Cps", true, "Categories", {"mnuFileReport"}},
        {"list of items", "sub", true, "Brahms Johannes (1833-1897)", {"mnuItemsClassify", "mnuFileReport"}},
        {"global view", "1#Glo", true, nullptr, {"mnuItemsClassify", "mnuFileReport"}},
    };
    auto w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString key = QString::fromLatin1(c.node);
        if (key == QLatin1String("category"))
            key = catKey(period);
        else if (key == QLatin1String("empty"))
            key = catKey(empty);
        else if (key == QLatin1String("sub"))
            key = subKey(romantic);
        w->tree()->setCurrentItem(w->node(key));
        w->ShowNodeList(w->node(key));
        focus(*w, c.list ? static_cast<QWidget *>(w->list()) : w->tree());
        if (c.entry)
            selectEntry(*w, QString::fromLatin1(c.entry));
        else
            w->list()->selectionModel()->clearSelection();
        EXPECT_EQ(enabled(*w), c.on);
    }
}

TEST_F(ClassWindowContents, NewCategoriesAndSubCategoriesAreCheckedAddedAndListed)
{
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Cat")));
    focus(*w, w->tree());
    auto *newCat = w->findChild<QAction *>(QStringLiteral("mnuCatNewCat"));
    editors.names = {QStringLiteral("Country")};
    w->EnableCatMenu(); // as the menu does when it opens
    newCat->trigger();
    ASSERT_EQ(editors.asked.size(), 1);
    const InputBoxArgs &a = editors.asked[0];
    EXPECT_EQ(a.title, QStringLiteral("  New category"));
    EXPECT_EQ(a.message, QStringLiteral("Category name"));
    EXPECT_EQ(a.length, 50);
    EXPECT_TRUE(a.initialText.isEmpty());
    EXPECT_EQ(a.symbol, QStringLiteral("Class"));
    EXPECT_EQ(a.symbolText, QStringLiteral("Add a new category"));
    EXPECT_FALSE(a.okEnabled);
    const qint32 country = rows.count(QStringLiteral("SELECT CpsClassID FROM CpsClass WHERE CpsClassName = 'Country'"));
    ASSERT_GT(country, 0);
    QTreeWidgetItem *node = w->node(catKey(country));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->parent(), w->node(QStringLiteral("1#Cat")));
    EXPECT_EQ(node->data(0, LvTagRole).toString(), QStringLiteral("2#Cps"));
    EXPECT_EQ(w->tree()->currentItem(), node);
    EXPECT_EQ(w->currentNode(), w->node(QStringLiteral("1#Cat")));
    EXPECT_TRUE(listTexts(*w).contains(QStringLiteral("Country")));
    EXPECT_EQ(header(*w), QStringLiteral("Categories (4)"));
    EXPECT_TRUE(w->changed());

    // A taken name, whatever its letter case, is refused with the name typed; cancel asks nothing more.
    focus(*w, w->tree());
    w->tree()->setCurrentItem(w->node(QStringLiteral("1#Cat")));
    editors.names = {QStringLiteral("period")};
    w->EnableCatMenu();
    newCat->trigger();
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("period alredy exists!")});
    EXPECT_EQ(ui->shown().last().icon, MsgIcon::Exclamation);
    newCat->trigger();
    EXPECT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsClass")), 4);
    EXPECT_EQ(w->node(QStringLiteral("1#Cat"))->childCount(), 4);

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
    w->tree()->setCurrentItem(w->node(catKey(period)));
    editors.names = {QStringLiteral("PERIOD")};
    QTest::keyClick(w->tree(), Qt::Key_F2);
    EXPECT_EQ(editors.asked.last().title, QStringLiteral("  Rename category"));
    EXPECT_EQ(editors.asked.last().initialText, QStringLiteral("Period"));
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
    editors.names = {QStringLiteral("romantic")};
    w->RenameSubCategory();
    EXPECT_EQ(editors.asked.last().title, QStringLiteral("  Rename sub-category"));
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("romantic alredy exists!")});
    EXPECT_EQ(w->node(subKey(baroque))->text(0), QStringLiteral("Baroque"));
    // Keys on the entries of a kind's list do nothing.
    w->clickNode(w->rootNode(QStringLiteral("Cps")));
    focus(*w, w->list());
    selectEntry(*w, QStringLiteral("Categories"));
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
    w->tree()->setCurrentItem(w->node(catKey(period)));
    ui->answerMessage(MsgResult::Cancel);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Do you want to delete Period?"));
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Deleting category"));
    EXPECT_EQ(ui->shown()[0].icon, MsgIcon::Question);
    EXPECT_TRUE(w->node(catKey(period)));
    EXPECT_EQ(rows.joins().size(), 3);

    ui->answerMessage(MsgResult::Ok);
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    EXPECT_FALSE(w->node(catKey(period)));
    EXPECT_FALSE(w->node(subKey(romantic)));
    EXPECT_EQ(w->currentNode(), nullptr);
    EXPECT_EQ(w->tree()->currentItem(), nullptr);
    EXPECT_EQ(w->list()->count(), 0);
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
    FakeCardWindow card(QStringLiteral("frmItem"), CardKey(bach, QStringLiteral("Cps")));
    FakeCardWindow otherKind(QStringLiteral("frmItem"), CardKey(bach, QStringLiteral("Pfr")));
    FakeCardWindow work(QStringLiteral("frmWork"), CardKey(bach, QStringLiteral("Cps")));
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
    EXPECT_EQ(rows.count(QStringLiteral("SELECT COUNT(*) FROM CpsSubCatJoin WHERE CpsID = ?"), {brahms}), 2);
    EXPECT_EQ(w->list()->count(), 1);
}

TEST_F(ClassWindowContents, ClassifyingFromTheGlobalViewRewritesThatRowOnly)
{
    FakeCardWindow card(QStringLiteral("frmItem"), CardKey(brahms, QStringLiteral("Cps")));
    auto w = open();
    w->clickNode(w->node(QStringLiteral("1#Glo")));
    focus(*w, w->list());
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
    EXPECT_EQ(listTexts(*w), (QStringList{QStringLiteral("Brahms, Johannes (1833-1897)||Fugue |Baroque Romantic "),
                                          before[1]}));
    EXPECT_EQ(card.reloads, 1);

    // Every tick cleared: the cells empty, the name stays.
    scripts.on(QStringLiteral("frmClassItem"), [](QDialog &d) {
        auto *lv = d.findChild<QTreeWidget *>(QStringLiteral("LV"));
        for (const char *s : {"Fugue", "Baroque", "Romantic"})
            tick(*lv, QString::fromLatin1(s), false);
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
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
    EXPECT_EQ(rows.joins().size(), 3);
    EXPECT_EQ(card.reloads, 0);
    EXPECT_FALSE(w->changed());
}

TEST_F(ClassWindowContents, AnItemDeletedWhileListedIsToldAndDropped)
{
    auto w = open();
    w->clickNode(w->node(subKey(romantic)));
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {brahms});
    focus(*w, w->list());
    w->list()->selectById(brahms);
    ModalScripts scripts;
    w->ClassifySelectedItem();
    EXPECT_EQ(scripts.runs(), 0);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Brahms Johannes (1833-1897) is no longer in the catalogue.")});
    EXPECT_EQ(w->list()->count(), 0);
}

TEST_F(ClassWindowContents, ClosingAfterAChangeReloadsTheMainWindowsBrowsePane)
{
    {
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

TEST_F(ClassWindowTest, AnUnreadableTableGivesOneMessageAndTheOtherKindsStillShow)
{
    rows.subCategory(rows.category(QStringLiteral("Period")), QStringLiteral("Baroque"));
    cn.exec(QStringLiteral("DROP TABLE PfrSubCat"));
    cn.exec(QStringLiteral("DROP TABLE RecClass"));
    auto w = open();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("The categories could not be read.\r\nDatabase error #")));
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
        QTest::mouseClick(w->tree()->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, w->tree()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(w->tree()->viewport(), &context);
    };
    rightClick(w->node(catKey(form)));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(w->currentNode(), w->node(catKey(period)));
    EXPECT_EQ(w->tree()->currentItem(), w->node(catKey(period)));
    EXPECT_EQ(header(*w), QStringLiteral("Period (2)"));
    rightClick(w->node(catKey(period)));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("mnuCatNewSubCat"))->isEnabled());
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

TEST_F(ClassWindowContents, TheReportListsWhatTheListShows)
{
    RecordingDesktop desktop;
    setDesktop(&desktop);
    WorkFolder = programFile(QStringLiteral("work"));
    QDir().mkpath(WorkFolder);
    auto w = open();
    w->clickNode(w->node(subKey(romantic)));
    focus(*w, w->list());
    w->list()->selectRow(0);
    w->ClassListReport();
    QFile page(WorkFolder + QStringLiteral("/report.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Classifications")));
    EXPECT_TRUE(html.contains(QStringLiteral("Composers: Romantic")));
    EXPECT_TRUE(html.contains(QStringLiteral("Brahms Johannes (1833-1897)")));
    EXPECT_EQ(desktop.opened.size(), 1);
    setDesktop(nullptr);
    WorkFolder.clear();
}


// The real main window: its browse pane follows what the window changed once the window closes.
TEST_F(ClassWindowContents, TheMainWindowsBrowsePaneFollowsAfterTheWindowCloses)
{
    auto *frame = new MDI;
    frame->show();
    frame->switchView(2);
    auto *tv = frame->findChild<QTreeWidget *>(QStringLiteral("TV"));
    auto *lv1 = frame->findChild<ItemListView *>(QStringLiteral("LV1"));
    ASSERT_TRUE(tv && lv1);
    const auto paneNode = [tv](const QString &text) -> QTreeWidgetItem * {
        const QList<QTreeWidgetItem *> found = tv->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    ASSERT_TRUE(paneNode(QStringLiteral("Baroque")));
    emit tv->itemClicked(paneNode(QStringLiteral("Baroque")), 0);
    ASSERT_EQ(lv1->count(), 1);

    {
        // Brahms joins Baroque; Fugue goes with its category.
        auto w = open();
        w->clickNode(w->node(subKey(baroque)));
        focus(*w, w->list());
        ModalScripts scripts;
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
        ui->answerMessage(MsgResult::Ok);
        w->DeleteCategory();
        // Nothing reaches the pane before the window closes.
        EXPECT_TRUE(paneNode(QStringLiteral("Fugue")));
        w->close();
    }
    EXPECT_FALSE(paneNode(QStringLiteral("Fugue")));
    EXPECT_FALSE(paneNode(QStringLiteral("Form")));
    EXPECT_EQ(tv->currentItem(), paneNode(QStringLiteral("Baroque")));
    EXPECT_EQ(lv1->count(), 2);

    // A shown sub-category that is gone leaves the list empty.
    emit tv->itemClicked(paneNode(QStringLiteral("Romantic")), 0);
    ClassTables(cn).DeleteSubCategory(QStringLiteral("Cps"), romantic);
    frame->ReloadBrowsePane();
    EXPECT_FALSE(paneNode(QStringLiteral("Romantic")));
    EXPECT_EQ(lv1->count(), 0);
    delete frame;
}

} // namespace
} // namespace vl::test
