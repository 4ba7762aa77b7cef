// Text pasted out of another program into the boxes that take only digits typed: the proxy's port and the range
// boxes of Report settings and Report range, by each way a person pastes on X. A paste of digits only goes in;
// any other is refused whole, as a drop is. Ctrl+V types a character of its own, which the boxes drop as they
// drop every other; the range boxes' context menu pastes a text as it stands.
#include "app/ruledboxtest.h"

#include "support/testxserver.h"

#include <QAction>
#include <QMenu>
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
constexpr xcb_keysym_t SevenKey = 0x37;

enum class Way { CtrlV, ShiftInsert, ContextMenu, MiddleButton };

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

class PasteRulesTest : public RuledBoxTest, public ::testing::WithParamInterface<BoxPaste>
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
        case Way::MiddleButton:
            // The button moves the cursor where it goes down, then pastes there as it comes up. A window
            // manager holds a click until it has seen it, and keys typed meanwhile may come in before it: the
            // cursor's move shows the button has reached the box.
            box->setCursorPosition(0);
            pointAt(box);
            clickButton(x, 2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->cursorPosition() != 0; }))
                << "the button did not reach the box";
            break;
        case Way::ContextMenu: {
            pointAt(box);
            clickButton(x, 3);
            QMenu *menu = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            })) << "no context menu";
            QAction *pasteAction = nullptr;
            for (QAction *a : menu->actions())
                if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
                    pasteAction = a;
            ASSERT_TRUE(pasteAction && pasteAction->isEnabled()) << "the menu offers no Paste";
            // A popup has no frame of the window manager's to wait for: clicked once the X server shows it.
            std::optional<QPoint> at;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                at = x.isMapped(xcb_window_t(menu->winId()))
                       ? x.onScreen(menu, menu->actionGeometry(pasteAction).center())
                       : std::nullopt;
                return at.has_value();
            })) << "the menu is not shown";
            x.pointerTo(at->x(), at->y());
            x.leftButton(true);
            x.leftButton(false);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
            break;
        }
        }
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

TEST_P(PasteRulesTest, DigitsGoInAndOtherTextsAreRefusedWhole)
{
    const BoxPaste &row = GetParam();
    openAndCheck(row.box, [&](QDialog &d, QLineEdit *box) {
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

} // namespace
} // namespace vl::test
