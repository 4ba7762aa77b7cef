// What a kill in the middle of a write leaves never blocks the program or stays for good, and a file the person made
// read-only is kept by every writer, in the assembled program.
#include "catalogueplacestest.h"

#include "app/desktopscreen.h"
#include "attachments/docstore.h"
#include "core/datafolderowner.h"
#include "platform/files/privatetempfolder.h"
#include "import/ui/frmimportwiz.h"
#include "mainwin/ui/cardshowmenus.h"
#include "support/diskflushfailure.h"
#include "support/exclusiveholder.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTest>
#include <QTextDocument>

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {
namespace {

// The program folder of the run that is killed, the file it makes once it is at the point the test is after, and
// whether it runs as on a file system without unnamed files.
constexpr char FolderVariable[] = "VL_KILLED_RUN_FOLDER";
constexpr char ReadyVariable[] = "VL_KILLED_RUN_READY";
constexpr char NamedVariable[] = "VL_KILLED_RUN_NAMED";
// The lock folder the killed run shares with the runs after it (its notes of unfinished saves are there), the export
// it runs and the file it exports to.
constexpr char LocksVariable[] = "VL_KILLED_RUN_LOCKS";
// The temporary folder of the runs after it, where the killed run's work folder is, as for one user's runs.
constexpr char TempVariable[] = "VL_KILLED_RUN_TMPDIR";
constexpr char ActionVariable[] = "VL_KILLED_RUN_ACTION";
constexpr char TargetVariable[] = "VL_KILLED_RUN_TARGET";
// Set where the killed run has neither renames that do not replace nor links.
constexpr char LinksVariable[] = "VL_KILLED_RUN_NO_LINKS";

class InterruptedWritesTest : public CataloguePlacesTest
{
protected:
    // In the run to kill: its program folder, or empty when this is no such run.
    static QString folderToRun() { return qEnvironmentVariable(FolderVariable); }
    void SetUp() override
    {
        CataloguePlacesTest::SetUp();
        if (qEnvironmentVariableIsSet(LocksVariable))
            options.lockFolder = qEnvironmentVariable(LocksVariable);
        if (qEnvironmentVariableIsSet(TempVariable))
            qputenv("TMPDIR", qgetenv(TempVariable));
    }
    // The program started on the run's folder, as on a file system without unnamed files where the test asked.
    bool startTheRunToKill(const QString &folder, std::optional<UnnamedFilesMissing> &named)
    {
        if (qEnvironmentVariableIsSet(NamedVariable))
            named.emplace();
        return !start(folder);
    }
    static void tellReadyAndWaitForTheKill()
    {
        QFile ready(qEnvironmentVariable(ReadyVariable));
        (void)ready.open(QIODevice::WriteOnly);
        std::this_thread::sleep_for(std::chrono::minutes(2));
    }
    // On a file system without renames that refuse a taken name (and, as links says, without links), this run waits
    // for its kill before a rename or link into the folder that gives a name `at` picks.
    static std::unique_ptr<RenameNoReplaceMissing> killedAtARenameInto(const QString &folder,
                                                                       std::function<bool(const QString &name)> at,
                                                                       RenameNoReplaceMissing::Links links)
    {
        return std::make_unique<RenameNoReplaceMissing>(EINVAL, links, [folder, at = std::move(at)](const QString &to) {
            // The folder may be made by the run.
            const QFileInfo given(to);
            if (QFileInfo(given.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath()
                && at(given.fileName()))
                tellReadyAndWaitForTheKill();
        });
    }

    // A process of this test program runs the test `child` on the program folder until it tells it is at its point,
    // and is killed (SIGKILL) there.
    void runAndKill(const char *child, const QString &folder, bool named = false,
                    const QList<std::pair<const char *, QString>> &more = {})
    {
        const QString ready = root.filePath(u"ready"_s);
        QFile::remove(ready);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FolderVariable), folder);
        env.insert(QString::fromLatin1(LocksVariable), options.lockFolder);
        env.insert(QString::fromLatin1(TempVariable), QDir::tempPath());
        for (const auto &[name, value] : more)
            env.insert(QString::fromLatin1(name), value);
        env.insert(QString::fromLatin1(ReadyVariable), ready);
        if (named)
            env.insert(QString::fromLatin1(NamedVariable), u"1"_s);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {u"--gtest_filter=InterruptedWritesTest."_s + QLatin1String(child)});
        ASSERT_TRUE(run.waitForStarted());
        const auto pid = pid_t(run.processId());
        ASSERT_GT(pid, 0);
        const bool there =
            QTest::qWaitFor([&] { return QFile::exists(ready) || run.state() == QProcess::NotRunning; }, 120000);
        if (run.state() != QProcess::NotRunning)
            ::kill(pid, SIGKILL);
        run.waitForFinished(60000);
        ASSERT_TRUE(there && QFile::exists(ready)) << run.readAll().toStdString();
    }

    // Bach's card, opened with a document and a picture added to it.
    void addBachWithDocumentAndPicture()
    {
        Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
        QTextDocument text(u"Notes on Bach"_s);
        QString why;
        ASSERT_TRUE(DocStore(*Cn, DataFolders.Documents).add(composerId(u"Bach"_s), u"Cps"_s, u"Notes"_s, text, &why))
            << why.toStdString();
        ASSERT_EQ(addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::red), 1);
    }
    static QStringList namesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    static qint32 composerId(const QString &name)
    {
        return Cn->scalar(u"SELECT CpsID FROM Cps WHERE CpsLname = ?"_s, {name}).toInt();
    }
};

// Run by the test below only: a picture added to Bach's card, killed once its file is placed and before its row is
// committed.
TEST_F(InterruptedWritesTest, AddKilledBeforeItsCommit)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    ASSERT_FALSE(start(folder));
    static bool pictureRow = false;
    sqlite3_update_hook(
        Cn->handle(),
        [](void *, int op, const char *, const char *table, sqlite3_int64) {
            pictureRow = pictureRow || (op == SQLITE_INSERT && std::strcmp(table, "Images") == 0);
        },
        nullptr);
    sqlite3_commit_hook(
        Cn->handle(),
        [](void *) {
            if (pictureRow)
                tellReadyAndWaitForTheKill();
            return 0;
        },
        nullptr);
    addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::blue);
    FAIL() << "the add was not killed";
}

// A kill between a picture's placement and its commit: the next start adds a picture to the same card, under the
// number the killed add had taken, and after the exit the pictures folder holds the card's pictures and its marker
// alone.
TEST_F(InterruptedWritesTest, AKilledAddBlocksNoLaterAdd)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    exitProgram();

    runAndKill("AddKilledBeforeItsCommit", folder);
    ASSERT_EQ(namesIn(images).size(), 3) << "the killed add left no file: " << namesIn(images).join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::green), 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(images), (QStringList{DataFolderOwner::markerName(), u"1"_s, u"2"_s}));
    QImage second;
    ASSERT_TRUE(second.load(images + u"/2"_s));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::green));
}

// Run by the test below only: the second picture or document added to Bach's card on a file system without renames
// that refuse a taken name and without links, killed once its row is committed and its number claimed, at the
// rename onto that claim.
TEST_F(InterruptedWritesTest, AddKilledAtItsPlacement)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    ASSERT_FALSE(start(folder));
    const bool picture = qEnvironmentVariable(ActionVariable) == u"picture"_s;
    const auto killing = killedAtARenameInto(
        picture ? DataFolders.Images : DataFolders.Documents, [](const QString &name) { return name == u"2"_s; },
        RenameNoReplaceMissing::Links::Missing);
    if (picture) {
        addPictureTo(composerId(u"Bach"_s), u"Bach"_s, Qt::blue);
    } else {
        QTextDocument text(u"More notes on Bach"_s);
        QString why;
        DocStore(*Cn, DataFolders.Documents).add(composerId(u"Bach"_s), u"Cps"_s, u"More"_s, text, &why);
    }
    FAIL() << "the add was not killed";
}

// On that file system, a kill between the claim of a committed picture's or document's number and its rename: the
// next start there puts the content under its number, the claim and the held file are gone, and the card has both.
class KilledPlacementTest : public InterruptedWritesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(KilledPlacementTest, TheNextStartPutsTheContentUnderItsNumber)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const bool picture = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    addBachWithDocumentAndPicture();
    const QString data = picture ? DataFolders.Images : DataFolders.Documents;
    exitProgram();

    runAndKill("AddKilledAtItsPlacement", folder, false,
               {{ActionVariable, picture ? u"picture"_s : u"document"_s}, {LinksVariable, u"1"_s}});
    const QStringList killed = namesIn(data);
    ASSERT_TRUE(killed.contains(u"2"_s) && killed.filter(u".adding"_s).size() == 1) << killed.join(u' ').toStdString();

    {
        const RenameNoReplaceMissing renames(EINVAL, RenameNoReplaceMissing::Links::Missing);
        ASSERT_FALSE(start(folder));
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(data), (QStringList{DataFolderOwner::markerName(), u"1"_s, u"2"_s}));
    if (picture) {
        QImage second;
        ASSERT_TRUE(second.load(data + u"/2"_s));
        EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::blue));
    } else {
        EXPECT_TRUE(bytesOf(data + u"/2"_s).contains("More notes on Bach"));
    }
}

INSTANTIATE_TEST_SUITE_P(Adds, KilledPlacementTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "Picture" : "Document"; });

// Run by the tests below only: a start on a file system without renames that refuse a taken name and without links,
// and a picture added to a new card where the test asks, killed once a new folder or file of the run claimed the
// name the test names, at the rename onto that claim.
TEST_F(InterruptedWritesTest, StartKilledAtARename)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    const QFileInfo target(qEnvironmentVariable(TargetVariable));
    const auto killing = killedAtARenameInto(
        target.absolutePath(), [name = target.fileName()](const QString &given) { return given == name; },
        RenameNoReplaceMissing::Links::Missing);
    if (!start(folder) && qEnvironmentVariable(ActionVariable) == u"add"_s) {
        // Found empty and unmarked at the add, as a folder emptied while the program runs: the add marks it first.
        ASSERT_TRUE(QFile::remove(DataFolders.Images + u'/' + DataFolderOwner::markerName()));
        addPicture(u"Bach"_s, Qt::blue);
    }
    FAIL() << "the run was not killed: " << ui.messages().join(u'|').toStdString();
}

// There, a picture added into the pictures' folder found empty and unmarked, killed at the rename of the folder's
// new marker onto its claim: the next start puts that marker in place, and a picture goes into the folder.
TEST_F(InterruptedWritesTest, AMarkerKilledAtItsRenameIsPlacedByTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    runAndKill("StartKilledAtARename", folder, false,
               {{TargetVariable, images + u'/' + DataFolderOwner::markerName()}, {ActionVariable, u"add"_s}});
    ASSERT_EQ(namesIn(images).size(), 2) << namesIn(images).join(u' ').toStdString();
    const QByteArray claim = bytesOf(images + u'/' + DataFolderOwner::markerName());
    ASSERT_TRUE(claim.startsWith("Velloran claim ")) << claim.toStdString();

    {
        const RenameNoReplaceMissing renames(EINVAL, RenameNoReplaceMissing::Links::Missing);
        ASSERT_FALSE(start(folder));
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(namesIn(images), QStringList{DataFolderOwner::markerName()});
    EXPECT_TRUE(bytesOf(images + u'/' + DataFolderOwner::markerName()).contains("id="));
    EXPECT_EQ(addPicture(u"Brahms"_s, Qt::red), 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    exitProgram();
    EXPECT_EQ(namesIn(images), (QStringList{DataFolderOwner::markerName(), u"1"_s}));
}

// A work folder a start made and never used goes at the next start, which works in the folder of the usual name: the
// empty claim of that name and the new folder beside it that a kill at their rename left, and a folder being made
// that a kill left before its mark. A person's folder of such a name that holds anything stays.
class UnusedWorkFolderTest : public InterruptedWritesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(UnusedWorkFolderTest, GoesAtTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const bool killedAtTheRename = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ProgramFolder::setPath(folder);
    const QString work = PrivateTempFolder::defaultPath();
    const QString persons = work + u".new-Zz99Zz"_s;
    ASSERT_TRUE(QDir().mkpath(persons));
    put(persons + u"/mine.txt"_s, "the person's");
    if (killedAtTheRename) {
        runAndKill("StartKilledAtARename", folder, false, {{TargetVariable, work}});
        ASSERT_TRUE(QFileInfo(work).isDir() && QDir(work).isEmpty()) << "no empty claim of the name";
    } else {
        ASSERT_TRUE(QDir().mkdir(work + u".new-Ab12Cd"_s));
        ASSERT_TRUE(
            QFile::setPermissions(work + u".new-Ab12Cd"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString base = QFileInfo(work).fileName();
    const auto left = [&base] {
        return QDir(QDir::tempPath()).entryList({base + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    ASSERT_GT(left().size(), 1);

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(WorkFolder, work);
    EXPECT_EQ(left(), (QStringList{base, QFileInfo(persons).fileName()}));
    EXPECT_EQ(bytesOf(persons + u"/mine.txt"_s), "the person's");
    exitProgram();
}

INSTANTIATE_TEST_SUITE_P(Kills, UnusedWorkFolderTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "AtTheRenameOntoItsClaim" : "BeforeItsMark"; });

// Run by the tests below only: the settings' save (Tools > Settings, OK) killed once the new file is written and
// before it is renamed into place.
TEST_F(InterruptedWritesTest, SettingsSaveKilledBeforeItsRename)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    std::optional<UnnamedFilesMissing> named;
    ASSERT_TRUE(startTheRunToKill(folder, named));
    const QString own = QFileInfo(folder).canonicalFilePath() + u'/';
    DiskFlushLog log({}, {}, [&own](const QString &path) {
        // The new settings file, under a name beside vrc.cfg or under none.
        const QString name = path.mid(own.size());
        if (path.startsWith(own)
            && ((name.contains(u"vrc.cfg"_s) && name != u"vrc.cfg"_s) || name.endsWith(u" (deleted)"_s)))
            tellReadyAndWaitForTheKill();
    });
    modals->on(u"frmSettings"_s, [](QDialog &d) { WindowInput::clickButton(d, u"cmdOk"_s); });
    frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    FAIL() << "the save was not killed";
}

// A kill between a save's write and its rename: nothing of the program's is left after the next start and exit,
// where the file system has unnamed files and where it has none; a person's files that only look like one stay.
class KilledSaveTest : public InterruptedWritesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(KilledSaveTest, LeavesNoTemporaryAfterTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const bool named = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    exitProgram();
    const QStringList persons{u"vrc.cfg.Ab12Cd"_s, u".vrc.cfg.Ab12Cd0123abcd.vlsave"_s};
    for (const QString &name : persons)
        put(folder + u'/' + name, name.toUtf8());
    const QStringList before = namesIn(folder);

    runAndKill("SettingsSaveKilledBeforeItsRename", folder, named);
    const QStringList left = namesIn(folder);
    EXPECT_EQ(left.size(), before.size() + (named ? 1 : 0)) << left.join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    exitProgram();
    EXPECT_EQ(namesIn(folder), before);
    for (const QString &name : persons)
        EXPECT_EQ(bytesOf(folder + u'/' + name), name.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledSaveTest, ::testing::Bool(),
                         [](const auto &row) { return row.param ? "WithoutUnnamedFiles" : "WithUnnamedFiles"; });

// The writers whose save the table below kills, and the file systems it kills them on.
enum class Writer { CardPicture, CardDocument, Catalogue, WorksReport, AlignCopy, Settings, ImportStore };
enum class Disk { WithUnnamedFiles, WithoutUnnamedFiles, WithoutNoReplaceOrLinks };

// Run by the test below only: the writer's save into the folder the test names, killed at the rename (or link) of
// its new file into a name there.
TEST_F(InterruptedWritesTest, SaveKilledAtItsRename)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    std::optional<UnnamedFilesMissing> named;
    ASSERT_TRUE(startTheRunToKill(folder, named));
    const auto writer = Writer(qEnvironmentVariableIntValue(ActionVariable));
    // The rename of the save's new file into its own name, not the naming of the new file.
    const auto killing = killedAtARenameInto(
        qEnvironmentVariable(TargetVariable), [](const QString &name) { return !name.startsWith(u'.'); },
        qEnvironmentVariableIsSet(LinksVariable) ? RenameNoReplaceMissing::Links::Missing
                                                 : RenameNoReplaceMissing::Links::Kept);
    // The chosen file or folder, as the dialogs answer.
    const QString chosen = qEnvironmentVariable(TargetVariable);
    const auto card = [this] {
        OpenCard(composerId(u"Bach"_s), u"Cps"_s);
        ASSERT_FALSE(frame->mdiArea()->subWindowList().isEmpty());
        frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().last());
        frame->EnableMnuCard();
        frame->cardMenus()->EnableMnuShow();
    };
    const auto menu = [](QObject &in, const char *name) {
        QAction *a = in.findChild<QAction *>(QLatin1String(name));
        ASSERT_TRUE(a) << name;
        WindowInput::openMenusOf(a);
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    };
    switch (writer) {
    case Writer::CardPicture:
    case Writer::CardDocument:
        card();
        ui.answerFiles({chosen + u"/Bach"_s});
        menu(*frame, writer == Writer::CardPicture ? "mnuCardImagesExport" : "mnuCardDocExport");
        break;
    case Writer::Catalogue:
    case Writer::WorksReport: {
        // A sonata of Bach's, classified: the catalogue lists it under its genre.
        const qint32 bach = composerId(u"Bach"_s);
        Cn->exec(u"INSERT INTO CpsGenres (CpsGenreName, CpsID) VALUES ('Sonatas', ?)"_s, {bach});
        Cn->exec(u"INSERT INTO Compositions (CompTitle, CompNbr, CpsID, CpsGenreID, MainWorkID) VALUES ('Sonata', '1', "
                 "?, ?, 0)"_s,
                 {bach, Cn->lastInsertId()});
        card();
        ui.answerFolder(chosen);
        modals->on(u"frmCatMainWks"_s, [&](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(u"TV(0)"_s);
            ASSERT_TRUE(tree);
            const QList<QTreeWidgetItem *> sonatas =
                tree->findItems(u"Sonatas"_s, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(sonatas.isEmpty());
            tree->setFocus();
            tree->setCurrentItem(sonatas.first());
            emit tree->itemClicked(sonatas.first(), 0);
            if (writer == Writer::WorksReport)
                modals->on(u"frmReportChecks"_s,
                           [](QDialog &checks) { WindowInput::clickButton(checks, u"cmdArr(0)"_s); });
            menu(d, writer == Writer::Catalogue ? "mnuFileExport" : "mnuFileReport");
        });
        menu(*frame, "mnuShowComp");
        menu(*frame, "mnuCardCompManageCatalog");
        break;
    }
    case Writer::AlignCopy:
        // Tools > Utility > Align files / records: the pictures' orphan files removed, copied first.
        modals->on(u"frmAlign"_s, [&](QDialog &d) {
            WindowInput::key(d.findChild<QComboBox *>(u"IC(0)"_s), Qt::Key_Down);
            auto *actions = d.findChild<QComboBox *>(u"IC(1)"_s);
            WindowInput::key(actions, Qt::Key_Down);
            WindowInput::key(actions, Qt::Key_Down);
            ui.answerMessage(MsgResult::Yes);
            ui.answerFolder(chosen);
            WindowInput::clickButton(d, u"cmdRemove"_s);
        });
        menu(*frame, "mnuToolsAlign");
        break;
    case Writer::Settings:
        modals->on(u"frmSettings"_s, [](QDialog &d) { WindowInput::clickButton(d, u"cmdOk"_s); });
        menu(*frame, "mnuToolsSettings");
        break;
    case Writer::ImportStore: {
        // The import wizard over a list of genres, its grid stored into a file of the person's choice.
        menu(*frame, "mnuToolsImport");
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        ASSERT_TRUE(sub);
        sub->showMaximized();
        auto *wiz = qobject_cast<frmImportWiz *>(sub->widget());
        ASSERT_TRUE(wiz);
        wiz->findChild<QComboBox *>(u"IC1"_s)->setCurrentIndex(4);
        const QString source = root.filePath(u"genres.txt"_s);
        put(source, "Madrigal\r\nMotet\r\n");
        ui.answerFiles({source});
        WindowInput::clickButton(*wiz, u"cmdFile"_s);
        QSignalSpy loaded(wiz, &frmImportWiz::loadFinished);
        WindowInput::clickButton(*wiz, u"cmdNext"_s);
        ASSERT_TRUE(!wiz->isLoading() || loaded.wait(60000));
        ASSERT_EQ(wiz->currentStep(), 2) << ui.messages().join(u'|').toStdString();
        ui.answerFiles({chosen + u"/genres"_s});
        WindowInput::clickButton(*wiz, u"cmdStore"_s);
        break;
    }
    }
    FAIL() << "the save was not killed: " << ui.messages().join(u'|').toStdString();
}

// A save killed at its rename into a folder the program never wrote in before, or one of its own: after one more
// start and exit nothing of it is left there or anywhere else, on a file system with unnamed files, without them,
// and without no-replace renames and links, and the person's files there (one that only looks like a save's) are
// as they were.
struct KilledWriteCase
{
    const char *name;
    Writer writer;
    // The name the save gives its file.
    const char *file;
    Disk disk;
    friend void PrintTo(const KilledWriteCase &c, std::ostream *os) { *os << c.name; }
};

class KilledExportTest : public InterruptedWritesTest, public ::testing::WithParamInterface<KilledWriteCase>
{
protected:
    // Every new file of a save (or the copies' older names) under the folders, by path.
    static QStringList savesUnder(const QStringList &folders)
    {
        QStringList found;
        for (const QString &folder : folders) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (path.endsWith(u".vlsave"_s) || it.fileName().contains(u".new-"_s))
                    found << path;
            }
        }
        return found;
    }
};

TEST_P(KilledExportTest, LeavesNothingAfterTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const KilledWriteCase &c = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    addBachWithDocumentAndPicture();
    const QString work = WorkFolder;
    exitProgram();
    if (c.writer == Writer::AlignCopy)
        put(folder + u"/Velloran_Images/99"_s, "an orphan picture");

    const QString chosen = c.writer == Writer::Settings    ? folder
                         : c.writer == Writer::WorksReport ? work
                                                           : root.filePath(u"chosen"_s);
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QStringList persons{u"notes.txt"_s, u'.' + QLatin1String(c.file) + u".Ab12Cd0123abcd.vlsave"_s};
    for (const QString &name : persons)
        put(chosen + u'/' + name, name.toUtf8());
    const QStringList before = namesIn(chosen);
    const QString persons0 = chosen + u'/' + persons.at(1);

    QList<std::pair<const char *, QString>> more{{ActionVariable, QString::number(int(c.writer))},
                                                 {TargetVariable, chosen}};
    if (c.disk == Disk::WithoutNoReplaceOrLinks)
        more.append({LinksVariable, u"1"_s});
    runAndKill("SaveKilledAtItsRename", folder, c.disk == Disk::WithoutUnnamedFiles, more);
    ASSERT_EQ(namesIn(chosen).size(), before.size() + 1)
        << "the kill left no new file: " << namesIn(chosen).join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    exitProgram();
    EXPECT_EQ(namesIn(chosen), before);
    for (const QString &name : persons)
        EXPECT_EQ(bytesOf(chosen + u'/' + name), name.toUtf8());
    QStringList left = savesUnder({root.path(), lockDir.path(), work});
    left.removeAll(persons0);
    EXPECT_EQ(left, QStringList()) << "left of the killed save";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, KilledExportTest,
    ::testing::Values(
        KilledWriteCase{"Picture", Writer::CardPicture, "Bach.bmp", Disk::WithUnnamedFiles},
        KilledWriteCase{"PictureWithoutUnnamedFiles", Writer::CardPicture, "Bach.bmp", Disk::WithoutUnnamedFiles},
        KilledWriteCase{"PictureWithoutLinks", Writer::CardPicture, "Bach.bmp", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"Document", Writer::CardDocument, "Bach.rtf", Disk::WithUnnamedFiles},
        KilledWriteCase{"DocumentWithoutUnnamedFiles", Writer::CardDocument, "Bach.rtf", Disk::WithoutUnnamedFiles},
        KilledWriteCase{"DocumentWithoutLinks", Writer::CardDocument, "Bach.rtf", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"Catalogue", Writer::Catalogue, "Bach.vlcg", Disk::WithUnnamedFiles},
        KilledWriteCase{"CatalogueWithoutLinks", Writer::Catalogue, "Bach.vlcg", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"WorksReport", Writer::WorksReport, "report.htm", Disk::WithUnnamedFiles},
        KilledWriteCase{"WorksReportWithoutUnnamedFiles", Writer::WorksReport, "report.htm", Disk::WithoutUnnamedFiles},
        KilledWriteCase{"WorksReportWithoutLinks", Writer::WorksReport, "report.htm", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"AlignCopy", Writer::AlignCopy, "99.bmp", Disk::WithUnnamedFiles},
        KilledWriteCase{"AlignCopyWithoutLinks", Writer::AlignCopy, "99.bmp", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"Settings", Writer::Settings, "vrc.cfg", Disk::WithUnnamedFiles},
        KilledWriteCase{"SettingsWithoutLinks", Writer::Settings, "vrc.cfg", Disk::WithoutNoReplaceOrLinks},
        KilledWriteCase{"ImportStore", Writer::ImportStore, "genres.txt", Disk::WithUnnamedFiles},
        KilledWriteCase{"ImportStoreWithoutUnnamedFiles", Writer::ImportStore, "genres.txt", Disk::WithoutUnnamedFiles},
        KilledWriteCase{"ImportStoreWithoutLinks", Writer::ImportStore, "genres.txt", Disk::WithoutNoReplaceOrLinks}),
    [](const auto &row) { return std::string(row.param.name); });

// A journal beside the catalogue when the program starts: one SQLite would never replay (a kill left it beside the
// catalogue the program opens with exclusive locking, its header zeroed) goes before the open; a hot one is replayed
// by SQLite, which the catalogue shows; the journal of another program's connection that holds the catalogue stays
// as it is, and the start ends with the error number.
enum class Journal { Zeroed, Empty, Hot, OfAnExclusiveHolder, OfAnOpenWrite };

std::string JournalName(const ::testing::TestParamInfo<Journal> &info)
{
    constexpr std::array<const char *, 5> Names{"Zeroed", "Empty", "Hot", "OfAnExclusiveHolder", "OfAnOpenWrite"};
    return Names.at(size_t(info.param));
}

class UnusedJournalTest : public InterruptedWritesTest, public ::testing::WithParamInterface<Journal>
{
protected:
    // The catalogue as a kill in the middle of a write leaves it: pages of the unfinished transaction already in the
    // file, and beside it the journal that undoes them.
    void leaveHotJournal(const QString &catalogue)
    {
        const QString journal = catalogue + u"-journal"_s;
        const QByteArray before = bytesOf(catalogue);
        const QString aside = root.filePath(u"aside"_s);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(catalogue.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA cache_size = 2; BEGIN; CREATE TABLE Filler (x); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO Filler SELECT hex(randomblob(100)) FROM n;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        ASSERT_TRUE(QFile::copy(catalogue, aside) && QFile::copy(journal, aside + u"-journal"_s));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_NE(bytesOf(aside), before) << "the transaction left no page in the file";
        ASSERT_TRUE(QFile::remove(catalogue) && QFile::rename(aside, catalogue));
        QFile::remove(journal);
        ASSERT_TRUE(QFile::rename(aside + u"-journal"_s, journal));
    }
};

TEST_P(UnusedJournalTest, GoesAtTheStartUnlessSomeoneMayNeedIt)
{
    const Journal kind = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString catalogue = folder + u"/Velloran.vlb"_s;
    const QString journal = catalogue + u"-journal"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
    exitProgram();
    const QStringList composers = composersIn(catalogue);

    std::optional<ExclusiveHolder> holder;
    switch (kind) {
    case Journal::Zeroed:
        put(journal, QByteArray(8720, '\0'));
        break;
    case Journal::Empty:
        put(journal, {});
        break;
    case Journal::Hot:
        leaveHotJournal(catalogue);
        break;
    case Journal::OfAnExclusiveHolder:
    case Journal::OfAnOpenWrite:
        holder.emplace(catalogue, kind == Journal::OfAnOpenWrite);
        ASSERT_TRUE(holder->holding());
        break;
    }
    ASSERT_TRUE(QFileInfo(journal).isFile());
    const QByteArray held = bytesOf(journal);

    if (holder) {
        EXPECT_EQ(start(folder), 1);
        EXPECT_EQ(ui.messages(), QStringList{u"Database error #5"_s});
        EXPECT_TRUE(QFileInfo(journal).isFile()) << "the holder's journal went";
        EXPECT_EQ(bytesOf(journal), held);
        return;
    }
    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'|').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal)) << "the journal stayed through the start";
    EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM sqlite_master WHERE name = 'Filler'"_s).toInt(), 0)
        << "the unfinished transaction stayed";
    exitProgram();
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(composersIn(catalogue), composers);
}

INSTANTIATE_TEST_SUITE_P(Journals, UnusedJournalTest,
                         ::testing::Values(Journal::Zeroed, Journal::Empty, Journal::Hot, Journal::OfAnExclusiveHolder,
                                           Journal::OfAnOpenWrite),
                         JournalName);

// An export over a file the person made read-only (0444) keeps it byte for byte and says why, whoever runs the
// program: the picture's and the document's export from the card, the file chosen in the save dialog.
struct KeptExportCase
{
    const char *name;
    const char *action;
    const char *extension;
};

class ReadOnlyExportTest : public InterruptedWritesTest, public ::testing::WithParamInterface<KeptExportCase>
{};

TEST_P(ReadOnlyExportTest, KeepsThePersonsFile)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    // The card opened with its document, and a picture added to it.
    addBachWithDocumentAndPicture();

    const QString kept = root.filePath(u"kept"_s + QLatin1String(GetParam().extension));
    const QByteArray bytes("the person's own file");
    put(kept, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0444), 0);
    ui.answerFiles({kept});
    ui.answerMessage(MsgResult::Abort);
    frame->EnableMnuCard();
    QAction *exportAction = frame->findChild<QAction *>(QLatin1String(GetParam().action));
    ASSERT_TRUE(exportAction && exportAction->isEnabled());
    exportAction->trigger();

    EXPECT_EQ(bytesOf(kept), bytes);
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().contains(u"Permission denied"_s)) << ui.messages().last().toStdString();
    EXPECT_EQ(namesIn(root.path()).filter(u"kept"_s), QStringList{QFileInfo(kept).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Exports, ReadOnlyExportTest,
                         ::testing::Values(KeptExportCase{"Picture", "mnuCardImagesExport", ".bmp"},
                                           KeptExportCase{"Document", "mnuCardDocExport", ".rtf"}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
