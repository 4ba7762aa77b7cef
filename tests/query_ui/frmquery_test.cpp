#include "query/ui/frmquery.h"

#include "core/globals.h"
#include "core/ui/formregistry.h"
#include "core/ui/itemlistview.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "html/clsreport.h"
#include "html/reportfixture.h"
#include "platform/desktop/idesktop.h"
#include "query/querycatalogue.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/recordingmainwindow.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// A main window that records the tabs of its child windows.
class TabMainWindow : public RecordingMainWindow
{
public:
    // Joins the three arguments with slashes, so one string comparison checks them all:
    // "Query/Query/Report" is caption, tag and icon.
    void AddWindowTab(const QString &caption, const QString &tag, const QString &icon) override
    {
        tabs << caption + QLatin1Char('/') + tag + QLatin1Char('/') + icon;
    }
    void RimuoviTab(const QString &tag) override { removed << tag; }
    QStringList tabs;
    QStringList removed;
};

// Opens query windows through the program's launcher, as the main window's command does.
class QueryWindowFactory : public RecordingWindowFactory
{
public:
    // The count shows whether a second OpenFormQuery came this far or was answered by the window
    // already open.
    void query() override
    {
        ++made;
        openQueryWindow(nullptr);
    }
    int made = 0;
};

class QueryWindowTest : public MainWindowTest, protected WidgetFinder
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The media test relies on this folder: theme.mp3 is there, while the file of the other
        // entry is not.
        db.fill(programFile(QStringLiteral("media")));
        // The registry, main window and desktop are set for the whole process and must be in place
        // before a test opens a window.
        setWindowRegistry(&FormRegistry::instance());
        setMainWindow(&main);
        setDesktop(&desktop);
        // The first entry is empty, so "C major" has index 1 and "C minor" index 2.
        WKeyNames = QStringList{QString(), QStringLiteral("C major"), QStringLiteral("C minor")};
    }
    void TearDown() override
    {
        // The windows go first, while the main window is still set, because a closing query window
        // asks it to remove its tab. topLevelWidgets() returns its own list, so deleting windows
        // does not disturb the loop.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmQuery *>(w))
                delete w;
        WKeyNames.clear();
        // The desktop and main window are members of this fixture. Left set, the pointers would
        // dangle as soon as the test object is destroyed.
        setDesktop(nullptr);
        setMainWindow(nullptr);
        setWindowRegistry(nullptr);
        MainWindowTest::TearDown();
    }
    // The caller need not delete the window, since TearDown looks for query windows among the
    // top-level widgets.
    frmQuery *open()
    {
        auto *w = new frmQuery;
        w->show();
        return w;
    }
    // Clicks the place where the node is painted, as a user would. A node under a closed parent or
    // outside the view has no usable rectangle, so the parent is expanded and the node scrolled to
    // before its place is taken. Just the direct parent is opened. A key that is not found ends
    // this helper, not the test that called it.
    static void clickNode(frmQuery &w, const QString &key)
    {
        QTreeWidgetItem *node = w.node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        if (node->parent())
            node->parent()->setExpanded(true);
        w.tree()->scrollToItem(node);
        const QRect r = w.tree()->visualItemRect(node);
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void clickRow(ItemListView *lv, int row, Qt::KeyboardModifiers mods = {})
    {
        const QRect r = lv->visualRect(lv->model()->index(row, 0));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, mods, r.center());
    }
    // A real double-click begins with a single click, so in the value list this also chooses the
    // value. The cell is measured again after that click, because the click may have changed the
    // layout.
    static void doubleClickRow(ItemListView *lv, int row)
    {
        clickRow(lv, row);
        const QRect r = lv->visualRect(lv->model()->index(row, 0));
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Takes column 0 in the present row order, so comparing the result checks sorting as well as
    // content.
    static QStringList firstTexts(const ItemListView *lv)
    {
        QStringList out;
        for (int r = 0; r < lv->count(); ++r)
            out << lv->listModel()->row(r).text(0);
        return out;
    }
    static QStringList headers(const ItemListView *lv)
    {
        QStringList out;
        for (int c = 0; c < lv->listModel()->columnCount(); ++c)
            out << lv->listModel()->headerText(c);
        return out;
    }
    // Gives the first row whose text is exactly this, or -1 when there is none. Rows with equal
    // texts need a loop of their own, as in the test of the chosen value's marking.
    static int rowOf(const ItemListView *lv, const QString &text)
    {
        return static_cast<int>(firstTexts(lv).indexOf(text));
    }

    QueryCatalogue db{cn};
    QueryWindowFactory factory;
    TabMainWindow main;
    RecordingDesktop desktop;
};

TEST_F(QueryWindowTest, OpensOnceWithItsTabAndAnUntouchedTree)
{
    // The second call must find the open window: one window made and one tab added, not two.
    OpenFormQuery();
    OpenFormQuery();
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(main.tabs, (QStringList{u"Query/Query/Report"_s}));
    frmQuery *w = nullptr;
    // The launcher made the window and returned no pointer, so it is looked up among the top-level
    // widgets.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *q = qobject_cast<frmQuery *>(t))
            w = q;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Query and Reports"));
    EXPECT_EQ(w->tree()->topLevelItemCount(), 10);
    EXPECT_TRUE(w->node(QStringLiteral("1#R"))->isExpanded());
    EXPECT_FALSE(w->node(QStringLiteral("2#R"))->isExpanded());
    EXPECT_FALSE(w->IsCriterionNodeSelected());
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_TRUE(w->option(0)->isChecked());
    EXPECT_FALSE(w->searchBox()->isEnabled());
    EXPECT_FALSE(w->button(2)->isEnabled());
    // Filter with no criterion chosen changes nothing.
    QTest::mouseClick(w->option(1), Qt::LeftButton);
    EXPECT_FALSE(w->searchBox()->isEnabled());
    EXPECT_TRUE(w->option(0)->isChecked());
    // The tab has to be removed by the tag it was added with, "Query", or it would outlive its
    // window.
    w->close();
    EXPECT_EQ(main.removed, (QStringList{u"Query"_s}));
}

TEST_F(QueryWindowTest, DirectCriterionFillsTheSingleListAndTheFilterNarrowsIt)
{
    frmQuery *w = open();
    // This criterion has no values to choose from, so its rows go straight to lv1 and the pair of
    // value lists stays hidden.
    clickNode(*w, QStringLiteral("10#C"));
    EXPECT_FALSE(w->valueListsShown());
    EXPECT_EQ(w->lv1()->Tag(), QStringLiteral("10#C"));
    EXPECT_EQ(headers(w->lv1()), (QStringList{u"Composer"_s, u"Born / Dead"_s}));
    EXPECT_EQ(firstTexts(w->lv1()),
              (QStringList{u"Brahms Johannes"_s, u"Dvořák Antonín"_s, u"Mozart"_s, u"O'Brien Pat"_s}));
    // The report follows the criterion: LV1 for a direct one, LV3 for one with values.
    EXPECT_EQ(w->reportTarget(), QStringLiteral("LV1"));

    // With a criterion chosen, the filter option now takes effect and opens the search box.
    QTest::mouseClick(w->option(1), Qt::LeftButton);
    ASSERT_TRUE(w->searchBox()->isEnabled());
    // One character is too short to filter by, and blanks around it do not count. Three are
    // enough.
    type(*w, QStringLiteral("txtSearch"), QStringLiteral("o"));
    EXPECT_FALSE(w->button(2)->isEnabled());
    type(*w, QStringLiteral("txtSearch"), QStringLiteral(" o "));
    EXPECT_FALSE(w->button(2)->isEnabled()) << "one character between blanks";
    type(*w, QStringLiteral("txtSearch"), QStringLiteral("dvo"));
    EXPECT_TRUE(w->button(2)->isEnabled());
    QTest::keyClick(w->searchBox(), Qt::Key_Return);
    // Case does not matter: "dvo" finds "Dvořák Antonín" and drops the other three.
    EXPECT_EQ(firstTexts(w->lv1()), (QStringList{u"Dvořák Antonín"_s}));
    EXPECT_EQ(w->searchBox()->text(), QStringLiteral("dvo")) << "Enter reaches the list, not the box";
    EXPECT_TRUE(w->filterApplied());

    // A quote is only a quote.
    type(*w, QStringLiteral("txtSearch"), QStringLiteral("o'b"));
    // A quote that ended the text inside the query would make it fail. The result also shows that
    // a new filter starts from the full list, because O'Brien was not among the rows left by
    // "dvo".
    click(*w, QStringLiteral("cmdArr(2)"));
    EXPECT_EQ(firstTexts(w->lv1()), (QStringList{u"O'Brien Pat"_s}));

    // All lists everything again and empties the box.
    QTest::mouseClick(w->option(0), Qt::LeftButton);
    // The four rows are the ones listed before the first filter.
    EXPECT_EQ(w->lv1()->count(), 4);
    EXPECT_TRUE(w->searchBox()->text().isEmpty());
    EXPECT_FALSE(w->searchBox()->isEnabled());
    EXPECT_FALSE(w->filterApplied());
}

TEST_F(QueryWindowTest, AnotherCriterionStartsUnfiltered)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("10#C"));
    QTest::mouseClick(w->option(1), Qt::LeftButton);
    type(*w, QStringLiteral("txtSearch"), QStringLiteral("bra"));
    click(*w, QStringLiteral("cmdArr(2)"));
    // Makes sure that the filter has worked; otherwise the unfiltered list below would prove
    // nothing.
    ASSERT_EQ(w->lv1()->count(), 1);
    // The new criterion shows its values in lv2. All four are there, so "bra" was not carried
    // over.
    clickNode(*w, QStringLiteral("33#C"));
    EXPECT_TRUE(w->option(0)->isChecked());
    EXPECT_TRUE(w->searchBox()->text().isEmpty());
    EXPECT_EQ(w->lv2()->count(), 4);
    EXPECT_TRUE(w->valueListsShown());
    // The same criterion again keeps the option and its text.
    QTest::mouseClick(w->option(1), Qt::LeftButton);
    type(*w, QStringLiteral("txtSearch"), QStringLiteral("moz"));
    // The text was typed but the filter button was not pressed. Clicking the same node reads the
    // list again and applies the text, which leaves Mozart alone.
    clickNode(*w, QStringLiteral("33#C"));
    EXPECT_TRUE(w->option(1)->isChecked());
    EXPECT_EQ(firstTexts(w->lv2()), (QStringList{u"Mozart"_s}));
}

TEST_F(QueryWindowTest, ValueClickListsItsItemsAndMarksTheValue)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("33#C"));
    EXPECT_EQ(w->lv2()->Tag(), QStringLiteral("33#C"));
    // The result list has its headers as soon as the criterion is chosen, before any value gives
    // it rows.
    EXPECT_EQ(headers(w->lv3()), (QStringList{u"Recording"_s, u"Label"_s, u"Prod. Nbr"_s, u"Support"_s, u"Source"_s,
                                              u"Rating"_s, u"Notes"_s}));
    EXPECT_EQ(w->lv3()->count(), 0);
    EXPECT_EQ(w->reportTarget(), QStringLiteral("LV3"));

    clickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Brahms Johannes")));
    // Mozart Live also belongs to Brahms, so it appears under both values in this test.
    EXPECT_EQ(firstTexts(w->lv3()), (QStringList{u"Brahms Sonatas"_s, u"Mozart Live"_s}));
    EXPECT_TRUE(w->lv3()->isVisible());
    // The window must take input again once the result list is filled.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->chosenValueRow(), 0);

    // A second value: the first turns back, the second blue; Enter works as a click.
    w->lv2()->setCurrentIndex(w->lv2()->model()->index(rowOf(w->lv2(), QStringLiteral("Mozart")), 0));
    // Mozart was made current without a mouse click, so it is Return that has to carry the choice.
    QTest::keyClick(w->lv2(), Qt::Key_Return);
    EXPECT_EQ(firstTexts(w->lv3()), (QStringList{u"Mozart Live"_s}));
    EXPECT_EQ(w->chosenValueRow(), rowOf(w->lv2(), QStringLiteral("Mozart")));
    EXPECT_TRUE(factory.opened.isEmpty()) << "Enter in the value list chooses, it opens nothing";
}

// Rows in the value list painted in the chosen value's blue.
QList<int> bluePaintedRows(ItemListView &lv)
{
    // Looks at painted pixels, so it checks what the user sees and not what the model holds.
    // visualRect counts in viewport coordinates, which match those of the image at a device pixel
    // ratio of 1. A row outside the picture counts as not blue.
    const QImage shot = lv.viewport()->grab().toImage();
    QList<int> out;
    for (int r = 0; r < lv.count(); ++r) {
        // Joins the first and last cells, so that the whole width of the row is searched.
        const QRect row = lv.visualRect(lv.model()->index(r, 0))
                              .united(lv.visualRect(lv.model()->index(r, lv.model()->columnCount() - 1)));
        bool blue = false;
        for (int y = row.top(); y <= row.bottom() && !blue; ++y)
            for (int x = row.left(); x <= row.right() && !blue; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Strong blue with hardly any red or green: (0, 0, 255) passes, while black text
                // fails on blue and a white ground on red and green. One such pixel is enough to
                // count the row.
                blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        if (blue)
            out << r;
    }
    return out;
}

// A custom item is listed once for each of its sub-categories, all rows of one id: the chosen one alone is
// marked.
TEST_F(QueryWindowTest, TheChosenValueIsMarkedOnItsOwnRowOnly)
{
    // Puts the concert into a further sub-category, which gives it the two rows that the test asks
    // for below.
    const qint32 studioSub =
        db.ins(QStringLiteral("UserDefSubCat"), {QStringLiteral("UserDefSubCatName"), QStringLiteral("UserDefClassID")},
               {QStringLiteral("Studio"), db.events});
    db.ins(QStringLiteral("UserDefSubCatJoin"), {QStringLiteral("UserDefSubCatID"), QStringLiteral("UserDefID")},
           {studioSub, db.concert});
    frmQuery *w = open();
    // Leaves plenty of room, because only rows inside the viewport can be found in the picture.
    w->resize(1200, 700);
    for (const char *criterion : {"43#C", "84#C"}) {
        SCOPED_TRACE(criterion);
        clickNode(*w, QString::fromLatin1(criterion));
        QList<int> concert;
        for (int r = 0; r < w->lv2()->count(); ++r)
            if (w->lv2()->listModel()->row(r).text(0) == QStringLiteral("Concert 1999"))
                concert << r;
        ASSERT_EQ(concert.size(), 2);
        // Takes the second of the two rows on purpose: a lookup by id would stop at the first and
        // mark the wrong one.
        clickRow(w->lv2(), concert[1]);
        EXPECT_EQ(w->chosenValueRow(), concert[1]);
        // The selection paints its own colours; without it the marking shows.
        w->lv2()->clearSelection();
        // An exact list, so a mark on the first concert row would fail as well.
        EXPECT_EQ(bluePaintedRows(*w->lv2()), QList<int>{concert[1]});
    }
}

TEST_F(QueryWindowTest, DoubleClickOpensCardsOnlyForCardRows)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("12#C"));
    clickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Kremer Gidon")));
    ASSERT_EQ(w->lv3()->count(), 3);
    // Under this criterion the result rows stand for composers and the value rows for performers,
    // so the same gesture opens two kinds of card.
    doubleClickRow(w->lv3(), 0);
    doubleClickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Argerich Martha")));
    clickNode(*w, QStringLiteral("32#C"));
    doubleClickRow(w->lv2(), 0); // a label: nothing
    clickNode(*w, QStringLiteral("51#C"));
    clickRow(w->lv2(), 0);
    doubleClickRow(w->lv3(), 0); // a work: nothing
    clickNode(*w, QStringLiteral("40#C"));
    // A direct criterion opens cards too, here from lv1.
    doubleClickRow(w->lv1(), 0);
    // Compares the full record in order, so a card opened by the label or the work would show up
    // as an extra entry. An entry is the id, a "#" and the kind of card.
    EXPECT_EQ(factory.opened,
              (QStringList{QStringLiteral("%1#Cps").arg(db.brahms), QStringLiteral("%1#Pfr").arg(db.argerich),
                           QStringLiteral("%1#UserDef").arg(db.concert)}));
}

TEST_F(QueryWindowTest, MediaRowsOpenOnlyFilesThatAreThere)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("80#C"));
    ASSERT_EQ(firstTexts(w->lv1()), (QStringList{u"Old"_s, u"Theme"_s}));
    // The icon tells whether the file was found: "Dummy" for a missing one, "Media" for one that
    // is there.
    EXPECT_EQ(w->rowIcon(w->lv1(), 0), QStringLiteral("Dummy"));
    EXPECT_EQ(w->rowIcon(w->lv1(), 1), QStringLiteral("Media"));
    doubleClickRow(w->lv1(), 0);
    EXPECT_TRUE(desktop.opened.isEmpty());
    doubleClickRow(w->lv1(), 1);
    ASSERT_EQ(desktop.opened.size(), 1);
    // The desktop receives a URL, which is turned back into a path for the comparison.
    EXPECT_EQ(desktop.opened[0].toLocalFile(), programFile(QStringLiteral("media/theme.mp3")));
    // A file gone since the list was read is not handed over; its row turns into a missing one.
    QFile::remove(programFile(QStringLiteral("media/theme.mp3")));
    doubleClickRow(w->lv1(), 1);
    // Still the one opening from before, so the file is looked for at the double-click and the
    // icon from reading the list is not relied on.
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(w->rowIcon(w->lv1(), 1), QStringLiteral("Dummy"));
}

TEST_F(QueryWindowTest, RightClickNeitherSwitchesNorHoldsTheNextClick)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("10#C"));
    ASSERT_EQ(w->lv1()->Tag(), QStringLiteral("10#C"));
    QTreeWidgetItem *other = w->node(QStringLiteral("12#C"));
    // Sent straight to the node's place without scrolling or expanding, so 12#C must already be on
    // view.
    QTest::mouseClick(w->tree()->viewport(), Qt::RightButton, {}, w->tree()->visualItemRect(other).center());
    EXPECT_FALSE(w->valueListsShown());
    // The current node has to stay too, or the tree would point to a criterion other than the one
    // listed.
    EXPECT_EQ(w->tree()->currentItem(), w->node(QStringLiteral("10#C")));
    clickNode(*w, QStringLiteral("12#C"));
    EXPECT_TRUE(w->valueListsShown());
    EXPECT_EQ(w->lv2()->Tag(), QStringLiteral("12#C"));
}

TEST_F(QueryWindowTest, RootEmptiesTheListsAndKeepsTheirHeaders)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("12#C"));
    // Chooses a value first, so that the root has a result list to empty.
    clickRow(w->lv2(), 0);
    clickNode(*w, QStringLiteral("2#R"));
    EXPECT_EQ(w->lv2()->count(), 0);
    EXPECT_EQ(w->lv3()->count(), 0);
    EXPECT_TRUE(w->valueListsShown());
    // These are the result headers of 12#C, the criterion shown before the root was clicked.
    EXPECT_EQ(headers(w->lv3()), (QStringList{u"Composer"_s, u"Born / Dead"_s, u"Work"_s, u"Opus"_s}));
}

TEST_F(QueryWindowTest, SelectionCountAndNumericColumn)
{
    frmQuery *w = open();
    clickNode(*w, QStringLiteral("53#C"));
    clickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Brahms Sonatas")));
    // Numbers are ordered by value here; as text, "10" would come before "2".
    ASSERT_EQ(firstTexts(w->lv3()), (QStringList{u"2"_s, u"10"_s}));
    w->lv3()->sortLvColumn(0);
    w->lv3()->sortLvColumn(0);
    const QStringList sorted = firstTexts(w->lv3());
    EXPECT_TRUE(sorted == QStringList({u"2"_s, u"10"_s}) || sorted == QStringList({u"10"_s, u"2"_s}));
    EXPECT_NE(w->lv3()->listModel()->sortColumn(), -1);
    clickRow(w->lv3(), 0);
    // A single selected row is not counted in the status text; the count appears from two on.
    EXPECT_TRUE(w->statusText().isEmpty());
    clickRow(w->lv3(), 1, Qt::ControlModifier);
    EXPECT_EQ(w->statusText(), QStringLiteral("Selected items: 2"));
    // The tip names the row clicked last and counts from 1, so row 1 is "Item #2".
    EXPECT_EQ(w->lv3()->toolTip(), QStringLiteral("Item #2"));
}

TEST_F(QueryWindowTest, AFailingListSaysSo)
{
    frmQuery *w = open();
    // The table is dropped after the window has opened, so the failure comes from reading the list
    // and not from building the window.
    cn.exec(QStringLiteral("DROP TABLE Personages"));
    clickNode(*w, QStringLiteral("90#C"));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(QStringLiteral("The list could not be read.")))
        << ui->messages()[0].toStdString();
    // After the failure the list is empty but still set up for the new criterion, with its headers
    // and report target, and the window is usable.
    EXPECT_EQ(w->lv1()->count(), 0);
    EXPECT_EQ(w->reportTarget(), QStringLiteral("LV1"));
    EXPECT_EQ(headers(w->lv1()), (QStringList{u"Name"_s, u"Work"_s, u"Composer"_s}));
    EXPECT_TRUE(w->isEnabled());
    // A result list that fails says so too.
    clickNode(*w, QStringLiteral("91#C"));
    // The values can still be read without the dropped table; the failure comes with the items of
    // the chosen value and brings the total to two messages.
    clickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Kremer Gidon")));
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(w->lv3()->isVisible());
}

class QueryReportTest : public QueryWindowTest
{
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        WorkFolder = programFile(QStringLiteral("work"));
        // The folder must exist before a report is printed.
        QDir().mkpath(WorkFolder);
        ReportSettings.TextFontSize = 10;
        ReportSettings.HeaderFontSize = 14;
        ReportSettings.BackgroundColor = 16766975;
        setReportDialogs(&dialogs);
        // Connects the window's report button to the report code, whose questions the scripted
        // dialogs answer.
        SetListReporter(RunListReport);
    }
    void TearDown() override
    {
        SetListReporter({});
        setReportDialogs(nullptr);
        WorkFolder.clear();
        QueryWindowTest::TearDown();
    }
    // Latin-1 turns every byte into one character, so plain ASCII text is found whatever else the
    // page holds. If the file cannot be opened the result is empty and the text checks fail.
    QString report() const
    {
        QFile f(clsReport::reportPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    ScriptedReportDialogs dialogs;
};

TEST_F(QueryReportTest, ReportPrintsTheListOnShowUnderItsCaption)
{
    frmQuery *w = open();
    // The button is pressed in three states. Without a criterion, and then without a value, it has
    // to stop before any dialog is asked.
    click(*w, QStringLiteral("cmdArr(1)"));
    EXPECT_EQ(dialogs.checksAsked, 0) << "no criterion yet";
    clickNode(*w, QStringLiteral("26#C"));
    click(*w, QStringLiteral("cmdArr(1)"));
    EXPECT_EQ(dialogs.checksAsked, 0) << "no value chosen yet";
    clickRow(w->lv2(), rowOf(w->lv2(), QStringLiteral("Rusalka")));
    click(*w, QStringLiteral("cmdArr(1)"));
    EXPECT_EQ(dialogs.checksAsked, 1);
    EXPECT_EQ(w->reportTitle(), QStringLiteral("Performers on personages"));
    // The chosen value's columns become subtitles, one for each, as heading and text.
    EXPECT_EQ(w->reportSubTitles(),
              (QStringList{u"Personage: Rusalka"_s, u"Work: Rusalka"_s, u"Composer: Dvořák Antonín"_s}));
    const QString page = report();
    EXPECT_TRUE(page.contains(QStringLiteral("Performers on personages")));
    // The cell reads "Erato <&>". Printed raw, it would also break the strict HTML check that
    // follows.
    EXPECT_TRUE(page.contains(QStringLiteral("Erato &lt;&amp;&gt;"))) << "cells are escaped";
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));

    clickNode(*w, QStringLiteral("37b#C"));
    // This criterion is direct, so it prints with no value chosen. The single subtitle shows that
    // those of the Rusalka report are gone.
    click(*w, QStringLiteral("cmdArr(1)"));
    EXPECT_EQ(w->reportTitle(), QStringLiteral("Recordings without performers"));
    EXPECT_EQ(w->reportSubTitles(), (QStringList{u"Recordings"_s}));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
}

} // namespace
} // namespace vl::test
