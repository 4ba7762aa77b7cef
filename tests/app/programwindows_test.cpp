/*
 * Drives the assembled program's main window through its menus, cards and dialogs as a user would,
 * and checks which windows open, what the lists show, what reaches the database and which messages
 * appear. The fixture installs a modal runner that stands in for a person: it shows a dialog,
 * records it and closes it, so code that opens one gets its result back within the same call.
 * Tests that must act inside a dialog install their own runner first, do the work between show and
 * close, and carry findings out in local variables that are checked afterwards. Database, main
 * window and scripted answers come from the base fixture.
 */
#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "online_adapters/worklistsite.h"
#include "online/adapters/ui/frmallmusic.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/scriptedinteractive.h"
#include "support/widgetfinder.h"
#include "core/cardcommands.h"
#include "core/launchers.h"
#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "items/iitemeditors.h"
#include "platform/database/recordset.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"
#include "core/globals.h"
#include "import/textgrid.h"
#include "import/ui/frmimportwiz.h"
#include "import/ui/importgridstep.h"
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatmainwks.h"
#include "support/windowinput.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// The main window and its menus wired as the program wires them.
class ProgramWindowsTest : public AssembledProgramTest
{
protected:
    // The base set-up and the program start come first, because they provide the main window that
    // is shown here. The runner goes in last, so it governs the dialogs the tests open from then
    // on. A test that calls setModalRunner itself replaces it, and nothing more is added to the
    // record of shown dialogs.
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        startProgram(false);
        frame->show();
        setModalRunner([this](QDialog &d) {
            d.show();
            // Taken between show and close: the frame's place on the screen is settled by showing
            // the dialog, and the dialog may not outlive the call that opened it. Hence its name
            // and centre are copied, not a pointer to it.
            shown << Shown{d.objectName(), d.parentWidget(), d.frameGeometry().center()};
            d.close();
            return d.result();
        });
    }
    struct Shown
    {
        QString name;
        QWidget *parent;
        // Centre of the dialog including its window frame, in screen coordinates, so it compares
        // directly with the main window's frameGeometry.
        QPoint centre;
    };
    QList<Shown> shown;
};

TEST_F(ProgramWindowsTest, MenuCommandsOpenTheirWindowsOverTheMainWindow)
{
    // Several items share a window: two rows expect frmNewCps_Pfr and two frmManageFull. The
    // record is emptied for each row, so an item that opens nothing cannot pass on the window of
    // the row before.
    const struct
    {
        const char *menuItem;
        const char *window;
        bool centred; // opened where it never was: centred over the main window (to its frame's few pixels)
    } cases[] = {
        {"mnuFileCps", "frmNewCps_Pfr", true},         {"mnuFilePfr", "frmNewCps_Pfr", false},
        {"mnuFileUser", "frmNewUserDef", true},        {"mnuManageGenres", "frmManageFull", false},
        {"mnuManageSupports", "frmManageFull", false}, {"mnuToolsChar", "frmChar", false},
        {"mnuToolsManageClass", "frmClass", true},     {"mnuToolsQuick", "frmQuick", false},
    };
    // Off the screen's centre, so that centred on the screen and over the main window differ.
    const QRect area = frame->screen()->availableGeometry();
    frame->showNormal();
    // With an available area of 1920 x 1080 at 0,0 the window becomes 1060 x 640 at 20,20. Its
    // centre is then near 550,340 while the screen's is near 960,540, far beyond the 4 pixels
    // allowed below.
    frame->setGeometry(area.x() + 20, area.y() + 20, area.width() / 2 + 100, area.height() / 2 + 100);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menuItem);
        shown.clear();
        QAction *item = frame->findChild<QAction *>(QString::fromLatin1(c.menuItem));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        // The modal runner has finished by the time trigger() returns, so the record can be read
        // at once. This must stay an ASSERT: on an empty list the next lines would index past its
        // end.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].name, QString::fromLatin1(c.window));
        EXPECT_EQ(shown[0].parent, frame.data());
        if (c.centred) {
            EXPECT_NEAR(shown[0].centre.x(), frame->frameGeometry().center().x(), 4);
            EXPECT_NEAR(shown[0].centre.y(), frame->frameGeometry().center().y(), 4);
        }
    }
}

TEST_F(ProgramWindowsTest, TheItemPickerOpensOverTheMainWindow)
{
    // The fixture's runner closes the picker at once, so the call returns here with Id 0, its
    // answer for no choice.
    EXPECT_EQ(OpenNewFormChooseItem(QStringLiteral("Label")).Id, 0); // closed without a choice
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmChooseItem"));
    EXPECT_EQ(shown[0].parent, frame.data());
}

TEST_F(ProgramWindowsTest, CardsOpenOncePerItemInTheMainWindowsChildArea)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    const qint32 id = qint32(cn.lastInsertId());
    OpenCard(id, QStringLiteral("Cps"));
    // The same id and kind a second time: the open card has to be reused, so the child area still
    // holds one window below.
    OpenCard(id, QStringLiteral("Cps"));
    const QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0]->widget()->objectName(), u"frmItem"_s);
    EXPECT_EQ(subs[0]->windowTitle(), u"  Bach"_s);
    frame->mdiArea()->closeAllSubWindows();
}

// The works lists of the composer's card and of the catalogue window sort their number columns by the numbers:
// 13 before 101, as the user reads them.
TEST_F(ProgramWindowsTest, TheWorksListsSortTheirNumberColumnsAsNumbers)
{
    // The numbers go in out of order and are bound as text. Sorted as text they would come out as
    // 101, 104, 13, 2, 45, so neither that order nor the order of insertion can pass for the
    // expected one.
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Haydn')"));
    const qint32 cps = qint32(cn.lastInsertId());
    for (const char *number : {"101", "13", "2", "104", "45"})
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CompNbr, CpsID) VALUES (?, ?, ?)"),
                {QString(QStringLiteral("Symphony ") + QLatin1String(number)), QLatin1String(number), cps});
    const QStringList numbers{u"2"_s, u"13"_s, u"45"_s, u"101"_s, u"104"_s};
    // Reads the column from the list's model, row by row in its current order, so rows scrolled
    // out of view count too.
    const auto column = [](const ItemListView &lv, int c) {
        QStringList out;
        for (int r = 0; r < lv.count(); ++r)
            out << lv.listModel()->row(r).texts.value(c);
        return out;
    };
    // Sorts by clicking the column's header, as a user does, and returns the texts in ascending
    // order whichever way that click sorted. A descending 104, 101, 45, 13, 2 is reversed to 2,
    // 13, 45, 101, 104; a text sort stays wrong in either direction.
    const auto sortedBy = [&column](ItemListView &lv, int c) {
        // Brings the column into view first. The click aims at the middle of its header section,
        // and the check below confirms that this point lies left of the viewport's right edge;
        // otherwise the click would miss the header.
        lv.scrollTo(lv.model()->index(0, c));
        QHeaderView *h = lv.header();
        EXPECT_TRUE(h->isVisible());
        EXPECT_LT(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->viewport()->width());
        WindowInput::click(h->viewport(), Qt::LeftButton, {},
                           QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
        QStringList texts = column(lv, c);
        if (lv.listModel()->sortOrder() == Qt::DescendingOrder)
            std::reverse(texts.begin(), texts.end());
        return texts;
    };

    OpenCard(cps, QStringLiteral("Cps"));
    const QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    // The card's Works tab, as the user opens it.
    auto *card = dynamic_cast<ICardCommandTarget *>(subs[0]->widget());
    ASSERT_TRUE(card);
    card->runCardCommand({CardCommand::SwitchToCompositions});
    auto *panel = subs[0]->widget()->findChild<ItemListView *>(QStringLiteral("LV1"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->count(), 5);
    EXPECT_EQ(sortedBy(*panel, 1), numbers);
    frame->mdiArea()->closeAllSubWindows();

    QStringList catalogue;
    // Replaces the fixture's runner, because the list must be clicked while the catalogue window
    // is open. Any other dialog is just closed. If the catalogue window does not come, the list of
    // texts stays empty and the comparison after the call fails.
    setModalRunner([&](QDialog &d) {
        if (auto *w = qobject_cast<frmCatMainWks *>(&d)) {
            d.show();
            w->view(0)->NodeClick(w->view(0)->tree()->topLevelItem(1)); // Unclassified: every work
            catalogue = sortedBy(*w->view(0)->list(), 1);
        }
        d.close();
        return d.result();
    });
    OpenNewFormCatMainWks(cps, QStringLiteral("Haydn"));
    EXPECT_EQ(catalogue, numbers);
}

// The recording's track rows and the online results' once shared a name; in the linked program the list code
// of one ran on the other's layout and editing a stored recording's tracks crashed.
TEST_F(ProgramWindowsTest, TheRecordingEditorEditsAStoredRecordingsTracks)
{
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, UnitsNbr) VALUES ('Goldberg Variations', 1)"));
    const qint32 rec = qint32(cn.lastInsertId());
    // Two tracks on disc 1 of a recording with one unit. The third is added through the editor, so
    // the stored rows and the edited ones can be told apart.
    for (const auto &[nbr, name, len] : {std::tuple{1, "Aria", "03:52"}, {2, "Variatio 1", "01:56"}})
        cn.exec(
            QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (?, 1, ?, ?, ?)"),
            {rec, nbr, QString::fromLatin1(name), QString::fromLatin1(len)});
    QStringList before, after;
    setModalRunner([&](QDialog &d) {
        d.show();
        QTabBar *bar = WidgetFinder::child<QTabWidget>(d, QStringLiteral("TS"))->tabBar();
        // Tabs count from 0, so this clicks the fifth one, to bring up the page with the tracks
        // before anything is typed there.
        WindowInput::click(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
        auto *lv = WidgetFinder::child<QTreeWidget>(d, QStringLiteral("LvTracks"));
        // Each track as "name length", from columns 1 and 2. It reads the list afresh at each
        // call, so the same function serves before and after the edit.
        const auto rows = [lv] {
            QStringList out;
            for (int i = 0; i < lv->topLevelItemCount(); ++i)
                out << lv->topLevelItem(i)->text(1) + u' ' + lv->topLevelItem(i)->text(2);
            return out;
        };
        before = rows();
        WindowInput::clickButton(d, QStringLiteral("cmd5AddTrack"));
        WindowInput::typeInto(d, QStringLiteral("txtTrack(1)"), QStringLiteral("Variatio 2"));
        WindowInput::key(WidgetFinder::box(d, QStringLiteral("txtTrack(1)")), Qt::Key_Return);
        WindowInput::clickButton(d, QStringLiteral("cmdApply"));
        // Read after Apply and before close, while the list still exists; it shows what the editor
        // displays once the tracks have been applied.
        after = rows();
        d.close();
        return d.result();
    });
    itemEditors().EditRec(rec, false);
    // The new track is given no length, and the list shows it as 00.00. The first two entries
    // double as the expected state before the edit.
    const QStringList edited{u"Aria 03:52"_s, u"Variatio 1 01:56"_s, u"Variatio 2 00.00"_s};
    EXPECT_EQ(before, edited.first(2));
    EXPECT_EQ(after, edited);
    QStringList stored;
    // Asks the database itself, in track order, so an editor that merely displays the new track
    // without storing it fails here.
    auto rs =
        cn.query(QStringLiteral("SELECT TrackName, TrackLen FROM Tracks WHERE RecID = ? ORDER BY TrackNbr"), {rec});
    while (rs.next())
        stored << rs.text(0) + u' ' + rs.text(1);
    EXPECT_EQ(stored, edited);
}

// A work-list page nested 100,000 levels deep overflowed the reading thread's stack and took the program down.
TEST_F(ProgramWindowsTest, AWorkListPageNestedPastReasonCannotBeRead)
{
    WorklistSite site;
    // The search for Bach finds one composer, whose link ends in sql=11:1. The work list is then
    // asked for under that address with ~1~T2BB added, which is the page below: 100,000 opened and
    // unclosed div elements, about 500 KB.
    site.addPage("/cg/amg.dll?p=amg&sql=1:Bach~C", guidePage(composerRow(QStringLiteral("Johann Sebastian Bach"),
                                                                         QStringLiteral("/cg/amg.dll?p=amg&sql=11:1"),
                                                                         QStringLiteral("Classical"), QString())));
    site.addPage("/cg/amg.dll?p=amg&sql=11:1~1~T2BB", "<html><body>" + QByteArray("<div>").repeated(100000) + "x");
    WriteIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), site.host(), ConfigFile);
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Allmusic"), QStringLiteral("1"), ConfigFile); // disclaimer seen
    // Starts at -1 so that a window that did not open is told apart from one that opened and lists
    // no works, which gives 0.
    int rows = -1;
    setModalRunner([&](QDialog &d) {
        d.show();
        auto *window = dynamic_cast<frmAllmusic *>(&d);
        if (window) {
            WindowInput::typeInto(d, QStringLiteral("txtSearch"), QStringLiteral("Bach"));
            WindowInput::clickButton(d, QStringLiteral("cmdSearch"));
            // The reading goes on while events are processed, so each click is followed by a wait
            // for the window to be idle, 15 seconds at most. Pressing Get before the search is
            // done would find no composer to ask about.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->busy(); }, 15000));
            WindowInput::clickButton(d, QStringLiteral("cmdGet"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->busy(); }, 15000));
            rows = WidgetFinder::child<QTreeWidget>(d, QStringLiteral("LV"))->topLevelItemCount();
        }
        d.close();
        return d.result();
    });
    QAction *item = frame->findChild<QAction *>(QStringLiteral("mnuToolsWebImportWorklist"));
    ASSERT_TRUE(item);
    item->trigger();
    EXPECT_EQ(rows, 0);
    // After the main window's own notes on the test's missing folders.
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().last(), QStringLiteral("Allmusic: the page cannot be read."));
    // Shows that the nested page was really asked for, so the message comes after that request and
    // not from a search that failed earlier.
    EXPECT_TRUE(site.requests.contains("/cg/amg.dll?p=amg&sql=11:1~1~T2BB"));
}

// The import wizard from the Tools menu, in the main window's area: an import stopped while it runs rolls back
// and says so; the main window's bar is put away.
TEST_F(ProgramWindowsTest, AnImportStoppedWhileItRunsImportsNothing)
{
    WorkFolder = programFile(QStringLiteral("work"));
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines += "Imported genre " + QByteArray::number(i) + "\r\n";
    const QString source = programFile(QStringLiteral("genres.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    // Counted before the import, so that genres already in the catalogue do not matter: the checks
    // compare with this number and with this number plus 300.
    const qint32 genres = cn.scalar(QStringLiteral("SELECT count(*) FROM Genres")).toInt();
    frame->findChild<QAction *>(QStringLiteral("mnuToolsImport"))->trigger();
    QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto *wiz = qobject_cast<frmImportWiz *>(sub->widget());
    ASSERT_TRUE(wiz);
    WidgetFinder::child<QComboBox>(*wiz, QStringLiteral("IC1"))->setCurrentIndex(4);
    // The answer for the file dialog has to be in place before the click that asks for it.
    ui->answerFiles({source});
    WindowInput::clickButton(*wiz, QStringLiteral("cmdFile"));
    // Created before the click on Next, so that a signal sent early is still recorded.
    QSignalSpy loaded(wiz, &frmImportWiz::loadFinished);
    WindowInput::clickButton(*wiz, QStringLiteral("cmdNext"));
    ASSERT_TRUE(loaded.wait(20000));
    ASSERT_EQ(wiz->gridStep()->grid().rowCount(), 300);

    // The person clicks Stop as soon as the run shows it.
    bool clicked = false;
    // Looks again at each turn of the event loop until the grid step says it is importing, then
    // clicks Stop once and schedules nothing more. With the wizard as the timer's context, a
    // pending look is dropped if the wizard is destroyed.
    std::function<void()> watch = [&] {
        if (!wiz->gridStep()->isImporting()) {
            QTimer::singleShot(0, wiz, watch);
            return;
        }
        WindowInput::clickButton(*wiz, QStringLiteral("cmdStop"));
        clicked = true;
    };
    // Has to be scheduled before the click on Import: that click returns when the run is over, so
    // the watch must run from the events handled during the import.
    QTimer::singleShot(0, wiz, watch);
    // Marks where the messages of the import begin; what was said earlier is left out of both
    // comparisons below.
    const qsizetype said = ui->messages().size();
    WindowInput::clickButton(*wiz, QStringLiteral("cmdImport"));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(ui->messages().mid(said), QStringList{QStringLiteral("Nothing was imported.")});
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Genres")).toInt(), genres);
    EXPECT_FALSE(wiz->gridStep()->isImporting());
    EXPECT_TRUE(wiz->isEnabled());
    EXPECT_FALSE(WidgetFinder::button(*wiz, QStringLiteral("cmdStop"))->isVisible());

    // Run again without a stop: every row lands.
    WindowInput::clickButton(*wiz, QStringLiteral("cmdImport"));
    // The stopped run left the count unchanged, so exactly 300 more shows that the second run
    // added each row once and found no leftovers.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Genres")).toInt(), genres + 300);
    EXPECT_EQ(ui->messages().mid(said),
              (QStringList{QStringLiteral("Nothing was imported."), QStringLiteral("Imported: 300 of 300 rows.")}));
    // The rows are in: a second click cannot add them again.
    EXPECT_FALSE(WidgetFinder::button(*wiz, QStringLiteral("cmdImport"))->isEnabled());
    frame->mdiArea()->closeAllSubWindows();
    // This is a global setting, so it is emptied again for whatever runs next in the same process.
    WorkFolder.clear();
}

// A real PNG of 11000 x 11000 pixels: some kilobytes on disk, a 363 MB bitmap once stored.
QByteArray hugePng()
{
    // One bit per pixel keeps the 121 million pixels at about 15 MB in memory while the test
    // builds them; at three bytes each they make the 363 MB. A new QImage's pixels are
    // uninitialised, so the fill gives the single colour that lets the PNG shrink to so little.
    QImage picture(11000, 11000, QImage::Format_Mono);
    picture.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A picture another program put on the clipboard, as the desktop clipboard offers it: the encoded bytes,
// and a decoded image made only when asked for.
class OfferedPng final : public QMimeData
{
public:
    // Keeps a reference to the caller's counter, which therefore has to outlive this object, even
    // once the clipboard owns it.
    explicit OfferedPng(QByteArray png, int &decodes) : m_png(std::move(png)), m_decodes(decodes) {}
    QStringList formats() const override
    {
        return {QStringLiteral("image/png"), QStringLiteral("application/x-qt-image")};
    }
    bool hasFormat(const QString &format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        if (format == QLatin1String("image/png"))
            return m_png;
        if (format != QLatin1String("application/x-qt-image"))
            return {};
        // Counts requests for the decoded form. The member is a reference, so it can be raised
        // from this const method. Reading formats or the encoded bytes leaves the count alone.
        ++m_decodes;
        return QImage::fromData(m_png, "PNG");
    }

private:
    QByteArray m_png;
    int &m_decodes;
};

TEST_F(ProgramWindowsTest, APictureOfTooManyPixelsIsRefusedBeforeItIsDecoded)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    const qint32 id = qint32(cn.lastInsertId());
    ASSERT_TRUE(QDir().mkpath(DataFolders.Images));
    const QByteArray png = hugePng();
    // The file is small in bytes, so a refusal has to rest on the picture's dimensions.
    ASSERT_LT(png.size(), 1024 * 1024);
    const QString file = programFile(QStringLiteral("huge.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png);
    out.close();
    // Cut short: decoding it fails, so a refusal naming the size can only come from the header.
    const QString cutShort = programFile(QStringLiteral("cut.png"));
    QFile cut(cutShort);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(png.left(png.size() / 2));
    cut.close();

    int decodes = 0;
    // Each row offers the picture by its own route and then uses the matching menu item. The first
    // three hold encoded bytes whose header gives the size; the last puts an already decoded image
    // on the clipboard, without the counting object, and so does not touch the decode count.
    const struct
    {
        const char *how;
        const char *menuItem;
        std::function<void()> offer;
    } cases[] = {
        {"a file", "mnuCardImagesAddFile", [&] { ui->answerFiles({file}); }},
        {"a file cut short", "mnuCardImagesAddFile", [&] { ui->answerFiles({cutShort}); }},
        {"encoded on the clipboard", "mnuCardImagesAddClip",
         [&] { QApplication::clipboard()->setMimeData(new OfferedPng(png, decodes)); }},
        {"decoded on the clipboard", "mnuCardImagesAddClip",
         [] {
             QImage picture(11000, 11000, QImage::Format_Mono);
             picture.fill(1);
             QApplication::clipboard()->setImage(picture);
         }},
    };
    // 11000 x 11000 is 121 megapixels, well over the 50 allowed. The same words are expected for
    // all four routes.
    const QString refusal =
        QStringLiteral("The picture is 11000 \u00d7 11000 pixels, more than the 50 megapixels a picture may have.");
    frame->activateWindow();
    OpenCard(id, QStringLiteral("Cps"));
    ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList()[0]);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Emptied for each route, so the comparison below also proves that the refusal is said
        // exactly once.
        ui->clear();
        c.offer();
        frame->EnableMnuCard(); // as the Card menu does when it opens
        QAction *item = frame->findChild<QAction *>(QString::fromLatin1(c.menuItem));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_EQ(ui->messages(), QStringList{refusal});
        // The fixture's runner is still in force here, so any dialog opened on the way would have
        // been recorded.
        EXPECT_TRUE(shown.isEmpty()) << "no title is asked for";
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Images")).toInt(), 0);
        EXPECT_TRUE(QDir(DataFolders.Images).isEmpty());
    }
    // Zero after all the routes: the encoded clipboard picture was refused without its decoded
    // image being asked for.
    EXPECT_EQ(decodes, 0);
    // Makes the clipboard let go of the offered picture while the counter it refers to still
    // exists.
    QApplication::clipboard()->clear();
    frame->mdiArea()->closeAllSubWindows();
}

TEST_F(ProgramWindowsTest, AnAddressNoProgramOnTheDesktopTakesIsNamedInAMessage)
{
    RecordingDesktop noBrowser;
    noBrowser.refuse = true;
    setDesktop(&noBrowser);
    // Set before the Help menu is told it opens, so that the menu is brought up to date with an
    // address in place.
    MiscSettings.MakerSite = QStringLiteral("https://velloran.example.org/");
    QMenu *help = frame->findChild<QMenu *>(QStringLiteral("mnuHelp"));
    ASSERT_TRUE(help);
    emit help->aboutToShow(); // the menu opens
    QAction *site = frame->findChild<QAction *>(QStringLiteral("mnuHelpSite"));
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->isEnabled());
    ui->clear();
    site->trigger();
    // The desktop installed above is a local object, so the pointer to it is taken back before the
    // function ends.
    setDesktop(nullptr);
    EXPECT_EQ(noBrowser.opened, QList<QUrl>{QUrl(MiscSettings.MakerSite)});
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("The address https://velloran.example.org/ could not be "
                                                         "opened: no web browser is set up on this desktop.")});
}

} // namespace
} // namespace vl::test
