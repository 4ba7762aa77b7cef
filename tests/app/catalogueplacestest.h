#pragma once

#include "app/programwindows.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/itemlistview.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/files/programfolder.h"
#include "platform/settings/inifile.h"
#include "platform/settings/registrystore.h"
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
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMdiArea>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace vl::test {

using namespace Qt::StringLiterals;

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
        return addPictureTo(qint32(Cn->lastInsertId()), composer, colour);
    }
    // The same for the card of the composer `id`: the row of the newest picture on it, or 0 when it has none.
    qint64 addPictureTo(qint32 id, const QString &composer, Qt::GlobalColor colour)
    {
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
        return Cn->scalar(u"SELECT MAX(ImageID) FROM Images WHERE RelatedID = ? AND RelatedCat = 'Cps'"_s, {id})
            .toLongLong();
    }

    // Every file, link and folder under the folders with what it holds: names, sizes and bytes.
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
                          : fi.isFile()    ? bytesOf(path)
                                           : QByteArray("special file");
            }
        }
        return out;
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
    // The user ends the program through the main window's close box; the exit maintenance runs.
    void exitProgram()
    {
        ui.answerMessage(MsgResult::Yes); // "Exit the program?"
        WindowInput::closeBox(frame);
        EXPECT_EQ(Cn, nullptr) << "the program did not end: " << ui.messages().join(u'|').toStdString();
        stop();
    }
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

// Every file and folder under the folder write-protected, as on a read-only mount; undone when it ends.
class WriteProtected
{
public:
    explicit WriteProtected(QString folder) : m_folder(std::move(folder)) { set(false); }
    ~WriteProtected() { set(true); }
    WriteProtected(const WriteProtected &) = delete;
    WriteProtected &operator=(const WriteProtected &) = delete;

private:
    void set(bool writable) const
    {
        QStringList paths{m_folder};
        QDirIterator it(m_folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        for (const QString &path : paths) {
            struct stat st
            {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
                continue;
            const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
            ::chmod(QFile::encodeName(path).constData(), mode & 07777);
        }
    }

    QString m_folder;
};

// Whether this thread can write into the folder: modes bind it.
inline bool canWriteInto(const QString &folder)
{
    QFile probe(folder + u"/.probe"_s);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

// A test's name for the answer it gives to the question it is about.
inline std::string AnswerName(const ::testing::TestParamInfo<MsgResult> &info)
{
    switch (info.param) {
    case MsgResult::Yes:
        return "Yes";
    case MsgResult::No:
        return "No";
    default:
        return "Cancel";
    }
}

} // namespace vl::test
