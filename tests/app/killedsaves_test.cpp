// What a kill in the middle of a save leaves is gone after the next start, wherever the save went, and a file the
// person made read-only is kept by every writer, in the assembled program.
#include "interruptedwritestest.h"

#include "import/ui/frmimportwiz.h"
#include "mainwin/ui/cardshowmenus.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTreeWidget>

#include <sys/stat.h>

namespace vl::test {
namespace {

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
