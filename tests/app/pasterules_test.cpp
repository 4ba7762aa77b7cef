// Text pasted out of another program into the boxes that take only digits typed: the proxy's port and the range
// boxes of Report settings and Report range, by each way a person pastes on X. A paste of digits only goes in;
// any other is refused whole, as a drop is. Ctrl+V types a character of its own, which the boxes drop as they
// drop every other; the range boxes' context menu pastes a text as it stands. A box its window keeps off takes
// nothing by any way, and a paste or a drop is one step of Undo.
#include "app/ruledboxtest.h"

#include "support/testxserver.h"

#include "core/globals.h"
#include "core/settingswritescope.h"
#include "platform/ui/linedropguard.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

constexpr xcb_keysym_t ControlKey = 0xffe3;
constexpr xcb_keysym_t ShiftKey = 0xffe1;
constexpr xcb_keysym_t InsertKey = 0xff63;
constexpr xcb_keysym_t VKey = 0x76;
constexpr xcb_keysym_t ZKey = 0x7a;
constexpr xcb_keysym_t SevenKey = 0x37;

enum class Way { CtrlV, ShiftInsert, CtrlShiftInsert, ContextMenu, MiddleButton };

struct BoxPaste
{
    const char *name;
    Box box;
    Way way;
};

void PrintTo(const BoxPaste &row, std::ostream *os)
{
    *os << row.name;
}

const BoxPaste boxPastes[] = {
    {"ProxyPort_CtrlV", Box::ProxyPort, Way::CtrlV},
    {"ProxyPort_ShiftInsert", Box::ProxyPort, Way::ShiftInsert},
    {"ProxyPort_ContextMenu", Box::ProxyPort, Way::ContextMenu},
    {"ProxyPort_MiddleButton", Box::ProxyPort, Way::MiddleButton},
    {"ReportSettingsFrom_CtrlV", Box::ReportSettingsFrom, Way::CtrlV},
    {"ReportSettingsFrom_ShiftInsert", Box::ReportSettingsFrom, Way::ShiftInsert},
    {"ReportSettingsFrom_ContextMenu", Box::ReportSettingsFrom, Way::ContextMenu},
    {"ReportSettingsFrom_MiddleButton", Box::ReportSettingsFrom, Way::MiddleButton},
    {"ReportRangeTo_ShiftInsert", Box::ReportRangeTo, Way::ShiftInsert},
    {"ReportRangeTo_ContextMenu", Box::ReportRangeTo, Way::ContextMenu},
    {"ReportRangeTo_MiddleButton", Box::ReportRangeTo, Way::MiddleButton},
};

// What of the text the box takes.
QString pasted(const BoxPaste &row, const QString &text)
{
    if (row.way == Way::CtrlV)
        return {};
    if (row.way == Way::ContextMenu && row.box != Box::ProxyPort)
        return text;
    const bool digits = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    return digits ? text : QString();
}

// A button of the pointer pressed and let go where the pointer is (2 the middle one, 3 the right).
void clickButton(XDisplay &x, uint8_t button)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)})
        xcb_test_fake_input(c, type, button, XCB_CURRENT_TIME, x.root(), 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

class PastingTest : public RuledBoxTest
{
protected:
    // The paste given as a person gives it, the pointer over the box.
    void paste(Way way, QLineEdit *box)
    {
        switch (way) {
        case Way::CtrlV:
            x.pressWith(ControlKey, VKey);
            break;
        case Way::ShiftInsert:
            x.pressWith(ShiftKey, InsertKey);
            break;
        case Way::CtrlShiftInsert:
            x.key(ControlKey, true);
            x.pressWith(ShiftKey, InsertKey);
            x.key(ControlKey, false);
            break;
        case Way::MiddleButton:
            // The button moves the cursor where it goes down, then pastes there as it comes up. A window
            // manager holds a click until it has seen it, and keys typed meanwhile may come in before it: the
            // cursor's move shows the button has reached the box.
            box->setCursorPosition(0);
            middleClick(box);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->cursorPosition() != 0; }))
                << "the button did not reach the box";
            break;
        case Way::ContextMenu:
            choose(box, "Paste");
            break;
        }
    }

    void middleClick(QLineEdit *box)
    {
        pointAt(box);
        clickButton(x, 2);
    }

    // The item of the box's context menu chosen with the pointer.
    void choose(QLineEdit *box, const char *item)
    {
        pointAt(box);
        clickButton(x, 3);
        QMenu *menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        })) << "no context menu";
        QAction *action = nullptr;
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String(item)))
                action = a;
        ASSERT_TRUE(action && action->isEnabled()) << "the menu offers no " << item;
        // A popup has no frame of the window manager's to wait for: clicked once the X server shows it.
        std::optional<QPoint> at;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            at = x.isMapped(xcb_window_t(menu->winId())) ? x.onScreen(menu, menu->actionGeometry(action).center())
                                                         : std::nullopt;
            return at.has_value();
        })) << "the menu is not shown";
        x.pointerTo(at->x(), at->y());
        x.leftButton(true);
        x.leftButton(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
    }

    // The pointer moved onto the box, by turns at its middle and a little right of it: a click there is not
    // taken with the last one for a double click.
    void pointAt(QWidget *box)
    {
        const std::optional<QPoint> over = x.onScreen(box, box->rect().center() + QPoint(m_turn++ % 2 * 15, 0));
        ASSERT_TRUE(over) << "the window is not shown";
        x.pointerTo(over->x(), over->y());
    }

    int m_turn = 0;

    XDisplay x;
};

class PasteRulesTest : public PastingTest, public ::testing::WithParamInterface<BoxPaste>
{};

TEST_P(PasteRulesTest, DigitsGoInAndOtherTextsAreRefusedWhole)
{
    const BoxPaste &row = GetParam();
    openAndCheck(row.box, [&](QWidget &d, QLineEdit *box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.click(box)) << "the window was not placed";
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "the box does not have the keys";
        for (const char *copied : {"abc", "12ab", "DROPPED10!", "12"}) {
            const QString text = QString::fromLatin1(copied);
            SCOPED_TRACE(copied);
            // A digit in the box already, the cursor after it: the paste goes in there.
            const QString held = QStringLiteral("5");
            box->setText(held);
            ForeignClipboardOwner owner(text);
            ASSERT_TRUE(owner.holds());
            paste(row.way, box);
            const QString taken = pasted(row, text);
            if (!taken.isEmpty()) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == held + taken; }))
                    << box->text().toStdString() << " where " << QString(held + taken).toStdString() << " was due";
                continue;
            }
            // A digit typed after a refused paste shows once the paste has been dealt with: the program reads the
            // text it was given while the digit waits.
            x.press(SevenKey);
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() != held; }));
            EXPECT_EQ(box->text(), held + QLatin1Char('7'));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteRulesTest, ::testing::ValuesIn(boxPastes),
                         [](const ::testing::TestParamInfo<BoxPaste> &row) { return std::string(row.param.name); });

// The menus the program shows, counted as they open.
class ShownMenus : public QObject
{
public:
    ShownMenus() { qApp->installEventFilter(this); }
    ~ShownMenus() override { qApp->removeEventFilter(this); }
    ShownMenus(const ShownMenus &) = delete;
    ShownMenus &operator=(const ShownMenus &) = delete;
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMenu *>(watched))
            ++count;
        return false;
    }
};

// A box its window keeps off: the proxy's Port and Server while "Use Proxy" is unticked, Report range's From and
// To while "All documents" is chosen. The middle button, the context menu or a drop gives it nothing of what
// another program holds, and its right click opens no menu, as Qt's own boxes that are off; switched on, it
// takes the same text by the same way as its rule says.
enum class Into { MiddleButton, ContextMenu, Drop };

struct OffBox
{
    const char *name;
    Box box;
    Into into;
};

void PrintTo(const OffBox &row, std::ostream *os)
{
    *os << row.name;
}

const OffBox offBoxes[] = {
    {"ProxyPort_MiddleButton", Box::ProxyPort, Into::MiddleButton},
    {"ProxyPort_ContextMenu", Box::ProxyPort, Into::ContextMenu},
    {"ProxyPort_Drop", Box::ProxyPort, Into::Drop},
    {"ProxyServer_MiddleButton", Box::ProxyServer, Into::MiddleButton},
    {"ProxyServer_ContextMenu", Box::ProxyServer, Into::ContextMenu},
    {"ProxyServer_Drop", Box::ProxyServer, Into::Drop},
    {"ReportRangeFrom_MiddleButton", Box::ReportRangeFrom, Into::MiddleButton},
    {"ReportRangeFrom_ContextMenu", Box::ReportRangeFrom, Into::ContextMenu},
    {"ReportRangeFrom_Drop", Box::ReportRangeFrom, Into::Drop},
    {"ReportRangeTo_MiddleButton", Box::ReportRangeTo, Into::MiddleButton},
    {"ReportRangeTo_ContextMenu", Box::ReportRangeTo, Into::ContextMenu},
};

class OffBoxTest : public PastingTest, public ::testing::WithParamInterface<OffBox>
{
protected:
    // The text dragged out of another program and let go over the middle of the box; the action it was told.
    Qt::DropAction drop(QLineEdit *box, const QString &text)
    {
        const std::optional<QPoint> over = x.onScreen(box, box->rect().center());
        if (!over)
            return Qt::ActionMask;
        const ForeignTextDrag drag(text, {*over});
        return drag.action();
    }
};

TEST_P(OffBoxTest, TakesNothingUntilSwitchedOn)
{
    const OffBox &row = GetParam();
    openAndCheck(
        row.box,
        [&](QWidget &d, QLineEdit *box) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
            const QString text = QStringLiteral("12");
            const ForeignClipboardOwner owner(text);
            ASSERT_TRUE(owner.holds());
            const QString before = box->text();
            {
                const ShownMenus menus;
                if (row.into == Into::Drop) {
                    EXPECT_EQ(drop(box, text), Qt::IgnoreAction) << "the other program would take its text away";
                } else if (row.into == Into::MiddleButton) {
                    middleClick(box);
                } else {
                    pointAt(box);
                    clickButton(x, 3);
                }
                // The click that switches the box on comes after the paste: by then the paste was dealt with.
                switchOn(d, box);
                EXPECT_EQ(menus.count, 0) << "a menu opened on the box while off";
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                EXPECT_EQ(box->text(), before) << "the box took a text while off";
            }
            if (row.into == Into::Drop) {
                EXPECT_EQ(drop(box, text), Qt::MoveAction);
                EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == before + text; })) << box->text().toStdString();
                return;
            }
            // A digit in the box, the cursor after it: the paste goes in there.
            box->setText(QStringLiteral("5"));
            paste(row.into == Into::MiddleButton ? Way::MiddleButton : Way::ContextMenu, box);
            EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QLatin1String("5") + text; }))
                << box->text().toStdString();
        },
        false);
}

INSTANTIATE_TEST_SUITE_P(Pastes, OffBoxTest, ::testing::ValuesIn(offBoxes),
                         [](const ::testing::TestParamInfo<OffBox> &row) { return std::string(row.param.name); });

// Settings with "Use Proxy" unticked: a port pasted by the middle button or the context menu does not go into the
// Port box, and OK stores no port.
TEST_F(PastingTest, AProxyOffStoresNoPortPastedAtIt)
{
    bool ran = false;
    modals->on(QStringLiteral("frmSettings"), [&](QDialog &d) {
        QLineEdit *port = onProxyPage(d, 1);
        ASSERT_TRUE(port);
        ASSERT_FALSE(port->isEnabled()) << "the proxy is on";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        const ForeignClipboardOwner owner(QStringLiteral("8080"));
        ASSERT_TRUE(owner.holds());
        const ShownMenus menus;
        middleClick(port);
        pointAt(port);
        clickButton(x, 3);
        ASSERT_TRUE(x.heldClick(child<QWidget>(d, QStringLiteral("cmdOk")))) << "the window was not placed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "OK did not close the window";
        EXPECT_EQ(menus.count, 0) << "a menu opened on the box while off";
        EXPECT_TRUE(port->text().isEmpty()) << port->text().toStdString();
        ran = true;
    });
    pick(QStringLiteral("mnuToolsSettings"));
    EXPECT_TRUE(ran) << "the settings did not open";
    EXPECT_EQ(ReadIni(QStringLiteral("Proxy settings"), QStringLiteral("Port"), ConfigFile), QString());
}

// A paste is one step of Undo, apart from the typing before and after it, by every way of pasting: into a box of
// Qt's own (the proxy's server, Ctrl+Z) and one that takes only digits typed (the proxy's port, which drops
// Ctrl+Z as it drops every character but digits, so Undo is chosen from its menu).
struct PasteUndo
{
    const char *name;
    Box box;
    Way way;
    const char *typed;
    const char *pasted;
    xcb_keysym_t after; // typed after the paste
};

void PrintTo(const PasteUndo &row, std::ostream *os)
{
    *os << row.name;
}

const PasteUndo pasteUndos[] = {
    {"ProxyServer_CtrlV", Box::ProxyServer, Way::CtrlV, "abc", "XYZ", 'd'},
    {"ProxyServer_ShiftInsert", Box::ProxyServer, Way::ShiftInsert, "abc", "XYZ", 'd'},
    {"ProxyServer_CtrlShiftInsert", Box::ProxyServer, Way::CtrlShiftInsert, "abc", "XYZ", 'd'},
    {"ProxyServer_MiddleButton", Box::ProxyServer, Way::MiddleButton, "abc", "XYZ", 'd'},
    {"ProxyServer_ContextMenu", Box::ProxyServer, Way::ContextMenu, "abc", "XYZ", 'd'},
    {"ProxyPort_ShiftInsert", Box::ProxyPort, Way::ShiftInsert, "12", "34", '5'},
    {"ProxyPort_MiddleButton", Box::ProxyPort, Way::MiddleButton, "12", "34", '5'},
    {"ReportRangeFrom_ContextMenu", Box::ReportRangeFrom, Way::ContextMenu, "12", "34", '5'},
};

class PasteUndoTest : public PastingTest, public ::testing::WithParamInterface<PasteUndo>
{
protected:
    void undo(const PasteUndo &row, QLineEdit *box)
    {
        if (row.box == Box::ProxyServer)
            x.pressWith(ControlKey, ZKey);
        else
            choose(box, "Undo");
    }
};

TEST_P(PasteUndoTest, UndoTakesThePasteBackAlone)
{
    const PasteUndo &row = GetParam();
    openAndCheck(row.box, [&](QWidget &d, QLineEdit *box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.click(box)) << "the window was not placed";
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "the box does not have the keys";
        const QString typed = QString::fromLatin1(row.typed);
        for (const char c : std::string(row.typed))
            x.press(xcb_keysym_t(c));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == typed; })) << box->text().toStdString();
        const QString pasted = typed + QString::fromLatin1(row.pasted);
        const ForeignClipboardOwner owner(QString::fromLatin1(row.pasted));
        ASSERT_TRUE(owner.holds());
        // The cursor stays where the typing left it, past the end of the text: a move of it there would end the
        // step of Undo before the paste whatever the paste did.
        if (row.way == Way::MiddleButton)
            middleClick(box);
        else
            paste(row.way, box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == pasted; })) << box->text().toStdString();
        x.press(row.after);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == pasted + QChar(char16_t(row.after)); }))
            << box->text().toStdString();

        undo(row, box);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == pasted; })) << box->text().toStdString();
        undo(row, box);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == typed; })) << box->text().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Pastes, PasteUndoTest, ::testing::ValuesIn(pasteUndos),
                         [](const ::testing::TestParamInfo<PasteUndo> &row) { return std::string(row.param.name); });

// A drop from another program is one step of Undo of its own, as a paste is, in every kind of box: Qt's own (the
// proxy's server, a composer's last name, the main window's Find with its clear button, a recording's title, Qt's
// file dialog's name box), one that takes only digits typed (the proxy's port, the range boxes, whose Undo is
// chosen from the menu, Ctrl+Z being a character they drop) and ones of a few characters at most (a composer's
// year of birth, which also keeps the focus while it holds no year, and a recording's units).
struct DropUndo
{
    const char *name;
    Box box;
    const char *typed;
    const char *dropped;
};

void PrintTo(const DropUndo &row, std::ostream *os)
{
    *os << row.name;
}

const DropUndo dropUndos[] = {
    {"ProxyServer", Box::ProxyServer, "abc", "XYZ"},
    {"ProxyPort", Box::ProxyPort, "12", "34"},
    {"ReportSettingsFrom", Box::ReportSettingsFrom, "12", "34"},
    {"ReportRangeFrom", Box::ReportRangeFrom, "12", "34"},
    {"Units", Box::Units, "1", "2"},
    {"LastName", Box::LastName, "abc", "XYZ"},
    {"Born", Box::Born, "18", "45"},
    {"Find", Box::Find, "abc", "XYZ"},
    {"FileName", Box::FileName, "abc", "XYZ"},
    {"Title", Box::Title, "abc", "XYZ"},
};

// A point of the box past the end of its text, off the buttons it shows there (Find's clear button).
QPoint pastTheText(const QLineEdit *box)
{
    QPoint at(box->width() - 8, box->height() / 2);
    while (at.x() > 0 && box->childAt(at))
        at.rx() -= 1;
    return at;
}

class DropUndoTest : public PastingTest, public ::testing::WithParamInterface<DropUndo>
{
protected:
    // Undo, or Redo (Ctrl+Shift+Z on X).
    void step(QLineEdit *box, bool back)
    {
        if (HasTypedCharacters(*box)) {
            choose(box, back ? "Undo" : "Redo");
            return;
        }
        if (!back)
            x.key(ShiftKey, true);
        x.pressWith(ControlKey, ZKey);
        if (!back)
            x.key(ShiftKey, false);
    }
};

TEST_P(DropUndoTest, UndoTakesTheDropBackAloneAndRedoPutsItIn)
{
    const DropUndo &row = GetParam();
    openAndCheck(row.box, [&](QWidget &d, QLineEdit *box) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.click(box)) << "the window was not placed";
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "the box does not have the keys";
        box->clear();
        const QString typed = QString::fromLatin1(row.typed);
        for (const char c : std::string(row.typed))
            x.press(xcb_keysym_t(c));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == typed; })) << box->text().toStdString();
        // Let go past the end of the text: the drop goes in after it, where the typing left the cursor.
        ASSERT_EQ(box->cursorPositionAt(pastTheText(box)), typed.size());
        const std::optional<QPoint> over = x.onScreen(box, pastTheText(box));
        ASSERT_TRUE(over) << "the window is not shown";
        const QString dropped = typed + QString::fromLatin1(row.dropped);
        {
            const ForeignTextDrag drag(QString::fromLatin1(row.dropped), {*over});
            EXPECT_EQ(drag.action(), Qt::MoveAction);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->text() == dropped; })) << box->text().toStdString();
        }
        // The window manager may have given the keys to the other program's window the drag began in.
        ASSERT_TRUE(x.click(box, pastTheText(box))) << "the window is not shown";
        ASSERT_TRUE(x.waitForKeys(&d, box)) << "the box does not have the keys";
        step(box, true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == typed; })) << box->text().toStdString();
        step(box, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == dropped; })) << box->text().toStdString();
    });
}

INSTANTIATE_TEST_SUITE_P(Drops, DropUndoTest, ::testing::ValuesIn(dropUndos),
                         [](const ::testing::TestParamInfo<DropUndo> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
