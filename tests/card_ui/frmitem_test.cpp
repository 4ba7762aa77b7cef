/*
 * Opens real card windows through the fixture, works them with clicks, keys and card commands, and
 * reads the result from the widgets, the main window's event log, the part log or the database. A
 * card loads its item, its remembered panel and its parts while it opens, so rows, logo files and
 * part factories have to be in place before open() is called. Closing a card writes its view state
 * back and destroys it, so the tests copy what they need beforehand and open a new card to check
 * what was remembered. Four parameterised suites run one test body over tables of kinds, stored
 * panels, logos and list keys.
 */
#include "cardwindowtest.h"

#include "card/ui/cardlistview.h"
#include "core/cardcommands.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/splitter.h"
#include "items/iitemeditors.h"
#include "platform/values/twips.h"
#include "support/helpprobe.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vl;

namespace vl::test {
namespace {

// The captions start with two spaces, which belong to the window title only: the test cuts them
// off before it compares the rest with the heading inside the card.
struct KindCase
{
    const char *kind;
    const char *caption; // the window caption
    const char *tabIcon; // the icon key of its tab in the main window
    QStringList tabs;    // visible tabs, left to right
    QList<int> progress; // the positions of the main window's progress bar while it loads
};

class CardKinds : public CardWindowTest, public ::testing::WithParamInterface<KindCase>
{
protected:
    // Adds the item whose data the case's caption is built from, so the values here and in the
    // table of kinds must change together. A kind other than the first three gives a custom item,
    // which is how the UserDef case gets its row.
    qint32 addItem(const QString &kind)
    {
        if (kind == QLatin1String("Cps"))
            return addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"), QStringLiteral("1685-1750"));
        // Inserted column by column so that PfrB is set as well: the caption ends in "(1941 - ?)",
        // with a question mark in place of the missing second year.
        if (kind == QLatin1String("Pfr"))
            return insert(QStringLiteral("Pfr"),
                          {QStringLiteral("PfrLname"), QStringLiteral("PfrFname"), QStringLiteral("PfrB")},
                          {QStringLiteral("Argerich"), QStringLiteral("Martha"), QStringLiteral("1941")});
        if (kind == QLatin1String("Rec"))
            return addRecording(QStringLiteral("Goldberg Variations"));
        return addCustom(QStringLiteral("Wigmore Hall"));
    }
};

// Takes one card through its whole first life: opening, opening again, each of its tabs, and a
// click while the main window knows of no active child. The steps build on each other, as the
// panel left in front by one is the starting point of the next.
TEST_P(CardKinds, OpensOncePerItemWithItsHeaderTabsAndTheMainWindowsTab)
{
    const KindCase c = GetParam();
    const QString kind = QLatin1String(c.kind);
    const qint32 id = addItem(kind);
    // The tag joins id and kind, for example 5#Cps. It names the card both in the fixture's find()
    // and in the main window's tabs.
    const QString tag = QStringLiteral("%1#%2").arg(id).arg(kind);

    frmItem *card = open(id, kind);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), u"frmItem"_s);
    EXPECT_EQ(card->windowTitle(), QLatin1String(c.caption));
    EXPECT_EQ(child<QLabel>(*card, u"LabelUp"_s)->text(), QString::fromLatin1(c.caption).mid(2));
    EXPECT_EQ(visibleTabs(*card), c.tabs);
    // Checked before the second open(), so the list holds the positions of a single load.
    EXPECT_EQ(main.bar.values, c.progress);
    EXPECT_EQ(main.bar.max, 10);
    // The new row has no panel set by the test, so the card starts on Documents.
    EXPECT_EQ(card->Status(), u"Docs"_s);
    EXPECT_EQ(frontHost(*card)->objectName(), u"picArr(0)"_s);
    EXPECT_TRUE(main.events.contains(
        QStringLiteral("AddWindowTab %1|%2|%3").arg(card->ShortCaption(), tag, QString::fromLatin1(c.tabIcon))));

    // Opening it again brings the same window forward; no second tab.
    EXPECT_EQ(open(id, kind), card);
    EXPECT_EQ(cardCount(), 1);
    EXPECT_EQ(main.events.filter(QStringLiteral("AddWindowTab")).size(), 1);

    // Every tab it shows switches its panel, and the panel's host comes forward.
    const std::map<QString, std::pair<QString, QString>> panels = {
        {u"Documents"_s, {u"Docs"_s, u"picArr(0)"_s}},   {u"Works"_s, {u"Comp"_s, u"picArr(4)"_s}},
        {u"Recordings"_s, {u"Rec"_s, u"picArr(5)"_s}},   {u"Rec. contents"_s, {u"RecContents"_s, u"picArr(3)"_s}},
        {u"Media"_s, {u"Media"_s, u"picArr(1)"_s}},      {u"Web links"_s, {u"Web"_s, u"picArr(2)"_s}},
        {u"Relationships"_s, {u"Rel"_s, u"picArr(6)"_s}}};
    // Walking down from 6 makes each click a real change, because the card starts on Documents,
    // which is tab 0. It also ends on Documents, so the later click on tab 5 has to switch again
    // to reach the web links.
    for (int i = 6; i >= 0; --i) {
        auto *tab = card->findChild<QLabel *>(QStringLiteral("lblShow(%1)").arg(i));
        // A tab the kind lacks is hidden but still there. All seven labels must exist, since the
        // pointer is used without a check.
        if (tab->isHidden())
            continue;
        QTest::mouseClick(tab, Qt::LeftButton);
        // Looked up by the tab's text because tab and host numbers differ: Works is tab 1 but its
        // host is picArr(4). at() throws on a text that is not in the map, so a renamed tab fails
        // the test.
        const auto &[status, host] = panels.at(tab->text());
        EXPECT_EQ(card->Status(), status) << tab->text().toStdString();
        EXPECT_EQ(frontHost(*card)->objectName(), host) << tab->text().toStdString();
        // The number logged is the value of the CardPanel, so this also holds the panel values to
        // the order of the tab labels.
        EXPECT_EQ(main.events.last(), QStringLiteral("ShowPanel %1").arg(i));
    }

    // A main window that does not tell its active child: the card switches itself.
    main.active = nullptr;
    main.events.clear();
    clickLabel(*card, u"lblShow(5)"_s);
    EXPECT_EQ(card->Status(), u"Web"_s);
    EXPECT_TRUE(main.events.filter(u"ShowPanel"_s).isEmpty());
}

// Three kinds jump from position 5 straight to 10, while a recording goes through 6 to 9 as well
// because it has more to load; all four end by setting the bar back to 0. The lambda names each
// test after its kind, so the kinds must stay unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EachKind, CardKinds,
    ::testing::Values(KindCase{"Cps",
                               "  Johann Sebastian Bach     1685-1750",
                               "c",
                               {u"Documents"_s, u"Works"_s, u"Recordings"_s, u"Media"_s, u"Web links"_s,
                                u"Relationships"_s},
                               {0, 1, 2, 3, 4, 5, 10, 0}},
                      KindCase{"Pfr",
                               "  Martha Argerich  (1941 - ?)",
                               "p",
                               {u"Documents"_s, u"Recordings"_s, u"Media"_s, u"Web links"_s, u"Relationships"_s},
                               {0, 1, 2, 3, 4, 5, 10, 0}},
                      KindCase{"Rec",
                               "  Goldberg Variations",
                               "Recordings",
                               {u"Documents"_s, u"Rec. contents"_s, u"Media"_s, u"Web links"_s, u"Relationships"_s},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
                      KindCase{"UserDef",
                               "  Wigmore Hall",
                               "User",
                               {u"Documents"_s, u"Media"_s, u"Web links"_s, u"Relationships"_s},
                               {0, 1, 2, 3, 4, 5, 10, 0}}),
    [](const auto &testInfo) { return std::string(testInfo.param.kind); });

// A performer has neither Works nor Rec. contents, so two of the seven shapes are hidden. The five
// that are left must close up without holes.
TEST_F(CardWindowTest, TabsArePackedFromTheLeftWithTheirGap)
{
    frmItem *card = open(addPerformer(QStringLiteral("Gould")), QStringLiteral("Pfr"));
    ASSERT_TRUE(card);
    QList<int> lefts;
    for (int i = 0; i < 7; ++i)
        if (auto *s = card->findChild<QWidget *>(QStringLiteral("Shape(%1)").arg(i)); !s->isHidden())
            lefts << s->x();
    // The step is 1260 twips, which is 84 pixels at 15 twips to the pixel: the shapes start at 0,
    // 84, 168, 252 and 336.
    EXPECT_EQ(lefts, (QList<int>{0, twipsToPx(1260), twipsToPx(2520), twipsToPx(3780), twipsToPx(5040)}));
}

TEST_F(CardWindowTest, TellsTheMainWindowOfItsLoadActivationAndClosingInOrder)
{
    const qint32 id = addComposer(QStringLiteral("Bach"));
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    // Copied now, because the closing events are checked when the card no longer exists.
    const QString tag = card->formTag();
    QStringList expected = {u"UncheckMnuShow"_s,
                            u"CheckMnuShow"_s,
                            u"CheckMnuShow"_s,
                            u"EnableTbrsCard"_s,
                            u"ManageImagesDocsTextBox -1 -1"_s,
                            u"AttivaTab "_s + tag,
                            u"activated frmItem "_s + tag};
    // The lookahead keeps the events that do not begin with AddWindowTab, so this test says
    // nothing about when the tab is added; that it is added is checked with the kinds.
    const QStringList loaded = main.events.filter(QRegularExpression(u"^(?!AddWindowTab)"_s));
    EXPECT_EQ(loaded, expected);

    // From here on the log holds closing events only, which gives first() and last() their
    // meaning.
    main.events.clear();
    close(card);
    EXPECT_EQ(main.events.first(), u"DisableAllTbrButtons"_s);
    EXPECT_TRUE(main.events.contains(u"RimuoviTab "_s + tag));
    EXPECT_EQ(main.events.last(), u"closed frmItem "_s + tag);
    // indexOf() gives -1 for a missing entry, which would pass this comparison. The contains()
    // check above is what rules that out.
    EXPECT_LT(main.events.indexOf(u"RimuoviTab "_s + tag), main.events.indexOf(u"closed frmItem "_s + tag));
}

TEST_F(CardWindowTest, NamesAndTitlesAreShownAsPlainTextWithTheAmpersand)
{
    const qint32 id = addCustom(QStringLiteral("<b>Smith</b> & Sons <img src=x>"));
    frmItem *card = open(id, QStringLiteral("UserDef"));
    ASSERT_TRUE(card);
    auto *title = child<QLabel>(*card, u"LabelUp"_s);
    // A QLabel left on its automatic format would take this name for rich text and show "Smith" in
    // bold without its tags. The format is therefore checked as well as the text.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), u"<b>Smith</b> & Sons <img src=x>"_s);
    EXPECT_EQ(child<QLabel>(*card, u"LabelClass"_s)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(
        main.events.contains(QStringLiteral("AddWindowTab <b>Smith</b> & Sons <img src=x>|%1#UserDef|User").arg(id)));
}

// Hiding the panel does not move both parts equally: the hosts go from 4030 to 30 twips, the tabs
// from 4000 to 60. The second click has to bring back the first state, so the toggle can be used
// again and again.
TEST_F(CardWindowTest, TheSidePanelHidesAndShowsMovingTheHostsAndTheTabs)
{
    frmItem *card = open(addComposer(QStringLiteral("Bach")), QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    auto *hosts = card->findChild<QStackedWidget *>(u"picArr"_s);
    auto *tabs = child<QWidget>(*card, u"picShow"_s);
    auto *toggle = child<QLabel>(*card, u"LabelBar"_s);
    EXPECT_EQ(toggle->text(), u"Hide panel"_s);
    EXPECT_TRUE(card->Panel());
    EXPECT_EQ(hosts->x(), twipsToPx(4030));
    EXPECT_EQ(tabs->x(), twipsToPx(4000));
    EXPECT_EQ(child<QWidget>(*card, u"picUp"_s)->height(), twipsToPx(1700));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), u"Show panel"_s);
    EXPECT_FALSE(card->Panel());
    EXPECT_EQ(hosts->x(), twipsToPx(30));
    EXPECT_EQ(tabs->x(), twipsToPx(60));
    // The hosts behind the front one have the same size.
    for (int h = 0; h < 7; ++h)
        EXPECT_EQ(child<QWidget>(*card, QStringLiteral("picArr(%1)").arg(h))->size(), hosts->size()) << h;

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(toggle->text(), u"Hide panel"_s);
    EXPECT_EQ(hosts->x(), twipsToPx(4030));
}

// Follows one list through filling, sorting, refreshing and opening. The two titles are chosen so
// that the query's order, Art before Brandenburg, is also the ascending one, and the first header
// click must therefore turn it to descending.
TEST_F(CardWindowTest, TheRecordingsPanelListsSortsAndOpensTheRecordingCard)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"));
    const qint32 a = addRecording(QStringLiteral("Art of Fugue"));
    const qint32 b = addRecording(QStringLiteral("Brandenburg Concertos"));
    for (qint32 r : {a, b})
        insert(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")}, {r, bach});
    frmItem *card = open(bach, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    clickLabel(*card, u"lblShow(2)"_s);
    CardListView *list = lv(*card, u"LV3"_s);
    ASSERT_EQ(list->count(), 2);
    // The heading carries the number of rows, here the two recordings linked to the composer.
    EXPECT_EQ(list->listModel()->headerText(0), u"Title (2)"_s);
    EXPECT_EQ(child<QLabel>(*card, u"Label3"_s)->text(), u"  On recordings"_s);
    EXPECT_EQ(child<QLabel>(*card, u"Label1"_s)->text(), u"  Works"_s);

    // Header clicks sort by the texts, the order turning on every click.
    list->header()->sectionClicked(0);
    EXPECT_EQ(list->listModel()->row(0).texts.value(0), u"Brandenburg Concertos"_s);
    list->header()->sectionClicked(0);
    EXPECT_EQ(list->listModel()->row(0).texts.value(0), u"Art of Fugue"_s);
    // A refresh shows the query's order again; the next click still turns the order it had.
    list->header()->sectionClicked(0);
    EXPECT_EQ(list->listModel()->row(0).texts.value(0), u"Brandenburg Concertos"_s);
    // Renaming the second recording to "Air" puts it first in the query's order, so the refresh
    // visibly replaces the descending order, which would have had "Art of Fugue" on top.
    cn.exec(QStringLiteral("UPDATE Rec SET RecTitle = 'Air' WHERE RecID = ?"), {b});
    EXPECT_TRUE(card->runCardCommand(CardCommandCall{CardCommand::LoadRecordings}));
    EXPECT_EQ(list->listModel()->row(0).texts.value(0), u"Air"_s);
    list->header()->sectionClicked(0);
    EXPECT_EQ(list->listModel()->row(0).texts.value(0), u"Air"_s);
    // "Air" is on top both before and after this click, so the row alone cannot show that the
    // click did something. The order can: it was descending and has turned to ascending.
    EXPECT_EQ(list->listModel()->sortOrder(), Qt::AscendingOrder);

    // Without a selection Enter opens nothing; with one it opens that recording's card.
    key(list, Qt::Key_Return);
    EXPECT_EQ(cardCount(), 1);
    list->selectRow(1);
    key(list, Qt::Key_F2);
    QCoreApplication::processEvents();
    // The id is read from the model's second row, so the check holds however the list is sorted at
    // this point.
    EXPECT_TRUE(find(QStringLiteral("%1#Rec").arg(list->listModel()->row(1).id)));
    EXPECT_EQ(cardCount(), 2);
}

// The first heading is set to the performer's wording even though a performer's card shows no
// Works tab.
TEST_F(CardWindowTest, APerformerCardNamesItsPanelsAsAPerformers)
{
    frmItem *card = open(addPerformer(QStringLiteral("Gould")), QStringLiteral("Pfr"));
    ASSERT_TRUE(card);
    EXPECT_EQ(child<QLabel>(*card, u"Label1"_s)->text(), u"  Perform"_s);
    EXPECT_EQ(child<QLabel>(*card, u"Label3"_s)->text(), u"  On recordings"_s);
}

struct RememberedCase
{
    const char *kind;
    int stored;         // LastState in the row
    const char *status; // the panel it opens on
};

class RememberedPanel : public CardWindowTest, public ::testing::WithParamInterface<RememberedCase>
{};

// LastState uses the same numbers as the tabs. It is written straight into the row before the card
// opens, since the card reads it while loading.
TEST_P(RememberedPanel, OpensOnTheStoredPanelOrOnDocumentsWhenItsKindLacksIt)
{
    const RememberedCase c = GetParam();
    const QString kind = QLatin1String(c.kind);
    const qint32 id = kind == QLatin1String("Cps") ? addComposer(QStringLiteral("Bach"))
                    : kind == QLatin1String("Pfr") ? addPerformer(QStringLiteral("Gould"))
                    : kind == QLatin1String("Rec") ? addRecording(QStringLiteral("Goldberg"))
                                                   : addCustom(QStringLiteral("Hall"));
    // The kind serves as the table name and as the start of the key column, giving for example
    // UPDATE Cps ... WHERE CpsID = ?. Names cannot be bound as parameters, but the two values are.
    cn.exec(QStringLiteral("UPDATE %1 SET LastState = ? WHERE %1ID = ?").arg(kind), {c.stored, id});
    frmItem *card = open(id, kind);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Status(), QLatin1String(c.status));
}

// Documents is the answer in two situations: the number is a tab that this kind hides, as 2 for a
// recording, or it lies outside 0 to 6, as 7 and -1.
INSTANTIATE_TEST_SUITE_P(Cases, RememberedPanel,
                         ::testing::Values(RememberedCase{"Cps", 1, "Comp"}, RememberedCase{"Cps", 2, "Rec"},
                                           RememberedCase{"Pfr", 2, "Rec"},
                                           // a performer has no works: its id is no composer's
                                           RememberedCase{"Pfr", 1, "Docs"}, RememberedCase{"Rec", 3, "RecContents"},
                                           RememberedCase{"Rec", 2, "Docs"}, RememberedCase{"UserDef", 6, "Rel"},
                                           RememberedCase{"UserDef", 5, "Web"}, RememberedCase{"Cps", 7, "Docs"},
                                           RememberedCase{"Cps", -1, "Docs"}));

// Changes the three remembered view values, closes the card, and reads them first from the row and
// then from a new card. The item's own columns are compared before and after, so that closing is
// known to store view state without touching the data.
TEST_F(CardWindowTest, PanelSplitTabAndSplitterSurviveAReopenAndClosingWritesNothingElse)
{
    const qint32 rec = addRecording(QStringLiteral("Goldberg Variations"));
    // In SQL a single NULL makes a whole || chain NULL. Filling these two columns keeps them from
    // blanking the text that is compared later.
    cn.exec(QStringLiteral("UPDATE Rec SET Notes = 'kept', RecSubTitle = 'sub' WHERE RecID = ?"), {rec});
    const QString before =
        cn.scalar(QStringLiteral("SELECT RecTitle || RecSubTitle || Notes || LabelID FROM Rec WHERE RecID = ?"), {rec})
            .toString();
    frmItem *card = open(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    EXPECT_EQ(child<QLabel>(*card, u"LabelRecSubTitle"_s)->text(), u"sub"_s);
    clickLabel(*card, u"lblShow(3)"_s);
    // Tab 1 of the recording's contents stands for the track list LvRec(3) and tab 0 for the works
    // list LvRec(2), so the stored number is two below the list's number.
    clickLabel(*card, u"lblShapeRec(1)"_s);
    auto *split = child<Splitter>(*card, u"picToSplit"_s);
    split->setSplitterPos(30);
    close(card);
    EXPECT_EQ(intValue(QStringLiteral("SELECT LastState FROM Rec WHERE RecID = ?"), {rec}), 3);
    EXPECT_EQ(intValue(QStringLiteral("SELECT LastStateRec FROM Rec WHERE RecID = ?"), {rec}), 1);
    EXPECT_EQ(intValue(QStringLiteral("SELECT LastStateRecSplitterPos FROM Rec WHERE RecID = ?"), {rec}), 30);
    EXPECT_EQ(
        cn.scalar(QStringLiteral("SELECT RecTitle || RecSubTitle || Notes || LabelID FROM Rec WHERE RecID = ?"), {rec})
            .toString(),
        before);

    // The earlier card was destroyed by close(), so the pointer is set anew. All that this card
    // shows must come from the row.
    card = open(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Status(), u"RecContents"_s);
    EXPECT_EQ(card->LastStateRec(), 1);
    EXPECT_EQ(card->findChild<QStackedWidget *>(u"LvRecStack"_s)->currentWidget()->objectName(), u"LvRec(3)"_s);
    EXPECT_EQ(child<Splitter>(*card, u"picToSplit"_s)->SplitterPos(), 30);

    // The works tab comes back the same way; a stored position outside 1-99 gives the default.
    clickLabel(*card, u"lblShapeRec(0)"_s);
    close(card);
    // This has to come after close(), which writes the splitter position itself and would
    // overwrite the 0.
    cn.exec(QStringLiteral("UPDATE Rec SET LastStateRecSplitterPos = 0 WHERE RecID = ?"), {rec});
    card = open(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->findChild<QStackedWidget *>(u"LvRecStack"_s)->currentWidget()->objectName(), u"LvRec(2)"_s);
    // The stored 0 is not used as a position; the splitter falls back to the middle, 50.
    EXPECT_EQ(child<Splitter>(*card, u"picToSplit"_s)->SplitterPos(), 50);
}

TEST_F(CardWindowTest, ACardClosedWithoutAPanelStoresDocuments)
{
    const qint32 id = addComposer(QStringLiteral("Bach"));
    // Starting from 2 matters: the 0 found at the end can then only have been written by the
    // closing card, not left over from a new row.
    cn.exec(QStringLiteral("UPDATE Cps SET LastState = 2 WHERE CpsID = ?"), {id});
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    // Takes the status away from the open card, so that closing finds no panel to store.
    card->runCardCommand(CardCommandCall{CardCommand::SetStatus, false, 0});
    close(card);
    EXPECT_EQ(intValue(QStringLiteral("SELECT LastState FROM Cps WHERE CpsID = ?"), {id}), 0);
}

// Gives one recording a composer, a performer, a work and three tracks, so that each of the four
// contents lists has a known number of rows.
TEST_F(CardWindowTest, TheRecordingContentsListsFillAndOpenTheArtistAndTheEditor)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
    const qint32 gould = addPerformer(QStringLiteral("Gould"), QStringLiteral("Glenn"));
    const qint32 rec = addRecording(QStringLiteral("Goldberg Variations"));
    insert(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")}, {rec, bach});
    insert(QStringLiteral("PfrOnRec"), {QStringLiteral("RecID"), QStringLiteral("PfrID"), QStringLiteral("Pos")},
           {rec, gould, 1});
    addWorkOnRec(addWork(bach, QStringLiteral("Goldberg Variations")), rec, bach);
    // Tracks 1 and 2 go on disc 1 and track 3 on disc 2. The second disc is what makes the list
    // show a second heading, for 2 + 3 = 5 rows.
    for (int t = 1; t <= 3; ++t)
        insert(QStringLiteral("Tracks"),
               {QStringLiteral("RecID"), QStringLiteral("Disc"), QStringLiteral("TrackNbr"),
                QStringLiteral("TrackName"), QStringLiteral("TrackLen")},
               {rec, t == 3 ? 2 : 1, t, QStringLiteral("Aria %1").arg(t), QStringLiteral("3:05")});
    frmItem *card = open(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    EXPECT_EQ(lv(*card, u"LvRec(0)"_s)->count(), 15);
    // Composer and performer share this list, the composer first; the selection of row 1 below
    // relies on that order to reach the performer.
    EXPECT_EQ(lv(*card, u"LvRec(1)"_s)->count(), 2);
    EXPECT_EQ(lv(*card, u"LvRec(2)"_s)->count(), 1);
    EXPECT_EQ(lv(*card, u"LvRec(3)"_s)->count(), 5); // two disc headings and three tracks
    EXPECT_FALSE(lv(*card, u"LvRec(0)"_s)->header()->isVisible());
    EXPECT_TRUE(card->CountArtists());
    EXPECT_EQ(card->cardState().lvRec1Count, 2);

    // Go to artist card: the performer's card opens.
    lv(*card, u"LvRec(1)"_s)->selectRow(1);
    EXPECT_TRUE(card->runCardCommand(CardCommandCall{CardCommand::GoToArtistCard}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(find(QStringLiteral("%1#Pfr").arg(gould)));

    // Enter, F2 and a double-click in any of the four lists open the recording's editor.
    struct Editors : IItemEditors
    {
        // Stands in for the real editor: it notes which recording was asked for and returns a
        // default result without showing a dialog.
        EditorResult EditRec(qint32 id, bool) override
        {
            opened << id;
            return {};
        }
        QList<qint32> opened;
    } editors;
    setItemEditors(&editors);
    key(lv(*card, u"LvRec(0)"_s), Qt::Key_Return);
    key(lv(*card, u"LvRec(3)"_s), Qt::Key_F2);
    key(lv(*card, u"LvRec(2)"_s), Qt::Key_Delete);
    // The editors object is local to this test, so it is taken out again before it goes out of
    // scope.
    setItemEditors(nullptr);
    // Two entries for three keys: Return and F2 each opened the editor, and Delete on the works
    // list did not.
    EXPECT_EQ(editors.opened, (QList<qint32>{rec, rec}));
}

// One stored relation must be readable from both ends. It is entered from the hall to the
// composer, and the composer's card has to list it too.
TEST_F(CardWindowTest, TheRelationsPanelListsBothSidesAndGoesToTheRelatedCard)
{
    const qint32 hall = addCustom(QStringLiteral("Wigmore Hall"));
    const qint32 bach = addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
    relate(hall, bach, QStringLiteral("Cps"));
    relate(hall, 999, QStringLiteral("Pfr")); // its performer is gone

    frmItem *card = open(hall, QStringLiteral("UserDef"));
    ASSERT_TRUE(card);
    clickLabel(*card, u"lblShow(6)"_s);
    CardListView *list = lv(*card, u"LV7"_s);
    // The relation to performer 999 is in the table but has no item to show, so it counts neither
    // as a row nor in the heading.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->listModel()->headerText(0), u"Related to (1)"_s);
    list->selectRow(0);
    key(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    frmItem *composer = find(QStringLiteral("%1#Cps").arg(bach));
    ASSERT_TRUE(composer);

    // The command does more than refill the list: it also brings the relations panel forward, as
    // the status shows.
    composer->runCardCommand(CardCommandCall{CardCommand::LoadRelations});
    EXPECT_EQ(composer->Status(), u"Rel"_s);
    EXPECT_EQ(lv(*composer, u"LV7"_s)->count(), 1);

    // F2 opens the relations editor; cancelled, the list stays as it was.
    modals->on(u"frmNewRelations"_s, [](QDialog &d) { d.reject(); });
    key(lv(*composer, u"LV7"_s), Qt::Key_F2);
    // The unchanged row count would also hold if F2 did nothing, so the dialog is counted as well.
    EXPECT_EQ(modals->shownCount(u"frmNewRelations"_s), 1);
    EXPECT_EQ(lv(*composer, u"LV7"_s)->count(), 1);
}

TEST_F(CardWindowTest, TheRightButtonShowsTheListsMenuAndRunsADeferredCommandAfterIt)
{
    // Must come before open(), because a card gets its parts while it is being opened; the log
    // already holds both load steps right afterwards.
    addCardPartFactory([this](ICardContext &card) { return std::make_unique<LoggingPart>(card, partLog); });
    const qint32 id = addComposer(QStringLiteral("Bach"));
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    EXPECT_EQ(partLog, (QStringList{u"load Images Bach"_s, u"load Docs Bach"_s}));
    clickLabel(*card, u"lblShow(1)"_s);
    EXPECT_EQ(partLog.last(), u"fill Comp"_s);
    EXPECT_EQ(card->Status(), u"Comp"_s);

    // "Add new work" chosen in the popup waits for it to close, then runs once on this card.
    main.events.clear();
    // Runs while the popup is still open, which is the moment a menu command is chosen. The
    // command may not have reached the part yet, so the log is checked from in here as well as
    // after the press.
    main.onPopup = [&](CardMenu) {
        RunCardMenuCommand(CardCommandCall{CardCommand::New_Work});
        EXPECT_TRUE(partLog.filter(u"New_Work"_s).isEmpty());
    };
    CardListView *works = lv(*card, u"LV1"_s);
    // An item view receives its mouse events on the viewport, so the press is sent there and not
    // to the list itself. It returns only when the popup and the command put off until after it
    // are done.
    QTest::mousePress(works->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(main.events,
              (QStringList{u"EnableMnuCard"_s, QStringLiteral("ShowCardPopup %1").arg(int(CardMenu::CardComp))}));
    EXPECT_EQ(partLog.filter(u"New_Work"_s).size(), 1);
    // Both globals have to be back at rest; otherwise a later command would be held back, or this
    // one would run again.
    EXPECT_FALSE(CardPopupActive);
    EXPECT_FALSE(PendingCommand);

    // The other lists show their own menus.
    main.onPopup = nullptr;
    const std::vector<std::pair<const char *, CardMenu>> menus = {{"LV3", CardMenu::CardRec},
                                                                  {"LV5", CardMenu::CardMedia},
                                                                  {"LV6", CardMenu::CardWeb},
                                                                  {"LV7", CardMenu::CardRel},
                                                                  {"LvRec(2)", CardMenu::CardRecContents}};
    for (const auto &[name, menu] : menus) {
        // With a cleared log, entry 0 is the call that enables the menu and entry 1 the popup.
        // value() gives an empty text when there is no such entry, so a missing popup fails the
        // check without stopping the loop.
        main.events.clear();
        CardListView *l = lv(*card, QString::fromLatin1(name));
        QTest::mousePress(l->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(main.events.value(1), QStringLiteral("ShowCardPopup %1").arg(int(menu))) << name;
    }
}

// Compares the same composer's card with and without a part. New_Work is refused by the first and
// answered by the second, which shows that the answer comes from the part and not from the card.
TEST_F(CardWindowTest, CommandsTheCardLacksAreRefusedAndAPartAnswersItsOwn)
{
    const qint32 id = addComposer(QStringLiteral("Bach"));
    frmItem *plain = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(plain);
    for (CardCommand c : {CardCommand::PreviousImage, CardCommand::New_Work, CardCommand::OpenWeb,
                          CardCommand::MakeReport, CardCommand::Zoom, CardCommand::ModificaWork})
        EXPECT_FALSE(plain->runCardCommand(CardCommandCall{c})) << cardCommandName(c).toStdString();
    for (CardCommand c : {CardCommand::LoadRecordings, CardCommand::LoadRelations, CardCommand::LoadMedia,
                          CardCommand::LoadWeb, CardCommand::SwitchToCompositions, CardCommand::GoToArtistCard})
        EXPECT_TRUE(plain->runCardCommand(CardCommandCall{c})) << cardCommandName(c).toStdString();
    // Without a part the count is 0; the logging part sets it to 3, which is how the second half
    // can tell that the part adds to the state.
    EXPECT_EQ(plain->cardState().imageCount, 0);
    // Closed before the factory is registered: opening the same item again would only bring this
    // card forward, still without a part.
    close(plain);

    // The works list's keys reach the part only when the list has rows.
    addCardPartFactory([this](ICardContext &card) { return std::make_unique<LoggingPart>(card, partLog); });
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->runCardCommand(CardCommandCall{CardCommand::New_Work}));
    EXPECT_EQ(card->cardState().imageCount, 3);
    CardListView *works = lv(*card, u"LV1"_s);
    key(works, Qt::Key_Return);
    EXPECT_TRUE(partLog.filter(u"ShowWorkAsCard"_s).isEmpty());
    ItemListRow mass;
    mass.id = 7;
    mass.texts = {QStringLiteral("Mass in B minor")};
    // The row goes straight into the model, with no work in the database. It is enough here, since
    // the keys only ask whether the list has rows.
    works->listModel()->setRows({mass});
    key(works, Qt::Key_Return);
    key(works, Qt::Key_F2);
    key(works, Qt::Key_Delete);
    // Only the last three entries are compared, because the log also holds the loading steps and
    // the New_Work asked for above.
    EXPECT_EQ(partLog.mid(partLog.size() - 3), (QStringList{u"ShowWorkAsCard"_s, u"Edit_Work"_s, u"Remove_Work"_s}));
    close(card);
    // The log belongs to the fixture and not to the card, so it can be read after the card and its
    // part are gone.
    EXPECT_EQ(partLog.last(), u"closing"_s);
}

// Fills the works list by hand and checks the snapshot that the main window gets. The card stays
// on Documents throughout, so a selected work is reported even when its panel is not the one in
// front.
TEST_F(CardWindowTest, CardStateTellsWhatTheMainWindowReads)
{
    const qint32 id = addComposer(QStringLiteral("Bach"));
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    CardListView *works = lv(*card, u"LV1"_s);
    ItemListRow row;
    row.id = 7;
    // The asterisk in the seventh column, index 6, is what marks the work as being in the
    // collection.
    row.texts = {QStringLiteral("Mass"), {}, {}, {}, {}, {}, QStringLiteral("*")};
    works->listModel()->setRows({row});
    works->selectRow(0);
    works->setFocus();
    const CardState s = card->cardState();
    EXPECT_EQ(s.name, u"frmItem"_s);
    EXPECT_EQ(s.Tag, QStringLiteral("%1#Cps").arg(id));
    EXPECT_EQ(s.Status, u"Docs"_s);
    EXPECT_TRUE(s.Panel);
    EXPECT_EQ(s.ShortCaption, u"Bach"_s);
    EXPECT_EQ(s.lv1Count, 1);
    EXPECT_TRUE(s.hasSelectedWork);
    // The tag is the row's id written as text, and the selected text is taken from the first
    // column.
    EXPECT_EQ(s.selectedWorkTag, u"7"_s);
    EXPECT_EQ(s.selectedWorkText, u"Mass"_s);
    EXPECT_TRUE(s.selectedWorkInCollection);
    EXPECT_EQ(s.activeControlName, u"LV1"_s);
}

TEST_F(CardWindowTest, AnUnknownKindOpensAnEmptyCard)
{
    // The kind is itself a piece of SQL that would drop the composers' table if it were run. It
    // must be treated as a kind nobody knows: the card opens with an empty heading and the same
    // four tabs as a custom item.
    frmItem *card = open(5, QStringLiteral("Cps'; DROP TABLE Cps; --"));
    ASSERT_TRUE(card);
    EXPECT_EQ(child<QLabel>(*card, u"LabelUp"_s)->text(), u""_s);
    EXPECT_EQ(visibleTabs(*card), (QStringList{u"Documents"_s, u"Media"_s, u"Web links"_s, u"Relationships"_s}));
    // The table is looked up in SQLite's own list of objects, which shows that it still exists
    // after the card has loaded.
    EXPECT_GE(intValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Cps'")), 1);
    close(card);
}

// The row disappears while its card is open. Reloading must leave an empty but working card, whose
// panels can still be filled and which still takes its tab away when it closes.
TEST_F(CardWindowTest, AnItemDeletedUnderItsCardLeavesItEmptyAndClosesCleanly)
{
    const qint32 id = addComposer(QStringLiteral("Bach"));
    frmItem *card = open(id, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {id});
    card->LoadItemData();
    // With no name to show, only the two spaces that start each title are left.
    EXPECT_EQ(card->windowTitle(), u"  "_s);
    EXPECT_TRUE(card->runCardCommand(CardCommandCall{CardCommand::LoadRecordings}));
    EXPECT_EQ(lv(*card, u"LV3"_s)->count(), 0);
    // The item services close it as they close any loaded window: the window itself, not its frame.
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counting the area's frames shows that the frame has gone along with the card.
    EXPECT_EQ(cardCount(), 0);
    EXPECT_TRUE(main.events.contains(QStringLiteral("RimuoviTab %1#Cps").arg(id)));
}

// A case either gives a size, from which a picture is drawn, or the raw bytes of a file that
// cannot be read as one. The latter leave the size and the rectangle at their defaults, and the
// null rectangle is what tells the test to expect no logo.
struct LogoCase
{
    const char *name;
    QByteArray bytes; // empty: a picture of the size below
    QSize size;       // pixels
    QRect shown;      // imgLabel's geometry; null when no logo shows
};

class LabelLogo : public CardWindowTest, public ::testing::WithParamInterface<LogoCase>
{};

TEST_P(LabelLogo, IsFittedInItsSquareOrLeftOutWhenTheFileIsNoPicture)
{
    const LogoCase c = GetParam();
    const qint32 label = insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("DG")});
    // The picture is written under the label's id before the card opens, as the logo is loaded
    // with the recording.
    if (c.bytes.isEmpty()) {
        QImage img(c.size, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(logoFile(label), "PNG"));
    } else {
        // The file is closed at the end of this block, so its bytes are on disk by the time the
        // card looks for it.
        QFile f(logoFile(label));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    frmItem *card = open(addRecording(QStringLiteral("Goldberg"), label), QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    auto *logo = child<QLabel>(*card, u"imgLabel"_s);
    if (c.shown.isNull()) {
        EXPECT_TRUE(logo->pixmap().isNull());
    } else {
        EXPECT_FALSE(logo->pixmap().isNull());
        // The longer side fills 1400 twips and the shorter one is centred. For the wide picture
        // the top is 200 + (1400 - 700) / 2 = 550 twips, which at 15 to the pixel is 36.67 and
        // rounds to 37. For the tall one the left edge is 637.5 twips, or 42.5 pixels, and rounds
        // to 43.
        EXPECT_EQ(logo->geometry(), c.shown);
    }
}

// 200 x 100 pixels are 3000 x 1500 twips: 1400 x 700 at 200, 550. 60 x 160: 525 x 1400 at 637.5, 200.
INSTANTIATE_TEST_SUITE_P(Cases, LabelLogo,
                         ::testing::Values(LogoCase{"wide", {}, QSize(200, 100), QRect(13, 37, 93, 47)},
                                           LogoCase{"tall", {}, QSize(60, 160), QRect(43, 13, 35, 93)},
                                           LogoCase{"notAPicture", QByteArray("not a picture"), {}, {}},
                                           LogoCase{"damaged", QByteArray("\x89PNG\r\n\x1a\nbroken", 14), {}, {}}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The key is pressed on a list inside the card, yet the page that opens has to be the card's.
TEST_F(CardWindowTest, F1OnAListOpensTheCardsHelpPage)
{
    HelpProbe help;
    frmItem *card = open(addComposer(QStringLiteral("Bach")), QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    clickLabel(*card, u"lblShow(2)"_s);
    lv(*card, u"LV3"_s)->setFocus();
    QTest::keyClick(lv(*card, u"LV3"_s), Qt::Key_F1);
    EXPECT_EQ(HelpProbe::shownPage(), u"card.html"_s);
    HelpProbe::closeHelp();
}

// The rows flag decides whether the list gets one row before the key is pressed, as several keys
// act differently on an empty list.
struct ListKeyCase
{
    const char *list;
    Qt::Key key;
    bool rows;
    const char *command; // what the card asks its part; "" for nothing
};

class ListKeys : public CardWindowTest, public ::testing::WithParamInterface<ListKeyCase>
{};

TEST_P(ListKeys, StartTheirListsCommandUnderItsCondition)
{
    const ListKeyCase c = GetParam();
    addCardPartFactory([this](ICardContext &card) { return std::make_unique<LoggingPart>(card, partLog); });
    frmItem *card = open(addComposer(QStringLiteral("Bach")), QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    CardListView *list = lv(*card, QLatin1String(c.list));
    if (c.rows) {
        ItemListRow row;
        row.id = 7;
        row.texts = {QStringLiteral("a row")};
        list->listModel()->setRows({row});
    }
    // Drops the entries made while the card was loading, so that only what the key causes is left.
    partLog.clear();
    key(list, c.key);
    // Joining the log checks the number of commands too: two of them would give a text with a
    // comma, and none gives the empty text that the table uses for a key without effect.
    EXPECT_EQ(partLog.join(QLatin1Char(',')), QLatin1String(c.command));
}

// Delete needs a row in the works, media and web lists, while Return on the media list works even
// when it is empty. F2 chooses by the rows: on the media list it imports when empty and updates
// otherwise, on the web list it adds or edits. In the relations and recordings lists Delete asks
// the part for nothing, even with a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListKeys,
    ::testing::Values(
        ListKeyCase{"LV1", Qt::Key_Return, false, ""}, ListKeyCase{"LV1", Qt::Key_F2, false, ""},
        ListKeyCase{"LV1", Qt::Key_Delete, true, "Remove_Work"},
        ListKeyCase{"LV5", Qt::Key_Return, false, "OpenMediaFile"},
        ListKeyCase{"LV5", Qt::Key_F2, false, "ImportMediaFromFile"},
        ListKeyCase{"LV5", Qt::Key_F2, true, "Update_Media"}, ListKeyCase{"LV5", Qt::Key_Delete, false, ""},
        ListKeyCase{"LV5", Qt::Key_Delete, true, "Remove_Media"}, ListKeyCase{"LV6", Qt::Key_Return, true, "OpenWeb"},
        ListKeyCase{"LV6", Qt::Key_F2, false, "New_Web"}, ListKeyCase{"LV6", Qt::Key_F2, true, "Edit_Web"},
        ListKeyCase{"LV6", Qt::Key_Delete, false, ""}, ListKeyCase{"LV6", Qt::Key_Delete, true, "Remove_Web"},
        ListKeyCase{"LV7", Qt::Key_Delete, true, ""}, ListKeyCase{"LV3", Qt::Key_Delete, true, ""}));

} // namespace
} // namespace vl::test
