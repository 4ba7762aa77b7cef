/*
 * Drives the help window through ShowHelp(), its actions and key presses, and reads back what it
 * shows. helpWindow() is null while no window is open; HelpProbe::shownPage() then gives an empty
 * string, and otherwise the page with its section, as in "personeditor.html#composer". A recording
 * desktop stands in for the system's browser, so an address meant for it ends up in a list the
 * tests can compare.
 */
#include "core/helpcontexts.h"
#include "core/ui/help.h"
#include "support/fakedesktop.h"
#include "support/helpprobe.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace vl;

namespace {

// The desktop is set globally while the recorder is a member of the fixture, so TearDown has to
// take it out before the recorder is destroyed.
class HelpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { setDesktop(&desktopSeam); }
    void TearDown() override { setDesktop(nullptr); }
    // A disabled action is reported, since triggering it would do nothing without a word. The
    // ASSERT leaves only this function; the calling test runs on.
    static void trigger(const char *action)
    {
        QAction *a = helpWindow()->findChild<QAction *>(QString::fromLatin1(action));
        ASSERT_TRUE(a) << action;
        EXPECT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    test::HelpProbe help;
    test::RecordingDesktop desktopSeam;
};

struct ContextCase
{
    qint32 contextId;
    // Null for the ids taken from the topic table: their expected page comes from helpPage().
    const char *page;
};

TEST_F(HelpWindowTest, EachContextOpensItsPageAndSection)
{
    std::vector<ContextCase> cases = {{0, "contents.html"}, {424242, "contents.html"}};
    for (const HelpTopic &t : helpTopics())
        cases.push_back({t.contextId, nullptr});
    for (const ContextCase &c : cases) {
        SCOPED_TRACE(c.contextId);
        ASSERT_TRUE(ShowHelp(c.contextId));
        ASSERT_TRUE(helpWindow());
        EXPECT_EQ(test::HelpProbe::shownPage(), c.page ? QString::fromLatin1(c.page) : helpPage(c.contextId));
        EXPECT_NE(helpWindow()->windowTitle(), QStringLiteral("Velloran Help")) << "the page's title is shown";
    }
    EXPECT_TRUE(desktopSeam.opened.isEmpty());
}

TEST_F(HelpWindowTest, BackForwardContentsIndexAndLinks)
{
    ASSERT_TRUE(ShowHelp(HelpContext::Composer));
    ASSERT_TRUE(helpWindow());
    // A picture of the window in the build folder, for a look.
    const QString shots = QStringLiteral(VL_BIN_DIR "/../screenshots");
    QDir().mkpath(shots);
    helpWindow()->grab().save(shots + QStringLiteral("/frmHelp.png"));
    trigger("Contents");
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("contents.html"));
    trigger("Index");
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("index.html"));
    // The history is now composer, contents, index. Two steps back reach the first page, where
    // Back has to be disabled.
    trigger("Back");
    trigger("Back");
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("personeditor.html#composer"));
    EXPECT_FALSE(helpWindow()->findChild<QAction *>(QStringLiteral("Back"))->isEnabled());
    // Going back keeps the pages ahead, so one step forward gives the contents, not the index.
    trigger("Forward");
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("contents.html"));

    // A page of the help stays in the window; a web address goes to the browser.
    emit helpWindow()->browser()->anchorClicked(QUrl(QStringLiteral("labeleditor.html#buttons")));
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("labeleditor.html#buttons"));
    emit helpWindow()->browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("labeleditor.html#buttons"));
    EXPECT_EQ(desktopSeam.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});

    // F1 in the help window itself shows the contents there.
    HelpWindow *window = helpWindow();
    // The same window has to stay and stay without a parent: F1 pressed here must not open a
    // second help window or make the window its own owner.
    QTest::keyClick(window->browser(), Qt::Key_F1);
    EXPECT_EQ(helpWindow(), window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(test::HelpProbe::shownPage(), QStringLiteral("contents.html"));
}

TEST_F(HelpWindowTest, F1OpensTheTopicOfTheWindowItIsPressedIn)
{
    struct
    {
        qint32 windowId;
        bool shift;
        QString expected;
    } cases[] = {
        {HelpContext::Labels, false, helpPage(HelpContext::Labels)},
        {0, false, QStringLiteral("contents.html")},
        {HelpContext::Labels, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowId);
        QDialog window;
        auto *box = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(box);
        // An id of 0 is left unset, which makes the second case a window without a topic: F1 gives
        // the contents and helpContextIdOf() gives 0.
        if (c.windowId)
            setHelpContextId(&window, c.windowId);
        window.show();
        box->setFocus();
        // The key goes to the edit box, which has no topic of its own, so the topic must be found
        // through its window. With Shift nothing may open, even though the window has a topic.
        QTest::keyClick(box, Qt::Key_F1, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(test::HelpProbe::shownPage(), c.expected);
        EXPECT_EQ(helpContextIdOf(box), c.windowId) << "a control takes its window's topic";
        // Without this the contents page of the second case would still be shown when the Shift
        // case expects none.
        test::HelpProbe::closeHelp();
    }
}

TEST_F(HelpWindowTest, BelongsToTheModalWindowSoThatItCanBeUsed)
{
    // Made with new because the test deletes it halfway, to see the help window go with it.
    auto *modal = new QDialog;
    modal->setWindowModality(Qt::ApplicationModal);
    modal->show();
    ASSERT_EQ(QApplication::activeModalWidget(), modal);
    ShowHelp(HelpContext::MainWindow, modal);
    ASSERT_TRUE(helpWindow());
    // While a modal window is up, Qt gives input only to it and its children, so a help window
    // without this parent could be seen but not used.
    EXPECT_EQ(helpWindow()->parentWidget(), modal);
    EXPECT_TRUE(helpWindow()->isWindow());
    delete modal;
    EXPECT_EQ(helpWindow(), nullptr) << "it closes with its owner";

    ShowHelp(HelpContext::MainWindow);
    ASSERT_TRUE(helpWindow());
    EXPECT_EQ(helpWindow()->parentWidget(), nullptr);
}

// Owned by the modal window, the help stays above it: lying over it, it would hide the window's menu bar.
TEST_F(HelpWindowTest, OpensBesideTheModalWindowItBelongsTo)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 with width 1000 it is
    // 999, and the dialog spans 700 to 999. The full-width case leaves free room only below the
    // dialog.
    const struct
    {
        const char *where;
        QRect geometry;
    } cases[] = {
        {"at the left edge", {area.topLeft(), QSize(300, 200)}},
        {"at the right edge", {QPoint(area.right() + 1 - 300, area.top() + 40), QSize(300, 200)}},
        {"across the top", {area.topLeft(), QSize(area.width(), 150)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        QDialog modal;
        modal.setWindowModality(Qt::ApplicationModal);
        modal.setGeometry(c.geometry);
        modal.show();
        ASSERT_TRUE(ShowHelp(HelpContext::MainWindow, &modal));
        ASSERT_TRUE(helpWindow());
        // The frame counts the title bar and borders too, which could overlap even where the
        // contents don't.
        const QRect shown = helpWindow()->frameGeometry();
        EXPECT_FALSE(shown.intersects(modal.frameGeometry()));
        EXPECT_TRUE(area.contains(shown));
        EXPECT_GE(shown.width(), 320);
        test::HelpProbe::closeHelp();
    }
}

TEST_F(HelpWindowTest, TheWindowClosesWithItsOwnButtonAndWithEsc)
{
    const struct
    {
        const char *how;
        std::function<void()> close;
    } cases[] = {
        {"Close", [] { HelpWindowTest::trigger("Close"); }},
        {"Esc", [] { QTest::keyClick(helpWindow()->browser(), Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(ShowHelp(HelpContext::MainWindow));
        ASSERT_TRUE(helpWindow());
        // The browser gets the keyboard focus only in an active window, so the test waits for that
        // before it sets the focus and presses the key.
        helpWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(helpWindow()));
        helpWindow()->browser()->setFocus();
        c.close();
        EXPECT_EQ(test::HelpProbe::shownPage(), QString());
        EXPECT_EQ(helpWindow(), nullptr);
    }
}

TEST_F(HelpWindowTest, AMissingPageGoesToTheBrowser)
{
    QTemporaryDir empty;
    // The folder holds no pages, so the file's address is handed to the desktop instead.
    // ShowHelp() still returns true, and no page is shown in a window.
    InstallHelp(empty.path());
    EXPECT_TRUE(ShowHelp(HelpContext::MainWindow));
    EXPECT_EQ(test::HelpProbe::shownPage(), QString());
    ASSERT_EQ(desktopSeam.opened.size(), 1);
    EXPECT_EQ(desktopSeam.opened.first(), QUrl::fromLocalFile(empty.path() + QStringLiteral("/mainwindow.html")));
}

} // namespace
