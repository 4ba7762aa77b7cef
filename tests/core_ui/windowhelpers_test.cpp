/*
 * Checks how open windows are found, placed, framed and refreshed, which keys a numeric field lets
 * through, and how the progress window of a file copy behaves. The registry tests install
 * FormRegistry as the global registry, add widgets to it under an object name and a tag, and look
 * them up again through free functions. The placing and drawing tests compare geometry, palette
 * colours and pixels with worked-out values. The copy tests drive QtFileProgress through begin,
 * step and end, and reach its dialog through the application's top-level widgets. Globals set for
 * a test are cleared again, since the objects behind them may be locals.
 */
#include "core/icardwindow.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/windowrefresh.h"
#include "core/ui/formregistry.h"
#include "core/ui/windowhelpers.h"

#include "support/qtprinters.h"
#include "support/recordingmainwindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace vl {
namespace {

// A card that only counts how often it was told to load its record again.
class CardStub : public QWidget, public ICardWindow
{
public:
    void LoadRecData() override { ++reloads; }
    int reloads = 0;
};

// The lookup functions work on the registry set here; it is taken away after the test so that
// later tests start without one.
class Registry : public ::testing::Test
{
protected:
    void SetUp() override { setWindowRegistry(&FormRegistry::instance()); }
    void TearDown() override { setWindowRegistry(nullptr); }
    // Builds a window, names and tags it, and only then registers it. The vector owns the window;
    // the returned pointer is valid until its entry is erased.
    static QWidget *make(std::vector<std::unique_ptr<QWidget>> &keep, const char *name, const QString &tag = {})
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromLatin1(name));
        FormRegistry::setFormTag(w.get(), tag);
        FormRegistry::instance().add(w.get());
        keep.push_back(std::move(w));
        return keep.back().get();
    }
};

// Follows the registry while windows come and go. Names are compared without regard to case, and
// of two windows with the same name the one added first is returned.
TEST_F(Registry, WindowsInLoadOrderUntilDestroyed)
{
    std::vector<std::unique_ptr<QWidget>> keep;
    make(keep, "frmQuery");
    QWidget *w1 = make(keep, "frmWork", QStringLiteral("1#Work"));
    make(keep, "frmWork", QStringLiteral("2#Work"));
    EXPECT_EQ(CountFormInstances(QStringLiteral("frmwork")), 2);
    EXPECT_EQ(FormRegistry::widgetOf(GetFormByName(QStringLiteral("frmWork"))), w1);
    EXPECT_EQ(FormRegistry::widgetOf(FindFormByTag(QStringLiteral("frmWork"), QStringLiteral("2#Work"))),
              keep.back().get());
    // Index 0 is frmQuery, so this destroys w1. Nothing is unregistered by hand: the destruction
    // alone must take the window out of the registry, and the second work window becomes the first
    // match.
    keep.erase(keep.begin() + 1); // the first work window closes
    EXPECT_EQ(CountFormInstances(QStringLiteral("frmWork")), 1);
    EXPECT_EQ(FormRegistry::widgetOf(GetFormByName(QStringLiteral("frmWork"))), keep.back().get());
    keep.clear();
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmQuery")));
}

// The second argument decides whether a found window is also restored; with false the call only
// answers.
TEST_F(Registry, MinimisedWindowIsRestoredWhenAsked)
{
    std::vector<std::unique_ptr<QWidget>> keep;
    QWidget *w = make(keep, "frmQuery");
    w->showMinimized();
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FRMQUERY"), false));
    EXPECT_TRUE(w->isMinimized());
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmquery"), true));
    EXPECT_FALSE(w->isMinimized());
}

// The tag joins number and kind, so "4#Rec" is found from 4 and "Rec". RefreshOpenCard takes the
// kind first, OpenCard the number.
TEST_F(Registry, CardWindowsAreFoundByTheirKey)
{
    CardStub card;
    card.setObjectName(QStringLiteral("frmItem"));
    FormRegistry::setFormTag(&card, QStringLiteral("4#Rec"));
    FormRegistry::instance().add(&card);
    RefreshOpenCard(QStringLiteral("Rec"), 4);
    EXPECT_EQ(card.reloads, 1);
    // The refresh must not leave painting switched off.
    EXPECT_TRUE(card.updatesEnabled());
    card.showMinimized();
    OpenCard(4, QStringLiteral("Rec")); // found: brought forward, still minimised
    EXPECT_TRUE(card.isMinimized());
}

TEST(WindowHelpers, CentredInTheAvailableAreaOfTheScreen)
{
    QWidget w;
    w.resize(300, 200);
    CenterForm(w);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(w.frameGeometry().center().x(), area.center().x());
    // One pixel of tolerance, as halving a height in whole pixels can round either way.
    EXPECT_NEAR(w.frameGeometry().center().y(), area.center().y(), 1);
}

TEST(WindowHelpers, CentredOverTheShownOwnerAndKeptOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.x() + 40, area.y() + 30, 400, 300);
    owner.show();
    QWidget dialog(&owner, Qt::Dialog);
    dialog.resize(200, 100);
    CenterForm(dialog);
    EXPECT_NEAR(dialog.frameGeometry().center().x(), owner.frameGeometry().center().x(), 1);
    EXPECT_NEAR(dialog.frameGeometry().center().y(), owner.frameGeometry().center().y(), 1);

    // An owner in a corner: the dialog stays whole on the screen.
    owner.move(area.x(), area.y());
    // Centred over the owner, this width would reach past the left edge. On an area 800 wide the
    // dialog is 700 wide and the owner's centre is at 200, so its left side would be at -150; it
    // has to be moved to the edge of the area instead.
    dialog.resize(area.width() / 2 + 300, 100);
    CenterForm(dialog);
    EXPECT_EQ(dialog.frameGeometry().left(), area.left());
}

// The recording main window reports a client area of 640 by 420. A maximised window has to leave
// that state first, and then fills the area from its origin.
TEST(WindowHelpers, FitIntoTheMainWindowsClientArea)
{
    test::RecordingMainWindow main;
    main.area = {640, 420};
    setMainWindow(&main);
    QWidget w;
    w.setGeometry(50, 50, 100, 100);
    w.showMaximized();
    FitFormToMdi(w);
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.geometry(), QRect(0, 0, 640, 420));
    // Cleared before main goes out of scope, and also the condition for the last call.
    setMainWindow(nullptr);
    FitFormToMdi(w); // no main window: nothing happens
    EXPECT_EQ(w.geometry(), QRect(0, 0, 640, 420));
}

TEST(WindowHelpers, TopMostIsAWindowFlag)
{
    QWidget w;
    SetTopMost(w, true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(w, false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

// Width 0 and black ask for the defaults: one pixel and the parent's Mid colour. The frame lies
// around the control, so 20, 30, 100, 50 becomes 19, 29, 102, 52; with width 3 it becomes 17, 27,
// 106, 56. The label's text goes, as the label serves only as a coloured area.
TEST(WindowHelpers, FlatBorderOfDefaultWidthAndColour)
{
    QWidget parent;
    QTextEdit control(&parent);
    control.setGeometry(20, 30, 100, 50);
    QLabel frame(&parent);
    frame.setText(QStringLiteral("x"));
    DrawFlatBorder(control, frame, QColor(Qt::black), 0);
    EXPECT_EQ(frame.geometry(), QRect(19, 29, 102, 52));
    EXPECT_EQ(frame.text(), QString());
    EXPECT_EQ(frame.palette().color(QPalette::Window), parent.palette().color(QPalette::Mid));
    EXPECT_EQ(control.frameShape(), QFrame::NoFrame);
    DrawFlatBorder(control, frame, QColor(Qt::red), 3);
    EXPECT_EQ(frame.geometry(), QRect(17, 27, 106, 56));
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(Qt::red));
}

// On a 40 by 30 image the last column is 39 and the last row 29. The samples are taken away from
// the corners, where a light and a dark edge meet, and the middle one shows that the inside is
// left alone.
TEST(WindowHelpers, RaisedEdgeLightAboveDarkBelow)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Draw3DBorder(p, img.size(), 1);
    // The painting is finished before the pixels are read.
    p.end();
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(img.pixel(10, 0), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(0, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(10, 29), pal.color(QPalette::Mid).rgb());
    EXPECT_EQ(img.pixel(39, 10), pal.color(QPalette::Mid).rgb());
    EXPECT_EQ(img.pixel(20, 15), QColor(Qt::white).rgb());
}

// True means that the key is to be refused, so the digit gives false and the signs give true.
TEST(WindowHelpers, NumericKeysOnly)
{
    EXPECT_FALSE(NumericKeyOnly('7'));
    EXPECT_FALSE(NumericKeyOnly(8));
    EXPECT_TRUE(NumericKeyOnly('-'));
    EXPECT_TRUE(NumericKeyOnly('.'));
}

} // namespace
} // namespace vl

#include "platform/desktop/eventpump.h"
#include "platform/ui/qtfileprogress.h"

#include "support/windowinput.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace vl {
namespace {

// A copy of 1000 bytes under way, and its window.
class FileProgressWindow : public ::testing::Test
{
protected:
    // Starts the copy, reports the first bytes and finds the dialog by its object name. Gives null
    // if there is none, so callers check before use.
    QProgressDialog *begun(qint64 firstStep)
    {
        progress.begin(QStringLiteral("Copying..."), 1000);
        EXPECT_TRUE(progress.step(firstStep));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFileProgress"))
                return qobject_cast<QProgressDialog *>(w);
        return nullptr;
    }

    QtFileProgress progress;
};

// The cancel is noticed at the next step, whose false tells the copy to stop. After end() the old
// cancel no longer counts.
TEST_F(FileProgressWindow, StopsWhenTheUserCancels)
{
    QProgressDialog *dialog = begun(100);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->value(), 100);
    dialog->cancel();
    EXPECT_FALSE(progress.step(200));
    progress.end();
    EXPECT_TRUE(progress.step(300)); // nothing running: nothing to stop
}

// Once the window shows, the events of a copy (its Cancel button among them) run through the one pump, so the
// program's end knows the copy is on the stack.
TEST_F(FileProgressWindow, EventsOfAShownCopyRunThroughTheOnePump)
{
    QProgressDialog *dialog = begun(1);
    ASSERT_NE(dialog, nullptr);
    // A copy that takes a while: the window appears.
    ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }));
    // Empty means that the timer's function never ran, which is different from running outside the
    // pump.
    std::optional<bool> insidePump;
    // Queued now, it can only run once events are handled, and that happens inside the step below.
    QTimer::singleShot(0, [&insidePump] { insidePump = WorkLetsEventsRun(); });
    EXPECT_TRUE(progress.step(500));
    EXPECT_EQ(insidePump, std::optional<bool>(true));
    EXPECT_EQ(dialog->value(), 500);

    QPushButton *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    // Cleared so that the result of the first step cannot pass for that of the second.
    insidePump.reset();
    // The button is the timer's context, so the call is dropped if the button is destroyed first.
    // The click arrives while step(600) lets events run, and that same step must already return
    // false.
    QTimer::singleShot(0, cancel, [&insidePump, cancel] {
        insidePump = WorkLetsEventsRun();
        test::WindowInput::click(cancel);
    });
    EXPECT_FALSE(progress.step(600));
    EXPECT_EQ(insidePump, std::optional<bool>(true));
    progress.end();
}

} // namespace
} // namespace vl
