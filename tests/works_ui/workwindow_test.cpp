/*
 * Tests the window that shows a single work: its text sheet and recordings, editing by F2 and from
 * the popup, the export to RTF, and closing once the work is deleted. The fixture stores one work
 * on two recordings, and open() shows a window whose child widgets the tests find by name. Edits
 * go through whatever editor is installed, while exports take their file names and answers from
 * queues filled beforehand. Main windows and editors are local objects behind global pointers, so
 * tests set them before the action and reset them before leaving.
 */
#include "workstest.h"

#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/ui/itemlistview.h"
#include "items/iitemeditors.h"
#include "items/ui/itemopeners.h"
#include "platform/richtext/richtext.h"
#include "support/diskflushfailure.h"
#include "support/withoutfileoverride.h"
#include "works/cwks.h"
#include "works/ui/frmwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cerrno>
#include <fcntl.h>
#include <optional>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// The main window as the work window sees it: its popup chooses "Edit work" while it shows.
class PopupMainWindow final : public IMainWindow
{
public:
    qint16 listKind() const override { return 0; }
    bool isItemListVisible() const override { return false; }
    void PopolaLV2(qint32) override {}
    IProgressBar *mainProgressBar() override { return nullptr; }
    void setProgressHolderVisible(bool) override {}
    void setStatusText(const QString &) override {}
    QSize clientAreaSize() const override { return {900, 700}; }
    // Keeps caption and tag in one string, so a single comparison covers both.
    void AddWindowTab(const QString &caption, const QString &tag, const QString &) override
    {
        tabs << caption + u"|"_s + tag;
    }
    void RimuoviTab(const QString &tag) override { removed << tag; }
    void ShowCardPopup(CardMenu menu) override
    {
        menus << menu;
        // The command is issued while the popup still counts as open. Copying the number of edits
        // straight afterwards shows whether it ran at once or was put off: 0 means put off, and
        // the initial -1 that no popup was shown.
        RunCardMenuCommand({CardCommand::ModificaWork});
        editsWhileOpen = edits;
    }
    QStringList tabs, removed;
    QList<CardMenu> menus;
    int edits = 0, editsWhileOpen = -1;
};

class WorkWindowTest : public test::WorksUiTest
{
protected:
    // The two recordings differ on purpose: the first has a support, a product number and a
    // performer, the second only a title, so the list line is seen both full and nearly empty.
    void SetUp() override
    {
        WorksUiTest::SetUp();
        work = insert(u"Compositions"_s, {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"InCollection"_s},
                      {u"Rigoletto & Gilda"_s, u"3"_s, cps, 1});
        const qint32 support = insert(u"Supports"_s, {u"SupportType"_s, u"IconName"_s}, {u"Disc"_s, u"CD"_s});
        rec1 = insert(u"Rec"_s, {u"RecTitle"_s, u"SupportID"_s, u"ProdNbr"_s}, {u"Live 1955"_s, support, u"A-1"_s});
        rec2 = addRecording(u"Studio 1961"_s);
        addWorkOnRec(work, rec1, cps);
        addWorkOnRec(work, rec2, cps);
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {rec1, addPerformer(u"Callas"_s), 1});
    }
    frmWork *open(qint32 id)
    {
        auto *w = new frmWork;
        // The id is set before the window is shown, since the tests read its contents right after
        // open() returns.
        w->setId(id);
        w->show();
        window = w;
        return w;
    }
    void TearDown() override
    {
        // The pointer clears itself when the window is deleted, as can happen in a test that
        // closes it, so it is checked first.
        if (window)
            window->close();
        // Gone for good, so the next test's window of the same work is the only one with its tag.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WorksUiTest::TearDown();
    }
    QString sheet() const { return window->findChild<QTextEdit *>(u"RTB"_s)->toPlainText(); }
    ItemListView *list() const { return window->findChild<ItemListView *>(u"LV"_s); }

    qint32 work = 0, rec1 = 0, rec2 = 0;
    QPointer<frmWork> window;
};

TEST_F(WorkWindowTest, ShowsTheSheetTheRecordingsAndTitlesWithASingleAmpersand)
{
    frmWork *w = open(work);
    EXPECT_EQ(w->formTag(), WorkKey(work));
    EXPECT_EQ(w->windowTitle(), u" Rigoletto & Gilda"_s);
    EXPECT_EQ(w->findChild<QLabel *>(u"LabelForm"_s)->text(), u"Rigoletto & Gilda  Opus 3"_s);
    EXPECT_TRUE(sheet().startsWith(u"Title:   Rigoletto & Gilda  Opus 3\n\nComposer:   Verdi, Giuseppe (1813-1901)"_s));
    ASSERT_EQ(list()->count(), 2);
    // The line joins the title, the performers in brackets and the product number: "Live 1955", "
    // (Callas)", "    A-1".
    EXPECT_EQ(list()->listModel()->row(0).texts.first(), u"Live 1955  (Callas)    A-1"_s);
    EXPECT_EQ(list()->listModel()->row(0).icon, u"CD"_s);
    EXPECT_EQ(w->CpsId(), cps);
    w->resize(860, 560);
    QCoreApplication::processEvents();
    snapshot(*w, u"frmWork.png"_s);

    // Nothing selected: Go to card opens nothing; a selected recording opens its card.
    EXPECT_TRUE(w->runCardCommand({CardCommand::GoToCard}));
    EXPECT_TRUE(windows.opened.isEmpty());
    list()->selectById(rec2);
    w->runCardCommand({CardCommand::GoToCard});
    EXPECT_EQ(windows.opened, QStringList{QString::number(rec2) + u"#Rec"_s});
    // False because the window does not take on the creation of new works; that command is
    // answered by the works list.
    EXPECT_FALSE(w->runCardCommand({CardCommand::New_Work}));

    // The state names the control that has the focus, so the sheet is given it first.
    w->findChild<QTextEdit *>(u"RTB"_s)->setFocus();
    EXPECT_EQ(w->cardState().activeControlName, u"RTB"_s);
    EXPECT_EQ(w->cardState().name, u"frmWork"_s);
}

TEST_F(WorkWindowTest, AWorkNotInTheCollectionListsNoRecordings)
{
    // The links to both recordings stay in place: the flag alone is enough to empty the list.
    cn.exec(u"UPDATE Compositions SET InCollection = 0 WHERE CompID = ?"_s, {work});
    open(work);
    EXPECT_EQ(list()->count(), 0);
}

// The editor changes the title and says so; the open window is reloaded.
struct RenamingEditor final : IWorkEditors
{
    // Notes which composer and work it was asked for, counts the call if a counter is attached,
    // and stores a new title. The true in the result is what makes the window reload.
    WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override
    {
        calls << qMakePair(cpsId, workId);
        if (count)
            ++*count;
        Cn->exec(u"UPDATE Compositions SET CompTitle = 'Rigoletto' WHERE CompID = ?"_s, {workId});
        return {true, workId};
    }
    QList<QPair<qint32, qint32>> calls;
    int *count = nullptr;
};

TEST_F(WorkWindowTest, F2EditsTheWorkAndTheWindowShowsTheNewValues)
{
    RenamingEditor editor;
    setWorkEditors(&editor);
    frmWork *w = open(work);
    // The key goes to the sheet, not to the window, so F2 has to work while the text has the
    // focus.
    QTest::keyClick(w->findChild<QTextEdit *>(u"RTB"_s), Qt::Key_F2);
    setWorkEditors(nullptr);
    EXPECT_EQ(editor.calls, (QList<QPair<qint32, qint32>>{{cps, work}}));
    EXPECT_TRUE(sheet().startsWith(u"Title:   Rigoletto  Opus 3"_s));
    EXPECT_EQ(w->windowTitle(), u" Rigoletto"_s);
}

TEST_F(WorkWindowTest, EditWorkChosenInTheSheetPopupRunsOnceThePopupHasClosed)
{
    PopupMainWindow mw;
    // Installed before the window opens, because the tab is announced at that point.
    setMainWindow(&mw);
    RenamingEditor editor;
    editor.count = &mw.edits;
    setWorkEditors(&editor);
    open(work);
    QTextEdit *rtb = window->findChild<QTextEdit *>(u"RTB"_s);
    // Stands in for a right click on the sheet. The popup, the postponed command and the edit have
    // all finished when it returns.
    emit rtb->customContextMenuRequested({5, 5});
    setWorkEditors(nullptr);
    setMainWindow(nullptr);
    EXPECT_EQ(mw.menus, QList<CardMenu>{CardMenu::CardWorkCard});
    EXPECT_EQ(mw.editsWhileOpen, 0);
    EXPECT_EQ(mw.edits, 1);
    // The postponed command must be used up, or it would run again on a later occasion.
    EXPECT_FALSE(PendingCommand.has_value());
    // One tab only, with the caption from the opening: the later change of title adds no second
    // one.
    EXPECT_EQ(mw.tabs, QStringList{u" Rigoletto & Gilda|"_s + WorkKey(work)});
}

TEST_F(WorkWindowTest, ExportWritesTheSheetWithTheRecordingsAndTheWindowDropsThemAgain)
{
    frmWork *w = open(work);
    // Chosen without a suffix; the export adds .rtf.
    const QString chosen = programFile(u"notes"_s);
    ui->answerFiles({chosen});
    w->ExportToFile();
    QTextDocument doc;
    ASSERT_TRUE(RichText::loadFile(chosen + u".rtf"_s, doc));
    // The second recording has neither performer nor product number, which leaves empty brackets
    // and trailing blanks in its line.
    EXPECT_TRUE(doc.toPlainText().contains(u"ON RECORDINGS:\n\nLive 1955  (Callas)    A-1\nStudio 1961  ()    "_s));
    // The recordings are in the sheet only for the length of the export. The same is checked below
    // for an export that fails.
    EXPECT_FALSE(sheet().contains(u"ON RECORDINGS:"_s));

    // A file that cannot be written: Abort ends the export.
    ui->answerFiles({programFile(u"missing/notes.rtf"_s)});
    ui->answerMessage(MsgResult::Abort);
    w->ExportToFile();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages().first(),
              u"Error nr. 2  No such file or directory.\r\nFile: "_s + programFile(u"missing/notes.rtf"_s));
    EXPECT_FALSE(sheet().contains(u"ON RECORDINGS:"_s));
    EXPECT_FALSE(QFile::exists(programFile(u"missing/notes.rtf"_s)));
}

// A failed export says the system's error number with the system's words for it, whatever failed: the folder, the
// name, a write the disk refuses or one that takes nothing. The file that was there stays.
TEST_F(WorkWindowTest, AFailedExportSaysTheSystemsNumberAndReason)
{
    QTemporaryDir dir;
    // A folder with the name of the export file: the path exists but cannot be opened for writing,
    // which gives error 21.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken.rtf"_s));
    const QString kept = dir.filePath(u"kept.rtf"_s);
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("what was there");
    }
    // None means that the path itself is at fault, Refused that writing fails with the given
    // error, and TakesNothing that writing accepts no bytes. The last has no error number of its
    // own to offer and is reported as a full disk, number 28.
    enum class Fault { None, Refused, TakesNothing };
    const struct
    {
        QString chosen;
        Fault fault;
        int error; // of a refused write
        QString said;
    } cases[] = {
        {dir.filePath(u"no/such/folder/a"_s), Fault::None, 0, u"Error nr. 2  No such file or directory."_s},
        {dir.filePath(u"taken.rtf"_s), Fault::None, 0, u"Error nr. 21  Is a directory."_s},
        {kept, Fault::Refused, ENOSPC, u"Error nr. 28  No space left on device."_s},
        {kept, Fault::Refused, EDQUOT, u"Error nr. 122  Disk quota exceeded."_s},
        {kept, Fault::TakesNothing, 0, u"Error nr. 28  No space left on device."_s},
    };
    frmWork *w = open(work);
    for (const auto &c : cases) {
        // Drops the previous case's message, so the count of one below refers to this export
        // alone.
        ui->clear();
        ui->answerFiles({c.chosen});
        ui->answerMessage(MsgResult::Abort);
        // Something else failed just before: its reason is not the export's.
        errno = ENOENT;
        {
            // The faults last only to the end of this block, so the checks and the next case run
            // with normal writing again.
            std::optional<test::FailingWrites> refusing;
            std::optional<test::ShortWrites> cutting;
            if (c.fault == Fault::Refused)
                refusing.emplace(dir.path(), c.error);
            else if (c.fault == Fault::TakesNothing)
                cutting.emplace(dir.path());
            w->ExportToFile();
        }
        ASSERT_EQ(ui->messages().size(), 1) << c.said.toStdString();
        // The message names the path as it was chosen, without the added suffix: the first case
        // ends in "/a", not "/a.rtf".
        EXPECT_EQ(ui->messages().first(), c.said + u"\r\nFile: "_s + c.chosen);
    }
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("what was there"));
    // Only regular files are listed, so the folder taken.rtf does not appear. A leftover partial
    // or temporary file would.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"kept.rtf"_s}) << "no file is left behind";
}

TEST_F(WorkWindowTest, ExportIntoAFolderTheUserMayNotWriteSaysPermissionDenied)
{
    // A folder the user may not write into, retried once then abandoned.
    QTemporaryDir dir;
    const QString locked = dir.filePath(u"locked"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"locked"_s));
    // The owner may read and enter the folder but not create anything in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    test::WithoutFileOverride asUser;
    // Permission bits do not bind a privileged user, so the test first asks whether the folder
    // really refuses writing. AT_EACCESS checks with the effective user id, the one that counts
    // when a file is opened; without it the real id would be used.
    if (::faccessat(AT_FDCWD, QFile::encodeName(locked).constData(), W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "the folder stays writable for this user";
    frmWork *w = open(work);
    ui->answerFiles({locked + u"/notes"_s});
    // Retry leads to a second attempt that fails in the same way, hence two messages; Abort then
    // ends the export.
    ui->answerMessage(MsgResult::Retry);
    ui->answerMessage(MsgResult::Abort);
    w->ExportToFile();
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages().first(), u"Error nr. 13  Permission denied.\r\nFile: "_s + locked + u"/notes"_s);
    EXPECT_FALSE(QFile::exists(locked + u"/notes.rtf"_s));
}

TEST_F(WorkWindowTest, DeletingTheWorkClosesItsWindowAndTheTabGoes)
{
    PopupMainWindow mw;
    setMainWindow(&mw);
    // Passes the request to unload a window on to closeFormWindow, so deleting the work can really
    // close the window opened here.
    struct Closer : IItemEditors
    {
        void Unload(IFormWindow *w) override { closeFormWindow(w); }
    } closer;
    setItemEditors(&closer);
    open(work);
    // Answers the confirmation that the deletion asks for.
    ui->answerMessage(MsgResult::Ok);
    EXPECT_TRUE(CWKS(cn, folders().documents).EliminaWork(work, u"Rigoletto"_s));
    setItemEditors(nullptr);
    setMainWindow(nullptr);
    // Closing may hide the window before it is destroyed, so either state counts as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(mw.removed, QStringList{WorkKey(work)});
}

} // namespace
