// A second right click on a list soon after the first, its popup closed by Escape, as a person clicks on a
// desktop: Qt hands the second press over as a double click when it comes within the double-click time. Every
// list with a popup opens it again, and no row opens (a double click opens a row only with the left button).
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "core/launchers.h"
#include "core/ui/itemlistview.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vl::test {
namespace {

enum class Place { Toolbox, CardWorks, CardRecordings, CardMedia, WorkRecordings };

struct ListCase
{
    const char *name;
    Place place;
    const char *list;  // the list's object name
    const char *popup; // the popup's object name
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

const ListCase listCases[] = {
    {"ToolboxList", Place::Toolbox, "LV2", "mnuToolbox"},
    {"CardWorks", Place::CardWorks, "LV1", "mnuCardCompMenu"},
    {"CardRecordings", Place::CardRecordings, "LV3", "mnuCardRecMenu"},
    {"CardMedia", Place::CardMedia, "LV5", "mnuCardMediaMenu"},
    {"WorkWindowRecordings", Place::WorkRecordings, "LV", "mnuCardWorkCardMenu"},
};

class SecondRightClickTest : public ProgramRoadTest, public ::testing::WithParamInterface<ListCase>
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        // A composer with a work on a recording and a media file.
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
        cps = qint32(cn.lastInsertId());
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID, InCollection) VALUES ('Partita', ?, 1)"),
                {cps});
        work = qint32(cn.lastInsertId());
        cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Partitas')"));
        const auto rec = qint32(cn.lastInsertId());
        cn.exec(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, CpsID) VALUES (?, ?, ?)"), {work, rec, cps});
        cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {rec, cps});
        cn.exec(QStringLiteral("INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder) "
                               "VALUES (?, 'Cps', 'Take', 'take.flac', '/music/')"),
                {cps});
        ToolboxSettings.Visible = true;
        openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    // The list the case is about, shown with its rows, the main window active.
    ItemListView *openList()
    {
        const ListCase &c = GetParam();
        QWidget *in = frame;
        switch (c.place) {
        case Place::Toolbox:
            frame->findChild<QAction *>(QStringLiteral("Cps"))->trigger();
            break;
        case Place::WorkRecordings:
            OpenWorkCard(work);
            in = activeWindow();
            break;
        default:
            OpenCard(cps, QStringLiteral("Cps"));
            in = activeWindow();
            pick(QString::fromLatin1(c.place == Place::CardWorks        ? "mnuShowComp"
                                     : c.place == Place::CardRecordings ? "mnuShowRec"
                                                                        : "mnuShowMedia"));
        }
        auto *list = in ? in->findChild<ItemListView *>(QString::fromLatin1(c.list)) : nullptr;
        if (!list || !QTest::qWaitFor([&] { return list->isVisible() && list->count() > 0; }))
            return nullptr;
        frame->activateWindow();
        return x.waitForKeys(frame) && x.waitUntilPlaced(frame) ? list : nullptr;
    }

    QWidget *activeWindow() const
    {
        if (!QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }))
            return nullptr;
        return frame->mdiArea()->activeSubWindow()->widget();
    }

    int windowsOpen() const { return int(frame->mdiArea()->subWindowList().size()); }

    // The right button pressed at the point and let go about 150 ms later, as a person clicks; then, once the
    // popup is on the screen, Escape. Both from timers, so they come while a popup's own loop runs. True once the
    // popup has been shown and closed.
    bool rightClickAndEscape(QPoint at, QMenu *popup)
    {
        bool released = false;
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (shown || !released || QApplication::activePopupWidget() != popup
                || !x.isMapped(xcb_window_t(popup->winId())))
                return;
            shown = true;
            x.press(Escape);
        });
        watch.start(10);
        x.pointerTo(at.x(), at.y());
        x.rightButton(true);
        QTimer::singleShot(150, [&] {
            x.rightButton(false);
            releasedAt.start();
            released = true;
        });
        const bool closed = QTest::qWaitFor([&] { return shown && !popup->isVisible(); }, 20000);
        // The release has come whatever the popup did: nothing of it is left for the next click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return released; }));
        return closed;
    }

    XDisplay x;
    QElapsedTimer releasedAt;
    qint32 cps = 0;
    qint32 work = 0;
};

// The two clicks 0.2 s apart, as a person gives them: within the double-click time on a machine at ease; on a busy
// one the second may come later, and the popup opens all the same.
TEST_P(SecondRightClickTest, TheSecondRightClickOpensThePopupAgainAndNoRow)
{
    ItemListView *list = openList();
    ASSERT_TRUE(list) << "the list is not shown with its rows";
    auto *popup = frame->findChild<QMenu *>(QString::fromLatin1(GetParam().popup));
    ASSERT_TRUE(popup);
    const std::optional<QPoint> at =
        x.onScreen(list->viewport(), list->visualRect(list->listModel()->index(0, 0)).center());
    ASSERT_TRUE(at) << "the list is not on the screen";
    const int windows = windowsOpen();
    const int dialogs = modals->runs();

    ASSERT_TRUE(rightClickAndEscape(*at, popup)) << "the first right click opened no popup";
    QTest::qWait(int(std::max<qint64>(0, 200 - releasedAt.elapsed()))); // the person's pace, not a wait for a state
    EXPECT_TRUE(rightClickAndEscape(*at, popup)) << "the second right click opened no popup";

    EXPECT_EQ(windowsOpen(), windows) << "a row was opened";
    EXPECT_EQ(modals->runs(), dialogs) << "a dialog was opened";
    EXPECT_TRUE(desktopShell.opened.isEmpty()) << "a file was handed to the desktop";
}

INSTANTIATE_TEST_SUITE_P(Lists, SecondRightClickTest, ::testing::ValuesIn(listCases),
                         [](const ::testing::TestParamInfo<ListCase> &p) { return std::string(p.param.name); });

} // namespace
} // namespace vl::test
