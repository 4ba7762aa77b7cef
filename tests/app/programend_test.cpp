// The program ends as an ordinary exit when it is told to (a logout, a shutdown, Ctrl+C) or its main window
// is closed while one of its modal windows is open: the modal window goes as its Cancel would, the exit
// maintenance runs and the one-copy lock is released. The whole start is the program's own (Main, the
// splash's hand-over, the real window factory) and every modal window runs its own exec().

#include "app/programwindows.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/connection.h"
#include "platform/idesktop.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakedesktop.h"
#include "support/startupfoldertest.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace vl::test {
namespace {

enum class End { Sigterm, Sighup, Sigint, CloseMainWindow };

struct EndCase
{
    const char *menuItem; // the main window's menu command that opens the modal window
    End end;
    // The notice before the online imports; off, the import's own window opens at once.
    bool noticeOff = false;
    // The kind of card open and active when the command runs (the Card menu's commands), and the Show menu's
    // command that shows the card's panel the command works on; none: no card.
    const char *card = nullptr;
    const char *panel = nullptr;
};

// The program started on a new catalogue whose exit copies it into a backup folder: the sign that the exit
// work ran.
class ProgramEndFixture : public StartupFolderTest
{
protected:
    void SetUp() override
    {
        StartupFolderTest::SetUp();
        setDesktop(&desktop);
        createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
        for (const char *folder :
             {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
            QDir().mkpath(programFile(QString::fromLatin1(folder)));
        writeConfig({});
        program = std::make_unique<ProgramWindows>();
        options.createMainWindow = [this] {
            frame = program->createMainWindow();
            return frame.data();
        };
    }
    void TearDown() override
    {
        // A failed case may leave a modal window; one that refuses its close is hidden.
        while (QWidget *modal = QApplication::activeModalWidget())
            if (!modal->close())
                modal->hide();
        delete frame.data();
        program.reset();
        ExitWithoutPrompt = false;
        setDesktop(nullptr);
        StartupFolderTest::TearDown();
    }

    void writeConfig(const QByteArray &more) const
    {
        writeFile(QStringLiteral("vrc.cfg"), "[Maintenance]\r\nCompact=0\r\nBackup=0\r\nCopyDb=1\r\nDestFolder="
                                                 + QFile::encodeName(backup.path()) + "\r\n" + more);
    }

    // The program from its start to the end of its event loop: the splash hands over to the main window at the
    // loop's first turn, then the person chooses the menu command, whose modal window runs its own loop inside
    // this one; watch looks at the program every 5 ms meanwhile. False when it did not end.
    bool runProgram(const char *menuItem, const std::function<void()> &watch, const char *card = nullptr,
                    const char *panel = nullptr)
    {
        if (Main(options).has_value())
            return false;
        QEventLoop programLoop;
        QTimer::singleShot(0, [] { startupSplash()->Timer1_Timer(); });
        QTimer::singleShot(0, [&] {
            if (!frame)
                return;
            QObject::connect(frame, &QObject::destroyed, &programLoop, &QEventLoop::quit);
            if (card) {
                OpenCard(cardItem(QString::fromLatin1(card)), QString::fromLatin1(card));
                QApplication::processEvents(); // the card's checks at the end of its load
            }
            for (const char *item : {panel, menuItem})
                if (QAction *action = item ? frame->findChild<QAction *>(QString::fromLatin1(item)) : nullptr) {
                    WindowInput::openMenusOf(action);
                    if (action->isEnabled())
                        action->trigger();
                }
            commandReturned = true;
        });
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, watch);
        ticks.start(5);
        // A program that does not end may be held in a nested loop this one cannot leave: the run ends here.
        QTimer::singleShot(10000, &programLoop, [] {
            const QWidget *modal = QApplication::activeModalWidget();
            std::fprintf(stderr, "the program did not end within 10 s; modal window: %s\n",
                         modal ? qPrintable(modal->objectName()) : "none");
            std::_Exit(1);
        });
        programLoop.exec();
        ticks.stop();
        EndStartup(); // what the program does once its loop has returned
        return frame.isNull();
    }

    // An item of the kind in the catalogue, for its card (the program is not started yet, or runs on Cn).
    qint32 cardItem(const QString &kind)
    {
        const auto add = [&kind](Connection &cn) {
            if (kind == QLatin1String("Cps"))
                cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
            else
                cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Goldberg Variations')"));
            return qint32(cn.lastInsertId());
        };
        return add(*Cn);
    }

    void expectAnOrdinaryEnd() const
    {
        EXPECT_TRUE(commandReturned);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Cn, nullptr) << "the catalogue was not closed";
        EXPECT_TRUE(QFileInfo(backup.filePath(QStringLiteral("Velloran.vlb"))).isFile()) << "no exit maintenance";
        EXPECT_FALSE(QFileInfo::exists(lockDir.filePath(QStringLiteral("velloran.lock"))));
    }

    QTemporaryDir backup;
    RecordingDesktop desktop;
    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
    bool commandReturned = false;
};

class ProgramEndTest : public ProgramEndFixture, public ::testing::WithParamInterface<EndCase>
{
protected:
    static void askToEnd(End end, QWidget *mainWindow)
    {
        switch (end) {
        case End::Sigterm:
            ::raise(SIGTERM);
            break;
        case End::Sighup:
            ::raise(SIGHUP);
            break;
        case End::Sigint:
            ::raise(SIGINT);
            break;
        case End::CloseMainWindow:
            // The program's own close without the question (the clean-up command's), asked from within the
            // modal window's loop.
            ExitWithoutPrompt = true;
            mainWindow->close();
            break;
        }
    }
};

TEST_P(ProgramEndTest, AModalWindowOpenEndsAsAnOrdinaryExit)
{
    const EndCase &c = GetParam();
    if (c.noticeOff)
        writeConfig("[Checks]\r\nQueryWebDisc=1\r\nAllmusic=1\r\n");
    QString modalWindow;
    const bool ended = runProgram(
        c.menuItem,
        [&] {
            if (modalWindow.isEmpty())
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    modalWindow = modal->objectName();
                    askToEnd(c.end, frame);
                }
        },
        c.card, c.panel);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_FALSE(modalWindow.isEmpty()) << "no modal window opened";
    expectAnOrdinaryEnd();
}

// The recording editor asks about its unsaved changes on its way out. The question is the person's, and so is
// the answer: Cancel keeps the editor open, unasked again, until the person closes it; then the program ends.
TEST_F(ProgramEndFixture, AWindowThePersonKeepsOnTheWayOutEndsWhenTheyCloseIt)
{
    QtInteractive realDialogs(QStringLiteral("Velloran"));
    enum class Step { OpenEditor, Cancel, KeepWorking, Save, Done } step = Step::OpenEditor;
    int ticksKept = 0;
    bool askedAgain = false;
    const bool ended = runProgram("mnuFileRec", [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *question = qobject_cast<QMessageBox *>(modal);
        // Each press runs apart from this watch, so the watch goes on in the loop the press opens.
        const auto press = [](QAbstractButton *button) {
            QTimer::singleShot(0, button, [button] { WindowInput::click(button); });
        };
        switch (step) {
        case Step::OpenEditor:
            if (modal && modal->objectName() == QLatin1String("frmRec")) {
                WindowInput::typeInto(*modal, QStringLiteral("txt1Arr(0)"), QStringLiteral("Goldberg Variations"));
                setInteractive(&realDialogs); // the editor's question as a person sees it
                ::raise(SIGTERM);
                step = Step::Cancel;
            }
            break;
        case Step::Cancel:
            if (question) {
                press(question->button(QMessageBox::Cancel));
                step = Step::KeepWorking;
            }
            break;
        case Step::KeepWorking:
            askedAgain = askedAgain || question;
            if (!question && modal && modal->objectName() == QLatin1String("frmRec") && ++ticksKept == 20) {
                press(modal->findChild<QAbstractButton *>(QStringLiteral("cmdClose")));
                step = Step::Save;
            }
            break;
        case Step::Save:
            if (question) {
                press(question->button(QMessageBox::Yes));
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
    });
    setInteractive(&ui);
    ASSERT_TRUE(ended) << "the program did not end";
    EXPECT_EQ(step, Step::Done);
    EXPECT_FALSE(askedAgain) << "the person's Cancel did not hold";
    expectAnOrdinaryEnd();
    Connection saved;
    saved.open(programFile(QStringLiteral("Velloran.vlb")));
    EXPECT_EQ(saved.scalar(QStringLiteral("SELECT RecTitle FROM Rec")).toString(),
              QStringLiteral("Goldberg Variations"));
}

std::vector<EndCase> endCases()
{
    // Every menu command that runs a modal window.
    static const char *const modalCommands[] = {
        "mnuFileCps",
        "mnuFilePfr",
        "mnuFileRec",
        "mnuFileUser",
        "mnuManageGenres",
        "mnuManageLabels",
        "mnuManageSupports",
        "mnuManageSources",
        "mnuToolsQuick",
        "mnuToolsManageClass",
        "mnuToolsBatchImportCps",
        "mnuToolsBatchImportPfr",
        "mnuToolsCatalogsUploads",
        "mnuToolsCatalogsDownloads",
        "mnuToolsCatalogsList",
        "mnuToolsWebImportWorklist",
        "mnuToolsWebImportRec",
        "mnuToolsWebImportFreeDB",
        "mnuToolsWebBuilder",
        "mnuToolsGlobalStat",
        "mnuToolsChar",
        "mnuToolsRecCheck",
        "mnuToolsAlign",
        "mnuToolsUpdateMedia",
        "mnuToolsCleanup",
        "mnuToolsSettings",
        "mnuHelpAbout",
    };
    std::vector<EndCase> cases;
    for (const char *item : modalCommands)
        for (End end : {End::Sigterm, End::CloseMainWindow})
            cases.push_back({item, end});
    // The Card menu's windows, on the card of a composer or a recording.
    static const struct
    {
        const char *item, *card, *panel;
    } cardCommands[] = {
        {"mnuCardDocAdd", "Cps", "mnuShowDoc"},
        {"mnuCardCompManageAdd", "Cps", "mnuShowComp"},
        {"mnuCardCompManageCatalog", "Cps", "mnuShowComp"},
        {"mnuCardWebAdd", "Cps", "mnuShowWeb"},
        {"mnuCardRelManage", "Cps", "mnuShowRel"},
        {"mnuCardRecContentsManage", "Rec", "mnuShowRecContents"},
    };
    for (const auto &command : cardCommands)
        for (End end : {End::Sigterm, End::CloseMainWindow})
            cases.push_back({command.item, end, false, command.card, command.panel});
    // The online imports' own windows, after the notice.
    for (const char *item : {"mnuToolsWebImportWorklist", "mnuToolsWebImportRec"})
        cases.push_back({item, End::Sigterm, true});
    // The other signals take the same way.
    for (End end : {End::Sighup, End::Sigint})
        cases.push_back({"mnuToolsWebImportRec", end});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<EndCase> &info)
{
    static const char *const ends[] = {"Sigterm", "Sighup", "Sigint", "Close"};
    std::string name = std::string(info.param.menuItem + 3) + ends[int(info.param.end)];
    if (info.param.noticeOff)
        name += "NoNotice";
    return name;
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, ProgramEndTest, ::testing::ValuesIn(endCases()), caseName);

// Started with no display, the program once aborted with Qt's advice to reinstall it.
TEST(ProgramWithoutDisplayTest, SaysItNeedsADesktopSessionAndEnds)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VL_BIN_DIR "/velloran"), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Velloran needs a desktop session"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral(VL_BIN_DIR "/velloran"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("einstall"))) << said.toStdString();
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "the start went on without a display";
}

} // namespace
} // namespace vl::test
