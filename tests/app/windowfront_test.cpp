#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "core/cardkeys.h"
#include "core/iformwindow.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"
#include "support/mainwindowtest.h"
#include "support/windowinput.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Two cards, a work window and the query window open in the real main window; every path that should bring
// one of them forward is checked against the sub-window that is active afterwards, the strip's tab and what
// the main window's menus act on.
class WindowFrontTest : public AssembledProgramTest
{
protected:
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
        bach = qint32(cn.lastInsertId());
        cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Gould', 'Glenn')"));
        gould = qint32(cn.lastInsertId());
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES ('Goldberg Variations', ?)"),
                {bach});
        goldberg = qint32(cn.lastInsertId());

        startProgram();
        frame->show();
        setModalRunner([](QDialog &d) {
            d.show();
            d.close();
            return d.result();
        });
        QTest::qWait(0); // the main window's end of load

        OpenCard(bach, QStringLiteral("Cps"));
        OpenCard(gould, QStringLiteral("Pfr"));
        OpenWorkCard(goldberg);
        OpenFormQuery();
        QCoreApplication::processEvents();
        ASSERT_EQ(area()->subWindowList().size(), 4);
        ASSERT_EQ(strip()->count(), 4);
    }
    void TearDown() override { AssembledProgramTest::TearDown(); }

    QMdiArea *area() const { return frame->mdiArea(); }
    QTabBar *strip() const { return frame->tabStrip(); }
    QString tagOf(const QMdiSubWindow *sub) const
    {
        return sub && sub->widget() ? FormRegistry::formTag(sub->widget()) : QString();
    }
    QMdiSubWindow *subOf(const QString &tag) const
    {
        for (QMdiSubWindow *sub : area()->subWindowList())
            if (tagOf(sub) == tag)
                return sub;
        return nullptr;
    }
    QString queryTag() const
    {
        for (QMdiSubWindow *sub : area()->subWindowList())
            if (sub->widget()->objectName() == QLatin1String("frmQuery"))
                return tagOf(sub);
        return QString();
    }
    // The Window menu's checked entry, as the user sees it when opening the menu.
    QString checkedInWindowMenu() const
    {
        auto *menu = frame->findChild<QMenu *>(QStringLiteral("mnuWindow"));
        emit menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (a->isCheckable() && a->isChecked())
                return a->text().section(QLatin1Char(' '), 1).trimmed();
        return QString();
    }

    // The one check of every path: the window with this tag is the active sub-window, its tab is the strip's
    // current one, the Window menu ticks it and the Show and Card menus act on it.
    void expectInFront(const QString &tag)
    {
        QCoreApplication::processEvents();
        QMdiSubWindow *active = area()->activeSubWindow();
        ASSERT_TRUE(active);
        EXPECT_EQ(tagOf(active), tag);
        EXPECT_EQ(strip()->tabData(strip()->currentIndex()).toString(), tag);
        EXPECT_EQ(checkedInWindowMenu(), active->windowTitle().trimmed());
        IFormWindow *child = frame->activeChild();
        ASSERT_TRUE(child);
        EXPECT_EQ(child->formTag(), tag);
    }

    qint32 bach = 0;
    qint32 gould = 0;
    qint32 goldberg = 0;
};

TEST_F(WindowFrontTest, AClickOnATabBringsItsWindowForward)
{
    // Each tab in turn, then back to the first: every click changes the window in front.
    QStringList order;
    for (int i = 0; i < strip()->count(); ++i)
        order << strip()->tabData(i).toString();
    order << order.first();
    for (const QString &tag : std::as_const(order)) {
        SCOPED_TRACE(tag.toStdString());
        int index = -1;
        for (int i = 0; i < strip()->count(); ++i)
            if (strip()->tabData(i).toString() == tag)
                index = i;
        WindowInput::click(strip(), Qt::LeftButton, {}, strip()->tabRect(index).center());
        expectInFront(tag);
    }
}

TEST_F(WindowFrontTest, OpeningAnOpenWindowAgainBringsItForward)
{
    // The card launcher is what the item list, "Go to Card", "On recording(s)", the quick search and the CD
    // radar all end in; the work and query launchers are the works panel's and the Tools menu's.
    const QString bachCard = CardKey(bach, QStringLiteral("Cps"));
    const QString gouldCard = CardKey(gould, QStringLiteral("Pfr"));
    const struct
    {
        const char *path;
        std::function<void()> run;
        QString expected;
    } cases[] = {
        {"OpenCard on the composer", [&] { OpenCard(bach, QStringLiteral("Cps")); }, bachCard},
        {"OpenWorkCard", [&] { OpenWorkCard(goldberg); }, WorkKey(goldberg)},
        {"OpenCard on the performer", [&] { OpenCard(gould, QStringLiteral("Pfr")); }, gouldCard},
        {"Tools > Query and Reports", [&] { frame->findChild<QAction *>(QStringLiteral("mnuToolsQuery"))->trigger(); },
         queryTag()},
        {"double-click in the item list",
         [&] {
             ItemListView *list = nullptr;
             for (ItemListView *v : frame->findChildren<ItemListView *>(QStringLiteral("LV2")))
                 if (!area()->isAncestorOf(v))
                     list = v;
             frame->PopolaLV2(bach);
             ASSERT_EQ(list->currentId(), bach);
             emit list->doubleClicked(list->currentIndex());
         },
         bachCard},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        c.run();
        expectInFront(c.expected);
        EXPECT_EQ(area()->subWindowList().size(), 4); // brought forward, never opened twice
    }
}

TEST_F(WindowFrontTest, AMinimisedCardComesForwardAndStaysMinimised)
{
    const QString bachCard = CardKey(bach, QStringLiteral("Cps"));
    QMdiSubWindow *card = subOf(bachCard);
    ASSERT_TRUE(card);
    card->showMinimized();
    OpenFormQuery();
    ASSERT_NE(tagOf(area()->activeSubWindow()), bachCard);

    OpenCard(bach, QStringLiteral("Cps"));
    expectInFront(bachCard);
    EXPECT_TRUE(card->isMinimized());
}

TEST_F(WindowFrontTest, TheQueryWindowIsRestoredWhenMinimised)
{
    QMdiSubWindow *query = subOf(queryTag());
    ASSERT_TRUE(query);
    query->showMinimized();
    OpenCard(bach, QStringLiteral("Cps"));

    frame->findChild<QAction *>(QStringLiteral("mnuToolsQuery"))->trigger();
    expectInFront(queryTag());
    EXPECT_FALSE(query->isMinimized());
}

} // namespace
} // namespace vl::test
