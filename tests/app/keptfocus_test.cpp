// The boxes that keep the focus while they hold a refused text, given keys and clicks through the X server as a
// person gives them: a button held down beside them acts once it is let go, the keys go to the box that shows
// the focus when a tab is clicked, and what the person typed stays in the box.
#include "app/textboxwindowtest.h"
#include "app/xdisplay.h"

#include "support/helpprobe.h"
#include "support/scriptedinteractive.h"
#include "core/ui/itemlistview.h"
#include "support/testxserver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>

#include <ostream>
#include <string>

namespace vl::test {
namespace {

constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl
constexpr xcb_keysym_t Tab = 0xff09;
constexpr xcb_keysym_t BackSpace = 0xff08;

QString focused()
{
    const QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("nothing");
}

class KeptFocusTest : public TextBoxWindowTest
{
protected:
    void waitForKeys(QWidget &window, QWidget *focus = nullptr)
    {
        ASSERT_TRUE(x.waitForKeys(&window, focus))
            << window.objectName().toStdString() << ", the focus on " << focused().toStdString();
    }
    void heldClick(QWidget *w, QPoint at = QPoint(-1, -1), int held = 150)
    {
        ASSERT_TRUE(x.heldClick(w, at, held)) << "the window was not placed";
        // The program has had the button let go, and done what that does.
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
    }
    // What the box holds replaced with typed, from the keyboard, once a click gave the box (or the control it
    // belongs to) the keys.
    void typeOver(QWidget &window, QWidget *into, const std::string &typed, QWidget *focus = nullptr)
    {
        heldClick(into);
        waitForKeys(window, focus ? focus : into);
        x.pressWith(ControlKey, 'a');
        x.press(BackSpace);
        for (const char c : typed)
            x.press(xcb_keysym_t(c));
    }

    XDisplay x;
};

// A button held beside a refused year, with the time it is held down.
struct HeldBeside
{
    const char *name;
    const char *kind; // "Cps" or "Pfr"
    int box;          // 2 "Born:", 3 "Dead:"
    enum class Button { Cancel, Help, ShowCard } button;
    int held; // ms
};

void PrintTo(const HeldBeside &row, std::ostream *os)
{
    *os << row.name;
}

const HeldBeside heldBeside[] = {
    {"ComposerBornCancel", "Cps", 2, HeldBeside::Button::Cancel, 400},
    {"PerformerDeadCancel", "Pfr", 3, HeldBeside::Button::Cancel, 800},
    {"ComposerDeadHelp", "Cps", 3, HeldBeside::Button::Help, 400},
    {"PerformerBornHelp", "Pfr", 2, HeldBeside::Button::Help, 100},
    {"ComposerDeadShowCard", "Cps", 3, HeldBeside::Button::ShowCard, 400},
};

class HeldBesideAYearTest : public KeptFocusTest, public ::testing::WithParamInterface<HeldBeside>
{};

TEST_P(HeldBesideAYearTest, TheButtonActsAndTheYearKeepsTheFocusAfter)
{
    const HeldBeside &row = GetParam();
    HelpProbe help;
    bool ran = false;
    modals->on(QStringLiteral("frmNewCps_Pfr"), [&](QDialog &d) {
        ran = true;
        waitForKeys(d);
        auto *year = child<QLineEdit>(d, QStringLiteral("txtArr(%1)").arg(row.box));
        typeOver(d, year, "18");
        x.press(Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return year->palette().color(QPalette::Text) == QColor(255, 0, 0); }))
            << "the year was not refused";
        ASSERT_TRUE(QTest::qWaitFor([&] { return year->hasFocus(); })) << focused().toStdString();

        switch (row.button) {
        case HeldBeside::Button::Cancel:
            heldClick(child<QWidget>(d, QStringLiteral("cmdArr(2)")), {}, row.held);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "Cancel did nothing";
            return;
        case HeldBeside::Button::Help:
            heldClick(child<QWidget>(d, QStringLiteral("cmdArr(3)")), {}, row.held);
            EXPECT_TRUE(QTest::qWaitFor([] { return !HelpProbe::shownPage().isEmpty(); })) << "Help did nothing";
            // A person closes the help window once it is on the screen with the keys, by its frame, and clicks on
            // once the editor has the keys again. A window closed before the window manager has taken it on
            // leaves the window manager to lose the next press.
            ASSERT_TRUE(helpWindow());
            waitForKeys(*helpWindow());
            x.closeThroughWindowManager(xcb_window_t(helpWindow()->winId()));
            ASSERT_TRUE(QTest::qWaitFor([] { return HelpProbe::shownPage().isEmpty(); })) << "the help stays open";
            waitForKeys(d);
            break;
        case HeldBeside::Button::ShowCard: {
            auto *show = child<QCheckBox>(d, QStringLiteral("Check1"));
            ASSERT_TRUE(show->isVisible());
            const bool before = show->isChecked();
            heldClick(show, {}, row.held);
            EXPECT_TRUE(QTest::qWaitFor([&] { return show->isChecked() != before; })) << "the check did not change";
            break;
        }
        }
        // The year has the focus again once the button has acted, and Cancel still ends the edit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.focusWidget() == year; })) << focused().toStdString();
        EXPECT_EQ(year->text(), QStringLiteral("18"));
        heldClick(child<QWidget>(d, QStringLiteral("cmdArr(2)")), {}, row.held);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "Cancel did nothing";
    });
    pick(row.kind == std::string("Cps") ? QStringLiteral("mnuFileCps") : QStringLiteral("mnuFilePfr"));
    EXPECT_TRUE(ran) << "the editor did not open";
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Cps")).toInt()
                  + cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Pfr")).toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(KeptFocus, HeldBesideAYearTest, ::testing::ValuesIn(heldBeside),
                         [](const ::testing::TestParamInfo<HeldBeside> &row) { return std::string(row.param.name); });

// Mass changes: a Position that is not a number keeps the focus, and a click on another tab leaves the Split
// tab shown with it, so the keys typed next go to the box shown; a Position put right lets the tabs change and
// the keys follow the focus to the Edit tab.
TEST_F(KeptFocusTest, APositionRefusedKeepsItsTabAndTheKeysGoWhereTheFocusShows)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
    const auto composer = qint32(cn.lastInsertId());
    cn.exec(QStringLiteral("INSERT INTO Compositions (CpsID, CompTitle) VALUES (?, 'Goldberg Variations')"),
            {composer});
    bool ran = false;
    modals->on(QStringLiteral("frmMassChanges"), [&](QDialog &d) {
        ran = true;
        waitForKeys(d);
        auto *tabs = child<QTabWidget>(d, QStringLiteral("TS"));
        QTabBar *bar = tabs->tabBar();
        auto *position = child<QLineEdit>(d, QStringLiteral("txtSplit(1)"));
        auto *value = child<QLineEdit>(d, QStringLiteral("txtEdit"));
        heldClick(bar, bar->tabRect(2).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == 2; })) << tabs->currentIndex();
        heldClick(child<QWidget>(d, QStringLiteral("optSplit(1)")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return position->isEnabled(); }));
        typeOver(d, position, "abc");
        ASSERT_TRUE(QTest::qWaitFor([&] { return position->text() == QLatin1String("abc"); }))
            << position->text().toStdString();

        QSignalSpy clicked(bar, &QTabBar::tabBarClicked);
        heldClick(bar, bar->tabRect(0).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; })) << "the tab was not clicked";
        EXPECT_TRUE(QTest::qWaitFor([&] { return position->hasFocus(); })) << focused().toStdString();
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_TRUE(position->isVisible());
        for (const char c : std::string("xyz"))
            x.press(xcb_keysym_t(c));
        EXPECT_TRUE(QTest::qWaitFor([&] { return position->text() == QLatin1String("abcxyz"); }))
            << position->text().toStdString();
        EXPECT_TRUE(position->isVisible() && position->hasFocus()) << focused().toStdString();

        // Emptied, the Position lets the focus go.
        x.pressWith(ControlKey, 'a');
        x.press(BackSpace);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position->text().isEmpty(); }));
        // A click elsewhere first: a second press on the tab so soon would be a double click, which Qt's tabs
        // do not take for a choice.
        heldClick(position);
        heldClick(bar, bar->tabRect(0).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == 0 && value->isVisible(); }))
            << tabs->currentIndex();
        typeOver(d, value, "xyz");
        EXPECT_TRUE(QTest::qWaitFor([&] { return value->text() == QLatin1String("xyz"); }))
            << value->text().toStdString() << ", the focus on " << focused().toStdString();
        EXPECT_TRUE(position->text().isEmpty()) << position->text().toStdString();
        heldClick(child<QWidget>(d, QStringLiteral("cmdClose")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "Close did nothing";
    });
    OpenCard(composer, QStringLiteral("Cps"));
    QApplication::processEvents(); // the card's checks at the end of its load
    pick(QStringLiteral("mnuShowComp"));
    // The works of the card selected, as the menu item asks.
    QMdiSubWindow *card = frame->mdiArea()->activeSubWindow();
    ASSERT_TRUE(card);
    ItemListView *works = nullptr;
    for (ItemListView *lv : card->widget()->findChildren<ItemListView *>())
        if (lv->Tag() == QLatin1String("Comp") && lv->isVisible())
            works = lv;
    ASSERT_TRUE(works);
    WindowInput::key(works, Qt::Key_A, Qt::ControlModifier);
    pick(QStringLiteral("mnuCardCompManageMassiveChanges"));
    EXPECT_TRUE(ran) << "the mass changes did not open";
}

// The document editor's size box typed over, then the text clicked or Bold given: what was typed stays in the
// box while it is refused, and a number is applied as the focus leaves for the text.
struct SizeThen
{
    const char *name;
    const char *typed;
    enum class By { TextClick, Bold } by;
    double size; // of the text afterwards
    bool stays;  // the box keeps the focus
};

void PrintTo(const SizeThen &row, std::ostream *os)
{
    *os << row.name;
}

const SizeThen sizeRows[] = {
    {"LettersThenAClickInTheText", "abc", SizeThen::By::TextClick, 8, true},
    {"LettersThenBold", "abc", SizeThen::By::Bold, 8, true},
    {"ANumberThenBold", "14", SizeThen::By::Bold, 14, false},
};

class SizeBoxKeptTest : public KeptFocusTest, public ::testing::WithParamInterface<SizeThen>
{
protected:
    static QTextCharFormat formatOf(QTextEdit *text)
    {
        QTextCursor at(text->document());
        at.setPosition(2);
        return at.charFormat();
    }
    static double sizeOf(QTextEdit *text)
    {
        const double size = formatOf(text).fontPointSize();
        return size > 0 ? size : text->document()->defaultFont().pointSizeF();
    }
};

TEST_P(SizeBoxKeptTest, WhatWasTypedStaysInTheBox)
{
    const SizeThen &row = GetParam();
    openAndCheck(documentBox, [&](QDialog &d, QWidget *w) {
        auto *text = qobject_cast<QTextEdit *>(w);
        auto *size = d.findChild<QComboBox *>(QStringLiteral("cbo"));
        auto *bar = d.findChild<QToolBar *>();
        ASSERT_TRUE(text && size && bar);
        WindowInput::type(text, QStringLiteral("Kinderszenen"));
        text->selectAll();
        waitForKeys(d, text);
        typeOver(d, size->lineEdit(), row.typed, size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return size->currentText() == QLatin1String(row.typed); }))
            << size->currentText().toStdString();
        ASSERT_TRUE(size->hasFocus()) << focused().toStdString();

        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        if (row.by == SizeThen::By::TextClick) {
            heldClick(textArea(text), QPoint(4, 4), 400);
            ASSERT_TRUE(QTest::qWaitFor([&] { return focusMoves.count() > 0; })) << "the text was not clicked";
        } else {
            auto *bold =
                qobject_cast<QAbstractButton *>(bar->widgetForAction(d.findChild<QAction *>(QStringLiteral("Bold"))));
            ASSERT_TRUE(bold);
            heldClick(bold, {}, 400);
            EXPECT_TRUE(QTest::qWaitFor([&] { return formatOf(text).fontWeight() >= QFont::Bold; }))
                << "Bold did nothing";
        }
        if (row.stays) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return size->hasFocus(); })) << focused().toStdString();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); })) << focused().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOf(text) == row.size; })) << sizeOf(text);
        }
        EXPECT_EQ(size->currentText(), QLatin1String(row.typed));
        EXPECT_EQ(sizeOf(text), row.size);
        if (row.stays) {
            // Put right, the size goes to the selection as the box is left; a new selection leaves the typed
            // text as it is.
            text->selectAll();
            EXPECT_EQ(size->currentText(), QLatin1String(row.typed));
            x.pressWith(ControlKey, 'a');
            x.press('9');
            x.press(Tab);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !size->hasFocus(); })) << focused().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOf(text) == 9; })) << sizeOf(text);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(KeptFocus, SizeBoxKeptTest, ::testing::ValuesIn(sizeRows),
                         [](const ::testing::TestParamInfo<SizeThen> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
