/*
 * Follows a child window through its life in an MDI area: loading, registration under its name and
 * tag, activation, saving of its frame and closing. Card writes its own load and closing steps
 * into the same event list that the recording main window fills, so the order between the two can
 * be checked. The fixture points the global main window, registry and settings file at test
 * objects before a card opens, and clears them only after the cards are closed.
 */
#include "core/configfile.h"
#include "core/globals.h"
#include "core/iwindowregistry.h"
#include "core/ui/formregistry.h"
#include "core/ui/mdichild.h"
#include "support/programfoldertest.h"
#include "support/recordingmainwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Holds a reference to the log, so the log must outlive the card.
class Card : public MdiChild
{
public:
    Card(const QString &tag, QStringList &log) : MdiChild(QStringLiteral("frmItem"), QStringLiteral("Item")), m_log(log)
    {
        setFormTag(tag);
    }

protected:
    void onLoad() override { m_log << QStringLiteral("load ") + formTag(); }
    void onClosing() override { m_log << QStringLiteral("closing ") + formTag(); }

private:
    QStringList &m_log;
};

class MdiChildTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        setMainWindow(&main);
        setWindowRegistry(&FormRegistry::instance());
        area.resize(800, 600);
        area.show();
        area.activateWindow();
        // Activation is reported only for a window that is active, so the tests must not start
        // before the area is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }
    void TearDown() override
    {
        // Closing saves the frame to ConfigFile and reports to the main window, so it has to come
        // before these are cleared.
        area.closeAllSubWindows();
        setWindowRegistry(nullptr);
        setMainWindow(nullptr);
        ConfigFile.clear();
        ProgramFolderTest::TearDown();
    }
    // The area wraps the card in a frame, which becomes its parentWidget. The returned pointer
    // turns null once the card is deleted, which tests use to see that it is gone.
    QPointer<Card> open(const QString &tag)
    {
        auto *card = new Card(tag, main.events);
        area.addSubWindow(card)->show();
        return card;
    }

    // Declared before the area and so destroyed after it, because cards in the area write to its
    // event list.
    RecordingMainWindow main;
    QMdiArea area;
};

TEST_F(MdiChildTest, IsFoundByNameAndTagUntilItCloses)
{
    QPointer<Card> card = open(QStringLiteral("12#Cps"));
    IFormWindow *form = FindFormByTag(QStringLiteral("frmItem"), QStringLiteral("12#Cps"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form, card->form());
    // The whole tag is compared: the same number with another ending is another window.
    EXPECT_EQ(FindFormByTag(QStringLiteral("frmItem"), QStringLiteral("12#Pfr")), nullptr);
    // The window name is matched without regard to case.
    EXPECT_EQ(CountFormInstances(QStringLiteral("FRMITEM")), 1);
    card->parentWidget()->close();
    // Deletion is only posted on closing, and no event loop runs here to carry it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(FindFormByTag(QStringLiteral("frmItem"), QStringLiteral("12#Cps")), nullptr);
}

TEST_F(MdiChildTest, ClosedByItselfItTakesItsFrameAlong)
{
    QPointer<Card> card = open(QStringLiteral("12#Cps"));
    card->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// Stored values are left;top;width;height at 15 to the pixel: "1500;750;6000;4500" is a frame at
// 100, 50 of 400 by 300.
struct PlacementCase
{
    const char *stored; // value under Forms/Item before opening; nullptr for none
    bool minimiseBeforeClose;
    QRect opened; // frame geometry after opening; an empty rectangle: only the size is checked
    QSize openedSize;
    const char *saved; // value under Forms/Item after closing
};

class MdiChildPlacement : public MdiChildTest, public ::testing::WithParamInterface<PlacementCase>
{};

TEST_P(MdiChildPlacement, RestoresAndSavesTheFrameUnderItsKey)
{
    const PlacementCase c = GetParam();
    if (c.stored)
        WriteIni(QStringLiteral("Forms"), QStringLiteral("Item"), QString::fromLatin1(c.stored), ConfigFile);
    QPointer<Card> card = open(QStringLiteral("1#Rec"));
    QWidget *frame = card->parentWidget();
    if (!c.opened.isEmpty()) {
        EXPECT_EQ(frame->geometry(), c.opened);
    }
    EXPECT_EQ(frame->size(), c.openedSize);
    if (c.minimiseBeforeClose)
        frame->showMinimized();
    else
        frame->setGeometry(10, 20, 300, 200);
    frame->close();
    EXPECT_EQ(ReadIni(QStringLiteral("Forms"), QStringLiteral("Item"), ConfigFile), QString::fromLatin1(c.saved));
}

// The default of 600 by 400 comes from the main window, not from the QMdiArea here, which is 800
// by 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, MdiChildPlacement,
    ::testing::Values(
        // Nothing stored: as big as the main window's child area.
        PlacementCase{nullptr, false, {}, {600, 400}, "150;300;4500;3000"},
        PlacementCase{"1500;750;6000;4500", false, {100, 50, 400, 300}, {400, 300}, "150;300;4500;3000"},
        // A minimised window keeps what was stored.
        PlacementCase{"1500;750;6000;4500", true, {100, 50, 400, 300}, {400, 300}, "1500;750;6000;4500"},
        // Unreadable: treated as none.
        PlacementCase{"left;top", false, {}, {600, 400}, "150;300;4500;3000"}));

TEST_F(MdiChildTest, TellsTheMainWindowOfActivationAndClosingInOrder)
{
    QPointer<Card> first = open(QStringLiteral("1#Cps"));
    QPointer<Card> second = open(QStringLiteral("2#Pfr"));
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    // Drops the events of opening and of the first switch, leaving only those of the step under
    // test.
    main.events.clear();

    area.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
    EXPECT_EQ(main.events,
              (QStringList{QStringLiteral("deactivated frmItem 1#Cps"), QStringLiteral("activated frmItem 2#Pfr")}));
    main.events.clear();

    second->parentWidget()->close();
    ASSERT_GE(main.events.size(), 2);
    const qsizetype closing = main.events.indexOf(QStringLiteral("closing 2#Pfr"));
    const qsizetype closed = main.events.indexOf(QStringLiteral("closed frmItem 2#Pfr"));
    ASSERT_GE(closing, 0);
    EXPECT_GT(closed, closing) << main.events.join(QLatin1String(" | ")).toStdString();
    // The main window's "closed" must be the last event that names this card.
    EXPECT_EQ(main.events.lastIndexOf(QRegularExpression(QStringLiteral(".* 2#Pfr$"))), closed);
}

TEST_F(MdiChildTest, LoadsOnceBeforeItIsFirstShown)
{
    QPointer<Card> card = open(QStringLiteral("3#UserDef"));
    card->hide();
    card->show();
    EXPECT_EQ(main.events.count(QStringLiteral("load 3#UserDef")), 1);
    // Loading comes before even the activation is reported.
    EXPECT_EQ(main.events.first(), QStringLiteral("load 3#UserDef"));
}

} // namespace
} // namespace vl::test
