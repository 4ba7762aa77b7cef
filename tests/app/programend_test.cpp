// The program ends as an ordinary exit when it is told to (a logout, a shutdown, Ctrl+C) or its main window
// is closed while one of its modal windows is open: the modal window goes as its Cancel would, the exit
// maintenance runs and the one-copy lock is released. The whole start is the program's own (Main, the
// splash's hand-over, the real window factory) and every modal window runs its own exec().

#include "app/programendfixture.h"
#include "app/programwindows.h"
#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/iwindowfactory.h"
#include "core/launchers.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/frmsplash.h"
#include "core/ui/itemlistview.h"
#include "core/ui/stopprogress.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/database/connection.h"
#include "platform/desktop/idesktop.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakedesktop.h"
#include "support/filesizelimit.h"
#include "support/startupfoldertest.h"
#include "support/windowinput.h"
#include "app/desktopscreen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace vl::test {
namespace {

using End = ProgramEndRequest;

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

class ProgramEndTest : public ProgramEndFixture, public ::testing::WithParamInterface<EndCase>
{};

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

// ---- An answer box or chooser closed by the end answers "cancelled", whatever it was opened with.

struct AnswerCase
{
    const char *name;
    End end;
};

class AnswerBoxTest : public ProgramEndFixture, public ::testing::WithParamInterface<AnswerCase>
{
protected:
    // Ends the program once the modal window of the name is open.
    std::function<void()> endAt(const char *window)
    {
        return [this, window] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!asked && modal && modal->objectName() == QLatin1String(window)) {
                asked = true;
                askToEnd(GetParam().end, frame);
            }
        };
    }
    bool asked = false;
};

// Card > Related images > Add new image > From file: the title box opens with a title filled in.
TEST_P(AnswerBoxTest, TheTitleBoxOfANewPictureAddsNothing)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = programFile(QStringLiteral("portrait.png"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    ui.answerFiles({file});
    ASSERT_TRUE(runProgram("mnuCardImagesAddFile", endAt("frmInputBox"), "Cps"));
    EXPECT_TRUE(asked) << "no title box opened";
    expectAnOrdinaryEnd();
    EXPECT_EQ(countInSaved(QStringLiteral("SELECT count(*) FROM Images")), 0);
}

// The item chooser opened on a label already chosen.
TEST_P(AnswerBoxTest, TheChooserChoosesNothing)
{
    std::optional<ChooseItemResult> chosen;
    ASSERT_TRUE(runProgram(
        [&] {
            Cn->exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('Sony')"));
            chosen = program->windows().chooseItem({QStringLiteral("Label"), qint32(Cn->lastInsertId()), false});
        },
        endAt("frmChooseItem")));
    EXPECT_TRUE(asked) << "no chooser opened";
    expectAnOrdinaryEnd();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Id, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, AnswerBoxTest,
                         ::testing::Values(AnswerCase{"Sigterm", End::Sigterm},
                                           AnswerCase{"Close", End::CloseMainWindow}),
                         [](const ::testing::TestParamInfo<AnswerCase> &row) { return std::string(row.param.name); });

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

} // namespace
} // namespace vl::test
