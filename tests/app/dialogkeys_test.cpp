// Keys and clicks of the X server's keyboard and pointer in the program's dialogs, as a person gives them: Esc
// leaves Report settings and the web pages builder open, F1 in Report settings opens the help on that window,
// and the recording editor keeps the focus in an invalid Units box.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "support/helpprobe.h"
#include "support/scriptedinteractive.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vl::test {
namespace {

constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl
constexpr xcb_keysym_t ShiftKey = 0xffe1;   // the left Shift
constexpr xcb_keysym_t Tab = 0xff09;
constexpr xcb_keysym_t BackSpace = 0xff08;
constexpr xcb_keysym_t F1 = 0xffbe;

class DialogKeysTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The keys go to the dialog once the window manager has made it the active window.
    static void waitForKeys(XDisplay &x, QDialog &d, QWidget *focus = nullptr)
    {
        ASSERT_TRUE(x.waitForKeys(&d, focus))
            << d.objectName().toStdString() << ", the focus on " << focused().toStdString();
    }
    static void clickOn(XDisplay &x, QWidget *w) { ASSERT_TRUE(x.click(w)) << "the window was not placed"; }
    static QString focused()
    {
        const QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("nothing");
    }
    // Report settings as Make Report of the statistics window opens it; check runs in it.
    void inReportSettings(const std::function<void(QDialog &)> &check)
    {
        bool ran = false;
        openReportSettings([&](QDialog &d) {
            check(d);
            ran = true;
        });
        EXPECT_TRUE(ran) << "Report settings did not open";
    }
};

TEST_F(DialogKeysTest, EscLeavesReportSettingsOpen)
{
    inReportSettings([](QDialog &d) {
        XDisplay x;
        auto *from = child<QLineEdit>(d, QStringLiteral("txtRange(0)"));
        waitForKeys(x, d, from);
        x.press(Escape);
        // A key after Esc still reaches the box: the window stayed.
        x.press('7');
        EXPECT_TRUE(QTest::qWaitFor([&] { return from->text().contains(QLatin1Char('7')); })) << "Esc closed it";
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(modals->shownCount(QStringLiteral("frmReportChecks")), 1);
}

TEST_F(DialogKeysTest, F1InReportSettingsOpensItsSectionOfTheReportsPage)
{
    HelpProbe help;
    inReportSettings([](QDialog &d) {
        XDisplay x;
        waitForKeys(x, d);
        x.press(F1);
        EXPECT_TRUE(QTest::qWaitFor([] { return HelpProbe::shownPage() == QLatin1String("reports.html#settings"); }))
            << HelpProbe::shownPage().toStdString();
        HelpProbe::closeHelp();
    });
}

TEST_F(DialogKeysTest, EscLeavesTheWebPagesBuilderOpen)
{
    bool ran = false;
    modals->on(QStringLiteral("frmWeb"), [&](QDialog &d) {
        XDisplay x;
        waitForKeys(x, d);
        QWidget *first = QApplication::focusWidget();
        ASSERT_TRUE(first);
        x.press(Escape);
        // Tab after Esc still moves the focus: the window stayed.
        x.press(Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != first; })) << "Esc closed it";
        EXPECT_TRUE(d.isVisible());
        ran = true;
        click(d, QStringLiteral("cmdCancel"));
    });
    pick(QStringLiteral("mnuToolsWebBuilder"));
    EXPECT_TRUE(ran) << "the web pages builder did not open";
    EXPECT_EQ(modals->shownCount(QStringLiteral("frmWebPages")), 0);
}

// The Units box of a new recording, typed over, then left.
struct UnitsLeft
{
    const char *name;
    const char *typed;
    enum class By { TabKey, ShiftTabKeys, TitleClick } by;
    bool valid;
};

void PrintTo(const UnitsLeft &row, std::ostream *os)
{
    *os << row.name;
}

const UnitsLeft unitsRows[] = {
    {"ZeroThenTab", "0", UnitsLeft::By::TabKey, false},
    {"LettersThenShiftTab", "abc", UnitsLeft::By::ShiftTabKeys, false},
    {"EmptyThenAClickOnTheTitle", "", UnitsLeft::By::TitleClick, false},
    {"TwoThenTab", "2", UnitsLeft::By::TabKey, true},
    {"TwoThenAClickOnTheTitle", "2", UnitsLeft::By::TitleClick, true},
};

class UnitsFocusTest : public DialogKeysTest, public ::testing::WithParamInterface<UnitsLeft>
{};

TEST_P(UnitsFocusTest, AnInvalidCountKeepsTheFocusAndIsYellowUntilCancel)
{
    const UnitsLeft &row = GetParam();
    bool ran = false;
    modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
        XDisplay x;
        waitForKeys(x, d);
        auto *units = child<QLineEdit>(d, QStringLiteral("txt1Arr(9)"));
        auto *title = child<QLineEdit>(d, QStringLiteral("txt1Arr(0)"));
        clickOn(x, units);
        waitForKeys(x, d, units);
        x.pressWith(ControlKey, 'a');
        if (*row.typed == 0)
            x.press(BackSpace);
        for (const char c : std::string(row.typed))
            x.press(xcb_keysym_t(c));
        ASSERT_TRUE(QTest::qWaitFor([&] { return units->text() == QLatin1String(row.typed); }))
            << units->text().toStdString();

        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        switch (row.by) {
        case UnitsLeft::By::TabKey:
            x.press(Tab);
            break;
        case UnitsLeft::By::ShiftTabKeys:
            x.pressWith(ShiftKey, Tab);
            break;
        case UnitsLeft::By::TitleClick:
            clickOn(x, title);
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusMoves.count() > 0; })) << "the box was not left";
        const bool yellow = units->styleSheet().contains(QStringLiteral("rgb(255, 255, 0)"));
        if (row.valid) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !units->hasFocus(); }));
            QTest::qWait(200); // a focus sent back late
            EXPECT_FALSE(units->hasFocus());
            EXPECT_FALSE(yellow);
            if (row.by == UnitsLeft::By::TitleClick) {
                EXPECT_TRUE(title->hasFocus()) << focused().toStdString();
            }
            ui->answerMessage(MsgResult::No); // what was typed is not kept
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return units->hasFocus(); })) << focused().toStdString();
            QTest::qWait(200); // a focus moved on late
            EXPECT_TRUE(units->hasFocus()) << focused().toStdString();
            EXPECT_TRUE(yellow);
            // Cancel still acts: the count of a new recording again, the focus free.
            clickOn(x, child<QWidget>(d, QStringLiteral("cmdCancel")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return units->text() == QLatin1String("1"); }))
                << units->text().toStdString();
            EXPECT_TRUE(units->styleSheet().isEmpty());
            clickOn(x, title);
            EXPECT_TRUE(QTest::qWaitFor([&] { return title->hasFocus(); })) << focused().toStdString();
        }
        ran = true;
        WindowInput::closeBox(&d);
    });
    pick(QStringLiteral("mnuFileRec"));
    EXPECT_TRUE(ran) << "the recording editor did not open";
}

INSTANTIATE_TEST_SUITE_P(Units, UnitsFocusTest, ::testing::ValuesIn(unitsRows),
                         [](const ::testing::TestParamInfo<UnitsLeft> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
