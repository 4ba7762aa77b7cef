/*
 * Drives the CD lookup window as a user would, against a loopback CDDB server, a fake CD drive and
 * a fresh catalogue for each test. The base fixture prepares settings, drive and disc id, then
 * offers helpers that open the window, start a scan, wait for it and choose a disc. One derived
 * fixture adds a web site for keyword searches, the other adds the import dialog and looks at the
 * database afterwards. Searches finish through the event loop, so a test must let events run
 * before it reads a result. Server entries, faults and settings have to be in place before the
 * search that depends on them starts.
 */
#include "cdlookup/clsfreedb.h"
#include "cdlookup/ui/frmfreedb.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/splitter.h"
#include "online/search/ui/frmimportrecweb.h"
#include "support/cddbfixtures.h"
#include "support/cddbtestserver.h"
#include "support/fakecdrom.h"
#include "support/freshcatalogue.h"
#include "support/modalscripts.h"
#include "support/qtprinters.h"
#include "support/recordingwindowfactory.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::CddbTestServer;
using vl::test::FakeCdRom;

namespace {

// The device path alone. The drive list shows it with the label in brackets, and that longer text
// is what the fake drive's discs are keyed by.
const QString kAudio = QStringLiteral("/dev/sr0");

// The program's factory for the one dialog the window opens, cards recorded.
class ImportFactory : public test::RecordingWindowFactory
{
public:
    ImportRecWebResult importRecWeb(bool discSet, const QString &title) override
    {
        return openImportRecWeb(nullptr, discSet, title);
    }
};

// Common ground for the window tests. GoogleTest builds a new object per test, so the server, the
// drives and the recorded cards start empty each time. Windows are locals of the test body and are
// therefore gone before these members are destroyed.
class CdLookupWindow : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        MiscSettings.FreeDB = server.host();
        // Two drives: the first is labelled as an audio CD and has a disc, the second has no label
        // and is shown as "(NOT Audio)". The disc is stored under the exact text of the first list
        // entry, "/dev/sr0 (Audio CD)".
        drives.driveList = {{kAudio, {}, QStringLiteral("Audio CD")}, {QStringLiteral("/dev/sr1"), {}, {}}};
        drives.discs.insert(kAudio + QStringLiteral(" (Audio CD)"),
                            FakeCdRom::toc(test::twelveTrackStarts(), test::kTwelveTrackLeadOut));
        // Works out the identifier with the program's own code from the same table of contents a
        // scan will read. Entries that tests add to the server under discId are therefore found by
        // the scan, with no identifier fixed in the tests.
        clsFreeDb idOnly;
        idOnly.LookupMediaByToc(idOnly.GetMediaTOC(kAudio + QStringLiteral(" (Audio CD)")), true);
        discId = idOnly.GetMediaID();
    }

    template <typename T>
    T *child(QWidget &w, const QString &name)
    {
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // A wrong name is reported here, before the caller uses the null pointer.
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    // Shows the window as the launcher does, without blocking.
    std::unique_ptr<frmFreeDB> openWindow()
    {
        auto w = std::make_unique<frmFreeDB>();
        w->show();
        return w;
    }

    // Runs the event loop in slices of up to 10 ms until the search ends or the time is up.
    // Sleeping instead would keep the window from receiving the result. A failed ASSERT leaves
    // only this helper, not the calling test.
    void waitForSearch(frmFreeDB &w, int ms = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (w.searching() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(w.searching());
    }

    // The order matters: Refresh fills the drive list, choosing the audio drive enables Search,
    // and a click on a disabled button would do nothing.
    void startScan(frmFreeDB &w)
    {
        child<QPushButton>(w, QStringLiteral("cmdDrivesRefresh"))->click();
        child<QComboBox>(w, QStringLiteral("cboDrives"))->setCurrentIndex(0);
        child<QPushButton>(w, QStringLiteral("cmdSearch"))->click();
    }
    void scanAudioDrive(frmFreeDB &w)
    {
        startScan(w);
        waitForSearch(w);
    }
    // Starts a scan and returns once the silent server holds its request.
    void startHeldScan(frmFreeDB &w)
    {
        // Set before the scan starts, so the first request already meets the silent server.
        server.setFault(CddbTestServer::Fault::NeverAnswer);
        startScan(w);
        QElapsedTimer clock;
        clock.start();
        // Waiting for the request to arrive makes sure the tests that follow cancel a search in
        // progress, not one that has yet to connect.
        while (server.requests.isEmpty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(server.requests.isEmpty());
    }

    void chooseDisc(frmFreeDB &w, int row)
    {
        // Clicks with the mouse rather than setting the current row, so the window's own click
        // handling runs. The item's rectangle is in viewport coordinates, hence the click on the
        // viewport.
        auto *lva = child<QTreeWidget>(w, QStringLiteral("LVA"));
        QTreeWidgetItem *item = lva->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(lva->viewport(), Qt::LeftButton, {}, lva->visualItemRect(item).center());
    }

    QString status(frmFreeDB &w) { return child<QLabel>(w, QStringLiteral("lblStatus"))->text(); }

    // Tests change the server and the drives while they run: a fault or an entry is set on the
    // server, and clearing the drives' discs stands for an empty tray.
    CddbTestServer server;
    FakeCdRom drives;
    ImportFactory factory;
    QString discId;
};

TEST_F(CdLookupWindow, WithoutASiteItOpensOnCdScanAndFindsTheDisc)
{
    server.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
    auto w = openWindow();
    auto *tabs = child<QTabBar>(*w, QStringLiteral("TsChoose"));
    // Tab 0 is the web site search. Without a FreeDBSite setting it stays disabled, its tooltip
    // names that setting, and the CD scan page is shown instead.
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_TRUE(tabs->tabToolTip(0).contains(QStringLiteral("FreeDBSite")));
    EXPECT_TRUE(child<QWidget>(*w, QStringLiteral("picChoose(2)"))->isVisible());
    EXPECT_FALSE(child<QWidget>(*w, QStringLiteral("picChoose(1)"))->isVisible());

    auto *search = child<QPushButton>(*w, QStringLiteral("cmdSearch"));
    EXPECT_FALSE(search->isEnabled());
    child<QPushButton>(*w, QStringLiteral("cmdDrivesRefresh"))->click();
    auto *drivesBox = child<QComboBox>(*w, QStringLiteral("cboDrives"));
    ASSERT_EQ(drivesBox->count(), 2);
    EXPECT_EQ(drivesBox->itemText(0), QStringLiteral("/dev/sr0 (Audio CD)"));
    EXPECT_EQ(drivesBox->itemText(1), QStringLiteral("/dev/sr1 (NOT Audio)"));
    EXPECT_FALSE(search->isEnabled()); // nothing chosen yet
    // Choosing a drive is not enough: Search stays disabled for the one without an audio disc and
    // is enabled on changing to the audio drive.
    drivesBox->setCurrentIndex(1);
    EXPECT_FALSE(search->isEnabled());
    drivesBox->setCurrentIndex(0);
    ASSERT_TRUE(search->isEnabled());
    search->click();
    waitForSearch(*w);

    auto *lva = child<QTreeWidget>(*w, QStringLiteral("LVA"));
    ASSERT_EQ(lva->topLevelItemCount(), 1);
    EXPECT_EQ(lva->topLevelItem(0)->text(0), QStringLiteral("Twelve Preludes"));
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtSearch"))->text(), discId);
    EXPECT_EQ(status(*w), QStringLiteral("FreeDB: 1 item(s) found. "));
    EXPECT_FALSE(child<QWidget>(*w, QStringLiteral("picProgress"))->isVisible());
    EXPECT_EQ(child<QTreeWidget>(*w, QStringLiteral("LVB"))->topLevelItemCount(), 0); // until a disc is chosen

    chooseDisc(*w, 0);
    auto *lvb = child<QTreeWidget>(*w, QStringLiteral("LVB"));
    ASSERT_EQ(lvb->topLevelItemCount(), 12);
    EXPECT_EQ(lvb->topLevelItem(11)->text(1), QStringLiteral("Prelude 12"));
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtId"))->text(), discId);
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtTitle"))->text(), QStringLiteral("Twelve Preludes"));
    EXPECT_TRUE(child<QPushButton>(*w, QStringLiteral("cmdImport"))->isEnabled());
    // At the window's own size every column shows within the list, and again when the splitter gives the
    // tracks' pane less room.
    EXPECT_EQ(w->size(), QSize(620, 510));
    // The right edge of column 2, its position plus its width, must lie within the viewport at
    // both splitter positions; otherwise the track lengths would need scrolling.
    for (int pos : {40, 60}) {
        child<Splitter>(*w, QStringLiteral("picToSplit"))->setSplitterPos(pos);
        // Lets the resize and layout events take effect before the column widths are measured.
        QCoreApplication::processEvents();
        EXPECT_LE(lvb->header()->sectionPosition(2) + lvb->header()->sectionSize(2), lvb->viewport()->width()) << pos;
        EXPECT_FALSE(lvb->horizontalScrollBar()->isVisible()) << pos;
    }
}

TEST_F(CdLookupWindow, TheStatusLineKeepsTheOutcome)
{
    // In the first case the server does not know the disc: the status says 0 found, yet the list
    // has one row, the scanned disc itself without a title. The refused and HTML cases do have an
    // entry, so their empty lists come from the fault alone. A slow, dripping answer is still read
    // to its end.
    const struct
    {
        CddbTestServer::Fault fault;
        bool known;
        int discs;
        const char *status;
    } cases[] = {
        {CddbTestServer::Fault::None, false, 1, "FreeDB: 0 item(s) found. "},
        {CddbTestServer::Fault::RefuseAll, true, 0, "FreeDbError: 500 Unknown developer email"},
        {CddbTestServer::Fault::HtmlPage, true, 0,
         "FreeDbError: 404 The server sent a web page instead of a CDDB reply."},
        {CddbTestServer::Fault::DripFeed, true, 1, "FreeDB: 1 item(s) found. "},
    };
    for (const auto &c : cases) {
        // A server per case keeps one fault or entry from reaching the next. It is declared before
        // the window, so the window is destroyed first and does not outlive the server it talks
        // to.
        CddbTestServer local;
        MiscSettings.FreeDB = local.host();
        if (c.known)
            local.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
        local.setFault(c.fault);
        auto w = openWindow();
        scanAudioDrive(*w);
        EXPECT_EQ(child<QTreeWidget>(*w, QStringLiteral("LVA"))->topLevelItemCount(), c.discs) << c.status;
        EXPECT_EQ(status(*w), QString::fromLatin1(c.status));
    }
    EXPECT_EQ(ui->messages(), QStringList()); // the window reports on its line, not in boxes

    // Only the disc goes; the drive list still calls the drive an audio CD. Search can therefore
    // be pressed, and the failure comes from reading the table of contents.
    drives.discs.clear(); // the disc was taken out after Refresh
    auto w = openWindow();
    scanAudioDrive(*w);
    EXPECT_EQ(status(*w), QStringLiteral("CD-ROM ERROR: unable to read TOC..."));
}

// The user-interface thread keeps serving events while the server holds the request; Esc ends the search at
// once, and the window stays open.
TEST_F(CdLookupWindow, EscCancelsASearchTheServerHolds)
{
    auto w = openWindow();
    // The timer fires only while this thread's event loop runs, so any tick shows that the search
    // does not block it. The check asks for more than zero instead of a fixed number, since timing
    // varies between machines.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    startHeldScan(*w);
    ASSERT_TRUE(w->searching());
    // The lower part of the window is locked while a search runs and must be usable again after
    // the cancel, which the end of this test checks.
    EXPECT_FALSE(child<QWidget>(*w, QStringLiteral("picBottom"))->isEnabled());
    QTest::qWait(200);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(w->searching());

    vl::test::WindowInput::keyToWindow(w.get(), Qt::Key_Escape);
    waitForSearch(*w, 20000);
    EXPECT_EQ(status(*w), QString()); // cancelled, not timed out: no "FreeDbError: 4"
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QTreeWidget>(*w, QStringLiteral("LVA"))->topLevelItemCount(), 0);
    EXPECT_TRUE(child<QWidget>(*w, QStringLiteral("picBottom"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*w, QStringLiteral("cmdSearch"))->isEnabled());
}

TEST_F(CdLookupWindow, ClosingDuringASearchCancelsItFirst)
{
    auto w = openWindow();
    startHeldScan(*w);
    vl::test::WindowInput::closeBox(w.get());
    // No events are run by the test between closing and this check, so the close itself has to end
    // the search before it returns.
    EXPECT_FALSE(w->searching());
    w.reset();
    QCoreApplication::processEvents(); // nothing left to run on the closed window
}

// Adds a web site to the setting. The same loopback server answers both the CDDB requests and the
// site's pages.
class CdLookupSite : public CdLookupWindow
{
protected:
    void SetUp() override
    {
        CdLookupWindow::SetUp();
        // Needs the ConfigFile path set by the base SetUp, and has to come before a window is
        // opened, since the site tab depends on this setting.
        WriteIni(QStringLiteral("Misc"), QStringLiteral("FreeDBSite"), server.root(), ConfigFile);
        QList<test::SiteDisc> discs;
        // Disc i gets i + 1 tracks, so disc 4 has five and the track count tells which disc was
        // chosen.
        for (int i = 1; i <= 4; ++i)
            discs.append(test::siteDisc(i, i + 1));
        // Row 2 in the list, used to check that tags and entities in a title arrive as plain text.
        discs[2].title = QStringLiteral("<b>Bold</b> &amp; plain");
        // The same page is served twice, first as the answer to the count request and then as page
        // 1. Four results need no further page.
        server.addPage(QStringLiteral("freedb_search.php"), test::siteResultPage(4, discs));
        server.addPage(QStringLiteral("freedb_search.php"), test::siteResultPage(4, discs), 1);
    }

    // Starts the search with Return in the text field, not with the button. The wait returns at
    // once if no search was started, so callers check the outcome themselves.
    void searchFor(frmFreeDB &w, const QString &text)
    {
        auto *box = child<QLineEdit>(w, QStringLiteral("txtSearch"));
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        waitForSearch(w);
    }
};

TEST_F(CdLookupSite, SearchesTheSiteByKeywords)
{
    auto w = openWindow();
    EXPECT_TRUE(child<QTabBar>(*w, QStringLiteral("TsChoose"))->isTabEnabled(0));
    EXPECT_TRUE(child<QWidget>(*w, QStringLiteral("picChoose(1)"))->isVisible());
    auto *search = child<QPushButton>(*w, QStringLiteral("cmdSearch"));
    auto *box = child<QLineEdit>(*w, QStringLiteral("txtSearch"));
    box->setText(QStringLiteral("   "));
    EXPECT_FALSE(search->isEnabled());
    box->setText(QStringLiteral("bach"));
    EXPECT_TRUE(search->isEnabled());
    child<QCheckBox>(*w, QStringLiteral("Check1"))->click();
    EXPECT_FALSE(search->isEnabled()); // neither field ticked
    child<QRadioButton>(*w, QStringLiteral("OptKey(1)"))->click();
    EXPECT_FALSE(child<QCheckBox>(*w, QStringLiteral("Check1"))->isEnabled());
    EXPECT_TRUE(search->isEnabled()); // a disc id needs no field
    child<QRadioButton>(*w, QStringLiteral("OptKey(0)"))->click();
    // Ticks the field again after the switch back to keywords; without it the keyword search below
    // would stay disabled.
    child<QCheckBox>(*w, QStringLiteral("Check1"))->click();

    searchFor(*w, QStringLiteral("Bach & Sons #1"));
    auto *lva = child<QTreeWidget>(*w, QStringLiteral("LVA"));
    ASSERT_EQ(lva->topLevelItemCount(), 4);
    EXPECT_EQ(lva->topLevelItem(2)->text(0), QStringLiteral("Bold & plain"));
    EXPECT_EQ(status(*w), QStringLiteral("FreeDB: 4 item(s) found. "));
    ASSERT_FALSE(server.requests.isEmpty());
    // The ampersand and the hash are part of the words, so they must arrive encoded; sent raw, one
    // would start a new parameter and the other would cut the query off.
    EXPECT_TRUE(server.requests[0].target.contains("words=Bach+%26+Sons+%231&"))
        << server.requests[0].target.toStdString();

    chooseDisc(*w, 3);
    auto *lvb = child<QTreeWidget>(*w, QStringLiteral("LVB"));
    ASSERT_EQ(lvb->topLevelItemCount(), 5);
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtId"))->text(), test::siteDisc(4).id);

    // Sorted by title descending (the first click), Copy follows the list as shown.
    lvb->header()->sectionClicked(1);
    // Five movements in descending order put number 5 first. The copied text must begin with that
    // row too: track number, title and length separated by tabs, after the disc title and the
    // heading.
    EXPECT_EQ(lvb->topLevelItem(0)->text(1), QStringLiteral("Movement 5"));
    child<QPushButton>(*w, QStringLiteral("cmdCopy"))->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Disc 4\r\n\r\nTRACKLIST:\r\n\r\n5\tMovement 5\t07.05\r\n")))
        << copied.toStdString();

    // A second search starts from nothing.
    searchFor(*w, QStringLiteral("nothing"));
    // The site serves the same four discs whatever the words are. Four rows instead of eight show
    // that the old list was cleared, and the empty track list and title show that the earlier
    // choice was dropped as well.
    EXPECT_EQ(lva->topLevelItemCount(), 4);
    EXPECT_EQ(lvb->topLevelItemCount(), 0);
    EXPECT_EQ(child<QLineEdit>(*w, QStringLiteral("txtTitle"))->text(), QString());
}

TEST_F(CdLookupSite, APageTheSiteDoesNotServeSaysSo)
{
    auto w = openWindow();
    // A search by disc id asks for a different script than the keyword search. The fixture serves
    // no page for it, so the server's 404 ends up in the status line.
    child<QRadioButton>(*w, QStringLiteral("OptKey(1)"))->click();
    searchFor(*w, QStringLiteral("a0000001"));
    EXPECT_EQ(child<QTreeWidget>(*w, QStringLiteral("LVA"))->topLevelItemCount(), 0);
    EXPECT_EQ(status(*w), QStringLiteral("FreeDbError: 404 The web site did not send the result page."));
}

TEST_F(CdLookupSite, APageNestedPastReasonCannotBeRead)
{
    // A hundred thousand open DIVs without closing tags: well-formed enough to be sent, but nested
    // too deeply for the parser to accept.
    const QByteArray deep = "<html><body>" + QByteArray("<div>").repeated(100000) + "x";
    QList<test::SiteDisc> discs;
    for (int i = 1; i <= 4; ++i)
        discs.append(test::siteDisc(i, 2));
    // If the count page is unreadable there is nothing to keep. If page 2 is, the four discs of
    // page 1 stay in the list beside the error.
    const struct
    {
        const char *what;
        int deepPage; // 0: the page with the count
        int discsKept;
    } cases[] = {{"the count page", 0, 0}, {"the second result page", 2, 4}};
    for (const auto &c : cases) {
        // A count of 14 makes the search ask for page 2. Adding the normal pages again in each
        // round also removes the deep count page of the round before; the deep page then replaces
        // one of them.
        server.addPage(QStringLiteral("freedb_search.php"), test::siteResultPage(14, discs));
        server.addPage(QStringLiteral("freedb_search.php"), test::siteResultPage(14, discs), 1);
        server.addPage(QStringLiteral("freedb_search.php"), deep, c.deepPage);
        auto w = openWindow();
        searchFor(*w, QStringLiteral("bach"));
        EXPECT_EQ(child<QTreeWidget>(*w, QStringLiteral("LVA"))->topLevelItemCount(), c.discsKept) << c.what;
        EXPECT_EQ(status(*w), QStringLiteral("FreeDbError: The result page of the web site cannot be read.")) << c.what;
        EXPECT_TRUE(child<QPushButton>(*w, QStringLiteral("cmdSearch"))->isEnabled()) << c.what;
    }
}

// Adds the import dialog and a look at the tables behind it. A test first calls ready(), then
// importWith() with a script that fills in or rejects the dialog.
class CdImport : public CdLookupWindow
{
protected:
    // Scans the disc, chooses it and presses Import with the dialog answered by the script.
    void importWith(frmFreeDB &w, test::ModalScripts::Script script)
    {
        // Relies on a disc having been chosen already, as ready() does. The script is registered
        // before the click because the dialog is modal: click() returns only once the script has
        // closed it. The count then confirms that the dialog really opened, since a disabled
        // button would open none.
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmImportRecWeb"), std::move(script));
        child<QPushButton>(w, QStringLiteral("cmdImport"))->click();
        EXPECT_EQ(scripts.shownCount(QStringLiteral("frmImportRecWeb")), 1);
    }
    void ready(frmFreeDB &w)
    {
        scanAudioDrive(w);
        chooseDisc(w, 0);
    }
    // Option 0 leaves the dialog's own choice; 2 selects the recording imported last. The option
    // is clicked first so that the texts set afterwards are the ones in force at OK, and the total
    // goes in before the disc number, so disc 2 is not entered against an older total.
    static void fill(QDialog &d, const QString &disc, const QString &total, int option = 0)
    {
        if (option > 0)
            d.findChild<QRadioButton *>(QStringLiteral("OptArr(%1)").arg(option))->click();
        d.findChild<QLineEdit *>(QStringLiteral("txtDisc(1)"))->setText(total);
        d.findChild<QLineEdit *>(QStringLiteral("txtDisc(0)"))->setText(disc);
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdOk"));
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    }
    // A null or non-numeric result becomes 0, so this suits COUNT queries and plain number
    // columns.
    int count(const char *sql) { return cn.scalar(QString::fromLatin1(sql)).toInt(); }
    QString lastId() { return ReadIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), ConfigFile); }
};

TEST_F(CdImport, ANewRecordingThenDiscTwoIntoIt)
{
    server.addEntry(QStringLiteral("classical"), discId, test::twelveTrackEntry());
    auto w = openWindow();
    ready(*w);
    importWith(*w, [](QDialog &d) {
        // isVisibleTo() asks whether the part would show along with the dialog, whatever the state
        // of the dialog itself. Option 2 is disabled because nothing has been imported yet.
        EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("picHidden"))->isVisibleTo(&d));
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->text(), QStringLiteral("Twelve Preludes"));
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("OptArr(2)"))->isEnabled());
        fill(d, QStringLiteral("1"), QStringLiteral("2"));
    });
    ASSERT_EQ(ui->messages(), QStringList{QStringLiteral("The disc has been imported successfully")});
    // The catalogue starts empty, so the highest RecID is the recording just made. The same number
    // must show up in the opened card and in the stored last import.
    const qint32 id = cn.scalar(QStringLiteral("SELECT MAX(RecID) FROM Rec")).toInt();
    EXPECT_EQ(factory.opened, QStringList{QStringLiteral("%1#Rec").arg(id)});
    EXPECT_EQ(lastId(), QString::number(id));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tracks WHERE Disc = 1"), 12);

    // The second disc of the set: the last inserted recording, sorted by title before the import.
    auto *lvb = child<QTreeWidget>(*w, QStringLiteral("LVB"));
    // Sorting changes the order of the rows, and the import follows the rows as shown: the title
    // on top is remembered and must become track 1 of disc 2, whatever number it had on the CD.
    lvb->header()->sectionClicked(1);
    const QString firstShown = lvb->topLevelItem(0)->text(1);
    // Disc 2 of 2 goes into the recording made above. There must still be one row in Rec, now with
    // two units, twelve tracks on each disc and a disc id for both.
    importWith(*w, [](QDialog &d) { fill(d, QStringLiteral("2"), QStringLiteral("2"), 2); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM Rec"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Tracks WHERE Disc = 2"), 12);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT TrackName FROM Tracks WHERE Disc = 2 AND TrackNbr = 1")).toString(),
              firstShown);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DiscIds"), 2);
    EXPECT_EQ(count("SELECT UnitsNbr FROM Rec"), 2);
    EXPECT_EQ(factory.opened.size(), 1); // an update reloads an open card, it opens none
}

TEST_F(CdImport, CancelOrAStaleRecordingWritesNothing)
{
    auto w = openWindow();
    ready(*w); // an unknown disc: untitled, to be named
    auto *title = child<QLineEdit>(*w, QStringLiteral("txtTitle"));
    auto *import = child<QPushButton>(*w, QStringLiteral("cmdImport"));
    EXPECT_FALSE(import->isEnabled());
    // The server has no entry for this disc, so the title is empty and Import stays disabled until
    // one is typed.
    title->setText(QStringLiteral("My own title"));
    ASSERT_TRUE(import->isEnabled());

    importWith(*w, [](QDialog &d) { d.reject(); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM Rec"), 0);

    // Names a last import that the Rec table does not hold, so the dialog must leave option 2
    // disabled instead of trusting the setting.
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QStringLiteral("4711"), ConfigFile);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastTitle"), QStringLiteral("Deleted since"),
             ConfigFile);
    // The last recording is offered while it exists; here it goes while the dialog is open.
    importWith(*w, [](QDialog &d) {
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("OptArr(2)"))->isEnabled());
        d.reject();
    });
    // Now the recording exists and is offered when the dialog opens. The script deletes it before
    // pressing OK, so the import has to check again when it writes.
    cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (4711, 'Deleted since')"));
    importWith(*w, [this](QDialog &d) {
        cn.exec(QStringLiteral("DELETE FROM Rec WHERE RecID = 4711"));
        fill(d, QStringLiteral("1"), QStringLiteral("1"), 2);
    });
    // A sum of 0 over the three tables shows that the failed import left no recording, track or
    // disc id behind, not even part of one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Rec") + count("SELECT COUNT(*) FROM Tracks")
                  + count("SELECT COUNT(*) FROM DiscIds"),
              0);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].contains(QStringLiteral("no longer in the catalogue")));
    // The stored id is still the one written by this test: a failed import does not replace it,
    // and no card is opened.
    EXPECT_EQ(lastId(), QStringLiteral("4711"));
    EXPECT_TRUE(factory.opened.isEmpty());
}

} // namespace
