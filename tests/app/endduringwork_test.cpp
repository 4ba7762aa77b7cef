// One logout (SIGTERM) while the program's own work lets events run between its parts: the end waits until the
// work has returned to the event loop, closes the main window then, and the program ends as an ordinary exit
// with a whole catalogue. The signal comes inside the work's own event pump, where the end's timer fires.

#include "app/programendfixture.h"
#include "app/querywindowinput.h"
#include "app/sitebuildstart.h"
#include "core/launchers.h"
#include "core/ui/itemlistview.h"
#include "html/websitebuilder.h"
#include "mainwin/cdradar.h"
#include "mainwin/ui/discradar.h"
#include "maintenance/ui/frmmasschanges.h"
#include "platform/desktop/eventpump.h"
#include "support/diskflushfailure.h"
#include "support/fakecdrom.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QEvent>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>

namespace vl::test {
namespace {

class EndDuringWorkTest;

// Whether the main window was asked to close while work that lets events run was still on the stack: the exit
// work would then close the catalogue under it.
class CloseUnderWork : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && WorkLetsEventsRun())
            seen = true;
        return false;
    }
};

struct WorkRow
{
    const char *name;
    // The signal comes in the nth event pump of the work in this source file.
    const char *pumpFile;
    int nth;
    // The catalogue before the start.
    void (*prepare)(Connection &catalogue, const QString &programFolder);
    // What the person does once the main window is up.
    void (EndDuringWorkTest::*command)();
};

void PrintTo(const WorkRow &row, std::ostream *os)
{
    *os << row.name;
}

std::string rowName(const ::testing::TestParamInfo<WorkRow> &row)
{
    return row.param.name;
}

class EndDuringWorkTest : public ProgramEndFixture, public ::testing::WithParamInterface<WorkRow>
{
public:
    // ---- The catalogues.

    static void recordings(Connection &catalogue, int count)
    {
        catalogue.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                      "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n")
                           .arg(count));
        catalogue.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                                      "SELECT RecID, 1, 1, 'Allegro', '5:00' FROM Rec"));
    }
    static void fewRecordings(Connection &catalogue, const QString &) { recordings(catalogue, 40); }
    static void manyRecordings(Connection &catalogue, const QString &) { recordings(catalogue, 400); }

    // Composer 1 with twelve works, each with a description card.
    static void composerWithWorks(Connection &catalogue, const QString &)
    {
        catalogue.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (1, 'Bach', 'Johann')"));
        catalogue.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) "
                                      "INSERT INTO Compositions (CompID, CompTitle, CpsID) "
                                      "SELECT i, printf('Partita %02d', i), 1 FROM n"));
        catalogue.exec(QStringLiteral("INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                      "SELECT CompID, 'Notes', CompID, 'Comp', 1 FROM Compositions"));
    }

    // Recording 1 with five media files, recordings 2 and 3 on discs the drives hold.
    static void recordingWithMedia(Connection &catalogue, const QString &)
    {
        recordings(catalogue, 3);
        catalogue.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
                                      "INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder) "
                                      "SELECT 1, 'Rec', printf('Take %d', i), printf('take%d.flac', i), '/music/' "
                                      "FROM n"));
    }

    // ---- What the person does.

    QWidget *activeCard() const
    {
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    ItemListView *cardList(const QString &tag) const
    {
        QWidget *card = activeCard();
        if (!card)
            return nullptr;
        for (ItemListView *lv : card->findChildren<ItemListView *>())
            if (lv->Tag() == tag && lv->isVisible())
                return lv;
        return nullptr;
    }
    void trigger(const char *name) const
    {
        QAction *action = frame->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(action) << name;
        WindowInput::openMenusOf(action);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    void showComposersWorks()
    {
        OpenCard(1, QStringLiteral("Cps"));
        QApplication::processEvents(); // the card's checks at the end of its load
        trigger("mnuShowComp");
    }
    // The composer's card with its works shown, every work selected.
    ItemListView *composersWorks()
    {
        showComposersWorks();
        ItemListView *works = cardList(QStringLiteral("Comp"));
        EXPECT_TRUE(works);
        if (works)
            WindowInput::key(works, Qt::Key_A, Qt::ControlModifier);
        return works;
    }
    void showWorksAsCards()
    {
        if (ItemListView *works = composersWorks())
            WindowInput::key(works, Qt::Key_Return);
    }
    void deleteWorks()
    {
        // The cards' files, once the catalogue has claimed its empty documents folder.
        for (int i = 1; i <= 12; ++i) {
            QFile f(DataFolders.Documents + QLatin1Char('/') + QString::number(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 Notes}");
        }
        ui.answerMessage(MsgResult::Ok);
        if (ItemListView *works = composersWorks())
            WindowInput::key(works, Qt::Key_Delete);
    }
    // The main list of recordings, every one selected.
    void selectAllRecordings()
    {
        trigger("Rec");
        auto *list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
        ASSERT_TRUE(list);
        WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    }
    void openRecordingCards()
    {
        selectAllRecordings();
        trigger("mnuToolboxGoto");
    }
    void deleteRecordings()
    {
        selectAllRecordings();
        ui.answerMessage(MsgResult::Yes);
        trigger("mnuToolboxDelete");
    }
    // Their cards open: the deletion closes them.
    void deleteRecordingsWithCardsOpen()
    {
        for (qint32 id : {1, 2, 3})
            OpenCard(id, QStringLiteral("Rec"));
        deleteRecordings();
    }
    // A work card of the composer open: deleting him closes it first.
    void deleteComposerWithWorkCardOpen()
    {
        OpenWorkCard(1);
        trigger("Cps");
        auto *list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
        ASSERT_TRUE(list);
        WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
        ui.answerMessage(MsgResult::Yes);
        trigger("mnuToolboxDelete");
    }
    void removeMedia()
    {
        OpenCard(1, QStringLiteral("Rec"));
        QApplication::processEvents(); // the card's checks at the end of its load
        trigger("mnuShowMedia");
        QWidget *card = activeCard();
        ASSERT_TRUE(card);
        auto *media = card->findChild<ItemListView *>(QStringLiteral("LV5"));
        ASSERT_TRUE(media);
        WindowInput::key(media, Qt::Key_A, Qt::ControlModifier);
        ui.answerMessage(MsgResult::Ok);
        WindowInput::key(media, Qt::Key_Delete);
    }
    void discRadar()
    {
        for (const auto &[drive, rec] : {std::pair{"/dev/sr0", 2}, {"/dev/sr1", 3}}) {
            const QString device = QString::fromLatin1(drive);
            drives.driveList.append({device, QString(), QStringLiteral("Audio CD")});
            drives.discs.insert(device, FakeCdRom::toc({150, 20000 + rec * 1000, 40000}, 60000));
            Cn->exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (?, 1, ?)"),
                     {rec, GetDiscIdOfDrive(device)});
        }
        trigger("Radar");
        // The poll its timer makes every few seconds.
        frame->radar()->radarPollTick();
    }
    void listReport()
    {
        trigger("mnuToolsQuery");
        frmQuery *query = QueryWindowOf(*frame);
        ASSERT_TRUE(query);
        ClickQueryNode(*query, QStringLiteral("30#C"));
        ASSERT_GT(query->lv1()->count(), 0);
        // The report's columns and range, as they are offered.
        answerModal = [](QDialog &d) {
            if (d.objectName() != QLatin1String("frmReportChecks"))
                return false;
            WindowInput::clickButton(d, QStringLiteral("cmdArr(0)"));
            return true;
        };
        WindowInput::clickButton(*query, QStringLiteral("cmdArr(1)"));
    }
    void massChanges()
    {
        composersWorks();
        trigger("mnuCardCompManageMassiveChanges");
    }
    // A year too long in the grid of the mass changes: Save marks it and says so.
    static bool saveATooLongYear(QDialog &d)
    {
        auto *w = qobject_cast<frmMassChanges *>(&d);
        if (!w || w->grid().rowCount() == 0)
            return false;
        d.findChild<QTabWidget *>(QStringLiteral("TS"))->setCurrentIndex(0);
        w->view().setCurrentIndex(w->grid().index(0, 0));
        d.findChild<QComboBox *>(QStringLiteral("cboEdit"))->setCurrentIndex(3);
        WindowInput::typeInto(d, QStringLiteral("txtEdit"), QStringLiteral("12345678901"));
        WindowInput::clickButton(d, QStringLiteral("cmdApply"));
        WindowInput::clickButton(d, QStringLiteral("cmdSave"));
        return true;
    }

protected:
    void TearDown() override
    {
        SetEventPumpHook({});
        ProgramEndFixture::TearDown();
    }

    FakeCdRom drives;
    bool commandStarted = false;
    // Answers the modal window the command opened; true once it did.
    std::function<bool(QDialog &)> answerModal;
};

TEST_P(EndDuringWorkTest, TheEndWaitsForTheWorkAndTheProgramEndsAsAnOrdinaryExit)
{
    const WorkRow &row = GetParam();
    {
        Connection catalogue;
        catalogue.open(programFile(QStringLiteral("Velloran.vlb")));
        row.prepare(catalogue, programFile(QString()));
    }
    if (row.command == &EndDuringWorkTest::massChanges)
        answerModal = &EndDuringWorkTest::saveATooLongYear;
    int pumps = 0;
    bool raised = false;
    CloseUnderWork closeUnderWork;
    SetEventPumpHook([&](const char *file) {
        if (raised || !commandStarted || !QByteArray(file).endsWith(row.pumpFile) || ++pumps < row.nth)
            return;
        raised = true;
        ::raise(SIGTERM);
    });
    bool answering = false;
    int idle = 0;
    const bool ended = runProgram(
        [&] {
            QApplication::processEvents(); // the checks at the end of the main window's load
            frame->installEventFilter(&closeUnderWork);
            commandStarted = true;
            (this->*row.command)();
        },
        [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (modal && answerModal && !answering && !raised) {
                answering = true;
                if (answerModal(*modal))
                    answerModal = {};
                answering = false;
            }
            // A row whose work never let events run would leave the program running: it is ended then.
            if (commandReturned && !raised && !modal && ++idle == 400)
                ::raise(SIGTERM);
        });
    SetEventPumpHook({});
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_TRUE(raised) << "the work never let events run";
    EXPECT_FALSE(closeUnderWork.seen) << "the main window was closed under the work";
    expectAnOrdinaryEnd();
    // A whole catalogue (the count checks its integrity).
    countInSaved(QStringLiteral("SELECT count(*) FROM Rec"));
}

INSTANTIATE_TEST_SUITE_P(
    Places, EndDuringWorkTest,
    ::testing::Values(WorkRow{"WorksAsCards", "works/ui/workspanel.cpp", 1, &EndDuringWorkTest::composerWithWorks,
                              &EndDuringWorkTest::showWorksAsCards},
                      WorkRow{"MainListCards", "mainwin/ui/toolboxpane.cpp", 1, &EndDuringWorkTest::fewRecordings,
                              &EndDuringWorkTest::openRecordingCards},
                      WorkRow{"DiscRadarCards", "mainwin/ui/discradar.cpp", 1, &EndDuringWorkTest::recordingWithMedia,
                              &EndDuringWorkTest::discRadar},
                      WorkRow{"ListReport", "html/clsreport.cpp", 1, &EndDuringWorkTest::manyRecordings,
                              &EndDuringWorkTest::listReport},
                      WorkRow{"WorksDeletion", "works/cwks.cpp", 1, &EndDuringWorkTest::composerWithWorks,
                              &EndDuringWorkTest::deleteWorks},
                      WorkRow{"WorkFileRemoval", "platform/files/filefolders.cpp", 1,
                              &EndDuringWorkTest::composerWithWorks, &EndDuringWorkTest::deleteWorks},
                      WorkRow{"ItemDeletionWithoutStop", "core/ui/stopprogress.cpp", 1,
                              &EndDuringWorkTest::fewRecordings, &EndDuringWorkTest::deleteRecordings},
                      WorkRow{"ItemDeletionWithStop", "core/ui/stopprogress.cpp", 1, &EndDuringWorkTest::manyRecordings,
                              &EndDuringWorkTest::deleteRecordings},
                      WorkRow{"ItemDeletionClosingCards", "items/cmitdelete.cpp", 1, &EndDuringWorkTest::fewRecordings,
                              &EndDuringWorkTest::deleteRecordingsWithCardsOpen},
                      WorkRow{"ComposerDeletionClosingWorkCards", "items/cmit.cpp", 1,
                              &EndDuringWorkTest::composerWithWorks,
                              &EndDuringWorkTest::deleteComposerWithWorkCardOpen},
                      WorkRow{"MediaRemoval", "attachments/ui/mediaprogress.cpp", 1,
                              &EndDuringWorkTest::recordingWithMedia, &EndDuringWorkTest::removeMedia},
                      WorkRow{"MassChanges", "maintenance/ui/frmmasschanges.cpp", 1,
                              &EndDuringWorkTest::composerWithWorks, &EndDuringWorkTest::massChanges}),
    rowName);

// ---- An end during the web site build: the build's Cancel, then the exit.

class EndDuringSiteBuildTest : public ProgramEndFixture, public ::testing::WithParamInterface<ProgramEndRequest>
{
protected:
    // Every file of the folder with its bytes.
    static QMap<QString, QByteArray> tree(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                files.insert(f.fileName().mid(folder.size()), f.readAll());
        }
        return files;
    }
    QStringList staging() const
    {
        return QDir(programFile(QString())).entryList({QStringLiteral(".*building*")}, QDir::AllEntries | QDir::Hidden);
    }
};

TEST_P(EndDuringSiteBuildTest, CancelsTheBuildKeepsThePreviousSiteAndEnds)
{
    {
        Connection catalogue;
        catalogue.open(programFile(QStringLiteral("Velloran.vlb")));
        catalogue.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %03d', i) FROM n"));
    }
    // The previous site, in the output folder the settings name.
    const QString site = programFile(QStringLiteral("Velloran_Html"));
    writeFile(QStringLiteral("Velloran_Html/.velloran-site"), "Velloran web site\n");
    writeFile(QStringLiteral("Velloran_Html/Index.htm"), "<html>the previous site</html>\r\n");
    writeFile(QStringLiteral("Velloran_Html/Rec1.htm"), "<html>Recording 001 as it was</html>\r\n");
    const QMap<QString, QByteArray> previous = tree(site);
    writeConfig("[Reports]\r\nOutputDir=" + QFile::encodeName(site) + "\r\n");
    // What a cancelled build leaves is deleted apart, and the end must not wait for it: the deletion is held.
    DeletionHold deletions(programFile(QStringLiteral(".Velloran_Html.building-")));

    // The end comes at the tenth page.
    std::atomic<int> atSignal{0};
    SiteBuildStart start([&](WebSiteBuilder &b) {
        atSignal = b.pagesWritten();
        askToEnd(GetParam(), nullptr);
    });
    const bool ended = runProgram("mnuToolsWebBuilder", [&] { start(); });
    ASSERT_TRUE(ended) << "the program did not end";
    ASSERT_TRUE(start.reachedTheTenthPage()) << "the build never reached its tenth page";
    expectAnOrdinaryEnd();
    // A cancel is no failure to report.
    EXPECT_EQ(ui.messages(), QStringList{});
    EXPECT_EQ(tree(site), previous);
    // The program ended while the unfinished site was still to be deleted.
    const QStringList left = staging();
    ASSERT_EQ(left.size(), 1);
    const QStringList pages =
        QDir(programFile(left.first())).entryList({QStringLiteral("*.htm")}, QDir::Files | QDir::Hidden);
    EXPECT_LE(pages.size() - atSignal, int(std::thread::hardware_concurrency())) << "the build went on after the end";
    EXPECT_GE(deletions.waited(), 1);
    deletions.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return staging().isEmpty(); }, 30000)) << "the unfinished site stayed";
    EXPECT_EQ(tree(site), previous);
}

std::string endName(const ::testing::TestParamInfo<ProgramEndRequest> &row)
{
    switch (row.param) {
    case ProgramEndRequest::Sigterm:
        return "Sigterm";
    case ProgramEndRequest::Sighup:
        return "Sighup";
    case ProgramEndRequest::Sigint:
        return "Sigint";
    case ProgramEndRequest::CloseMainWindow:
        return "CloseMainWindow";
    }
    return {};
}

INSTANTIATE_TEST_SUITE_P(Ends, EndDuringSiteBuildTest,
                         ::testing::Values(ProgramEndRequest::Sigterm, ProgramEndRequest::Sighup,
                                           ProgramEndRequest::Sigint),
                         endName);

} // namespace
} // namespace vl::test
