// The Units box of a new recording in the recording editor, given keys and clicks through the X server as a
// person gives them (a click held about 150 ms): an invalid count keeps the focus against Tab, Shift+Tab and a
// click on another box, and Cancel, Close and the window's close box still end the edit.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "support/scriptedinteractive.h"
#include "support/testxserver.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vl::test {
namespace {

constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl
constexpr xcb_keysym_t ShiftKey = 0xffe1;   // the left Shift
constexpr xcb_keysym_t Tab = 0xff09;
constexpr xcb_keysym_t BackSpace = 0xff08;

const QString yellow = QStringLiteral("rgb(255, 255, 0)");

class UnitsBoxTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    static QString focused()
    {
        const QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("nothing");
    }
    static QLineEdit *box(QDialog &d, int index)
    {
        return child<QLineEdit>(d, QStringLiteral("txt1Arr(%1)").arg(index));
    }
    // The keys go to the dialog once it is the active window, with the focus on focus where one is given.
    void waitForKeys(QDialog &d, QWidget *focus = nullptr)
    {
        ASSERT_TRUE(x.waitForKeys(&d, focus))
            << d.objectName().toStdString() << ", the focus on " << focused().toStdString();
    }
    void heldClick(QWidget *w) { ASSERT_TRUE(x.heldClick(w)) << "the window was not placed"; }
    // What the box holds replaced with typed, from the keyboard, once the box has the keys.
    void typeOver(QDialog &d, QLineEdit *into, const std::string &typed)
    {
        heldClick(into);
        waitForKeys(d, into);
        x.pressWith(ControlKey, 'a');
        if (typed.empty())
            x.press(BackSpace);
        for (const char c : typed)
            x.press(xcb_keysym_t(c));
        ASSERT_TRUE(QTest::qWaitFor([&] { return into->text() == QString::fromStdString(typed); }))
            << into->text().toStdString();
    }
    // The recording editor as File > New recording opens it; check runs in it once it has the keys.
    void inNewRecording(const std::function<void(QDialog &)> &check)
    {
        bool ran = false;
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            waitForKeys(d);
            check(d);
            ran = true;
            if (d.isVisible()) {
                ui->answerMessage(MsgResult::No); // what was typed is not kept
                WindowInput::closeBox(&d);
            }
        });
        pick(QStringLiteral("mnuFileRec"));
        EXPECT_TRUE(ran) << "the recording editor did not open";
    }

    XDisplay x;
};

// The box typed over, then left.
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

class UnitsFocusTest : public UnitsBoxTest, public ::testing::WithParamInterface<UnitsLeft>
{};

TEST_P(UnitsFocusTest, AnInvalidCountKeepsTheFocusAndIsYellowUntilCancel)
{
    const UnitsLeft &row = GetParam();
    inNewRecording([&](QDialog &d) {
        QLineEdit *units = box(d, 9);
        QLineEdit *title = box(d, 0);
        typeOver(d, units, row.typed);

        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        switch (row.by) {
        case UnitsLeft::By::TabKey:
            x.press(Tab);
            break;
        case UnitsLeft::By::ShiftTabKeys:
            x.pressWith(ShiftKey, Tab);
            break;
        case UnitsLeft::By::TitleClick:
            heldClick(title);
            break;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusMoves.count() > 0; })) << "the box was not left";
        const bool turnedYellow = units->styleSheet().contains(yellow);
        if (row.valid) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !units->hasFocus(); }));
            QTest::qWait(200); // a focus sent back late
            EXPECT_FALSE(units->hasFocus());
            EXPECT_FALSE(turnedYellow);
            if (row.by == UnitsLeft::By::TitleClick) {
                EXPECT_TRUE(title->hasFocus()) << focused().toStdString();
            }
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return units->hasFocus(); })) << focused().toStdString();
            QTest::qWait(200); // a focus moved on late
            EXPECT_TRUE(units->hasFocus()) << focused().toStdString();
            EXPECT_TRUE(turnedYellow);
            // Cancel still acts: the count of a new recording again, the focus free.
            heldClick(child<QWidget>(d, QStringLiteral("cmdCancel")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return units->text() == QLatin1String("1"); }))
                << units->text().toStdString();
            EXPECT_TRUE(units->styleSheet().isEmpty());
            heldClick(title);
            EXPECT_TRUE(QTest::qWaitFor([&] { return title->hasFocus(); })) << focused().toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Units, UnitsFocusTest, ::testing::ValuesIn(unitsRows),
                         [](const ::testing::TestParamInfo<UnitsLeft> &row) { return std::string(row.param.name); });

// The button a person ends the edit with while the box is empty and yellow and has kept the focus against a
// click on the title; each acts on a click held as a person holds it.
struct EditEnd
{
    const char *name;
    enum class By { Cancel, Close, CloseBox } by;
};

void PrintTo(const EditEnd &row, std::ostream *os)
{
    *os << row.name;
}

const EditEnd editEnds[] = {
    {"Cancel", EditEnd::By::Cancel},
    {"Close", EditEnd::By::Close},
    {"CloseBox", EditEnd::By::CloseBox},
};

class UnitsEditEndTest : public UnitsBoxTest, public ::testing::WithParamInterface<EditEnd>
{
protected:
    // The middle of the close box openbox draws at the right end of the frame's title bar (the system's title
    // layout ends with it): a square as high as the title bar less its border and padding.
    std::optional<QPoint> closeBoxOf(QDialog &d)
    {
        const auto w = xcb_window_t(d.winId());
        const std::vector<uint32_t> extents = x.frameExtents(w);
        const std::optional<QPoint> corner = x.placeOf(w);
        if (extents.size() != 4 || !corner)
            return std::nullopt;
        const int right = corner->x() + d.width() * int(d.devicePixelRatio()) + int(extents[1]);
        const int titleBar = int(extents[2]);
        return QPoint(right - titleBar / 2 - 2, corner->y() - titleBar / 2);
    }
};

TEST_P(UnitsEditEndTest, AHeldClickEndsTheEditBesideAnEmptyCount)
{
    const EditEnd &row = GetParam();
    if (row.by == EditEnd::By::CloseBox && !TestWindowManagerRequest::isDeclared())
        GTEST_SKIP() << "without a window manager the window has no close box";
    inNewRecording([&](QDialog &d) {
        QLineEdit *units = box(d, 9);
        QLineEdit *title = box(d, 0);
        typeOver(d, title, "goldberg");
        typeOver(d, units, "");
        heldClick(title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return units->hasFocus(); })) << focused().toStdString();
        ASSERT_TRUE(units->styleSheet().contains(yellow));
        ASSERT_EQ(title->text(), QStringLiteral("goldberg"));

        const qsizetype asked = ui->messages().size();
        switch (row.by) {
        case EditEnd::By::Cancel:
            heldClick(child<QWidget>(d, QStringLiteral("cmdCancel")));
            EXPECT_TRUE(QTest::qWaitFor([&] { return units->text() == QLatin1String("1"); }))
                << "Cancel did nothing: " << units->text().toStdString();
            EXPECT_TRUE(units->styleSheet().isEmpty());
            for (int i = 0; i < 12; ++i)
                if (i != 9) {
                    EXPECT_TRUE(box(d, i)->text().isEmpty()) << i << ": " << box(d, i)->text().toStdString();
                }
            EXPECT_EQ(ui->messages().size(), asked);
            // The focus is free again.
            heldClick(title);
            EXPECT_TRUE(QTest::qWaitFor([&] { return title->hasFocus(); })) << focused().toStdString();
            return;
        case EditEnd::By::Close:
            ui->answerMessage(MsgResult::No);
            heldClick(child<QWidget>(d, QStringLiteral("cmdClose")));
            break;
        case EditEnd::By::CloseBox: {
            ASSERT_TRUE(x.waitUntilPlaced(&d));
            const std::optional<QPoint> closeBox = closeBoxOf(d);
            ASSERT_TRUE(closeBox) << "the window has no frame";
            ui->answerMessage(MsgResult::No);
            x.heldClickAt(*closeBox);
            break;
        }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "the window stayed";
        ASSERT_EQ(ui->messages().size(), asked + 1);
        EXPECT_EQ(ui->messages().last(), QStringLiteral("Do you want to save the changes?"));
    });
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Rec")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitsEditEndTest, ::testing::ValuesIn(editEnds),
                         [](const ::testing::TestParamInfo<EditEnd> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
