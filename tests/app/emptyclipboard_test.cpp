// A paste into a text box of the program on a real X server, where after a login, or once the program a person
// copied from has quit, nobody owns the clipboard or the selection: every paste key, the middle button and the
// context menu's Paste do nothing there and the program runs on (Qt 6.4 ended it); with text on the one they
// paste from they paste it.
#include "app/textboxwindowtest.h"

#include "platform/richtext/displayparagraphs.h"
#include "support/testxserver.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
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

// The clipboard's owner does not answer (a stopped program), or lists text and never sends it (a program that
// hangs once asked for the data): the editor asks it only where a person pastes, and there once, so the window
// waits out Qt's timeout once at most. Nothing else asks: neither the clipboard changing hands, nor a key, nor the
// steps of Undo that follow the Edit menu. The Paste button offered text at the load, from the program the person
// copied in before it stopped.
struct SilentPaste
{
    const char *name;
    SilentClipboardOwner::Answers answers;
    PasteInput input; // Qt::Key_unknown: the toolbar's Paste
};

using Answers = SilentClipboardOwner::Answers;
const PasteInput toolbarPaste = {"Toolbar", Qt::Key_unknown, {}, false};

const SilentPaste silentPastes[] = {
    {"Silent_CtrlV", Answers::Nothing, inputs[0]},    {"Silent_ShiftInsert", Answers::Nothing, inputs[1]},
    {"Silent_F18", Answers::Nothing, inputs[3]},      {"Silent_Toolbar", Answers::Nothing, toolbarPaste},
    {"ListsText_CtrlV", Answers::Formats, inputs[0]}, {"ListsText_ShiftInsert", Answers::Formats, inputs[1]},
    {"ListsText_F18", Answers::Formats, inputs[3]},   {"ListsText_Toolbar", Answers::Formats, toolbarPaste},
};

void PrintTo(const SilentPaste &row, std::ostream *os)
{
    *os << row.name;
}

// Half of Qt's clipboard timeout: a key that asked the owner would take all of it.
constexpr qint64 NoWaitMs = 2500;

class SilentClipboardPasteTest : public TextBoxWindowTest, public ::testing::WithParamInterface<SilentPaste>
{
protected:
    // The clipboard taken by an owner while the editor is open, once the program has seen it change hands.
    static std::unique_ptr<SilentClipboardOwner> takeClipboard(Answers answers = Answers::Nothing)
    {
        QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        auto owner = std::make_unique<SilentClipboardOwner>(answers);
        if (owner->holds()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; })) << "the change was not seen";
            QTest::qWait(100);
            EXPECT_EQ(owner->requests(), 0) << "the clipboard changing hands asked its new owner";
        }
        return owner;
    }

    // A letter typed as the keyboard gives it, with what the owner was asked meanwhile.
    static void typeLetter(QWidget *box, SilentClipboardOwner &owner)
    {
        const int asked = owner.requests();
        const QString before = textOf(box);
        QElapsedTimer clock;
        clock.start();
        WindowInput::type(box, QStringLiteral("x"));
        EXPECT_LT(clock.elapsed(), NoWaitMs);
        EXPECT_EQ(textOf(box).size(), before.size() + 1);
        EXPECT_EQ(owner.requests(), asked) << "a key asked the clipboard's owner";
    }
};

TEST_P(SilentClipboardPasteTest, APasteAsksOnceAndNothingElseAsks)
{
    const SilentPaste &row = GetParam();
    const QString file = programFile(QStringLiteral("notes.txt"));
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Notes on the Goldberg Variations");
    notes.close();
    std::optional<ForeignClipboardOwner> copiedFrom(std::in_place, QStringLiteral("Aria"), Holds::ClipboardOnly);
    ASSERT_TRUE(copiedFrom->holds());
    openAndCheck(documentBox, [&](QDialog &d, QWidget *box) {
        auto *toolbar = d.findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        QAction *paste = d.findChild<QAction *>(QStringLiteral("Paste"));
        ASSERT_TRUE(toolbar && paste);
        EXPECT_TRUE(paste->isEnabled()) << "the load found text to paste";
        copiedFrom.reset();
        ui->answerFiles({file});
        d.findChild<QAction *>(QStringLiteral("mnuFileOpen"))->trigger();
        const QString before = textOf(box);
        ASSERT_EQ(before, QStringLiteral("Notes on the Goldberg Variations"));
        // The paste is then the document's first change, whose Undo step sets the Edit menu again.
        ASSERT_FALSE(qobject_cast<QTextEdit *>(box)->document()->isUndoAvailable());
        const std::unique_ptr<SilentClipboardOwner> silent = takeClipboard(row.answers);
        SilentClipboardOwner &owner = *silent;
        ASSERT_TRUE(owner.holds());
        ASSERT_TRUE(paste->isEnabled()) << "Paste follows the clipboard only at the load and in the Edit menu";

        if (row.input.key == Qt::Key_unknown)
            WindowInput::click(toolbar->widgetForAction(paste));
        else
            give(row.input, box);
        EXPECT_EQ(owner.waits(), 1);
        EXPECT_EQ(textOf(box), before);

        typeLetter(box, owner);
        EXPECT_EQ(owner.waits(), 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Owners, SilentClipboardPasteTest, ::testing::ValuesIn(silentPastes),
                         [](const ::testing::TestParamInfo<SilentPaste> &row) { return std::string(row.param.name); });

// A fresh document: the first key, and the first Undo and Redo, make the steps that set the Edit menu and the
// toolbar; none of them asks an owner that does not answer.
TEST_F(SilentClipboardPasteTest, TheFirstKeysOfAFreshDocumentAskNobody)
{
    openAndCheck(documentBox, [&](QDialog &, QWidget *box) {
        const std::unique_ptr<SilentClipboardOwner> silent = takeClipboard();
        SilentClipboardOwner &owner = *silent;
        ASSERT_TRUE(owner.holds());
        typeLetter(box, owner);
        WindowInput::key(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(textOf(box).isEmpty());
        WindowInput::key(box, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(textOf(box), QStringLiteral("x"));
        typeLetter(box, owner);
        EXPECT_EQ(owner.requests(), 0);
    });
}

// A card that shows a document with a paragraph longer than a view lays out whole shows it in parts, and puts a
// copy of it on the clipboard again with the parts joined; another program's clipboard is left unasked.
TEST_F(SilentClipboardPasteTest, AnotherProgramTakingTheClipboardFromACardInPartsAsksNothing)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
    const qint32 cps = qint32(cn.lastInsertId());
    cn.exec(
        QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES ('Notes', ?, 'Cps', 1)"),
        {cps});
    {
        QFile f(DataFolders.Documents + QLatin1Char('/') + QString::number(cn.lastInsertId()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi " + QByteArray("Aria ").repeated(2000) + "\\par}");
    }
    OpenCard(cps, QStringLiteral("Cps"));
    QTest::qWait(20);
    pick(QStringLiteral("mnuShowDoc"));
    bool inParts = false;
    for (QTextEdit *shown : frame->findChildren<QTextEdit *>())
        for (QTextBlock b = shown->document()->begin(); b.isValid(); b = b.next())
            inParts = inParts || DisplayParagraphs::continuesPrevious(b);
    ASSERT_TRUE(inParts) << "the card shows the document whole";
    bool ran = false;
    modals->on(QStringLiteral("frmRTB"), [&](QDialog &d) {
        const std::unique_ptr<SilentClipboardOwner> silent = takeClipboard();
        SilentClipboardOwner &owner = *silent;
        ASSERT_TRUE(owner.holds());
        ran = true;
        WindowInput::closeBox(&d);
    });
    pick(QStringLiteral("mnuCardDocAdd"));
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vl::test
