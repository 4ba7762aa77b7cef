// The document editor's font-size box answered with the keyboard and the pointer of the X server, as a person
// types a size: Enter and the keypad's Enter apply the typed size rounded to a whole one (a half to the even
// one), leaving the box applies a number and keeps the focus in the box for anything else.
#include "app/textboxwindowtest.h"
#include "app/xdisplay.h"

#include "support/testxserver.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextCursor>

#include <ostream>
#include <string>

namespace vl::test {
namespace {

constexpr xcb_keysym_t ControlKey = 0xffe3; // the left Ctrl
constexpr xcb_keysym_t Tab = 0xff09;
constexpr xcb_keysym_t KeypadEnter = 0xff8d;

struct TypedSize
{
    const char *name;
    const char *typed;
    xcb_keysym_t then;
    double size; // of the selected text afterwards; 8, the editor's, where nothing was applied
    bool focusStays;
};

const TypedSize typedSizes[] = {
    {"HalfDownToEvenThenReturn", "10.5", Return, 10, true},
    {"HalfUpToEvenThenKeypadEnter", "11.5", KeypadEnter, 12, true},
    {"NotInTheListThenTab", "14", Tab, 14, false},
    {"NotANumberThenTab", "abc", Tab, 8, true},
};

void PrintTo(const TypedSize &row, std::ostream *os)
{
    *os << row.name;
}

class FontSizeBoxTest : public TextBoxWindowTest, public ::testing::WithParamInterface<TypedSize>
{
protected:
    // The size of the text's second character.
    static double sizeOf(QTextEdit *box)
    {
        QTextCursor at(box->document());
        at.setPosition(2);
        const double size = at.charFormat().fontPointSize();
        return size > 0 ? size : box->document()->defaultFont().pointSizeF();
    }
};

TEST_P(FontSizeBoxTest, TheTypedSizeGoesToTheSelectionByTheBoxsOwnKeys)
{
    const TypedSize &row = GetParam();
    openAndCheck(documentBox, [&](QDialog &d, QWidget *w) {
        auto *box = qobject_cast<QTextEdit *>(w);
        auto *size = d.findChild<QComboBox *>(QStringLiteral("cbo"));
        ASSERT_TRUE(box && size);
        WindowInput::type(box, QStringLiteral("Kinderszenen"));
        box->selectAll();
        ASSERT_EQ(sizeOf(box), 8);
        XDisplay x;
        ASSERT_TRUE(x.waitForKeys(&d, box));

        // Clicked, its text selected with Ctrl+A, typed over.
        ASSERT_TRUE(x.click(size->lineEdit())) << "the window was not placed";
        ASSERT_TRUE(x.waitForKeys(&d, size)) << "the click did not give the box the keys";
        x.pressWith(ControlKey, 'a');
        for (const char c : std::string(row.typed))
            x.press(xcb_keysym_t(c));
        ASSERT_TRUE(QTest::qWaitFor([&] { return size->currentText() == QLatin1String(row.typed); }))
            << size->currentText().toStdString();
        ASSERT_EQ(sizeOf(box), 8) << "nothing applied while typing";

        QSignalSpy focusMoves(qApp, &QApplication::focusChanged);
        x.press(row.then);
        if (row.then == Tab) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return focusMoves.count() > 0; })) << "Tab did not leave the box";
        }
        if (row.size != 8) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return sizeOf(box) == row.size; })) << sizeOf(box);
        }
        if (row.focusStays) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return size->hasFocus(); }));
        }
        // A size applied late, the focus moved on late.
        QTest::qWait(200);
        EXPECT_EQ(sizeOf(box), row.size);
        EXPECT_EQ(size->hasFocus(), row.focusStays) << "the focus is on " << [] {
            QWidget *f = QApplication::focusWidget();
            return f ? f->objectName().toStdString() : std::string("nothing");
        }();
        EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("Kinderszenen")) << "the selection stays";
        if (row.focusStays) {
            // The box is left with a number, as the person corrects it.
            x.pressWith(ControlKey, 'a');
            x.press('9');
            x.press(Tab);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !size->hasFocus() && sizeOf(box) == 9; })) << sizeOf(box);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, FontSizeBoxTest, ::testing::ValuesIn(typedSizes),
                         [](const ::testing::TestParamInfo<TypedSize> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
