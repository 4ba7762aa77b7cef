// A paste into a text box of the program on a real X server, where after a login, or once the program a person
// copied from has quit, nobody owns the clipboard or the selection: every paste key, the middle button and the
// context menu's Paste do nothing there and the program runs on (Qt 6.4 ended it); with text on the one they
// paste from they paste it.
#include "app/textboxwindowtest.h"

#include "support/testxserver.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

using Holds = ForeignClipboardOwner::Holds;

// A way to paste and where Qt takes the text from for it: the clipboard, or on X the selection.
struct PasteInput
{
    const char *name;
    Qt::Key key; // Qt::Key_unknown: the middle button
    Qt::KeyboardModifiers mods;
    bool fromSelection;
};

const PasteBox boxes[] = {
    documentBox,
    workDescriptionBox,
    {"BreakUpSource", "frmBreakUp", "TextA"},
    {"BreakUpResult", "frmBreakUp", "TextB"},
};

const PasteInput inputs[] = {
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, false},
    {"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, false},
    {"CtrlShiftInsert", Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"F18", Qt::Key_F18, {}, false},
    {"MiddleButton", Qt::Key_unknown, {}, true},
};

void give(const PasteInput &input, QWidget *box)
{
    if (input.key == Qt::Key_unknown) {
        // The text control pastes the selection where the button goes up: on the box's text area.
        WindowInput::click(qobject_cast<QAbstractScrollArea *>(box)->viewport(), Qt::MiddleButton);
    } else {
        WindowInput::key(box, input.key, input.mods);
    }
    QApplication::processEvents();
}

class EmptyClipboardTest : public TextBoxWindowTest,
                           public ::testing::WithParamInterface<std::tuple<PasteBox, PasteInput>>
{};

TEST_P(EmptyClipboardTest, PastesOnlyWhatAnotherProgramHoldsWhereTheInputTakesItFrom)
{
    const PasteBox &where = std::get<0>(GetParam());
    const PasteInput &input = std::get<1>(GetParam());
    const QString pasted = QStringLiteral("Copied in another program");
    openAndCheck(where, [&](QDialog &, QWidget *box) {
        const QString first = textOf(box);
        give(input, box);
        EXPECT_EQ(textOf(box), first) << "nobody owns the clipboard or the selection: nothing to paste";
        for (const Holds holds : {Holds::Both, Holds::ClipboardOnly, Holds::SelectionOnly}) {
            SCOPED_TRACE(int(holds));
            const bool held = holds == Holds::Both || (holds == Holds::SelectionOnly) == input.fromSelection;
            const QString before = textOf(box);
            {
                ForeignClipboardOwner owner(pasted, holds);
                ASSERT_TRUE(owner.holds());
                give(input, box);
                EXPECT_EQ(textOf(box).count(pasted), before.count(pasted) + (held ? 1 : 0))
                    << textOf(box).toStdString();
            }
            // The owner has quit: the clipboard and the selection are empty again.
            const QString after = textOf(box);
            give(input, box);
            EXPECT_EQ(textOf(box), after);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(TextBoxes, EmptyClipboardTest,
                         ::testing::Combine(::testing::ValuesIn(boxes), ::testing::ValuesIn(inputs)),
                         [](const ::testing::TestParamInfo<std::tuple<PasteBox, PasteInput>> &row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

class ContextMenuPasteTest : public TextBoxWindowTest, public ::testing::WithParamInterface<PasteBox>
{};

// The menu offers Paste while another program holds text; that program quits before Paste is clicked.
TEST_P(ContextMenuPasteTest, PasteClickedAfterTheOwnerQuitPutsInNothing)
{
    openAndCheck(GetParam(), [&](QDialog &, QWidget *box) {
        const QString before = textOf(box);
        std::optional<ForeignClipboardOwner> owner(std::in_place, QStringLiteral("Copied in another program"));
        ASSERT_TRUE(owner->holds());
        bool offered = false, clicked = false;
        std::function<void()> pickPaste = [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(10, pickPaste);
                return;
            }
            for (QAction *a : menu->actions())
                if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste"))) {
                    offered = a->isEnabled();
                    owner.reset();
                    WindowInput::click(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    break;
                }
            clicked = true;
        };
        QTimer::singleShot(0, pickPaste);
        WindowInput::click(textArea(box), Qt::RightButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked; }));
        EXPECT_TRUE(offered) << "the menu offered no Paste while the other program held text";
        if (auto *menu = QApplication::activePopupWidget())
            menu->close();
        QApplication::processEvents();
        EXPECT_EQ(textOf(box), before);
    });
}

INSTANTIATE_TEST_SUITE_P(TextBoxes, ContextMenuPasteTest, ::testing::ValuesIn(boxes),
                         [](const ::testing::TestParamInfo<PasteBox> &row) { return std::string(row.param.name); });

// A paste from a program that owns the clipboard but does not answer (stopped): the editor asks it once, so the
// window waits out Qt's timeout once, then goes on with nothing pasted. The paste is the document's first change,
// whose Undo step sets the Edit menu again.
class SilentClipboardPasteTest : public TextBoxWindowTest, public ::testing::WithParamInterface<PasteInput>
{};

TEST_P(SilentClipboardPasteTest, APasteAsksAnOwnerThatDoesNotAnswerOnce)
{
    const PasteInput &input = GetParam();
    const QString file = programFile(QStringLiteral("notes.txt"));
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Notes on the Goldberg Variations");
    notes.close();
    openAndCheck(documentBox, [&](QDialog &d, QWidget *box) {
        ui->answerFiles({file});
        d.findChild<QAction *>(QStringLiteral("mnuFileOpen"))->trigger();
        const QString before = textOf(box);
        ASSERT_EQ(before, QStringLiteral("Notes on the Goldberg Variations"));
        ASSERT_FALSE(qobject_cast<QTextEdit *>(box)->document()->isUndoAvailable());
        SilentClipboardOwner owner;
        ASSERT_TRUE(owner.holds());
        // The editor follows the clipboard's change, and asks the new owner once for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.requests() > 0; }, 15000));
        QTest::qWait(100);
        const int asked = owner.requests();
        give(input, box);
        EXPECT_EQ(owner.requests(), asked + 1);
        EXPECT_EQ(textOf(box), before);
    });
}

INSTANTIATE_TEST_SUITE_P(TextBoxes, SilentClipboardPasteTest, ::testing::Values(inputs[0], inputs[1], inputs[3]),
                         [](const ::testing::TestParamInfo<PasteInput> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
