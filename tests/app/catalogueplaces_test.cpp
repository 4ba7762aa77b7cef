#include "app/programwindows.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/connection.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "platform/registrystore.h"
#include "support/fakedesktop.h"
#include "support/fakekeyring.h"
#include "support/modalscripts.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"
#include "support/windowinput.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>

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
    modals->on(u"frmSettings"_s, [&folder](QDialog &d) {
        d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(1); // Folders
        for (int i = 0; i < 2; ++i)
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
                               + u" may belong to another catalogue: its marker .velloran-catalogue "
                                 "cannot be read"_s
                               + what}));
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

} // namespace
} // namespace vl::test
