/*
 * Works the web search window from opening to a clicked result, with fake adapters standing in for
 * the sites. A test first writes the saved settings and chooses how the fakes behave, then
 * registers scripts for the modal windows, then calls run(), whose lambda gets the open window.
 * Starting a search opens the progress window from inside that lambda, so its script must be
 * registered beforehand, and the lambda goes on once that window has closed. The fakes are reached
 * through adapters, in a fixed order that the tests index directly; settings saved on closing are
 * checked after run().
 */
#include "querywebfixture.h"
#include "support/windowinput.h"

using namespace Qt::StringLiterals;

using namespace querywebtest;

namespace {

TEST_F(QueryWebWindow, OpensWithItsLayoutCaptionsAndDataRows)
{
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Web import recordings"));
        for (const char *name : {"cmdDataSelect", "cmdArtistSelect"}) {
            auto *b = WidgetFinder::button(d, QString::fromLatin1(name));
            EXPECT_EQ(b->text(), QStringLiteral("Uncheck all"));
            // The caption names what the next click will do; Tag "0" goes with the "Uncheck all"
            // state.
            EXPECT_EQ(b->property("Tag").toString(), QStringLiteral("0"));
        }
        // Both data lists share this row order. Other tests address the rows by position, 0 being
        // the title and 8 the image.
        const QStringList rows{u"Title:"_s, u"Support:"_s,      u"Label:"_s,   u"Prod #:"_s, u"Units:"_s,
                               u"Price:"_s, u"Release Date:"_s, u"Barcode:"_s, u"Image:"_s};
        EXPECT_EQ(column(lv(d, "LvDataPrev"), 0), rows);
        EXPECT_EQ(column(lv(d, "LvData"), 0), rows);
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_TRUE(sites->isHeaderHidden());
        // A site's position here is also its position in the comma-separated Sites setting that
        // checks() prepares.
        EXPECT_EQ(sites->topLevelItemCount(), 12);
        EXPECT_EQ(sites->topLevelItem(6)->text(0), SiteTable()[6].caption);
        EXPECT_EQ(sites->topLevelItem(6)->data(0, LvTagRole).toString(), QStringLiteral("tower"));
        // The single column leaves 40 pixels of the list's width free, give or take one.
        EXPECT_NEAR(sites->columnWidth(0), sites->width() - 40, 1);
        const QStringList tabs{u"Specifications"_s, u"Artists"_s, u"Tracks"_s, u"Cover"_s};
        auto *ts = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        // Stops here on a different count, since the loop below reads four tabs.
        ASSERT_EQ(ts->count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ts->tabText(i), tabs[i]);
        // On the Cover page the frame is the Tracks page's list frame and the picture is centred.
        auto *frameLabel = WidgetFinder::child<QLabel>(d, QStringLiteral("lblLvTracks"));
        EXPECT_EQ(WidgetFinder::child<QFrame>(d, QStringLiteral("ShapeCoverLarge"))->geometry(),
                  frameLabel->geometry());
        auto *cover = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCoverLarge"));
        const QWidget *page = cover->parentWidget();
        // Centred means equal margins: a picture 200 wide on a page of 300 has to start at 50, as
        // 2 * 50 + 200 = 300. The tolerance covers odd widths.
        EXPECT_NEAR(cover->x() * 2 + cover->width(), page->width(), 2);
        // The kept tracks hide their selection without the focus; the others keep showing it.
        const QPalette tracks = lv(d, "LvTracks")->palette();
        EXPECT_EQ(tracks.color(QPalette::Inactive, QPalette::Highlight), tracks.color(QPalette::Base));
        const QPalette data = lv(d, "LvData")->palette();
        EXPECT_NE(data.color(QPalette::Inactive, QPalette::Highlight), data.color(QPalette::Base));
    });
}

TEST_F(QueryWebWindow, StartFollowsSitesAndCriteria)
{
    // A list shorter than the twelve sites is accepted. Only the seventh entry is 1, so the site
    // at position 6 is the one checked.
    checks("0,0,0,0,0,0,1");
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        auto *start = WidgetFinder::button(d, QStringLiteral("cmdStartSearch"));
        auto *type = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"));
        // Tab 0 needs a title or an artist that is more than spaces; tab 1 looks only at the
        // barcode, so a title does not help there. Twelve digits pass and eleven do not.
        // "12345678901a" and "+1234567890." are twelve characters long too but fail, so the
        // characters are examined and not just the length.
        const struct
        {
            int tab;
            const char *title, *artist, *barcode;
            bool enabled;
        } cases[] = {
            {0, "", "Callas", "", true},        {0, "  ", " ", "", false},
            {0, "Tosca", "", "", true},         {1, "Tosca", "", "12345678901", false},
            {1, "", "", "123456789012", true},  {1, "", "", "12345678901a", false},
            {1, "", "", "+1234567890.", false},
        };
        for (const auto &c : cases) {
            // The tab is switched before the texts are set, so each row is judged by the rules of
            // its own tab. setText also works on the boxes that the tab has disabled.
            type->setCurrentIndex(c.tab);
            for (int i = 0; i < 3; ++i)
                WidgetFinder::box(d, QStringLiteral("txtArr(%1)").arg(i))
                    ->setText(QString::fromLatin1(i == 0   ? c.title
                                                  : i == 1 ? c.artist
                                                           : c.barcode));
            EXPECT_EQ(start->isEnabled(), c.enabled) << c.tab << c.title << "/" << c.artist << "/" << c.barcode;
        }
        EXPECT_FALSE(WidgetFinder::box(d, QStringLiteral("txtArr(0)"))->isEnabled()); // barcode tab shown
        // The last row of the table left Start disabled. A good barcode enables it again, so that
        // the next expectation depends on the sites alone.
        WidgetFinder::box(d, QStringLiteral("txtArr(2)"))->setText(QStringLiteral("123456789012"));
        // No site checked: never.
        lv(d, "LVSites")->topLevelItem(6)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(start->isEnabled());
        auto *all = WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckAll"));
        // The first click checks all the sites, the second unchecks them, and the caption always
        // offers the opposite of what was just done.
        all->click();
        EXPECT_EQ(all->text(), QStringLiteral("Uncheck all"));
        EXPECT_TRUE(start->isEnabled());
        all->click();
        EXPECT_EQ(all->text(), QStringLiteral("Check all"));
        EXPECT_FALSE(start->isEnabled());
    });
}

TEST_F(QueryWebWindow, WrongCheckDigitTurnsTheBarcodeRedUntilEdited)
{
    checks("0,0,0,0,0,0,1");
    // The stored type is one higher than the tab index: 2 opens tab 1, the barcode tab.
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QStringLiteral("2"), ConfigFile);
    test::ModalScripts scripts;
    run(scripts, [this](QDialog &d) {
        auto *start = WidgetFinder::button(d, QStringLiteral("cmdStartSearch"));
        QLineEdit *barcode = WidgetFinder::box(d, QStringLiteral("txtArr(2)"));
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->currentIndex(), 1);
        EXPECT_FALSE(WidgetFinder::box(d, QStringLiteral("txtArr(1)"))->isEnabled());
        // The digits before the last, weighted 1 and 3 in turn, add up to 20 + 3 * 23 = 89, so the
        // check digit has to be 1 to reach 90. The 2 here is wrong.
        barcode->setText(QStringLiteral("4006381333932"));
        // The length is enough to enable Start; the check digit is looked at when Start is
        // clicked.
        ASSERT_TRUE(start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(barcode->styleSheet().contains(QStringLiteral("255, 0, 0")));
        // Adapter 1 serves the one checked site, so a search that had begun would show up here.
        EXPECT_EQ(adapters[1]->starts, 0);
        // Editing the box is what takes the red away and enables Start again.
        WidgetFinder::type(d, QStringLiteral("txtArr(2)"), QStringLiteral("4006381333931"));
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(barcode->styleSheet().isEmpty());
    });
    // The refusal comes before the progress window would open, which is why no script is
    // registered for it.
    EXPECT_EQ(scripts.shownCount(QStringLiteral("frmQueryWebTransfer")), 0);
}

TEST_F(QueryWebWindow, SettingsAreRestoredAndWrittenOnClosing)
{
    // Thirteen entries for twelve sites: "x" counts as unchecked and the surplus last entry is
    // dropped, as the list written back shows.
    checks("1,x,1,0,0,0,0,0,0,0,0,1,1");
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Synchro"), QStringLiteral("1"), ConfigFile);
    // No tab belongs to 7, so the window falls back to the first one.
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QStringLiteral("7"), ConfigFile);
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_EQ(sites->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(sites->topLevelItem(1)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(sites->topLevelItem(2)->checkState(0), Qt::Checked);
        EXPECT_EQ(sites->topLevelItem(11)->checkState(0), Qt::Checked);
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->currentIndex(), 0);
        // Synchronised tab strips: Cover shows Specifications, Tracks shows Tracks.
        auto *data = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"));
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(2);
        EXPECT_EQ(data->currentIndex(), 2);
        import->setCurrentIndex(3);
        EXPECT_EQ(data->currentIndex(), 0);
        // The strips follow each other in both directions, so this time the change starts from the
        // other one.
        data->setCurrentIndex(1);
        EXPECT_EQ(import->currentIndex(), 1);
        // This change and the next two are made only to be found again in the ini file after
        // closing.
        sites->topLevelItem(4)->setCheckState(0, Qt::Checked);
        WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckSynchro"))->setChecked(false);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsChoose"))->setCurrentIndex(1);
    });
    // Read after run() because the window saves on closing. The fifth entry is the site checked
    // above, and "x" has become 0.
    EXPECT_EQ(ini("Checks", "Sites"), QStringLiteral("1,0,1,0,1,0,0,0,0,0,0,1"));
    EXPECT_EQ(ini("Checks", "Synchro"), QStringLiteral("0"));
    // Tab index 1 is stored as 2, the same offset by one as when reading.
    EXPECT_EQ(ini("Runtime", "QueryWebType"), QStringLiteral("2"));
}

TEST_F(QueryWebWindow, SitesWithoutAnAdapterAreGreyedAndKeepTheirMarks)
{
    // Has to happen before run(), so that the window finds no factory when it looks for its
    // adapters.
    QueryWebSearch::setAdapterFactory({});
    checks("1,0,0,0,0,0,1");
    test::ModalScripts scripts;
    run(scripts, [](QDialog &d) {
        QTreeWidget *sites = lv(d, "LVSites");
        EXPECT_TRUE(sites->topLevelItem(6)->isDisabled());
        EXPECT_FALSE(sites->topLevelItem(6)->toolTip(0).isEmpty());
        // Greying the site must not clear its mark, or closing the window would lose the user's
        // choice.
        EXPECT_EQ(sites->topLevelItem(6)->checkState(0), Qt::Checked);
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        // A title is given and two sites are marked, yet Start stays off: marks on greyed sites do
        // not count.
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->isEnabled());
    });
    // The marks survive, and the seven entries given have been filled up with zeros to twelve.
    EXPECT_EQ(ini("Checks", "Sites"), QStringLiteral("1,0,0,0,0,0,1,0,0,0,0,0"));
}

TEST_F(QueryWebWindow, SearchRunsTheCheckedSitesAndShowsTheirProgress)
{
    // Checks the sites at positions 0, 2, 6, 8 and 11. Position 0 and 2 share adapter 0; positions
    // 6, 8 and 11 belong to adapters 1, 3 and 6.
    checks("1,0,1,0,0,0,1,0,1,0,0,1");
    // lastMode governs the site at position 11, so one of the five sites fails while the others
    // deliver.
    lastMode = FakeAdapter::Mode::Refuse;
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Search status for: Tosca Callas"));
        auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
        // The button changes to "Close" once the search has ended. qWaitFor keeps events running
        // meanwhile, without which the fakes could not report.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 5000));
        auto *bar = WidgetFinder::child<cProgressBar>(d, QStringLiteral("picProgress"));
        // A refused site counts as finished too, so the bar still reaches 100.
        EXPECT_EQ(bar->Value(), 100);
        EXPECT_EQ(bar->Text(), QStringLiteral("Progress:  100%. Done"));
        // The rows count from 1: site position 0 is LabelArr(1), and the refusing site at position
        // 11 is imgArr(12).
        auto *row1 = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(1)"));
        EXPECT_EQ(row1->text(), QStringLiteral("Amazon US - Found 2 items 100%"));
        EXPECT_EQ(WidgetFinder::child<QLabel>(d, QStringLiteral("imgArr(1)"))->property("IconKey").toString(),
                  QStringLiteral("CheckGreen"));
        EXPECT_EQ(WidgetFinder::child<QLabel>(d, QStringLiteral("imgArr(12)"))->property("IconKey").toString(),
                  QStringLiteral("CheckRed"));
        // A site not taking part keeps its caption, greyed.
        auto *row2 = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(2)"));
        EXPECT_FALSE(row2->isEnabled());
        EXPECT_EQ(row2->text(), SiteTable()[1].caption);
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-transfer.png"));
        // Closes the progress window, which lets the script of the main window continue.
        QTest::mouseClick(button, Qt::LeftButton);
    });
    run(scripts, [this](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral(" Tosca "));
        WidgetFinder::type(d, QStringLiteral("txtArr(1)"), QStringLiteral("Callas"));
        // Return in a criteria box starts the search just as the button does. The call comes back
        // after the progress window has closed, so everything below sees the finished search.
        QTest::keyClick(WidgetFinder::box(d, QStringLiteral("txtArr(1)")), Qt::Key_Return);
        EXPECT_EQ(WidgetFinder::box(d, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("Callas"));
        // One product-search adapter for both of its countries; the others one each.
        EXPECT_EQ(adapters[0]->starts, 1);
        // Typed as " Tosca "; the spaces are cut before the adapter gets the title.
        EXPECT_EQ(adapters[0]->lastTitle, QStringLiteral("Tosca"));
        EXPECT_EQ(adapters[1]->starts, 1); // Towerrecords
        EXPECT_EQ(adapters[2]->starts, 0);
        EXPECT_EQ(adapters[3]->starts, 1);
        EXPECT_EQ(adapters[6]->starts, 1);
        // A search by title and artist passes no barcode on.
        EXPECT_TRUE(adapters[6]->lastBarcode.isEmpty());
        QTreeWidget *tv = tree(d);
        // One root for each checked site. The refusing site keeps its root too, the last one, but
        // has no children.
        ASSERT_EQ(tv->topLevelItemCount(), 5);
        EXPECT_EQ(tv->topLevelItem(0)->text(0), QStringLiteral("Amazon US"));
        EXPECT_EQ(tv->topLevelItem(1)->text(0), QStringLiteral("Amazon DE"));
        EXPECT_EQ(tv->topLevelItem(0)->childCount(), 2);
        EXPECT_EQ(tv->topLevelItem(4)->childCount(), 0);
        // The window has moved on to the second tab by itself after the search.
        EXPECT_EQ(WidgetFinder::child<QTabBar>(d, QStringLiteral("TsSites"))->currentIndex(), 1);
        const QString log = WidgetFinder::child<QPlainTextEdit>(d, QStringLiteral("RTB"))->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Search started")));
        EXPECT_TRUE(log.contains(QStringLiteral("Search completed.")));
        // Only the beginning is compared, because the last part of the time differs from run to
        // run.
        EXPECT_TRUE(log.contains(QStringLiteral("Elapsed time: 00.00.0")));
        EXPECT_EQ(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->text(), QStringLiteral("Start"));
    });
}

TEST_F(QueryWebWindow, StopAndEscFinishAHangingSearch)
{
    // Checks the first and the last site, which belong to adapters 0 and 6; both are made to hang
    // below.
    checks("1,0,0,0,0,0,0,0,0,0,0,1");
    productMode = FakeAdapter::Mode::Hang;
    lastMode = FakeAdapter::Mode::Hang;
    // The same search is ended once by the button and once by Esc, with a new window each time.
    for (bool byEsc : {false, true}) {
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmQueryWebTransfer"), [byEsc](QDialog &d) {
            auto *button = WidgetFinder::button(d, QStringLiteral("cmdDoneStop"));
            auto *row = WidgetFinder::child<QLabel>(d, QStringLiteral("LabelArr(1)"));
            // Waiting for partial progress makes sure that the search is really under way before
            // it is stopped.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return row->text() == QStringLiteral("Amazon US - Searching 40%"); }, 5000));
            auto *bar = WidgetFinder::child<cProgressBar>(d, QStringLiteral("picProgress"));
            EXPECT_EQ(bar->Value(), 0); // 40 % is not finished
            if (byEsc)
                vl::test::WindowInput::keyToWindow(&d, Qt::Key_Escape);
            else
                vl::test::WindowInput::click(button);
            EXPECT_TRUE(d.isVisible()); // Esc does not close it
            // Stopping and closing are separate steps: the first click or Esc ends the search and
            // turns the button into "Close", the next click closes the window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Close"); }, 4000));
            vl::test::WindowInput::click(button);
        });
        run(scripts, [&](QDialog &d) {
            WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
            WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
            // The adapters live as long as the window.
            EXPECT_GE(adapters[0]->stops, 1) << byEsc;
            EXPECT_GE(adapters[6]->stops, 1) << byEsc; // the discography site is stopped too
        });
        // The next window gets adapters of its own. The list has to start empty, or indexes 0 and
        // 6 would still name those of this round.
        adapters.clear();
    }
}

TEST_F(QueryWebWindow, ClosingTheProgressWindowStopsTheSitesStillRunning)
{
    checks("0,0,0,0,0,0,0,0,0,0,0,1");
    // Only the last site takes part and it never finishes, so closing the window is the one thing
    // that can end this search.
    lastMode = FakeAdapter::Mode::Hang;
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), [](QDialog &d) {
        // Lets events run for a moment so that the search is under way before the window goes.
        QTest::qWait(100);
        d.close();
    });
    run(scripts, [&](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        // Closed without the Stop button, yet the adapter was told to stop, and exactly once.
        EXPECT_EQ(adapters[6]->stops, 1);
        // No completion lines in a log of a window closed early.
        const QString log = WidgetFinder::child<QPlainTextEdit>(d, QStringLiteral("RTB"))->toPlainText();
        EXPECT_TRUE(log.contains(QStringLiteral("Search started")));
        EXPECT_FALSE(log.contains(QStringLiteral("Search completed.")));
    });
}

TEST_F(QueryWebWindow, ClickedItemFillsThePreviews)
{
    // One entry is enough: the first site is checked and the remaining ones stay off.
    checks("1");
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
    run(scripts, [](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        QTreeWidget *tv = tree(d);
        // A site root shows nothing.
        clickItem(tv, tv->topLevelItem(0));
        // Row 0, column 1 is the title value, used here as the sign that the preview is empty.
        EXPECT_EQ(lv(d, "LvDataPrev")->topLevelItem(0)->text(1), QString());
        // The second result, hence "Amazon US item 2" as its title below.
        QTreeWidgetItem *node = tv->topLevelItem(0)->child(1);
        clickItem(tv, node);
        QTreeWidget *data = lv(d, "LvDataPrev");
        // Values in the row order Title, Support, Label, Prod #, Units, Price, Release Date,
        // Barcode, Image. Fields the site did not give stay as empty rows, so the positions hold.
        EXPECT_EQ(column(data, 1), QStringList({u"Amazon US item 2"_s, u"CD"_s, u"Harmonia Mundi"_s, u""_s, u"2"_s,
                                                u""_s, u""_s, u"4006381333931"_s, u"No"_s}));
        // The rows before the image are checked even where their value is empty, as Prod # and
        // Price are here.
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(data->topLevelItem(r)->checkState(0), Qt::Checked) << r;
        EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Unchecked); // no cover address
        EXPECT_EQ(column(lv(d, "LvArtistPrev"), 0), QStringList({u"Bach Johann Sebastian"_s, u"Callas Maria"_s}));
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(2)"))->isEnabled());
        QTreeWidget *tracks = lv(d, "LvTracksPrev");
        // Each disc adds a heading row, so four tracks on two discs make six rows.
        EXPECT_EQ(column(tracks, 1), QStringList({u"DISC 1"_s, u"Track 1.1"_s, u"Track 1.2"_s, u"DISC 2"_s,
                                                  u"Track 2.1"_s, u"Track 2.2"_s}));
        // Heading rows have no playing time.
        EXPECT_EQ(column(tracks, 2), QStringList({u""_s, u"4.01"_s, u"4.02"_s, u""_s, u"4.01"_s, u"4.02"_s}));
        // Row 4 is Track 2.1, below two headings and the two tracks of the first disc. Its tag
        // matches its disc, 2, and neither its row nor its place on the disc.
        EXPECT_EQ(tracks->topLevelItem(4)->data(0, LvTagRole).toInt(), 2);
        EXPECT_TRUE(tracks->topLevelItem(3)->font(1).bold());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(1)"))->isEnabled());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdCapitalize(3)"))->isEnabled());
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-results.png"));
        // The node's page opens through Go to page; the tree's tip names the node under the pointer.
        QTest::mouseMove(tv->viewport(), tv->visualItemRect(node).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return tv->toolTip() == node->text(0); }, 2000));
    });
}

TEST_F(QueryWebWindow, DetailPagesAreFetchedOnceAndEscAbortsOnlyTheQuery)
{
    // Checks the site of adapter 1, whose results come as page addresses that are fetched when
    // clicked.
    checks("0,0,0,0,0,0,1");
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmQueryWebTransfer"), waitDone());
    run(scripts, [this](QDialog &d) {
        WidgetFinder::type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Tosca"));
        WidgetFinder::click(d, QStringLiteral("cmdStartSearch"));
        QTreeWidget *tv = tree(d);
        QTreeWidgetItem *node = tv->topLevelItem(0)->child(0);
        ASSERT_NE(node, nullptr);
        auto *panel = WidgetFinder::child<QLabel>(d, QStringLiteral("SBPanel1"));
        // Until its page has been stored, a node carries this address as its tag.
        const QString address = QStringLiteral("http://127.0.0.1/tower/1");

        // Esc: nothing shown, the node keeps its address, the window stays open.
        clickItem(tv, node);
        // The click returns while the query is still running, so the waiting state can be seen
        // here.
        EXPECT_EQ(panel->text(), QStringLiteral("Retrieving data....Press ESC to Abort"));
        EXPECT_FALSE(WidgetFinder::button(d, QStringLiteral("cmdStartSearch"))->isEnabled());
        vl::test::WindowInput::keyToWindow(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // The tag must still be the address, since the second click needs it to ask for the page
        // again.
        EXPECT_EQ(node->data(0, LvTagRole).toString(), address);
        EXPECT_EQ(node->data(0, QueryWebSearch::NodeKeyRole).toString(), address);
        EXPECT_TRUE(panel->text().isEmpty());
        EXPECT_TRUE(WidgetFinder::button(d, QStringLiteral("cmdNewSearch"))->isEnabled());

        // Retry: the item is stored and the node takes its ItemID.
        clickItem(tv, node);
        // The text appears only when the answer has come in, so it is waited for instead of read
        // at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return lv(d, "LvDataPrev")->topLevelItem(0)->text(1) == QStringLiteral("Detail of ") + address; },
            3000));
        // The tag changes from a string address to an integer id, and this type tells a stored
        // item from a page still to be fetched.
        EXPECT_EQ(node->data(0, LvTagRole).typeId(), QMetaType::Int);
        EXPECT_EQ(node->data(0, LvIconKeyRole).toString(), QStringLiteral("CDAT"));
        // Two queries so far: the one aborted with Esc and the retry.
        EXPECT_EQ(adapters[1]->detailQueries, 2);
        clickItem(tv, node);
        // A third click shows the stored item without another query, so the count stays at 2.
        EXPECT_EQ(adapters[1]->detailQueries, 2);

        // A page that stores nothing leaves the address and says so.
        adapters[1]->storeOnDetail = false;
        QTreeWidgetItem *second = tv->topLevelItem(0)->child(1);
        clickItem(tv, second);
        // No item text will appear this time, so the end of the query is recognised by the panel
        // leaving its "Retrieving" message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->text().startsWith(QStringLiteral("Retrieving")); }, 3000));
        EXPECT_EQ(second->data(0, LvTagRole).toString(), QStringLiteral("http://127.0.0.1/tower/2"));
        EXPECT_FALSE(panel->text().isEmpty());
        // The preview is empty and does not go on showing the item clicked before.
        EXPECT_EQ(lv(d, "LvDataPrev")->topLevelItem(0)->text(1), QString());
    });
}

} // namespace
