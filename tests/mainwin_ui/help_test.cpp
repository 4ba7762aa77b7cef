/*
 * Checks that the ways to ask for help open the page that belongs to the window in use: the Help
 * menu, the F1 key and the Help button of the picker dialog. HelpProbe tells which page is on show
 * and closes it between steps, so a page left from one step cannot satisfy the next. The first
 * fixture runs once for each entry of listHelpCases, the second opens the main window.
 */
#include "core/helpcontexts.h"
#include "core/nullwindowfactory.h"
#include "support/mainwindowtest.h"
#include "mainwin/ui/frmmanagefull.h"
#include "core/ui/itemlistview.h"
#include "mainwin/ui/mdi.h"
#include "platform/ui/modalrunner.h"
#include "support/helpprobe.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class NoWindows : public NullWindowFactory
{};

// Pairs a list with its help topic. The tipo also becomes the suffix of the test name, so it must
// be unique and hold just letters, digits or underscores.
struct ListHelpCase
{
    const char *tipo;
    qint32 contextId;
};

const ListHelpCase listHelpCases[] = {
    {"Genre", HelpContext::Genres},
    {"Label", HelpContext::Labels},
    {"Source", HelpContext::Sources},
    {"Support", HelpContext::Supports},
};

class ManageFullHelpTest : public MainWindowTest, public ::testing::WithParamInterface<ListHelpCase>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setWindowFactory(&windows);
    }
    void TearDown() override
    {
        setModalRunner({});
        // The factory is a member of this fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        setWindowFactory(nullptr);
        MainWindowTest::TearDown();
    }
    NoWindows windows;
    HelpProbe help;
};

TEST_P(ManageFullHelpTest, HelpMenuF1AndThePickerOpenTheListsSection)
{
    // The picker needs a selected item in each of the four lists. Work 10 has no genre, and
    // recording 20 has no label, support or source, so one of them appears under Unclassified
    // whichever list is tested.
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname, CatAcr) VALUES (1, 'Verdi', 'Giuseppe', '')"));
    cn.exec(QStringLiteral("INSERT INTO Compositions (CompID, CompTitle, GenreID, CpsID) VALUES (10, 'Aida', 0, 1)"));
    cn.exec(QStringLiteral(
        "INSERT INTO Rec (RecID, RecTitle, LabelID, SupportID, SourceID) VALUES (20, 'Requiem', 0, 0, 0)"));
    cn.exec(QStringLiteral("INSERT INTO Genres (GenreName) VALUES ('Opera')"));
    cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('Harmonia')"));
    cn.exec(QStringLiteral("INSERT INTO Sources (SourceType) VALUES ('Bought')"));
    const QString expected = helpPage(GetParam().contextId);
    frmManageFull w;
    w.Tipo = QString::fromLatin1(GetParam().tipo);
    w.show();

    auto *menuItem = w.findChild<QAction *>(QStringLiteral("mnuHelpHelp"));
    ASSERT_TRUE(menuItem);
    EXPECT_TRUE(menuItem->isEnabled());
    menuItem->trigger();
    EXPECT_EQ(HelpProbe::shownPage(), expected);
    HelpProbe::closeHelp();

    QTest::keyClick(w.tree(), Qt::Key_F1);
    EXPECT_EQ(HelpProbe::shownPage(), expected);
    HelpProbe::closeHelp();

    // The picker of Assign to... carries the list's topic and closes on Help.
    bool pickerClosed = false;
    setModalRunner([&](QDialog &d) {
        // The runner is handed the dialog in place of a modal loop and shows it itself. Without
        // this, isVisible would be false from the start and prove nothing about the Help button.
        d.show();
        d.findChild<QPushButton *>(QStringLiteral("cmdArr(2)"))->click();
        pickerClosed = !d.isVisible();
        return d.result();
    });
    // The second top-level node lists the items without an entry, where the work or recording
    // inserted above is found.
    w.clickNode(w.tree()->topLevelItem(1));
    ASSERT_GT(w.list()->count(), 0);
    w.list()->selectById(w.Tipo == QLatin1String("Genre") ? 10 : 20);
    w.AssignItems();
    EXPECT_TRUE(pickerClosed);
    EXPECT_EQ(HelpProbe::shownPage(), expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, ManageFullHelpTest, ::testing::ValuesIn(listHelpCases),
                         [](const auto &testInfo) { return std::string(testInfo.param.tipo); });

class MainWindowHelpTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setWindowFactory(&windows);
    }
    void TearDown() override
    {
        // The window goes first, while the factory and the catalogue are still there. If it is
        // already gone the QPointer is null and the delete does nothing.
        delete frame.data();
        setWindowFactory(nullptr);
        MainWindowTest::TearDown();
    }
    NoWindows windows;
    HelpProbe help;
    QPointer<MDI> frame;
};

TEST_F(MainWindowHelpTest, HelpMenuWhatsNewAndF1OpenTheirPages)
{
    frame = new MDI;
    frame->show();
    const struct
    {
        const char *menuItem;
        qint32 contextId;
    } items[] = {{"mnuHelpHelp", HelpContext::MainWindow}, {"mnuHelpWhatsNew", HelpContext::WhatsNew}};
    for (const auto &i : items) {
        SCOPED_TRACE(i.menuItem);
        auto *a = frame->findChild<QAction *>(QString::fromLatin1(i.menuItem));
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(HelpProbe::shownPage(), helpPage(i.contextId));
        HelpProbe::closeHelp();
    }
    // The key goes to a list inside the main window, which has no page of its own here and leads
    // to the main window's page.
    QTest::keyClick(frame->findChild<ItemListView *>(QStringLiteral("LV2")), Qt::Key_F1);
    EXPECT_EQ(HelpProbe::shownPage(), helpPage(HelpContext::MainWindow));
    ASSERT_TRUE(helpWindow());
    EXPECT_EQ(helpWindow()->parentWidget(), frame.data()) << "the help closes with the main window";
}

} // namespace
} // namespace vl::test
