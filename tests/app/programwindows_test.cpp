#include "app/programwindows.h"

#include "mainwin/mainwindowtest.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// The main window and its menus wired as the program wires them.
class ProgramWindowsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        program = std::make_unique<ProgramWindows>();
        frame = program->createMainWindow();
        // Away from the screen's centre, so that centred on the screen and centred on the window differ.
        frame->showNormal();
        frame->setGeometry(40, 30, 700, 500);
        setModalRunner([this](QDialog &d) {
            d.show();
            shown << Shown{d.objectName(), d.parentWidget(), d.frameGeometry().center()};
            d.close();
            return d.result();
        });
    }
    void TearDown() override
    {
        setModalRunner({});
        delete frame.data();
        program.reset();
        MainWindowTest::TearDown();
    }

    struct Shown
    {
        QString name;
        QWidget *parent;
        QPoint centre;
    };
    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
    QList<Shown> shown;
};

TEST_F(ProgramWindowsTest, MenuCommandsOpenTheirWindowsOverTheMainWindow)
{
    const struct
    {
        const char *menuItem;
        const char *window;
    } cases[] = {
        {"mnuFileCps", "frmNewCps_Pfr"},    {"mnuFilePfr", "frmNewCps_Pfr"},       {"mnuFileUser", "frmNewUserDef"},
        {"mnuManageGenres", "frmManageFull"}, {"mnuManageSupports", "frmManageFull"}, {"mnuToolsChar", "frmChar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menuItem);
        shown.clear();
        QAction *item = frame->findChild<QAction *>(QString::fromLatin1(c.menuItem));
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].name, QString::fromLatin1(c.window));
        EXPECT_EQ(shown[0].parent, frame.data());
    }
}

TEST_F(ProgramWindowsTest, AnEditorOpensCentredOnTheMainWindow)
{
    frame->findChild<QAction *>(QStringLiteral("mnuFileCps"))->trigger();
    ASSERT_EQ(shown.size(), 1);
    const QPoint offset = shown[0].centre - frame->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

} // namespace
} // namespace vl::test
