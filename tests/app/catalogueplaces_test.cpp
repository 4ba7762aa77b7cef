#include "app/programwindows.h"
#include "attachments/docstore.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/itemlistview.h"
#include "core/ui/frmsplash.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/connection.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/recordset.h"
#include "platform/registrystore.h"
#include "support/fakedesktop.h"
#include "support/fakekeyring.h"
#include "support/filesizelimit.h"
#include "support/modalscripts.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// Where the program finds its catalogue and data folders, started as a user starts it: the start-up, the
// real window factory and main window, a program folder as the install leaves it.
class CataloguePlacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        registry = std::make_unique<RegistryStore>(root.filePath(u"user.ini"_s), root.filePath(u"machine.ini"_s));
        setRegistryStore(registry.get());
        setKeyring(&keys);
        setInteractive(&ui);
        setDesktop(&desktop);
        modals = std::make_unique<ModalScripts>(true);
        options.lockFolder = lockDir.path();
        options.createMainWindow = [this] {
            frame = program->createMainWindow();
            return frame.data();
        };
    }
    void TearDown() override
    {
        stop();
        modals.reset();
        setDesktop(nullptr);
        setInteractive(nullptr);
        setKeyring(nullptr);
        setRegistryStore(nullptr);
        ProgramFolder::setPath(QString());
    }

    // A program folder as the install leaves it: the shipped files and a copy of the empty catalogue.
    static void install(const QString &folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char *name : {"WKeys.dat", "vlrcps.dll", "vlrpfr.dll", "libvlrntres.so", "vlhtmlread",
                                 "ProgramFiles.sha256", "Velloran.empty.vlb"})
            QFile::copy(QStringLiteral(VL_BIN_DIR) + u'/' + QLatin1String(name), folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Velloran.vlb"_s));
    }
    // cp -a: the folder with everything in it.
    static void copyFolder(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QDir().mkpath(to);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            if (it.fileInfo().isDir())
                QDir().mkpath(target);
            else
                QFile::copy(path, target);
        }
    }

    // The program started from the folder, its splash over and its main window open; the exit code when
    // the start ended.
    std::optional<int> start(const QString &folder)
    {
        ProgramFolder::setPath(folder);
        ui.clear();
        program = std::make_unique<ProgramWindows>();
        const std::optional<int> ended = Main(options);
        if (ended) {
            program.reset();
            return ended;
        }
        startupSplash()->Timer1_Timer();
        return std::nullopt;
    }
    void stop()
    {
        delete frame.data();
        program.reset();
        CloseDatabase();
        EndStartup();
        ConfigFile.clear();
        DataFolders = {};
    }

    static QString setting(const QString &folder, const char *key)
    {
        return IniFile(folder + u"/vrc.cfg"_s).value(u"Data folders"_s, QString::fromLatin1(key)).value_or(QString());
    }
    static void set(const QString &folder, const char *key, const QString &value)
    {
        ASSERT_TRUE(IniFile(folder + u"/vrc.cfg"_s).writeString(u"Data folders"_s, QString::fromLatin1(key), value));
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A composer of the catalogue, its card open, and a picture of that colour added to it through the
    // Card menu as a user adds one. The picture's row, or 0 when none was added.
    qint64 addPicture(const QString &composer, Qt::GlobalColor colour)
    {
        Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, '')"_s, {composer});
        const auto id = qint32(Cn->lastInsertId());
        OpenCard(id, u"Cps"_s);
        EXPECT_FALSE(frame->mdiArea()->subWindowList().isEmpty());
        if (frame->mdiArea()->subWindowList().isEmpty())
            return 0;
        frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().last());
        const QString picture = root.filePath(composer + u".png"_s);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(picture, "PNG"));
        ui.answerFiles({picture});
        modals->on(u"frmInputBox"_s, [&composer](QDialog &d) {
            WindowInput::typeInto(d, u"txtInput"_s, composer);
            WindowInput::clickButton(d, u"cmdOK"_s);
        });
        frame->EnableMnuCard(); // as the Card menu does when it opens
        QAction *add = frame->findChild<QAction *>(u"mnuCardImagesAddFile"_s);
        EXPECT_TRUE(add && add->isEnabled());
        if (!add || !add->isEnabled())
            return 0;
        add->trigger();
        return Cn->scalar(u"SELECT ImageID FROM Images WHERE RelatedID = ? AND RelatedCat = 'Cps'"_s, {id}).toLongLong();
    }

    QTemporaryDir root;
    QTemporaryDir lockDir;
    std::unique_ptr<RegistryStore> registry;
    FakeKeyring keys;
    ScriptedInteractive ui;
    RecordingDesktop desktop;
    std::unique_ptr<ModalScripts> modals;
    StartupOptions options;
    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
};

TEST_F(CataloguePlacesTest, ASecondCatalogueNeverReplacesTheFirstOnesPictures)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    const qint64 bach = addPicture(u"Bach"_s, Qt::red);
    ASSERT_EQ(bach, 1);
    const QString bachsPicture = folder + u"/Velloran_Images/1"_s;
    const QByteArray bachsBytes = bytesOf(bachsPicture);
    ASSERT_FALSE(bachsBytes.isEmpty());
    stop();

    // The recipe as it was: another catalogue file, the data folders left shared.
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Second.vlb"_s));
    set(folder, "Database", folder + u"/Second.vlb"_s);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().first().startsWith(u"These data folders belong to another catalogue, "_s + folder
                                                 + u"/Velloran.vlb:\n"_s + folder + u"/Velloran_Images\n"_s + folder
                                                 + u"/Velloran_Docs\n"_s + folder + u"/Velloran_Labels\n\n"_s))
        << ui.messages().first();
    ui.clear();
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().contains(u"belongs to another catalogue"_s))
        << ui.messages().first().toStdString();
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
    EXPECT_EQ(QDir(folder + u"/Velloran_Images"_s).entryList(QDir::Files), QStringList{u"1"_s});
    stop();

    // The recipe as it is now: the second catalogue gets data folders of its own, named as the folders must be.
    for (const auto &[key, name] : {std::pair{"Images", "Velloran_Images"}, std::pair{"Documents", "Velloran_Docs"},
                                    std::pair{"Labels", "Velloran_Labels"}, std::pair{"Media", "Velloran_Media"}}) {
        ASSERT_TRUE(QDir().mkpath(folder + u"/Second/"_s + QLatin1String(name)));
        set(folder, key, folder + u"/Second/"_s + QLatin1String(name));
    }
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    // Settings > Folders will not take the first catalogue's pictures folder back for the second, nor one whose
    // marker cannot be read.
    const QString unclear = folder + u"/Unclear/Velloran_Images"_s;
    ASSERT_TRUE(QDir().mkpath(unclear + u'/' + DataFolderOwner::markerName()));
    modals->on(u"frmSettings"_s, [this, &folder](QDialog &d) {
        d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
        WindowInput::clickButton(d, u"cmdFolder(0)"_s);
        ui.answerMessage(MsgResult::No); // "... use it for this catalogue?"
        WindowInput::clickButton(d, u"cmdFolder(0)"_s);
        EXPECT_EQ(d.findChild<QLineEdit *>(u"txtFolder(0)"_s)->text(), folder + u"/Second/Velloran_Images"_s);
        WindowInput::clickButton(d, u"cmdOk"_s);
    });
    ui.answerFolder(folder + u"/Velloran_Images"_s);
    ui.answerFolder(unclear);
    frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    const QString what = u".\nThis catalogue cannot keep its files there: choose or create another "
                         "\"Velloran_Images\" folder."_s;
    EXPECT_EQ(ui.messages(),
              QStringList({u"The folder "_s + folder + u"/Velloran_Images belongs to another catalogue ("_s + folder
                               + u"/Velloran.vlb)"_s + what,
                           u"The folder "_s + unclear
                               + u" may belong to another catalogue: its marker .velloran-catalogue cannot be "
                                 "read.\n\nYes: this catalogue keeps its files there, and files named by its "
                                 "numbers may be replaced or deleted. No: choose or create another "
                                 "\"Velloran_Images\" folder.\n\nUse it for this catalogue?"_s}));
    EXPECT_TRUE(QFileInfo(unclear + u'/' + DataFolderOwner::markerName()).isDir());
    EXPECT_EQ(setting(folder, "Images"), folder + u"/Second/Velloran_Images"_s);
    ui.clear();
    const qint64 mozart = addPicture(u"Mozart"_s, Qt::blue);
    EXPECT_EQ(mozart, 1);
    EXPECT_TRUE(QFileInfo(folder + u"/Second/Velloran_Images/1"_s).size() > 0);
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
    stop();

    // Back to the first catalogue: its folders are its own, its picture as it was.
    for (const auto &[key, name] : {std::pair{"Images", "Velloran_Images"}, std::pair{"Documents", "Velloran_Docs"},
                                    std::pair{"Labels", "Velloran_Labels"}, std::pair{"Media", "Velloran_Media"}})
        set(folder, key, folder + u'/' + QLatin1String(name));
    set(folder, "Database", folder + u"/Velloran.vlb"_s);
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(bytesOf(bachsPicture), bachsBytes);
}

// A copy or a move of the program folder works on the catalogue and data folders inside it.
class CopiedProgramFolderTest : public CataloguePlacesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(CopiedProgramFolderTest, OpensItsOwnCatalogueAndDataFolders)
{
    const bool copied = GetParam();
    const QString original = root.filePath(u"Velloran"_s);
    install(original);
    ASSERT_FALSE(start(original));
    EXPECT_EQ(frame->windowTitle(), u"  Velloran - "_s + original + u"/Velloran.vlb"_s);
    stop();
    // A setting the user pointed elsewhere stays as set.
    const QString site = root.filePath(u"site"_s);
    ASSERT_TRUE(IniFile(original + u"/vrc.cfg"_s).writeString(u"Reports"_s, u"OutputDir"_s, site));

    const QString other = root.filePath(u"copy"_s);
    if (copied)
        copyFolder(original, other);
    else
        ASSERT_TRUE(QDir().rename(original, other));
    ASSERT_FALSE(start(other));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_EQ(Cn->path(), other + u"/Velloran.vlb"_s);
    EXPECT_EQ(DataFolders.Images, other + u"/Velloran_Images"_s);
    EXPECT_EQ(DataFolders.Documents, other + u"/Velloran_Docs"_s);
    EXPECT_EQ(DataFolders.Labels, other + u"/Velloran_Labels"_s);
    EXPECT_EQ(DataFolders.Media, other + u"/Velloran_Media"_s);
    EXPECT_EQ(ReportSettings.OutputDir, site);
    EXPECT_EQ(frame->windowTitle(), u"  Velloran - "_s + other + u"/Velloran.vlb"_s);
    EXPECT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    EXPECT_TRUE(QFileInfo(other + u"/Velloran_Images/1"_s).size() > 0);
    stop();
    if (copied) {
        EXPECT_EQ(setting(original, "Database"), original + u"/Velloran.vlb"_s) << "the original keeps its own";
        EXPECT_FALSE(QFileInfo::exists(original + u"/Velloran_Images/1"_s));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, CopiedProgramFolderTest, ::testing::Bool(),
                         [](const auto &testInfo) { return std::string(testInfo.param ? "copied" : "moved"); });

TEST_F(CataloguePlacesTest, ACatalogueThatIsGoneIsNamedAtTheStart)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    stop();
    const QString gone = root.filePath(u"Catalogues/Mine.vlb"_s);
    set(folder, "Database", gone);

    EXPECT_EQ(start(folder), 1);
    EXPECT_EQ(
        ui.messages(),
        QStringList({u"Unable to locate the catalogue "_s + gone + u"\nPlease choose the catalogue file to open."_s,
                     u"Unable to locate "_s + gone + u"!\nPlease correct the problem. Velloran cannot start."_s}));
    EXPECT_EQ(ui.fileRequests().size(), 1);
}

// Whose a data folder is, when the program cannot tell on its own: the user is asked, and nothing of the
// user's (files, markers, settings) changes without the answer; whatever the answer, the catalogue goes on
// writing its pictures and documents where it may.
class FolderOwnershipTest : public CataloguePlacesTest
{
protected:
    static QStringList dataFolders(const QString &folder)
    {
        return {folder + u"/Velloran_Images"_s, folder + u"/Velloran_Docs"_s, folder + u"/Velloran_Labels"_s};
    }
    // Every file, link and folder under the folders with what it holds.
    static QMap<QString, QByteArray> contentsOf(const QStringList &folders)
    {
        QMap<QString, QByteArray> out;
        for (const QString &folder : folders) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QFileInfo &fi = it.fileInfo();
                out[path] = fi.isSymLink() ? "link to " + fi.symLinkTarget().toUtf8()
                          : fi.isDir()     ? QByteArray("folder")
                                           : bytesOf(path);
            }
        }
        return out;
    }
    static QString marker(const QString &folder) { return folder + u'/' + DataFolderOwner::markerName(); }
    static bool namesId(const QString &folder, const QString &id)
    {
        return QFileInfo(marker(folder)).isFile()
            && bytesOf(marker(folder)).contains(QByteArray("\nid=" + id.toUtf8() + '\n'));
    }

    // A document of the composer, stored as the card stores one; its row, or 0 when none was added.
    qint64 addDocument(const QString &composer)
    {
        const qint32 id = Cn->scalar(u"SELECT CpsID FROM Cps WHERE CpsLname = ?"_s, {composer}).toInt();
        QTextDocument text(u"Notes on "_s + composer);
        QString why;
        const std::optional<ImageDocRow> row =
            DocStore(*Cn, DataFolders.Documents).add(id, u"Cps"_s, composer, text, &why);
        return row ? row->ID : 0;
    }
    // Every composer deleted as a user deletes them: the toolbox's list, all selected, Delete, Yes.
    void deleteComposers()
    {
        frame->findChild<QAction *>(u"Cps"_s)->trigger();
        auto *list = frame->findChild<ItemListView *>(u"LV2"_s);
        ASSERT_TRUE(list);
        WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
        ui.answerMessage(MsgResult::Yes);
        frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
        EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM Cps"_s).toInt(), 0);
    }
    // The way out the refusal names: Tools > Settings > Folders, the same pictures folder chosen again, Yes.
    void takeImagesFolderInSettings(const QString &images)
    {
        modals->on(u"frmSettings"_s, [](QDialog &d) {
            d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
            WindowInput::clickButton(d, u"cmdFolder(0)"_s);
            WindowInput::clickButton(d, u"cmdOk"_s);
        });
        ui.answerFolder(images);
        ui.answerMessage(MsgResult::Yes);
        frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    }

    static QString refusalEnd()
    {
        return u"\nThis catalogue writes no picture, document or logo into them and deletes no file there. Choose "
               "data folders of its own in Tools > Settings > Folders."_s;
    }
    static QString questionEnd(bool many)
    {
        return u"\n\nYes: this catalogue keeps its pictures, documents and logos there, and files named by its "
               "numbers may be replaced or deleted. No: nothing is written or deleted there.\n\nUse "_s
             + (many ? u"them"_s : u"it"_s) + u" for this catalogue?"_s;
    }
};

// cp -a of a program folder whose documents folder is outside it; the copied catalogue file used as it is,
// or kept elsewhere and used through a link.
class CopiedCatalogueTest : public FolderOwnershipTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(CopiedCatalogueTest, PartsWaysAndLeavesTheOriginalsSharedFolderAlone)
{
    const bool throughLink = GetParam();
    const QString original = root.filePath(u"Velloran"_s);
    const QString shared = root.filePath(u"Shared/Velloran_Docs"_s);
    install(original);
    ASSERT_FALSE(start(original));
    stop();
    ASSERT_TRUE(QDir().mkpath(shared));
    set(original, "Documents", shared);
    ASSERT_FALSE(start(original));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    const QString originalId = DataFolderOwner::catalogueId(*Cn, false);
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    const QStringList originals = {original + u"/Velloran_Images"_s, original + u"/Velloran_Labels"_s, shared};
    const auto before = contentsOf(originals);
    ASSERT_FALSE(bytesOf(shared + u"/1"_s).isEmpty());

    // cp -a: the copy takes an identity of its own and its own folders; the shared one stays the original's.
    const QString copy = root.filePath(u"copy"_s);
    copyFolder(original, copy);
    if (throughLink) {
        const QString kept = root.filePath(u"Catalogues/Copy.vlb"_s);
        ASSERT_TRUE(QDir().mkpath(root.filePath(u"Catalogues"_s)));
        ASSERT_TRUE(QFile::rename(copy + u"/Velloran.vlb"_s, kept));
        ASSERT_TRUE(QFile::link(kept, copy + u"/Velloran.vlb"_s));
    }
    ASSERT_FALSE(start(copy));
    EXPECT_EQ(ui.messages(), QStringList{u"These data folders belong to another catalogue, "_s + original
                                         + u"/Velloran.vlb:\n"_s + shared + u"\n"_s + refusalEnd()});
    const QString copyId = DataFolderOwner::catalogueId(*Cn, false);
    EXPECT_NE(copyId, originalId);
    EXPECT_TRUE(namesId(copy + u"/Velloran_Images"_s, copyId));
    EXPECT_TRUE(namesId(copy + u"/Velloran_Labels"_s, copyId));
    ui.clear();
    deleteComposers();
    EXPECT_FALSE(QFileInfo::exists(copy + u"/Velloran_Images/1"_s)) << "the copy's own picture goes";
    EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 2);
    EXPECT_EQ(addDocument(u"Haydn"_s), 0) << "the original's folder takes nothing";
    stop();
    EXPECT_EQ(contentsOf(originals), before);

    // The original is as it was and goes on writing there.
    ASSERT_FALSE(start(original));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(DataFolderOwner::catalogueId(*Cn, false), originalId);
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 2);
    EXPECT_EQ(addDocument(u"Mozart"_s), 2);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiedCatalogueTest, ::testing::Bool(), [](const auto &testInfo) {
    return std::string(testInfo.param ? "through_a_link" : "as_copied");
});

// A marker that cannot be read, answered Yes or No.
struct SpoiledMarker
{
    const char *name;
    void (*spoil)(const QString &marker, const QString &elsewhere);
};

void PrintTo(const SpoiledMarker &c, std::ostream *os)
{
    *os << c.name;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const SpoiledMarker SpoiledMarkers[] = {
    {"empty", [](const QString &m, const QString &) { writeBytes(m, {}); }},
    {"garbage", [](const QString &m, const QString &) { writeBytes(m, QByteArray("\xff\xfe\x00garbage\n", 11)); }},
    // Unreadable whoever runs the test (a mode of 000 is no bar to root).
    {"unreadable",
     [](const QString &m, const QString &elsewhere) {
         QFile::remove(m);
         ASSERT_TRUE(QFile::link(elsewhere + u"/nowhere"_s, m));
     }},
    {"directory",
     [](const QString &m, const QString &) {
         QFile::remove(m);
         ASSERT_TRUE(QDir().mkdir(m));
     }},
};

class SpoiledMarkerTest : public FolderOwnershipTest,
                          public ::testing::WithParamInterface<std::tuple<SpoiledMarker, bool>>
{};

TEST_P(SpoiledMarkerTest, TheFolderIsOfferedAndChangesOnlyOnYes)
{
    const auto &[spoiled, yes] = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    const QString id = DataFolderOwner::catalogueId(*Cn, false);
    stop();
    spoiled.spoil(marker(images), root.path());
    const auto before = contentsOf(dataFolders(folder));
    const QByteArray settings = bytesOf(folder + u"/vrc.cfg"_s);

    ui.answerMessage(yes ? MsgResult::Yes : MsgResult::No);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(), u"The data folder "_s + images
                                         + u" may belong to another catalogue: its marker .velloran-catalogue cannot "
                                           "be read."_s
                                         + questionEnd(false));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(bytesOf(folder + u"/vrc.cfg"_s), settings);
    auto after = contentsOf(dataFolders(folder));
    if (yes) {
        EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
        EXPECT_TRUE(namesId(images, id));
        after.remove(marker(images));
        auto others = before;
        others.remove(marker(images));
        EXPECT_EQ(after, others);
    } else {
        EXPECT_EQ(ui.messages().value(1), u"These data folders are not this catalogue's:\n"_s + images
                                              + u" may belong to another catalogue: its marker .velloran-catalogue "
                                                "cannot be read\n"_s
                                              + refusalEnd());
        EXPECT_EQ(after, before);
        ui.clear();
        EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 0);
        EXPECT_TRUE(ui.messages().value(0).contains(u"Tools > Settings > Folders"_s))
            << ui.messages().value(0).toStdString();
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        // The way out the message names.
        takeImagesFolderInSettings(images);
        EXPECT_TRUE(namesId(images, id));
    }
    EXPECT_GT(addPicture(u"Haydn"_s, Qt::green), 1);
    EXPECT_GT(addDocument(u"Haydn"_s), 0);
    EXPECT_EQ(bytesOf(images + u"/1"_s), before.value(images + u"/1"_s));
}

INSTANTIATE_TEST_SUITE_P(Markers, SpoiledMarkerTest,
                         ::testing::Combine(::testing::ValuesIn(SpoiledMarkers), ::testing::Bool()),
                         [](const auto &testInfo) {
                             return std::string(std::get<0>(testInfo.param).name)
                                  + (std::get<1>(testInfo.param) ? "_yes" : "_no");
                         });

// A catalogue put back from a copy made before catalogues had an identity: its folders' markers name its
// own file under the identity it had then.
class RestoredCatalogueTest : public FolderOwnershipTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(RestoredCatalogueTest, ItsFoldersAreOfferedToItInOneQuestion)
{
    const bool yes = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    {
        Connection old;
        old.open(folder + u"/Velloran.vlb"_s);
        old.exec(u"DROP TABLE CatalogueIdentity"_s);
    }
    const auto before = contentsOf(dataFolders(folder));
    const QByteArray settings = bytesOf(folder + u"/vrc.cfg"_s);

    ui.answerMessage(yes ? MsgResult::Yes : MsgResult::No);
    ASSERT_FALSE(start(folder));
    const QString why = u" is marked for this catalogue file under an identity it no longer has (a catalogue put "
                        "back from an older copy)"_s;
    QString listed;
    for (const QString &f : dataFolders(folder))
        listed += u'\n' + f + why;
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(),
              u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(bytesOf(folder + u"/vrc.cfg"_s), settings);
    const QString id = DataFolderOwner::catalogueId(*Cn, false);
    if (yes) {
        EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
        auto after = contentsOf(dataFolders(folder));
        auto others = before;
        for (const QString &f : dataFolders(folder)) {
            EXPECT_TRUE(namesId(f, id)) << f.toStdString();
            after.remove(marker(f));
            others.remove(marker(f));
        }
        EXPECT_EQ(after, others);
        EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 2);
        EXPECT_EQ(addDocument(u"Haydn"_s), 2);
    } else {
        EXPECT_EQ(ui.messages().value(1),
                  u"These data folders are not this catalogue's:"_s + listed + u'\n' + refusalEnd());
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        EXPECT_EQ(addPicture(u"Haydn"_s, Qt::green), 0);
        EXPECT_EQ(addDocument(u"Haydn"_s), 0);
        EXPECT_EQ(contentsOf(dataFolders(folder)), before);
        takeImagesFolderInSettings(folder + u"/Velloran_Images"_s);
        EXPECT_GT(addPicture(u"Haydn"_s, Qt::green), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RestoredCatalogueTest, ::testing::Bool(),
                         [](const auto &testInfo) { return std::string(testInfo.param ? "yes" : "no"); });

// A's markers are gone and a second catalogue B is pointed at A's folders: B is asked, and on No it takes
// nothing of A's, not even by deleting its own rows of the same numbers.
TEST_F(FolderOwnershipTest, ASecondCatalogueOnFoldersWithoutMarkersIsAskedAndDeletesNothingOfTheirs)
{
    const QString folder = root.filePath(u"Velloran"_s);
    const QString images = folder + u"/Velloran_Images"_s;
    const QString docs = folder + u"/Velloran_Docs"_s;
    install(folder);
    ASSERT_FALSE(start(folder));
    ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
    ASSERT_EQ(addDocument(u"Bach"_s), 1);
    stop();
    for (const QString &f : dataFolders(folder))
        QFile::remove(marker(f));
    const QString second = folder + u"/Second.vlb"_s;
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, second));
    {
        Connection b;
        b.open(second);
        b.exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Haydn', '')"_s);
        const qint64 haydn = b.lastInsertId();
        b.exec(
            u"INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) VALUES (1, 'H', ?, 'Cps', 1)"_s,
            {haydn});
        b.exec(u"INSERT INTO Cards (CardID, CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES (1, 'H', ?, 'Cps', 1)"_s,
               {haydn});
    }
    set(folder, "Database", second);
    const auto before = contentsOf({images, docs});

    ui.answerMessage(MsgResult::No);
    ASSERT_FALSE(start(folder));
    const QString why = u" holds files and no marker .velloran-catalogue naming its catalogue"_s;
    const QString listed = u'\n' + images + why + u'\n' + docs + why;
    EXPECT_EQ(ui.messages(),
              QStringList({u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true),
                           u"These data folders are not this catalogue's:"_s + listed + u'\n' + refusalEnd()}));
    EXPECT_EQ(ui.unexpected(), 0);
    EXPECT_EQ(contentsOf({images, docs}), before);
    deleteComposers();
    EXPECT_EQ(contentsOf({images, docs}), before) << "nothing of the first catalogue's is deleted";
    stop();

    // The first catalogue is asked the same, and on Yes writes there again.
    set(folder, "Database", folder + u"/Velloran.vlb"_s);
    ui.answerMessage(MsgResult::Yes);
    ASSERT_FALSE(start(folder));
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first(),
              u"These data folders are not marked as this catalogue's:"_s + listed + questionEnd(true));
    EXPECT_EQ(contentsOf({images, docs}).size(), before.size() + 2);
    EXPECT_EQ(addPicture(u"Mozart"_s, Qt::blue), 2);
    EXPECT_EQ(addDocument(u"Mozart"_s), 2);
    EXPECT_EQ(bytesOf(images + u"/1"_s), before.value(images + u"/1"_s));
    EXPECT_EQ(bytesOf(docs + u"/1"_s), before.value(docs + u"/1"_s));
}

// Markers of one catalogue written by older versions may name it otherwise (a bare file name): the start
// names each owner once, by its full path.
TEST_F(FolderOwnershipTest, OneOwnerIsNamedOneWay)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    const QString id = DataFolderOwner::catalogueId(*Cn, false);
    stop();
    writeBytes(marker(folder + u"/Velloran_Labels"_s), "id=" + id.toUtf8() + "\ncatalogue=Velloran.vlb\n");
    ASSERT_TRUE(QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Second.vlb"_s));
    set(folder, "Database", folder + u"/Second.vlb"_s);
    ASSERT_FALSE(start(folder));
    QString listed;
    for (const QString &f : dataFolders(folder))
        listed += f + u'\n';
    EXPECT_EQ(ui.messages(), QStringList{u"These data folders belong to another catalogue, "_s + folder
                                         + u"/Velloran.vlb:\n"_s + listed + refusalEnd()});
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

// Where the program cannot know what the user means, it changes none of the user's files, settings or
// backups without the user's answer. Each scenario starts the program as a user does and checks what the user
// owns before and after.
enum class Scenario { OlderSettingsDriveAway, SettingsIntoFreshInstall, DiskFullDeletion, UsersWorkFile };

struct UsersDataCase
{
    const char *name;
    Scenario scenario;
    MsgResult answer = MsgResult::Ok; // to the question the scenario asks
    int roomPercent = 0;              // the disk's room for the deletion's writes, in % of the catalogue's size
};

void PrintTo(const UsersDataCase &c, std::ostream *os)
{
    *os << c.name;
}

class UsersDataTest : public CataloguePlacesTest, public ::testing::WithParamInterface<UsersDataCase>
{
protected:
    // A catalogue of the user's, made from the shipped empty one, with these composers.
    static void makeCatalogue(const QString &path, const QStringList &names)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VL_BIN_DIR) + u"/Velloran.empty.vlb"_s, path));
        Connection cn;
        cn.open(path);
        for (const QString &name : names)
            cn.exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES (?, '')"_s, {name});
    }
    static QStringList composersIn(const QString &path)
    {
        Connection cn;
        OpenOptions options;
        options.readOnly = true;
        cn.open(path, options);
        QStringList names;
        Recordset rs = cn.query(u"SELECT CpsLname FROM Cps ORDER BY CpsID"_s);
        while (rs.next())
            names << rs.text(0);
        return names;
    }
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The paths the settings file holds: section Data folders without the key that says where it was written.
    static QMap<QString, QString> pathSettings(const QString &folder)
    {
        QMap<QString, QString> paths;
        IniFile ini(folder + u"/vrc.cfg"_s);
        for (const char *key : {"Images", "Documents", "Labels", "Media", "Database"})
            paths.insert(QLatin1String(key), ini.value(u"Data folders"_s, QLatin1String(key)).value_or(u"(missing)"_s));
        return paths;
    }
    // The user ends the program through the main window's close box; the exit maintenance runs.
    void exitProgram()
    {
        ui.answerMessage(MsgResult::Yes); // "Exit the program?"
        WindowInput::closeBox(frame);
        EXPECT_EQ(Cn, nullptr) << "the program did not end: " << ui.messages().join(u'|').toStdString();
        stop();
    }

    void olderSettingsDriveAway();
    void settingsIntoFreshInstall();
    void diskFullDeletion();
    void usersWorkFile();
};

// An older settings file (no ProgramFolder) names a catalogue on a drive that is not mounted: the start says so
// and changes no path; once the drive is back, its catalogue opens.
void UsersDataTest::olderSettingsDriveAway()
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString drive = root.filePath(u"drive"_s);
    const QString music = drive + u"/Music"_s;
    const QString catalogue = music + u"/Velloran.vlb"_s;
    makeCatalogue(catalogue, {u"Bach"_s});
    put(folder + u"/vrc.cfg"_s,
        u"[Data folders]\r\nImages=%1/Velloran_Images\r\nDocuments=%1/Velloran_Docs\r\n"
        "Labels=%1/Velloran_Labels\r\nMedia=%1/Velloran_Media\r\nDatabase=%2\r\n"_s.arg(music, catalogue)
            .toUtf8());
    const QMap<QString, QString> settings = pathSettings(folder);
    const QByteArray ownCatalogue = bytesOf(folder + u"/Velloran.vlb"_s);

    ASSERT_TRUE(QDir().rename(drive, drive + u".unmounted"_s));
    ui.cancelFileDialog();
    EXPECT_EQ(start(folder), 1);
    EXPECT_EQ(ui.messages(),
              QStringList(
                  {u"Unable to locate the catalogue "_s + catalogue + u"\nPlease choose the catalogue file to open."_s,
                   u"Unable to locate "_s + catalogue + u"!\nPlease correct the problem. Velloran cannot start."_s}));
    EXPECT_EQ(pathSettings(folder), settings);
    EXPECT_EQ(setting(folder, "ProgramFolder"), folder) << "written for the future";
    EXPECT_EQ(bytesOf(folder + u"/Velloran.vlb"_s), ownCatalogue);
    stop();

    ASSERT_TRUE(QDir().rename(drive + u".unmounted"_s, drive));
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), catalogue);
    EXPECT_EQ(Cn->scalar(u"SELECT CpsLname FROM Cps"_s).toString(), u"Bach"_s);
    EXPECT_EQ(DataFolders.Images, music + u"/Velloran_Images"_s);
    EXPECT_EQ(pathSettings(folder), settings);
    stop();
    EXPECT_EQ(bytesOf(folder + u"/Velloran.vlb"_s), ownCatalogue);
}

// The settings file of a program folder copied into a fresh install, to go on with its catalogue, both
// backing up into one folder: the start asks which catalogue to open, and the exit copy never replaces the other
// catalogue's backup.
void UsersDataTest::settingsIntoFreshInstall()
{
    const MsgResult answer = GetParam().answer;
    const QString first = root.filePath(u"Velloran"_s);
    const QString backups = root.filePath(u"Backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    install(first);
    ASSERT_FALSE(start(first));
    stop();
    IniFile firstSettings(first + u"/vrc.cfg"_s);
    ASSERT_TRUE(firstSettings.writeString(u"Maintenance"_s, u"CopyDb"_s, u"1"_s));
    ASSERT_TRUE(firstSettings.writeString(u"Maintenance"_s, u"DestFolder"_s, backups + u'/'));
    ASSERT_FALSE(start(first));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
    exitProgram();
    const QString backup = backups + u"/Velloran.vlb"_s;
    ASSERT_EQ(composersIn(backup), QStringList{u"Bach"_s});
    const QByteArray firstBackup = bytesOf(backup);
    const QByteArray firstCatalogue = bytesOf(first + u"/Velloran.vlb"_s);
    const QByteArray firstConfig = bytesOf(first + u"/vrc.cfg"_s);

    const QString fresh = root.filePath(u"Fresh"_s);
    install(fresh);
    ASSERT_TRUE(QFile::copy(first + u"/vrc.cfg"_s, fresh + u"/vrc.cfg"_s));
    ui.answerMessage(answer);
    const std::optional<int> ended = start(fresh);
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().first().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.messages().first(),
              u"The settings file of this program folder was written for the folder "_s + first
                  + u", and its catalogue is still there:\n"_s + first
                  + u"/Velloran.vlb\n\nThis program folder has a catalogue of its own, which is not a copy of that "
                    "one:\n"_s
                  + fresh + u"/Velloran.vlb\n\nYes: open "_s + first
                  + u"/Velloran.vlb (the settings stay as they are).\nNo: open "_s + fresh
                  + u"/Velloran.vlb (the settings follow this folder).\nCancel: end without changing anything."_s);
    if (answer == MsgResult::Cancel) {
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(bytesOf(fresh + u"/vrc.cfg"_s), firstConfig);
    } else {
        ASSERT_FALSE(ended);
        ASSERT_TRUE(Cn);
        const QString opened = (answer == MsgResult::Yes ? first : fresh) + u"/Velloran.vlb"_s;
        EXPECT_EQ(Cn->path(), opened);
        EXPECT_EQ(setting(fresh, "Database"), opened);
        EXPECT_EQ(setting(fresh, "Images"), (answer == MsgResult::Yes ? first : fresh) + u"/Velloran_Images"_s);
        Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Mozart', '')"_s);
        QApplication::processEvents(); // the main window's checks at the end of its load
        ui.clear();
        exitProgram();
        const QStringList beside = QDir(backups).entryList({u"Velloran-*.vlb"_s}, QDir::Files);
        if (answer == MsgResult::Yes) {
            // The first catalogue's own backup, renewed.
            EXPECT_EQ(composersIn(backup), QStringList({u"Bach"_s, u"Mozart"_s}));
            EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
        } else {
            EXPECT_EQ(bytesOf(backup), firstBackup) << "the other catalogue's backup was replaced";
            ASSERT_EQ(beside.size(), 1);
            EXPECT_EQ(composersIn(backups + u'/' + beside.first()), QStringList{u"Mozart"_s});
            EXPECT_EQ(ui.messages(),
                      QStringList({u"Exit the program?"_s,
                                   u"The backup folder holds "_s + backup
                                       + u", the copy of another catalogue; it stays as it is.\nThe copy of "_s + fresh
                                       + u"/Velloran.vlb is "_s + backups + u'/' + beside.first() + u'.'}));
            EXPECT_EQ(bytesOf(first + u"/Velloran.vlb"_s), firstCatalogue);
        }
    }
    EXPECT_EQ(bytesOf(first + u"/vrc.cfg"_s), firstConfig);
}

// The disk fills up while many recordings, each with its picture, are deleted: a recording the catalogue still
// holds keeps its picture, one it no longer holds has lost it, and the message says which were not deleted.
void UsersDataTest::diskFullDeletion()
{
    constexpr int Recordings = 1160;
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    Cn->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %04d', i) FROM n"_s.arg(Recordings));
    Cn->exec(u"INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) "
             "SELECT RecID, 'Front', RecID, 'Rec', 1 FROM Rec"_s);
    const QString images = folder + u"/Velloran_Images/"_s;
    for (int id = 1; id <= Recordings; ++id)
        put(images + QString::number(id), "front cover");
    const auto picturesMatchRows = [&] {
        QSet<int> rows;
        Recordset rs = Cn->query(u"SELECT RecID FROM Rec"_s);
        while (rs.next())
            rows.insert(int(rs.integer(0)));
        int mismatched = 0;
        for (int id = 1; id <= Recordings; ++id)
            if (QFileInfo::exists(images + QString::number(id)) != rows.contains(id))
                ++mismatched;
        EXPECT_EQ(mismatched, 0);
        EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM Images"_s).toInt(), rows.size());
        return int(rows.size());
    };
    frame->findChild<QAction *>(u"Rec"_s)->trigger();
    auto *list = frame->findChild<ItemListView *>(u"LV2"_s);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), Recordings);
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedIds().size(), Recordings);

    ui.answerMessage(MsgResult::Yes);
    const qint64 size = QFileInfo(folder + u"/Velloran.vlb"_s).size();
    {
        test::FileSizeLimit full(rlim_t(size * GetParam().roomPercent / 100));
        frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
    }
    const int left = picturesMatchRows();
    EXPECT_GT(left, 0) << "the disk never filled; catalogue " << size;
    const QStringList said = ui.messages();
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.at(1).startsWith(u"The following items could not be deleted:\r\n"_s)) << said.at(1);
    EXPECT_TRUE(said.at(1).endsWith(u"\r\nThe deletion stopped there: %1 of the %2 items were deleted, the %3 named "
                                    "above were not."_s.arg(Recordings - left)
                                        .arg(Recordings)
                                        .arg(left)))
        << said.at(1);
    EXPECT_EQ(list->count(), left);

    // With room again, the rest goes with its pictures.
    ui.clear();
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    ui.answerMessage(MsgResult::Yes);
    frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
    EXPECT_EQ(picturesMatchRows(), 0);
    EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
}

// A file of the user's beside the catalogue whose name looks like the exit's work files stays; a leftover of a
// killed exit goes.
void UsersDataTest::usersWorkFile()
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString mine = folder + u"/Velloran.vlb.my-backup.vlwork"_s;
    const QString leftover = folder + u"/Velloran.vlb.compact-a1B2c3.vlwork"_s;
    put(mine, "the user's own copy");
    put(leftover, "half a compaction");
    ASSERT_FALSE(start(folder));
    EXPECT_EQ(bytesOf(mine), QByteArray("the user's own copy"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_P(UsersDataTest, NothingOfTheUsersChangesWithoutTheirAnswer)
{
    switch (GetParam().scenario) {
    case Scenario::OlderSettingsDriveAway:
        olderSettingsDriveAway();
        break;
    case Scenario::SettingsIntoFreshInstall:
        settingsIntoFreshInstall();
        break;
    case Scenario::DiskFullDeletion:
        diskFullDeletion();
        break;
    case Scenario::UsersWorkFile:
        usersWorkFile();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, UsersDataTest,
    ::testing::Values(
        UsersDataCase{"OlderSettingsWithTheCataloguesDriveAwayThenBack", Scenario::OlderSettingsDriveAway},
        UsersDataCase{"SettingsIntoAFreshInstallKeepTheirCatalogue", Scenario::SettingsIntoFreshInstall,
                      MsgResult::Yes},
        UsersDataCase{"SettingsIntoAFreshInstallTakeItsOwn", Scenario::SettingsIntoFreshInstall, MsgResult::No},
        UsersDataCase{"SettingsIntoAFreshInstallCancelled", Scenario::SettingsIntoFreshInstall, MsgResult::Cancel},
        UsersDataCase{"DiskFullDuringADeletion", Scenario::DiskFullDeletion, MsgResult::Yes, 5},
        UsersDataCase{"AUsersFileBesideTheCatalogue", Scenario::UsersWorkFile}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vl::test
