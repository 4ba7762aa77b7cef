// The keys after a dialog opened from another dialog closes, in the program as its own process on a desktop with a
// window manager: Manage > Labels, its Add new, and the label editor closed from its close box; the labels' window
// has the keys again, and its Esc closes it. And in the program's own windows over a test's main window: the
// recording and work editors closed by Close, their question answered No, and the main window's keys after each.

#include "app/programroadtest.h"
#include "platform/ui/qtinteractive.h"
#include "xprogramwindows.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vl::test {
namespace {

constexpr xcb_keysym_t Down = 0xff54;
constexpr xcb_keysym_t LetterL = 0x6c;
constexpr xcb_keysym_t LetterM = 0x6d;

TEST(EditorClosesKeysTest, TheWindowThatOpenedTheLabelEditorHasTheKeysAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(installProgram(folder.path()));
    QProcess program;
    XDisplay x;
    const xcb_window_t main = startWithMainWindow(program, x, folder.path());
    ASSERT_NE(main, xcb_window_t(XCB_NONE))
        << "no main window with the keys; the program " << (program.state() == QProcess::Running ? "runs" : "ended")
        << " and said: " << program.readAllStandardError().toStdString();
    const auto pid = uint32_t(program.processId());
    // The window of the program owned by owner that has the keys.
    const auto withKeys = [&](xcb_window_t owner, const char *title) {
        return [&x, pid, owner, title]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && x.ownerOf(w) == owner && x.titleOf(w).find(title) != std::string::npos
                    && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        };
    };

    // Manage > Labels from the keyboard: the first command of the menu is Global Genres, the next Labels.
    x.pressWith(AltKey, LetterM);
    ASSERT_TRUE(waitFor([&] { return x.showsPopupOf(pid) ? main : XCB_NONE; }, program, 10000)) << "no Manage menu";
    x.press(Down);
    x.press(Return);
    const xcb_window_t labels = waitFor(withKeys(main, "Labels"), program, 10000);
    ASSERT_NE(labels, xcb_window_t(XCB_NONE)) << "no labels' window with the keys";
    // Its Label > Add new, the menu's first command.
    x.pressWith(AltKey, LetterL);
    ASSERT_TRUE(waitFor([&] { return x.showsPopupOf(pid) ? labels : XCB_NONE; }, program, 10000)) << "no Label menu";
    x.press(Return);
    // The editor, a window of the program's own with the keys.
    const xcb_window_t editor = waitFor(
        [&]() -> xcb_window_t {
            for (const xcb_window_t w : x.managedWindows())
                if (x.processOf(w) == pid && w != main && w != labels && x.isMapped(w) && x.hasFocus(w))
                    return w;
            return XCB_NONE;
        },
        program, 10000);
    ASSERT_NE(editor, xcb_window_t(XCB_NONE)) << "no label editor with the keys";

    x.closeThroughWindowManager(editor);
    EXPECT_EQ(waitFor(withKeys(main, "Labels"), program, 10000), labels) << "the labels' window has not the keys";
    x.press(Escape);
    EXPECT_TRUE(waitFor([&] { return x.isMapped(labels) ? XCB_NONE : labels; }, program, 10000))
        << "the keys did not reach the labels' window";
    program.kill();
    program.waitForFinished(60000);
}

} // namespace
} // namespace vl::test

namespace vl::test {
namespace {

constexpr xcb_keysym_t LetterF = 0x66;
constexpr xcb_keysym_t LetterX = 0x78;

// An editor closed by its Close button with a change typed, and the question whether to save it answered No.
struct EditorClose
{
    const char *name;
    const char *window;
    const char *typedInto; // the box the change is typed into
    const char *pending;   // the button that says a change waits to be saved
    bool newRecording;     // File > New recording; else the work editor on the catalogue's work
};

void PrintTo(const EditorClose &row, std::ostream *os)
{
    *os << row.name;
}

const EditorClose editorCloses[] = {
    {"RecordingEditor", "frmRec", "txt1Arr(0)", "cmdApply", true},
    {"WorkEditor", "frmNewComposition", "txtArr(0)", "cmdSave", false},
};

// The program's own questions (real message boxes) over a main window on the window manager's desktop.
class EditorCloseNoTest : public ProgramRoadTest, public ::testing::WithParamInterface<EditorClose>
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname) VALUES (1, 'Bach')"));
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, CpsID) VALUES (1, 'Partita', 1)"));
        openMainWindow();
        modals.reset(); // the editors and their questions as the program shows them
        setInteractive(&questions);
    }
    void TearDown() override
    {
        setInteractive(ui.get());
        ProgramRoadTest::TearDown();
    }

    static QWidget *shown(const char *name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    static QMessageBox *question()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    // Opens the editor of row and, as each state comes, types a change, clicks Close and answers No; false when
    // a state did not come.
    bool closeWithNo(const EditorClose &row)
    {
        enum class Stage { Opening, Typed, Closed, Answered } stage = Stage::Opening;
        bool busy = false, ended = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (busy)
                return;
            busy = true;
            QWidget *editor = shown(row.window);
            switch (stage) {
            case Stage::Opening:
                if (editor && x.hasKeys(editor)) {
                    auto *box = child<QLineEdit>(*editor, QString::fromLatin1(row.typedInto));
                    if (x.heldClick(box)) {
                        x.press(LetterX);
                        stage = Stage::Typed;
                    }
                }
                break;
            case Stage::Typed:
                if (editor && child<QWidget>(*editor, QString::fromLatin1(row.pending))->isEnabled()
                    && x.heldClick(child<QWidget>(*editor, QStringLiteral("cmdClose"))))
                    stage = Stage::Closed;
                break;
            case Stage::Closed:
                if (QMessageBox *box = question(); box && x.hasKeys(box) && x.heldClick(box->button(QMessageBox::No)))
                    stage = Stage::Answered;
                break;
            case Stage::Answered:
                break;
            }
            busy = false;
        });
        driver.start(20);
        QTimer::singleShot(0, frame, [&] {
            if (row.newRecording)
                pick(QStringLiteral("mnuFileRec"));
            else
                program->windows().EditWork(1, 1);
            ended = true;
        });
        const bool closed = QTest::qWaitFor([&] { return ended; }, 60000);
        driver.stop();
        return closed && stage == Stage::Answered;
    }

    QtInteractive questions{QStringLiteral("Velloran")};
    XDisplay x;
};

TEST_P(EditorCloseNoTest, TheMainWindowHasTheKeysAfterEveryCloseAnsweredNo)
{
    const EditorClose &row = GetParam();
    auto *file = frame->findChild<QMenu *>(QStringLiteral("mnuFile"));
    ASSERT_TRUE(file);
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(closeWithNo(row)) << "the editor did not open, close or ask";
        ASSERT_TRUE(x.waitForKeys(frame)) << "no window has the keys";
        x.pressWith(AltKey, LetterF);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 10000)) << "Alt+F opened no File menu";
        x.press(Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }, 10000));
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorCloseNoTest, ::testing::ValuesIn(editorCloses),
                         [](const ::testing::TestParamInfo<EditorClose> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
