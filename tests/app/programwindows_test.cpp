#include "app/programwindows.h"

#include "support/mainwindowtest.h"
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
        frame->show();
        setModalRunner([this](QDialog &d) {
            d.show();
            shown << Shown{d.objectName(), d.parentWidget()};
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

} // namespace
} // namespace vl::test
