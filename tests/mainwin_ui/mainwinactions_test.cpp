#include "mainwin/ui/mainwinactions.h"
#include "mainwin/ui/mdimenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace vl::test {
namespace {

// The parts drive the members the table rows fill: a row that fills none, the wrong one, or one another row
// fills too, leaves a feature without its action.
TEST(MainWinActionsTest, EveryRowFillsItsOwnMemberWithItsItem)
{
    QMenuBar bar;
    MainWinActions a;
    buildMdiMenus(bar, a);
    QSet<const QObject *> filled;
    int rows = 0;
    for (const MdiMenuItem &i : mdiMenuItems()) {
        const QString name = QString::fromUtf16(i.name);
        const bool separator = QString::fromUtf16(i.caption) == QLatin1String("-");
        EXPECT_EQ(separator, !i.action && !i.menu) << name.toStdString();
        if (i.action) {
            QAction *action = a.*i.action;
            ASSERT_TRUE(action) << name.toStdString();
            EXPECT_EQ(action->objectName(), name);
            EXPECT_EQ(a.startDisabled.contains(action), i.disabled) << name.toStdString();
            filled << action;
            ++rows;
        }
        if (i.menu) {
            QMenu *menu = a.*i.menu;
            ASSERT_TRUE(menu) << name.toStdString();
            EXPECT_EQ(menu->menuAction()->objectName(), name);
            filled << menu;
            ++rows;
        }
    }
    EXPECT_EQ(filled.size(), rows);

    // The buttons: each fills its own member and repeats the item its row names.
    QHash<QString, QToolBar *> bars;
    for (const MdiToolbar &t : mdiToolbars()) {
        auto *toolbar = new QToolBar(&bar);
        toolbar->setObjectName(QString::fromUtf16(t.name));
        bars.insert(toolbar->objectName(), toolbar);
    }
    buildMdiToolbarButtons(
        bars, [&bar](const QString &) { return new QWidget(&bar); }, a);
    QSet<QAction *> buttons;
    int buttonRows = 0;
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        const QString key = QString::fromUtf16(b.key);
        if (b.button) {
            ASSERT_TRUE(a.*b.button) << key.toStdString();
            EXPECT_EQ((a.*b.button)->objectName(), key);
            buttons << a.*b.button;
            ++buttonRows;
        }
        if (b.style == MdiButtonStyle::Normal && b.item) {
            QAction *button = bars.value(QString::fromUtf16(b.toolbar))->findChild<QAction *>(key);
            EXPECT_TRUE(a.itemButtons.contains(qMakePair(button, a.*b.item))) << key.toStdString();
        }
    }
    EXPECT_EQ(buttons.size(), buttonRows);
}

} // namespace
} // namespace vl::test
