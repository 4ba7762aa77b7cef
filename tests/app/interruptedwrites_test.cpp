// What a kill in the middle of a write leaves never blocks the program or stays for good, and a file the person made
// read-only is kept by every writer, in the assembled program.
#include "catalogueplacestest.h"

#include "attachments/docstore.h"
#include "core/datafolderowner.h"
#include "support/diskflushfailure.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

#include <sqlite3.h>

#include <chrono>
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
constexpr char ActionVariable[] = "VL_KILLED_RUN_ACTION";
constexpr char TargetVariable[] = "VL_KILLED_RUN_TARGET";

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

// Run by the test below only: an export from Bach's card into the file the test names, killed at the rename of its
// new file, once that has a name in the chosen folder.
TEST_F(InterruptedWritesTest, ExportKilledAtItsRename)
{
    const QString folder = folderToRun();
    if (folder.isEmpty())
        GTEST_SKIP() << "a run the other tests start and kill";
    std::optional<UnnamedFilesMissing> named;
    ASSERT_TRUE(startTheRunToKill(folder, named));
    const QString target = qEnvironmentVariable(TargetVariable);
    RenameNoReplaceMissing renames(EINVAL, RenameNoReplaceMissing::Links::Kept, [&target](const QString &to) {
        if (QFileInfo(to).fileName() == QFileInfo(target).fileName())
            tellReadyAndWaitForTheKill();
    });
    OpenCard(composerId(u"Bach"_s), u"Cps"_s);
    ASSERT_FALSE(frame->mdiArea()->subWindowList().isEmpty());
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().last());
    ui.answerFiles({target});
    frame->EnableMnuCard();
    QAction *exportAction = frame->findChild<QAction *>(qEnvironmentVariable(ActionVariable));
    ASSERT_TRUE(exportAction && exportAction->isEnabled());
    exportAction->trigger();
    FAIL() << "the export was not killed";
}

// An export from the card into a folder the program never wrote in before, killed at its rename: after one more
// start and exit nothing of it is left there, where the file system has unnamed files and where it has none, and
// the person's files there (one that only looks like a save's) are as they were.
struct KilledExportCase
{
    const char *name;
    const char *action;
    const char *extension;
    bool named;
};

class KilledExportTest : public InterruptedWritesTest, public ::testing::WithParamInterface<KilledExportCase>
{};

TEST_P(KilledExportTest, LeavesNothingAfterTheNextStart)
{
    if (!folderToRun().isEmpty())
        GTEST_SKIP() << "the run to kill";
    const KilledExportCase &c = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    addBachWithDocumentAndPicture();
    exitProgram();

    const QString chosen = root.filePath(u"chosen"_s);
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString exported = u"Bach"_s + QLatin1String(c.extension);
    const QStringList persons{u"notes.txt"_s, u'.' + exported + u".Ab12Cd0123abcd.vlsave"_s};
    for (const QString &name : persons)
        put(chosen + u'/' + name, name.toUtf8());
    const QStringList before = namesIn(chosen);

    runAndKill("ExportKilledAtItsRename", folder, c.named,
               {{ActionVariable, QLatin1String(c.action)}, {TargetVariable, chosen + u'/' + exported}});
    ASSERT_EQ(namesIn(chosen).size(), before.size() + 1)
        << "the kill left no new file: " << namesIn(chosen).join(u' ').toStdString();

    ASSERT_FALSE(start(folder));
    exitProgram();
    EXPECT_EQ(namesIn(chosen), before);
    for (const QString &name : persons)
        EXPECT_EQ(bytesOf(chosen + u'/' + name), name.toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Exports, KilledExportTest,
    ::testing::Values(KilledExportCase{"Picture", "mnuCardImagesExport", ".bmp", false},
                      KilledExportCase{"PictureWithoutUnnamedFiles", "mnuCardImagesExport", ".bmp", true},
                      KilledExportCase{"Document", "mnuCardDocExport", ".rtf", false},
                      KilledExportCase{"DocumentWithoutUnnamedFiles", "mnuCardDocExport", ".rtf", true}),
    [](const auto &row) { return std::string(row.param.name); });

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
