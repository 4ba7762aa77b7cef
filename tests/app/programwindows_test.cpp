#include "app/programwindows.h"

#include "support/mainwindowtest.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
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
        bool centred; // opened where it never was: centred over the main window (to its frame's few pixels)
    } cases[] = {
        {"mnuFileCps", "frmNewCps_Pfr", true},         {"mnuFilePfr", "frmNewCps_Pfr", false},
        {"mnuFileUser", "frmNewUserDef", true},        {"mnuManageGenres", "frmManageFull", false},
        {"mnuManageSupports", "frmManageFull", false}, {"mnuToolsChar", "frmChar", false},
        {"mnuToolsManageClass", "frmClass", true},     {"mnuToolsQuick", "frmQuick", false},
    };
    // Off the screen's centre, so that centred on the screen and over the main window differ.
    const QRect area = frame->screen()->availableGeometry();
    frame->showNormal();
    frame->setGeometry(area.x() + 20, area.y() + 20, area.width() / 2 + 100, area.height() / 2 + 100);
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
        if (c.centred) {
            EXPECT_NEAR(shown[0].centre.x(), frame->frameGeometry().center().x(), 4);
            EXPECT_NEAR(shown[0].centre.y(), frame->frameGeometry().center().y(), 4);
        }
    }
}

TEST_F(ProgramWindowsTest, TheItemPickerOpensOverTheMainWindow)
{
    EXPECT_EQ(OpenNewFormChooseItem(QStringLiteral("Label")).Id, 0); // closed without a choice
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].name, QStringLiteral("frmChooseItem"));
    EXPECT_EQ(shown[0].parent, frame.data());
}

TEST_F(ProgramWindowsTest, CardsOpenOncePerItemInTheMainWindowsChildArea)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
    const qint32 id = qint32(cn.lastInsertId());
    OpenCard(id, QStringLiteral("Cps"));
    OpenCard(id, QStringLiteral("Cps"));
    const QList<QMdiSubWindow *> subs = frame->mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0]->widget()->objectName(), "frmItem");
    EXPECT_EQ(subs[0]->windowTitle(), "  Bach");
    frame->mdiArea()->closeAllSubWindows();
}

} // namespace
} // namespace vl::test
