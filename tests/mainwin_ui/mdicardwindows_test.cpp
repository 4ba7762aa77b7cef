/*
 * Exercises the main window's Help, Tools, Window and toolbox menus, its tab strip and its zoom
 * box through their Qt actions and signals. No menu is popped up: the tests emit aboutToShow
 * themselves so that the frame refreshes its items, then trigger an action and compare what the
 * fake desktop, factory or child windows recorded. Settings and openable forms therefore have to
 * be in place before that signal. Dialogs are answered by a modal runner that the test installs.
 */
#include "mdicardtest.h"

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

TEST_F(MdiCardTest, TheWebSiteItemOpensTheSiteOnlyWhenOneIsSet)
{
    // The fake is a local, so the global desktop pointer has to be reset before the test body
    // ends.
    test::RecordingDesktop desk;
    setDesktop(&desk);
    MiscSettings.MakerSite.clear();
    open();
    EXPECT_FALSE(enabled(QStringLiteral("mnuHelpSite")));
    MiscSettings.MakerSite = QStringLiteral("https://example.org");
    // The site was set after the window opened, so the menu has to be refreshed before the item
    // can be expected to be enabled.
    emit frame->findChild<QMenu *>(QStringLiteral("mnuHelp"))->aboutToShow();
    ASSERT_TRUE(enabled(QStringLiteral("mnuHelpSite")));
    action(QStringLiteral("mnuHelpSite"))->trigger();
    EXPECT_EQ(desk.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org"))});
    MiscSettings.MakerSite.clear();
    setDesktop(nullptr);
}

TEST_F(MdiCardTest, ToolWindowsLightUpWhenTheFactoryCanOpenThem)
{
    // Each row gives the menu action, the form name the factory must be able to open, and the
    // exact entry expected in factory.tools. Two actions share frmSearchAllCps and differ only in
    // the argument passed, Cps or Pfr.
    const struct
    {
        const char *item;
        const char *form;
        const char *opened;
    } rows[] = {
        {"mnuToolsManageClass", "frmClass", "frmClass"},
        {"mnuToolsBatchImportCps", "frmSearchAllCps", "frmSearchAllCps Cps"},
        {"mnuToolsBatchImportPfr", "frmSearchAllCps", "frmSearchAllCps Pfr"},
        {"mnuToolsCatalogsUploads", "frmUpload", "frmUpload"},
        {"mnuToolsCatalogsDownloads", "frmDownload", "frmDownload"},
        {"mnuToolsCatalogsList", "frmCatList", "frmCatList"},
        {"mnuToolsWebImportFreeDB", "frmFreeDB", "frmFreeDB"},
        {"mnuToolsImport", "frmImportWiz", "frmImportWiz"},
        {"mnuToolsWebBuilder", "frmWeb", "frmWeb"},
        {"mnuToolsQuery", "frmQuery", "frmQuery"},
        {"mnuToolsRecCheck", "frmRecCheck", "frmRecCheck"},
        {"mnuToolsAlign", "frmAlign", "frmAlign"},
        {"mnuToolsUpdateMedia", "frmMediaPath", "frmMediaPath"},
        {"mnuToolsCleanup", "frmCleanup", "frmCleanup"},
        {"mnuToolsSettings", "frmSettings", "frmSettings"},
        {"mnuToolsGlobalStat", "frmStat", "frmStat"},
    };
    open();
    auto *tools = frame->findChild<QMenu *>(QStringLiteral("mnuTools"));
    // Nothing is openable yet, so every item must start out disabled; without this check the later
    // one could pass for items that are always on.
    for (const auto &row : rows)
        EXPECT_FALSE(enabled(QString::fromLatin1(row.item))) << row.item;
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsUtility")));
    EXPECT_FALSE(enabled(QStringLiteral("ToolsQuery")));
    for (const auto &row : rows)
        factory.openable << QString::fromLatin1(row.form);
    // Known starting values, so that the checks after the loop can tell whether the cleanup item
    // touched them.
    MaintenanceSettings.Compact = 0;
    MaintenanceSettings.Backup = 0;
    emit tools->aboutToShow();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.item);
        // Emptied for each row, so the comparison also proves that one trigger asks for exactly
        // one window.
        factory.tools.clear();
        ASSERT_TRUE(enabled(QString::fromLatin1(row.item)));
        action(QString::fromLatin1(row.item))->trigger();
        EXPECT_EQ(factory.tools, QStringList{QString::fromLatin1(row.opened)});
    }
    // The separate ToolsQuery action was off before the forms became openable and must have
    // changed along with the menu items.
    EXPECT_TRUE(enabled(QStringLiteral("ToolsQuery")));
    // A window that failed to open (frmStat throws) left the main window running.
    EXPECT_TRUE(frame->isVisible());
    // The cleanup that asks for no restart leaves the program and its maintenance settings as they were.
    EXPECT_EQ(MaintenanceSettings.Compact, 0);
    EXPECT_EQ(MaintenanceSettings.Backup, 0);
    EXPECT_FALSE(ExitWithoutPrompt);

    // The quick search opens the card chosen, and none when it was closed without a choice.
    factory.openable << QStringLiteral("frmQuick");
    // frmQuick became openable only now, so the menu needs another refresh before its action is
    // triggered.
    emit tools->aboutToShow();
    factory.quick = {7, QStringLiteral("Pfr")};
    action(QStringLiteral("mnuToolsQuick"))->trigger();
    // A default result stands for closing the search without a choice. The final list holds just
    // "7#Pfr", from the first trigger, so the second one opened nothing.
    factory.quick = {};
    action(QStringLiteral("mnuToolsQuick"))->trigger();
    EXPECT_EQ(factory.opened, QStringList{u"7#Pfr"_s});
}

// The stored value decides about the notice. An empty value shows it without the tick box and
// stores "0"; "0" shows it with the box, and ticking that stores "1"; "1" suppresses it. Other
// text such as "word" suppresses it too and is left unchanged.
TEST_F(MdiCardTest, WebImportShowsItsNoticeAsItsSettingSays)
{
    const struct
    {
        const char *item;
        const char *key;
        const char *before;
        bool tick;
        bool shown;
        bool offered;
        const char *after;
    } rows[] = {
        {"mnuToolsWebImportRec", "QueryWebDisc", "", false, true, false, "0"},
        {"mnuToolsWebImportRec", "QueryWebDisc", "0", false, true, true, "0"},
        {"mnuToolsWebImportWorklist", "Allmusic", "0", true, true, true, "1"},
        {"mnuToolsWebImportWorklist", "Allmusic", "1", false, false, false, "1"},
        {"mnuToolsWebImportRec", "QueryWebDisc", "word", false, false, false, "word"},
    };
    open();
    factory.openable << QStringLiteral("frmQueryWeb") << QStringLiteral("frmAllmusic");
    emit frame->findChild<QMenu *>(QStringLiteral("mnuTools"))->aboutToShow();
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.before);
        // Written afresh for each row, because several rows share a key and the previous trigger
        // may have changed it.
        WriteIni(QStringLiteral("Checks"), QString::fromLatin1(row.key), QString::fromLatin1(row.before), ConfigFile);
        bool shown = false;
        bool offered = false;
        // Takes the place of the dialog's own event loop and answers at once. If the frame shows
        // no notice, this is not called and both flags stay false.
        setModalRunner([&](QDialog &d) {
            shown = true;
            // isVisible() is true for a child widget only when its window is shown too, so the
            // dialog must be shown before the box is examined.
            d.show();
            auto *box = d.findChild<QCheckBox *>(QStringLiteral("Check1"));
            offered = box && box->isVisible();
            if (row.tick && box)
                box->setChecked(true);
            d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            return d.result();
        });
        factory.tools.clear();
        action(QString::fromLatin1(row.item))->trigger();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(ReadIni(QStringLiteral("Checks"), QString::fromLatin1(row.key), ConfigFile),
                  QString::fromLatin1(row.after));
        // The import window opens whatever the notice did.
        EXPECT_EQ(factory.tools.size(), 1);
    }
}

TEST_F(MdiCardTest, WindowMenuAndTabStripFollowTheOpenWindows)
{
    open();
    auto *windowMenu = frame->findChild<QMenu *>(QStringLiteral("mnuWindow"));
    const QStringList items{u"mnuWindowFit"_s,   u"mnuWindowCurrent"_s, u"mnuWindowPic"_s,
                            u"mnuWindowCards"_s, u"mnuWindowWorks"_s,   u"mnuWindowAll"_s,
                            u"mnuWindowTileH"_s, u"mnuWindowTileV"_s,   u"mnuWindowTileC"_s};
    // Refreshes the menu on each call and returns the enabled names in the order of items, so the
    // results can be compared with literal lists.
    const auto enabledItems = [&] {
        emit windowMenu->aboutToShow();
        QStringList on;
        for (const QString &n : items)
            if (enabled(n))
                on << n;
        return on;
    };
    EXPECT_TRUE(enabledItems().isEmpty());
    MdiCardChild pic(QStringLiteral("frmPic"), QStringLiteral("pic"));
    activate(pic);
    // With only a picture open, the picture, close-all and tiling entries are on, while Fit,
    // Current, Cards and Works stay off.
    EXPECT_EQ(enabledItems(), (QStringList{u"mnuWindowPic"_s, u"mnuWindowAll"_s, u"mnuWindowTileH"_s,
                                           u"mnuWindowTileV"_s, u"mnuWindowTileC"_s}));
    MdiCardChild work(QStringLiteral("frmWork"), QStringLiteral("4#Work"));
    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("12#Cps"));
    // The card is only listed as loaded; the work window activated next is the one the frame
    // treats as active.
    registry.windows << &card;
    activate(work);
    EXPECT_EQ(enabledItems(), (QStringList{u"mnuWindowFit"_s, u"mnuWindowCurrent"_s, u"mnuWindowPic"_s,
                                           u"mnuWindowCards"_s, u"mnuWindowWorks"_s, u"mnuWindowAll"_s,
                                           u"mnuWindowTileH"_s, u"mnuWindowTileV"_s, u"mnuWindowTileC"_s}));

    // Tabs: captions literally, tags exact, the first of a tag removed, a click brings its window forward.
    QTabBar *ts = frame->tabStrip();
    // Qt reads a single "&" in a tab text as a shortcut marker, so it must come back doubled, and
    // the tab character becomes a space: "Tom && Jerry #1".
    frame->AddWindowTab(QStringLiteral("Tom & Jerry\t#1"), QStringLiteral("12#Cps"), QStringLiteral("c"));
    frame->AddWindowTab(QStringLiteral("Mass"), QStringLiteral("4#Work"), QStringLiteral("Comp"));
    // This tag differs from the first one only in case. It has to remain a tab of its own, which
    // the activation and removal checks below rely on.
    frame->AddWindowTab(QStringLiteral("100% Bach?"), QStringLiteral("12#cps"), QStringLiteral("c"));
    ASSERT_EQ(ts->count(), 3);
    EXPECT_EQ(ts->tabText(0), QStringLiteral("Tom && Jerry #1"));
    EXPECT_EQ(ts->tabText(2), QStringLiteral("100% Bach?"));
    frame->AttivaTab(QStringLiteral("4#Work"));
    EXPECT_EQ(ts->currentIndex(), 1);
    // An unknown tag must leave the current tab where it was, at index 1.
    frame->AttivaTab(QStringLiteral("nothing"));
    EXPECT_EQ(ts->currentIndex(), 1);
    // Tab 0 carries "12#Cps", the card's tag, so only the card logs "front" and the work window's
    // log stays empty.
    emit ts->tabBarClicked(0);
    EXPECT_EQ(card.log, QStringList{u"front"_s});
    EXPECT_TRUE(work.log.isEmpty());
    emit ts->tabBarClicked(2); // no window carries "12#cps"
    EXPECT_EQ(card.log, QStringList{u"front"_s});
    // Removes tab 0 only, although "12#cps" looks alike; the remaining tabs move down, leaving
    // "4#Work" at 0 and "12#cps" at 1.
    frame->RimuoviTab(QStringLiteral("12#Cps"));
    frame->RimuoviTab(QStringLiteral("missing"));
    ASSERT_EQ(ts->count(), 2);
    EXPECT_EQ(ts->tabData(0).toString(), QStringLiteral("4#Work"));
    EXPECT_EQ(ts->tabData(1).toString(), QStringLiteral("12#cps"));
}

TEST_F(MdiCardTest, WindowMenuListsTheOpenWindows)
{
    open();
    auto *windowMenu = frame->findChild<QMenu *>(QStringLiteral("mnuWindow"));
    // Collects the entries placed after mnuWindowTileC, the last fixed item, leaving out
    // separators and marking the checked one with " *".
    const auto listed = [&] {
        emit windowMenu->aboutToShow();
        QStringList out;
        bool after = false;
        for (QAction *a : windowMenu->actions()) {
            if (a->objectName() == QLatin1String("mnuWindowTileC")) {
                after = true;
                continue;
            }
            if (after && !a->isSeparator())
                out << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        }
        return out;
    };
    EXPECT_TRUE(listed().isEmpty());
    for (const char *title : {"Bach", "Tom & Jerry"}) {
        // addSubWindow() wraps the widget in a subwindow that belongs to the MDI area, so the test
        // does not delete it.
        auto *w = new QWidget;
        w->setWindowTitle(QString::fromLatin1(title));
        frame->mdiArea()->addSubWindow(w)->show();
    }
    // Showing the second window may have made it the active one; choosing the first explicitly
    // fixes which entry gets the check mark.
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
    EXPECT_EQ(listed(), (QStringList{u"&1 Bach *"_s, u"&2 Tom && Jerry"_s}));
    EXPECT_EQ(listed().size(), 2); // opening again replaces the entries
}

TEST_F(MdiCardTest, ZoomFollowsThePictureWindow)
{
    open();
    MdiCardChild pic(QStringLiteral("frmPic"), QStringLiteral("pic"));
    activate(pic);
    // The positions matter below: index 0 is "57%", index 1 is "100%", and each further one is ten
    // lower, so index 4 is "70%".
    QStringList zoom{u"57%"_s};
    for (int p = 100; p >= 10; p -= 10)
        zoom << QStringLiteral("%1%").arg(p);
    // Selects index 1, the 100% entry, which is why Zoom In must be off while Zoom Out is on.
    frame->FillZoomBox(zoom, 1);
    auto *zoomMenu = frame->findChild<QMenu *>(QStringLiteral("mnuToolsZoomMenu"));
    emit zoomMenu->aboutToShow();
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsZoomIn")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuToolsZoomOut")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuToolsZoomNone")));
    action(QStringLiteral("mnuToolsZoomOut"))->trigger();
    EXPECT_EQ(pic.log, (QStringList{u"Image1 -1"_s, u"Zoom -1"_s}));

    auto *cbo = frame->findChild<QComboBox *>(QStringLiteral("cboPic"));
    pic.log.clear();
    // The lock swallows one activation and is released by it. The first signal sends nothing to
    // the picture; the second, for the same index 4, sends "ResizeForm 70".
    frame->cardToolbars()->setLockCboPic(true);
    // Changing the index in code does not emit activated(), which Qt keeps for user choices, so
    // the test emits it separately.
    cbo->setCurrentIndex(4);
    emit cbo->activated(4);
    EXPECT_TRUE(pic.log.isEmpty());
    EXPECT_FALSE(frame->cardToolbars()->lockCboPic());
    emit cbo->activated(4);
    EXPECT_EQ(pic.log, QStringList{u"ResizeForm 70"_s});

    // With a card active nothing happens and the lock keeps its value.
    MdiCardChild card(QStringLiteral("frmItem"), QStringLiteral("1#Cps"));
    activate(card);
    // The lock is set again to show that the handler returns before using it up when the active
    // window is not a picture.
    frame->cardToolbars()->setLockCboPic(true);
    emit cbo->activated(2);
    EXPECT_TRUE(frame->cardToolbars()->lockCboPic());
    EXPECT_TRUE(card.log.isEmpty());
    emit zoomMenu->aboutToShow();
    EXPECT_FALSE(enabled(QStringLiteral("mnuToolsZoomNone")));
}

TEST_F(MdiCardTest, GoToCardOpensTheFirstTenSelectedItems)
{
    // Rows go in before the window opens. The two-digit padding gives N00 to N11, so sorting by
    // name keeps the order of insertion: N02 comes before N10, and the ids run from 1 to 12.
    for (int i = 0; i < 12; ++i)
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, 'X')"),
                {QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'))});
    open();
    auto *lv2 = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
    ASSERT_TRUE(lv2);
    lv2->selectAll();
    action(QStringLiteral("mnuToolboxGoto"))->trigger();
    QStringList expected;
    // Twelve items are selected, but only ids 1 to 10 are expected; 11 and 12 fall beyond the
    // limit.
    for (int id = 1; id <= 10; ++id)
        expected << QStringLiteral("%1#Cps").arg(id);
    EXPECT_EQ(factory.opened, expected);
}

} // namespace
} // namespace vl::test
