#include "app/programwindows.h"

#include "core/configfile.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "support/mainwindowtest.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

// Child windows opened in the real main window at a given size, with or without a placement stored from a
// larger screen.
class ChildPlacementTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        program = std::make_unique<ProgramWindows>();
        frame = program->createMainWindow();
    }
    void TearDown() override
    {
        if (frame)
            frame->mdiArea()->closeAllSubWindows();
        delete frame.data();
        program.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
};

TEST_F(ChildPlacementTest, AChildOpensInsideTheAreaOrScrollsToWhatItCannotShrink)
{
    const struct
    {
        const char *label;
        QSize mainWindow; // 1280 x 770: the main window of a 1280 x 800 screen
        const char *key, *stored; // a placement in twips, or none
        const char *window;
        std::function<void()> open;
        bool fits; // at its minimum size the window fits the area
    } cases[] = {
        {"wizard, first opening", {1280, 770}, "", "", "frmImportWiz", OpenFormImportWiz, true},
        {"query, first opening", {1280, 770}, "", "", "frmQuery", OpenFormQuery, true},
        {"wizard, stored larger than the area", {1280, 770}, "frmImportWiz", "0;0;24000;18000", "frmImportWiz",
         OpenFormImportWiz, true},
        {"query, stored off the area's right and bottom", {1280, 770}, "Query", "12000;8000;14000;9000", "frmQuery",
         OpenFormQuery, true},
        {"wizard, area narrower than its minimum", {800, 560}, "", "", "frmImportWiz", OpenFormImportWiz, false},
        {"query, area narrower than its minimum", {800, 560}, "Query", "3000;3000;9000;6000", "frmQuery",
         OpenFormQuery, false},
    };
    frame->show();
    QTest::qWait(0); // the main window's end of load
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        frame->resize(c.mainWindow);
        QTest::qWait(0);
        if (*c.key)
            WriteIni(QStringLiteral("Forms"), QString::fromLatin1(c.key), QString::fromLatin1(c.stored), ConfigFile);
        c.open();
        QCoreApplication::processEvents();

        QMdiArea *area = frame->mdiArea();
        ASSERT_EQ(area->subWindowList().size(), 1);
        QMdiSubWindow *sub = area->subWindowList().constFirst();
        EXPECT_EQ(sub->widget()->objectName(), QLatin1String(c.window));
        const QRect shown = area->viewport()->rect();
        const QRect g = sub->geometry();
        // Never squeezed below what its contents need.
        EXPECT_GE(g.width(), sub->minimumSizeHint().width());
        EXPECT_GE(g.height(), sub->minimumSizeHint().height());
        if (c.fits) {
            EXPECT_TRUE(shown.contains(g)) << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height();
        } else {
            // Scrolling reaches every part of it.
            const QRect reachable = shown.adjusted(0, 0, area->horizontalScrollBar()->maximum(),
                                                   area->verticalScrollBar()->maximum());
            EXPECT_TRUE(reachable.contains(g)) << g.width() << 'x' << g.height();
        }
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace vl::test
