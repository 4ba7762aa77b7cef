// A paste into a text box of the program on a real X server, where after a login, or once the program a person
// copied from has quit, nobody owns the clipboard or the selection: every paste key, the middle button and the
// context menu's Paste do nothing there and the program runs on (Qt 6.4 ended it); with text on the one they
// paste from they paste it. And a drop from another program that the document editor refuses leaves the text
// where it came from.
#include "app/programroadtest.h"

#include "attachments/ui/frmrtb.h"
#include "core/launchers.h"
#include "support/scriptedinteractive.h"
#include "support/testxserver.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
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

const PasteInput inputs[] = {
    {"CtrlV", Qt::Key_V, Qt::ControlModifier, false},
    {"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, false},
    {"CtrlShiftInsert", Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"F18", Qt::Key_F18, {}, false},
    {"MiddleButton", Qt::Key_unknown, {}, true},
};

QString textOf(QWidget *box)
{
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return rich->toPlainText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->toPlainText();
    return {};
}

QWidget *textArea(QWidget *box)
{
    return qobject_cast<QAbstractScrollArea *>(box)->viewport();
}

void give(const PasteInput &input, QWidget *box)
{
    if (input.key == Qt::Key_unknown) {
        // The text control pastes the selection where the button goes up: on the box's text area.
        WindowInput::click(textArea(box), Qt::MiddleButton);
    } else {
        WindowInput::key(box, input.key, input.mods);
    }
    QApplication::processEvents();
}

// Where the person pastes: the window as the program opens it, handed to the check with its text box.
struct PasteBox
{
    const char *name;
    const char *window; // the modal window that holds the box
    const char *box;
};

const PasteBox boxes[] = {
    {"Document", "frmRTB", "RTB"},
    {"WorkDescription", "frmRTB", "RTB"},
    {"BreakUpSource", "frmBreakUp", "TextA"},
    {"BreakUpResult", "frmBreakUp", "TextB"},
};

void PrintTo(const PasteBox &b, std::ostream *os)
{
    *os << b.name;
}

class TextBoxWindowTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The window of the box, opened through the main window's menus as a person opens it; check runs in it
    // with the box.
    void openAndCheck(const PasteBox &b, const std::function<void(QDialog &, QWidget *)> &check)
    {
        const QString name = QString::fromLatin1(b.name);
        bool ran = false;
        modals->on(QString::fromLatin1(b.window), [&](QDialog &d) {
            auto *box = d.findChild<QWidget *>(QString::fromLatin1(b.box));
            ASSERT_TRUE(box);
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            check(d, box);
            ran = true;
            ui->answerMessage(MsgResult::No); // what was pasted is not kept
            WindowInput::closeBox(&d);
        });
        if (name == QLatin1String("Document") || name == QLatin1String("WorkDescription")) {
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
            OpenCard(qint32(cn.lastInsertId()), QStringLiteral("Cps"));
            QTest::qWait(20);
        }
        if (name == QLatin1String("Document")) {
            pick(QStringLiteral("mnuShowDoc"));
            pick(QStringLiteral("mnuCardDocAdd"));
        } else if (name == QLatin1String("WorkDescription")) {
            modals->on(QStringLiteral("frmNewComposition"), [](QDialog &d) {
                // A work that is stored shows its other tabs.
                WindowInput::typeInto(d, QStringLiteral("txtArr(0)"), QStringLiteral("Goldberg Variations"));
                WindowInput::clickButton(d, QStringLiteral("cmdSave"));
                auto *tabs = d.findChild<QTabBar *>(QStringLiteral("TS"));
                ASSERT_TRUE(tabs);
                WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // Description
                WindowInput::clickButton(d, QStringLiteral("cmdDescrNew"));
                WindowInput::closeBox(&d);
            });
            pick(QStringLiteral("mnuShowComp"));
            pick(QStringLiteral("mnuCardCompManageAdd"));
        } else {
            const QString source = programFile(QStringLiteral("genres.txt"));
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Opera; Lied;;Symphony ;");
            f.close();
            pick(QStringLiteral("mnuToolsImport"));
            QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
            ASSERT_TRUE(sub);
            QWidget *wiz = sub->widget();
            wiz->findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(4); // genres
            ui->answerFiles({source});
            WindowInput::clickButton(*wiz, QStringLiteral("cmdFile"));
            WindowInput::clickButton(*wiz, QStringLiteral("cmdBreakUp"));
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }
};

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

class ForeignDropTest : public TextBoxWindowTest
{};

// A word dragged out of a text box of another program onto a paragraph of the document: taken while the
// paragraph stays within the editor's limit, and refused over it, where the other program must learn that
// nothing took the word, or it takes it out of its box.
TEST_F(ForeignDropTest, ARefusedDropLeavesTheTextWithTheProgramItCameFrom)
{
    const QString paragraph = QStringLiteral("Opening words of the document");
    const QString word = QStringLiteral("dragged");
    const auto restore = qScopeGuard([] { frmRTB::setParagraphLimitForTests(0); });
    openAndCheck(boxes[0], [&](QDialog &d, QWidget *box) {
        WindowInput::type(box, paragraph);
        ASSERT_EQ(textOf(box), paragraph);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QWidget *area = textArea(box);
        const QPoint onParagraph = area->mapToGlobal(area->rect().center());

        frmRTB::setParagraphLimitForTests(paragraph.size() + word.size() - 1);
        {
            ForeignTextDrag refused(word, onParagraph);
            EXPECT_EQ(refused.action(), Qt::IgnoreAction);
            QTest::qWait(100); // what a late drop would put in
            EXPECT_EQ(textOf(box), paragraph);
        }
        frmRTB::setParagraphLimitForTests(paragraph.size() + word.size());
        ForeignTextDrag taken(word, onParagraph);
        EXPECT_EQ(taken.action(), Qt::MoveAction);
        EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(box).contains(word); })) << textOf(box).toStdString();
        EXPECT_EQ(textOf(box).size(), paragraph.size() + word.size());
    });
}

} // namespace
} // namespace vl::test
