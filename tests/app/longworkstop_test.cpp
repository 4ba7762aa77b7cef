// Long work in the assembled program ends on a person's Stop, Cancel, Close or Esc, given as the window system
// gives it (through the top-level window), while the work runs; what it leaves is what the window says.
#include "app/programroadtest.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/itemlistview.h"
#include "core/ui/stopprogress.h"
#include "html/ui/frmweb.h"
#include "mainwin/ui/frmmanagefull.h"
#include "core/listrow.h"
#include "platform/database/recordset.h"
#include "html/websitebuilder.h"
#include "import/textsourcereader.h"
#include "import/ui/frmimportwiz.h"
#include "import/ui/importgridstep.h"
#include "online/adapters/ui/frmallmusic.h"
#include "online_adapters/worklistsite.h"
#include "core/configfile.h"
#include "support/windowinput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTreeWidgetItem>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vl::test {
namespace {

// Interrupts long operations of the assembled program and checks that the catalogue, the windows
// and the messages agree on what is left. Each StopCase names the work, a control and the input;
// the one test opens the main window and hands over to the fixture's function for that work, and
// give() turns the input into window events. The input must arrive while the work runs, so the
// functions either poll the progress with a timer or hold the work back until they have acted.
// Answers and dialog handlers are set before the action that needs them, because that action
// returns only when its dialogs have ended.
enum class Work { ImportRun, ImportLoad, WebSite, WorkList, DeleteItems, ManagerRemove };
// Click, Space and Enter go to the control itself. CloseBox means the window the control sits in,
// so its effect depends on the work: the main window for the import wizard, which lives in the MDI
// area, but the progress window for a deletion. The last two values reach the windows behind that
// progress window.
enum class Input { Click, Space, Enter, Esc, CloseBox, MainWindowCloseBox, ManagerCloseBox };

// One row of the test table. The control is looked up by object name when the input is due, not
// before, since it may belong to a window that does not exist until the work runs.
struct StopCase
{
    // Becomes the last part of the test's name, so it has to be unique within its instantiation
    // and use only letters, digits and underscores.
    const char *name;
    Work work;
    const char *control; // the control the input is given to (Esc and the close box: its window)
    Input input;
};

// GoogleTest finds this through the namespace of StopCase and prints the case's name in failures;
// without it the parameter would be shown as raw bytes.
void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

// The program's reader, waiting at its first report until the person has acted or the load is cancelled, so the
// load is surely running.
class WaitingReader final : public TextSourceReader
{
public:
    // Only a reference is kept, so the flag must outlive every report of a running load.
    // importLoad waits for loadFinished or for the wizard's destruction before its local flag goes
    // out of scope.
    explicit WaitingReader(const std::atomic_bool &acted) : m_acted(acted) {}
    // The base class does the real reading; only the progress callback is wrapped. It blocks the
    // thread it is called on, so the load has to run off the test's thread, which sets the flag
    // only after the click that started the load has returned.
    ImportLoad read(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                    const QString &copyName, int width, const std::atomic<bool> *cancel,
                    const ImportProgress &progress) const override
    {
        return TextSourceReader::read(sourcePath, copyPath, schemaPath, copyName, width, cancel,
                                      [this, cancel, &progress](int percent) {
                                          // A close that waits for the reader cancels it before the
                                          // person's input has returned.
                                          while (!m_acted && !(cancel && *cancel))
                                              std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                          // Once the flag is set, the loop above is skipped, so
                                          // later reports pass through without delay. A null
                                          // cancel pointer is allowed and means that only the flag
                                          // ends the wait.
                                          progress(percent);
                                      });
    }

private:
    const std::atomic_bool &m_acted;
};

// The work functions are members because they need the case's parameter as well as the main
// window, the catalogue connection and the prepared answers that the base fixture holds.
class LongWorkStopTest : public ProgramRoadTest, public ::testing::WithParamInterface<StopCase>
{
protected:
    // Gives the case's control to the deletion's progress window under root once its first part is done.
    void giveAfterFirstPart(QTimer &watch, QWidget &root, bool &sent)
    {
        // A short interval brings the input early in the deletion, while much is still left; the
        // callers require that some items were deleted and some were not.
        watch.setInterval(2);
        // The lambda keeps a reference to the caller's flag, so the caller's timer and flag must
        // both live until the deletion has returned. The callers stop the timer right after that.
        QObject::connect(&watch, &QTimer::timeout, &root, [this, &root, &sent] {
            // Looked up afresh on each tick, as the progress window is absent when the timer
            // starts.
            auto *progress = root.findChild<StopProgress *>();
            auto *bar = progress ? progress->findChild<QProgressBar *>() : nullptr;
            // The order of the tests matters: without a progress window bar is null, and the
            // condition ends before progress is dereferenced. A value of at least 1 means that one
            // part is done, so the stop cannot come before anything was deleted.
            if (sent || !bar || !progress->isVisible() || bar->value() < 1)
                return;
            // Set before the input is given: if handling the input runs events, another tick finds
            // the flag and does not give it a second time.
            sent = true;
            give(child<QWidget>(*progress, QString::fromLatin1(GetParam().control)));
        });
        watch.start();
    }

    // Sends the case's input. A null control fails the test but, as with any ASSERT in a helper,
    // returns only from here; the caller goes on.
    void give(QWidget *control)
    {
        ASSERT_TRUE(control);
        switch (GetParam().input) {
        case Input::Click:
            WindowInput::click(control);
            break;
        case Input::Space:
            WindowInput::key(control, Qt::Key_Space);
            break;
        case Input::Enter:
            WindowInput::key(control, Qt::Key_Return);
            break;
        case Input::Esc:
            WindowInput::keyToWindow(control, Qt::Key_Escape);
            break;
        case Input::CloseBox:
            WindowInput::closeBox(control);
            break;
        // The control is ignored here, since it belongs to the progress window and not to the main
        // window.
        case Input::MainWindowCloseBox:
            WindowInput::closeBox(frame);
            break;
        // The control's window is the progress window, and the manager is that window's parent.
        case Input::ManagerCloseBox:
            WindowInput::closeBox(control->window()->parentWidget());
            break;
        }
    }
    // Writes one genre per line and no heading, so the number of rows in the grid equals the
    // number asked for.
    void writeGenres(const QString &path, int rows)
    {
        QByteArray lines;
        // The longest line for 200000 rows is "Imported genre 199999" with its line end: 15 + 6 +
        // 2 = 23 bytes. So 24 per row avoids growing the buffer.
        lines.reserve(rows * 24);
        for (int i = 0; i < rows; ++i)
            lines += "Imported genre " + QByteArray::number(i) + "\r\n";
        // The destructor closes the file and so flushes it, which means the content is complete
        // when the wizard opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    // Opens the wizard by its menu and chooses the source, but does not start the load. It returns
    // a value, so it cannot use ASSERT; it reports the failure and returns null, which callers
    // must check.
    frmImportWiz *openWizard(const QString &source)
    {
        frame->findChild<QAction *>(QStringLiteral("mnuToolsImport"))->trigger();
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        // Maximised in the area, so that a person sees (and clicks) every control of it.
        if (sub)
            sub->showMaximized();
        auto *wiz = sub ? qobject_cast<frmImportWiz *>(sub->widget()) : nullptr;
        EXPECT_TRUE(wiz);
        if (!wiz)
            return nullptr;
        child<QComboBox>(*wiz, QStringLiteral("IC1"))->setCurrentIndex(4); // genres
        // Queued before the click, because the click asks for the file at once.
        ui->answerFiles({source});
        WindowInput::click(button(*wiz, QStringLiteral("cmdFile")));
        return wiz;
    }
    qint32 genres() { return cn.scalar(QStringLiteral("SELECT count(*) FROM Genres")).toInt(); }
    QString importLog() { return fileText(programFile(QStringLiteral("Import.log"))); }

    void importRun();
    void importLoad();
    void webSite();
    void workList();
    void deleteItems();
    void managerRemove();
};

// Stops a run of 200000 rows and expects the genre count back where it began, so rows already
// written must be undone. The second run, without a stop, shows that the wizard can still be used
// and that the same rows then all go in.
void LongWorkStopTest::importRun()
{
    const QString source = programFile(QStringLiteral("genres.txt"));
    writeGenres(source, 200000);
    // The catalogue may hold genres of its own, so the checks compare with this count and not with
    // zero.
    const qint32 before = genres();
    frmImportWiz *wiz = openWizard(source);
    ASSERT_TRUE(wiz);
    // Attached before the click that starts the load, so the signal cannot be missed.
    QSignalSpy loaded(wiz, &frmImportWiz::loadFinished);
    WindowInput::click(button(*wiz, QStringLiteral("cmdNext")));
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_EQ(wiz->gridStep()->grid().rowCount(), 200000);

    // A moment into the writing of rows, the person's input comes in among the run's events.
    auto *bar = frame->findChild<cProgressBar *>(QStringLiteral("PB"));
    ASSERT_TRUE(bar);
    bool sent = false;
    QTimer watch;
    watch.setInterval(5);
    // The click on cmdImport below returns only when the run is over, so the input can come only
    // from a timer that fires among the events the run lets through.
    QObject::connect(&watch, &QTimer::timeout, wiz, [&] {
        // The progress bar belongs to the main window, so its text is checked as well as the run's
        // state. Waiting for 2 percent makes the later count meaningful: a stop before the first
        // row would leave the count unchanged without anything having been undone.
        if (sent || !wiz->gridStep()->isImporting() || !bar->Text().startsWith(QLatin1String("Progress "))
            || bar->Percent() < 2)
            return;
        sent = true;
        give(child<QWidget>(*wiz, QString::fromLatin1(GetParam().control)));
    });
    watch.start();
    // Messages from opening and loading come before this index, so the comparisons below see only
    // what the run itself said.
    const qsizetype shown = ui->messages().size();
    // The main window's close box stops the run and is carried out once it has ended, with its question.
    const bool mainClose = GetParam().input == Input::CloseBox;
    if (mainClose)
        ui->answerMessage(MsgResult::No);
    WindowInput::click(button(*wiz, QStringLiteral("cmdImport")));
    watch.stop();
    // Lets a close that was put off until the end of the run take place now, so its question is
    // among the messages compared next.
    QApplication::processEvents();
    EXPECT_TRUE(sent);
    // Exactly one message comes in either case: the exit question takes the place of the import's
    // own. The check after the second run relies on this when it skips one message with shown + 1.
    EXPECT_EQ(ui->messages().mid(shown),
              QStringList{mainClose ? QStringLiteral("Exit the program?") : QStringLiteral("Nothing was imported.")});
    EXPECT_EQ(genres(), before);
    EXPECT_TRUE(importLog().contains(QStringLiteral("Stopped after row "))) << importLog().toStdString();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(wiz->gridStep()->isImporting());
    EXPECT_TRUE(button(*wiz, QStringLiteral("cmdImport"))->isEnabled());
    EXPECT_TRUE(frame->menuBar()->isEnabled());

    // Without a stop the same run says what it did.
    WindowInput::click(button(*wiz, QStringLiteral("cmdImport")));
    EXPECT_EQ(genres(), before + 200000);
    EXPECT_EQ(ui->messages().mid(shown + 1), QStringList{QStringLiteral("Imported: 200000 of 200000 rows.")});
}

// Ends the load while the reader is held at its first report. Two results are accepted: the wizard
// stays at its first step with an empty grid, or it goes away. Neither may show a message.
void LongWorkStopTest::importLoad()
{
    const QString source = programFile(QStringLiteral("genres.txt"));
    writeGenres(source, 20000);
    frmImportWiz *wiz = openWizard(source);
    ASSERT_TRUE(wiz);
    std::atomic_bool acted = false;
    // Must be in place before cmdNext, which starts the load.
    wiz->setSourceReader(std::make_shared<WaitingReader>(acted));
    // The input may destroy the wizard, and the raw pointer would then dangle; this one turns
    // null.
    QPointer<frmImportWiz> alive(wiz);
    QSignalSpy loaded(wiz, &frmImportWiz::loadFinished);
    const qsizetype shown = ui->messages().size();
    WindowInput::click(button(*wiz, QStringLiteral("cmdNext")));
    ASSERT_TRUE(wiz->isLoading());
    give(child<QWidget>(*wiz, QString::fromLatin1(GetParam().control)));
    // Set only after the input has been given. If the input itself waits for the reader, the
    // cancel flag has already let the reader go.
    acted = true;
    // Decided by what became of the wizard, not by the case. A wizard that is hidden but not yet
    // deleted takes the other branch, which waits for its deletion.
    if (alive && alive->isVisible()) {
        // The reader may have ended while the input was given.
        EXPECT_TRUE(QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 20000));
        EXPECT_EQ(alive->currentStep(), 0);
        EXPECT_EQ(alive->gridStep()->grid().rowCount(), 0);
    } else {
        // The wizard closed: its reader stops without a word.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive; }, 20000));
    }
    EXPECT_EQ(ui->messages().mid(shown), QStringList{});
}

// Goes through two dialogs, the choice of pages and the building, and stops the second. Whichever
// way it is stopped, no index page may exist and nothing may have been opened on the desktop.
void LongWorkStopTest::webSite()
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (7, 'Vivaldi', 'Antonio')"));
    modals->on(QStringLiteral("frmWeb"), [](QDialog &d) {
        for (int i = 0; i < 4; ++i)
            child<QCheckBox>(d, QStringLiteral("CheckArr(%1)").arg(i))->setChecked(true);
        WindowInput::click(button(d, QStringLiteral("cmdStart")));
    });
    bool ended = false;
    modals->on(QStringLiteral("frmWebPages"), [&](QDialog &d) {
        auto &pages = static_cast<frmWebPages &>(d);
        // Each page waits until the run is cancelled, so the input surely comes during the run.
        pages.BuilderHook = [](WebSiteBuilder &b) {
            // The hook returns only after a cancel, so the run cannot finish by itself however
            // small the site is. It blocks the builder's thread while the test goes on in the
            // dialog.
            b.setPageHook([&b](const QString &) {
                while (!b.cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            });
        };
        QPointer<QDialog> alive(&d);
        // A failed ASSERT leaves only this handler. The ended flag then stays false, and the check
        // after the menu action reports that the handler did not get to its end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages.running(); }, 30000));
        give(child<QWidget>(d, QString::fromLatin1(GetParam().control)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible() || !pages.running(); }, 30000));
        // Cancel may leave the window open, and then its texts must tell of the stop. A window
        // that has closed has no texts to check.
        if (alive && alive->isVisible()) {
            // The disabled button is waited for before the texts are read, so they are not
            // compared while the window is still finishing.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !button(d, QStringLiteral("cmdCancel"))->isEnabled(); }, 30000));
            EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label(1)"))->text(), QStringLiteral("Aborted"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral(" Web pages not built"));
        }
        ended = true;
    });
    frame->findChild<QAction *>(QStringLiteral("mnuToolsWebBuilder"))->trigger();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(QFile::exists(ReportSettings.OutputDir + QStringLiteral("/Index.htm")));
    EXPECT_TRUE(desktopShell.opened.isEmpty());
}

void LongWorkStopTest::workList()
{
    // The music guide's work list of a composer whose first page never comes.
    WorklistSite site;
    // The search for "Bach" gets one row, whose link ends in 11:1. The request held back below is
    // the first page of that same link.
    site.addPage("/cg/amg.dll?p=amg&sql=1:Bach~C", guidePage(composerRow(QStringLiteral("Johann Sebastian Bach"),
                                                                         QStringLiteral("/cg/amg.dll?p=amg&sql=11:1"),
                                                                         QStringLiteral("Classical"), QString())));
    site.hang("/cg/amg.dll?p=amg&sql=11:1~1~T2BB");
    // Written before the window opens, so that its requests go to the test's site.
    WriteIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), site.host(), ConfigFile);
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Allmusic"), QStringLiteral("1"), ConfigFile); // disclaimer seen
    const qsizetype shown = ui->messages().size();
    bool ended = false;
    modals->on(QStringLiteral("frmAllmusic"), [&](QDialog &d) {
        auto &window = static_cast<frmAllmusic &>(d);
        WindowInput::typeInto(d, QStringLiteral("txtSearch"), QStringLiteral("Bach"));
        WindowInput::clickButton(d, QStringLiteral("cmdSearch"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.busy(); }, 15000));
        WindowInput::clickButton(d, QStringLiteral("cmdGet"));
        // Waits until the site has received the request, so the input surely meets a fetch under
        // way and not one about to start.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return site.requests.contains("/cg/amg.dll?p=amg&sql=11:1~1~T2BB"); }, 15000));
        ASSERT_TRUE(window.busy());
        QPointer<QDialog> alive(&d);
        // The window itself is passed, as both inputs used with this work are meant for a window;
        // that is why these cases name no control.
        give(&d);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible() || !window.busy(); }, 5000));
        // Esc keeps the window open; its close box closes it.
        EXPECT_EQ(alive && alive->isVisible(), GetParam().input == Input::Esc);
        ended = true;
    });
    frame->findChild<QAction *>(QStringLiteral("mnuToolsWebImportWorklist"))->trigger();
    EXPECT_TRUE(ended);
    // A fetch that was broken off must also give back the wait cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Nothing said after the main window's own notes on the test's folders.
    EXPECT_TRUE(ui->messages().mid(shown).isEmpty()) << ui->messages().mid(shown).join(u'|').toStdString();
}

// Deleting the selected recordings of the main list, each with a track: a stop ends the deletion after the
// part under way; every recording is gone with its track or stays with it, the list shows what is left with
// the rest of the selection still selected, and a close box of the main window is carried out afterwards.
void LongWorkStopTest::deleteItems()
{
    // The confirmation names ten recordings and counts the others, hence "390 more" below: 400 -
    // 10.
    constexpr int Recordings = 400;
    // The numbers are padded to three digits so that sorting by title gives the same order as
    // sorting by number, and the confirmation starts with 001 and 002.
    cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n")
                .arg(Recordings));
    // With exactly one track for each recording, the two tables must have equal counts after any
    // clean stop.
    cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                           "SELECT RecID, 1, 1, 'Allegro', '5:00' FROM Rec"));
    frame->findChild<QAction *>(QStringLiteral("Rec"))->trigger();
    auto *list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), Recordings);
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedIds().size(), Recordings);

    // Answers are used in the order they are queued: first the deletion's confirmation, then, in
    // the main window case, the exit question.
    ui->answerMessage(MsgResult::Yes);
    const bool mainClose = GetParam().input == Input::MainWindowCloseBox;
    if (mainClose)
        ui->answerMessage(MsgResult::No); // "Exit the program?", asked once the deletion has ended
    bool sent = false;
    QTimer watch;
    giveAfterFirstPart(watch, *frame, sent);
    const qsizetype shown = ui->messages().size();
    // Returns only when the deletion has ended, by itself or by the stop, so the timer can be
    // stopped right after it.
    frame->findChild<QAction *>(QStringLiteral("mnuToolboxDelete"))->trigger();
    watch.stop();
    EXPECT_TRUE(sent);

    const QStringList said = ui->messages().mid(shown);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("Recording 001\r\nRecording 002\r\n")));
    EXPECT_TRUE(said.first().contains(QStringLiteral("Recording 010\r\n... and 390 more\r\n\r\nwill be deleted.")))
        << said.first().toStdString();
    EXPECT_EQ(said.mid(1), mainClose ? QStringList{QStringLiteral("Exit the program?")} : QStringList{});
    const int left = cn.scalar(QStringLiteral("SELECT count(*) FROM Rec")).toInt();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, Recordings);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Tracks")).toInt(), left);
    // Equal counts alone are not enough: one recording without its track and one track without its
    // recording would cancel out. This finds the second of them.
    EXPECT_EQ(
        cn.scalar(QStringLiteral("SELECT count(*) FROM Tracks WHERE RecID NOT IN (SELECT RecID FROM Rec)")).toInt(), 0);
    EXPECT_EQ(list->count(), left);
    // Everything was selected at the start, so the rest of the selection is everything that is
    // left.
    EXPECT_EQ(list->selectedIds().size(), left);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->menuBar()->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(frame->findChild<StopProgress *>(), nullptr);

    // Another Delete goes on with what is left.
    ui->answerMessage(MsgResult::Yes);
    // The timer is stopped by now, so this deletion runs to its end. It works on the selection
    // that the stop left, with no new selecting.
    frame->findChild<QAction *>(QStringLiteral("mnuToolboxDelete"))->trigger();
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Rec")).toInt(), 0);
    EXPECT_EQ(list->count(), 0);
}

// Removing the selected labels in the shared-lists manager: a stop ends the deletion after the part under way,
// the catalogue keeps exactly the labels not yet deleted, the tree and the list show exactly those, the rest of
// the selection still selected; a close box (the manager's, the main window's) is carried out afterwards.
void LongWorkStopTest::managerRemove()
{
    constexpr int Labels = 20000;
    // Removes the labels already there, so that the IDs 1 to 20000 are the whole table and the
    // sets below can be compared exactly.
    cn.exec(QStringLiteral("DELETE FROM Labels"));
    cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Labels (LabelID, LabelName) SELECT i, printf('Label %05d', i) FROM n")
                .arg(Labels));
    // Reads the IDs from the catalogue itself, as the measure for the tree and the list. Sets are
    // used because the order of the rows does not matter here.
    const auto stored = [this] {
        QSet<qint32> ids;
        Recordset rs = cn.query(QStringLiteral("SELECT LabelID FROM Labels"));
        while (rs.next())
            ids.insert(rs.value(0).toInt());
        return ids;
    };
    const Input input = GetParam().input;
    ui->answerMessage(MsgResult::Ok); // the confirmation
    if (input == Input::MainWindowCloseBox)
        ui->answerMessage(MsgResult::No); // "Exit the program?", asked once the deletion has ended
    bool ran = false;
    modals->on(QStringLiteral("frmManageFull"), [&](QDialog &d) {
        auto &manager = static_cast<frmManageFull &>(d);
        ItemListView *list = manager.list();
        ASSERT_EQ(list->count(), Labels);
        WindowInput::click(list->viewport());
        WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(list->selectedIds().size(), Labels);
        bool sent = false;
        QTimer watch;
        // The progress window is looked for under the manager, not under the main window as in
        // deleteItems.
        giveAfterFirstPart(watch, d, sent);
        QPointer<QDialog> alive(&d);
        QAction *remove = d.findChild<QAction *>(QStringLiteral("mnuManageRemove"));
        WindowInput::openMenusOf(remove);
        ASSERT_TRUE(remove->isEnabled());
        remove->trigger();
        watch.stop();
        EXPECT_TRUE(sent);
        // The manager's own close box may hide the dialog but must not destroy it yet, since its
        // list and tree are read below.
        ASSERT_TRUE(alive);
        const QSet<qint32> left = stored();
        EXPECT_GT(left.size(), 0);
        EXPECT_LT(left.size(), Labels);
        QSet<qint32> shown, nodes;
        for (int r = 0; r < list->count(); ++r)
            shown.insert(list->listModel()->rowId(r));
        for (int i = 0; i < manager.rootNode()->childCount(); ++i)
            nodes.insert(manager.rootNode()->child(i)->data(0, LvTagRole).toInt());
        EXPECT_EQ(shown, left);
        EXPECT_EQ(nodes, left);
        // A set would hide a row shown twice, so the number of rows is compared as well.
        EXPECT_EQ(list->listModel()->rowCount(), left.size());
        const QList<qint32> selected = list->selectedIds();
        EXPECT_EQ(QSet<qint32>(selected.cbegin(), selected.cend()), left);
        EXPECT_EQ(d.findChild<StopProgress *>(), nullptr);
        EXPECT_EQ(d.isVisible(), input != Input::ManagerCloseBox);
        ran = true;
        // Ends the dialog so that the menu action that opened it can return. After the manager's
        // own close box it is already closed.
        if (d.isVisible())
            d.close();
    });
    const qsizetype shown = ui->messages().size();
    frame->findChild<QAction *>(QStringLiteral("mnuManageLabels"))->trigger();
    EXPECT_TRUE(ran);
    const QStringList said = ui->messages().mid(shown);
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("The following items will be deleted. \n\nLabel 00001\n")))
        << said.first().toStdString();
    EXPECT_EQ(said.mid(1),
              input == Input::MainWindowCloseBox ? QStringList{QStringLiteral("Exit the program?")} : QStringList{});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->menuBar()->isEnabled());
}

std::string caseName(const ::testing::TestParamInfo<StopCase> &info)
{
    return info.param.name;
}

// The main window comes first because all the work functions start from its menus. A failed ASSERT
// in one of them returns here, where nothing more is done.
TEST_P(LongWorkStopTest, TheWorkEndsAndLeavesWhatItSays)
{
    openMainWindow();
    switch (GetParam().work) {
    case Work::ImportRun:
        importRun();
        break;
    case Work::ImportLoad:
        importLoad();
        break;
    case Work::WebSite:
        webSite();
        break;
    case Work::WorkList:
        workList();
        break;
    case Work::DeleteItems:
        deleteItems();
        break;
    case Work::ManagerRemove:
        managerRemove();
        break;
    }
}

// For Esc and the close box the named control only serves to find the window; "cmdNext" in
// ImportLoadEsc is not pressed a second time.
INSTANTIATE_TEST_SUITE_P(ImportWizard, LongWorkStopTest,
                         ::testing::Values(StopCase{"ImportRunClickStop", Work::ImportRun, "cmdStop", Input::Click},
                                           StopCase{"ImportRunSpaceOnStop", Work::ImportRun, "cmdStop", Input::Space},
                                           StopCase{"ImportRunEnterOnStop", Work::ImportRun, "cmdStop", Input::Enter},
                                           StopCase{"ImportRunEsc", Work::ImportRun, "cmdStop", Input::Esc},
                                           StopCase{"ImportRunCloseBox", Work::ImportRun, "cmdStop", Input::CloseBox},
                                           StopCase{"ImportLoadEsc", Work::ImportLoad, "cmdNext", Input::Esc},
                                           StopCase{"ImportLoadClickClose", Work::ImportLoad, "cmdClose",
                                                    Input::Click}),
                         caseName);

// CloseBox closes the progress window and so acts as a stop, while MainWindowCloseBox also leads
// to the exit question.
INSTANTIATE_TEST_SUITE_P(DeleteItems, LongWorkStopTest,
                         ::testing::Values(StopCase{"DeleteClickStop", Work::DeleteItems, "cmdStop", Input::Click},
                                           StopCase{"DeleteSpaceOnStop", Work::DeleteItems, "cmdStop", Input::Space},
                                           StopCase{"DeleteEnterOnStop", Work::DeleteItems, "cmdStop", Input::Enter},
                                           StopCase{"DeleteEsc", Work::DeleteItems, "cmdStop", Input::Esc},
                                           StopCase{"DeleteCloseBox", Work::DeleteItems, "cmdStop", Input::CloseBox},
                                           StopCase{"DeleteMainWindowCloseBox", Work::DeleteItems, "cmdStop",
                                                    Input::MainWindowCloseBox}),
                         caseName);

// Three windows lie over one another here, the progress window, the manager and the main window,
// and each one's close box has its own case.
INSTANTIATE_TEST_SUITE_P(
    ManagerRemove, LongWorkStopTest,
    ::testing::Values(StopCase{"ManagerRemoveClickStop", Work::ManagerRemove, "cmdStop", Input::Click},
                      StopCase{"ManagerRemoveEsc", Work::ManagerRemove, "cmdStop", Input::Esc},
                      StopCase{"ManagerRemoveCloseBox", Work::ManagerRemove, "cmdStop", Input::CloseBox},
                      StopCase{"ManagerRemoveManagerCloseBox", Work::ManagerRemove, "cmdStop", Input::ManagerCloseBox},
                      StopCase{"ManagerRemoveMainWindowCloseBox", Work::ManagerRemove, "cmdStop",
                               Input::MainWindowCloseBox}),
    caseName);

INSTANTIATE_TEST_SUITE_P(EveryStop, LongWorkStopTest,
                         ::testing::Values(StopCase{"WebSiteClickCancel", Work::WebSite, "cmdCancel", Input::Click},
                                           StopCase{"WebSiteSpaceOnCancel", Work::WebSite, "cmdCancel", Input::Space},
                                           StopCase{"WebSiteClickClose", Work::WebSite, "cmdClose", Input::Click},
                                           StopCase{"WebSiteCloseBox", Work::WebSite, "cmdCancel", Input::CloseBox},
                                           StopCase{"WorkListFetchEsc", Work::WorkList, "", Input::Esc},
                                           StopCase{"WorkListFetchCloseBox", Work::WorkList, "", Input::CloseBox}),
                         caseName);

} // namespace
} // namespace vl::test
