// The Card menu, the card's popup, the document editor's opening and menus, the label editor's picture paste and
// the line edits' menus and paste keys on a real X server while another program holds the clipboard and does not
// answer (stopped, or hung once asked for the data): each asks it once at most, so the window waits out Qt's
// clipboard timeout once at most, and the menus decide from the formats it listed.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "core/launchers.h"
#include "support/testxserver.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

using Answers = SilentClipboardOwner::Answers;

struct SilentOwner
{
    const char *name;
    Answers answers;
};

const SilentOwner silentOwners[] = {
    {"Silent", Answers::Nothing},
    {"ListsText", Answers::Formats},
    {"ListsAPicture", Answers::PictureFormats},
    {"ListsFiles", Answers::FileFormats},
};

void PrintTo(const SilentOwner &row, std::ostream *os)
{
    *os << row.name;
}

// A button of the pointer pressed and let go where the pointer is, as XDisplay does the left one (2 the middle
// one, 3 the right).
void clickButton(XDisplay &x, uint8_t button)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    for (const uint8_t type : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)})
        xcb_test_fake_input(c, type, button, XCB_CURRENT_TIME, x.root(), 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

void rightClick(XDisplay &x)
{
    clickButton(x, 3);
}

// The pointer moved over the point of the control, where the X server has its window now; false while the
// window is not shown.
bool pointerOver(XDisplay &x, QWidget *w, QPoint at)
{
    const std::optional<QPoint> p = x.onScreen(w, at);
    if (p)
        x.pointerTo(p->x(), p->y());
    return p.has_value();
}

constexpr xcb_keysym_t ControlKey = 0xffe3;
constexpr xcb_keysym_t ShiftKey = 0xffe1;
constexpr xcb_keysym_t InsertKey = 0xff63;
constexpr xcb_keysym_t EndKey = 0xff57;
constexpr xcb_keysym_t LetterA = 'a';
constexpr xcb_keysym_t LetterV = 'v';
constexpr xcb_keysym_t LetterX = 'x';

// One of Qt's clipboard timeouts (5 s) and a half: what a line edit asking the owner once stays under, where Qt's
// own asks take two or three.
constexpr int OneTimeoutMs = 7500;

// A paste key as the keyboard gives it: the key pressed while a modifier is held.
struct PasteKey
{
    const char *name;
    xcb_keysym_t modifier;
    xcb_keysym_t key;
};

const PasteKey pasteKeys[] = {{"CtrlV", ControlKey, LetterV}, {"ShiftInsert", ShiftKey, InsertKey}};

// The selection's pastes: Ctrl+Shift+Insert, and the middle button over the box past the end of its text.
enum class SelectionPaste { CtrlShiftInsert, MiddleButton };

class ProgramOnXTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    // A composer's card showing the panel (its documents unless told), the main window active.
    void openCard(const QString &show = QStringLiteral("mnuShowDoc"))
    {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
        OpenCard(qint32(cn.lastInsertId()), QStringLiteral("Cps"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }))
            << "the card is not the active window";
        pick(show);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        ASSERT_TRUE(x.waitForKeys(frame)) << "the main window does not have the keys";
    }

    QMenu *menu(const char *name) { return frame->findChild<QMenu *>(QString::fromLatin1(name)); }

    // Manage > Labels > Add new, "Erato" typed in the label's name box: the check runs in the editor with the box.
    void inLabelNameBox(const std::function<void(QDialog &, QLineEdit *)> &check)
    {
        bool ran = false;
        modals->on(QStringLiteral("frmNewLabel"), [&](QDialog &editor) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
            WindowInput::typeInto(editor, QStringLiteral("txtArr(0)"), QStringLiteral("Erato"));
            auto *name = editor.findChild<QLineEdit *>(QStringLiteral("txtArr(0)"));
            ASSERT_TRUE(name);
            check(editor, name);
            ran = true;
            editor.reject();
        });
        pickNewLabel();
        EXPECT_TRUE(ran) << "the label editor did not open";
    }

    // The box clicked in its window, which then has the keys (in the control that takes them for the box) with
    // the caret at the end of the box's text.
    void focus(QWidget *window, QLineEdit *box, QWidget *keysTo = nullptr)
    {
        ASSERT_TRUE(x.click(box)) << "the window was not placed";
        ASSERT_TRUE(x.waitForKeys(window, keysTo ? keysTo : box)) << "the box does not have the keys";
        x.press(EndKey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->cursorPosition() == box->text().size(); }));
    }

    // The box's right-click menu, once it is shown on the screen; null when it is not shown. A second right click
    // at the same point soon after the first is a double click.
    QMenu *rightClickMenu(QLineEdit *box, QPoint at = {})
    {
        if (!pointerOver(x, box, at.isNull() ? box->rect().center() : at))
            return nullptr;
        rightClick(x);
        QMenu *shown = nullptr;
        const bool mapped = QTest::qWaitFor(
            [&] {
                shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return shown && x.isMapped(xcb_window_t(shown->winId()));
            },
            20000);
        return mapped ? shown : nullptr;
    }

    static QAction *pasteOf(QMenu *menu)
    {
        for (QAction *a : menu->actions())
            if (a->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Paste")))
                return a;
        return nullptr;
    }

    void closeMenu(QMenu *shown)
    {
        const QPointer<QMenu> menu(shown);
        x.press(Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu || !menu->isVisible(); }, 20000));
    }

    // A paste key and then a letter, once the letter is in the box.
    bool pasteThenType(QLineEdit *box, const PasteKey &key, const QString &pasted)
    {
        const QString expected = box->text() + pasted + QLatin1Char('x');
        x.pressWith(key.modifier, key.key);
        x.press(LetterX);
        return QTest::qWaitFor([&] { return box->text() == expected; }, 20000);
    }

    // The selection pasted, the caret at the end of the box's text, and then a letter, once the letter is in the box.
    bool pasteSelectionThenType(QLineEdit *box, SelectionPaste way, const QString &pasted)
    {
        const QString expected = box->text() + pasted + QLatin1Char('x');
        if (way == SelectionPaste::CtrlShiftInsert) {
            x.key(ControlKey, true);
            x.pressWith(ShiftKey, InsertKey);
            x.key(ControlKey, false);
        } else {
            if (!pointerOver(x, box, QPoint(box->width() - 4, box->height() / 2)))
                return false;
            clickButton(x, 2);
        }
        x.press(LetterX);
        return QTest::qWaitFor([&] { return box->text() == expected; }, 20000);
    }

    XDisplay x;
};

class SilentClipboardMenusTest : public ProgramOnXTest, public ::testing::WithParamInterface<SilentOwner>
{
protected:
    std::unique_ptr<SilentClipboardOwner> takeClipboard()
    {
        const QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::changed);
        auto owner = std::make_unique<SilentClipboardOwner>(GetParam().answers);
        EXPECT_TRUE(owner->holds());
        // The program has the X server's notes that the clipboard and the selection changed hands: until then it
        // may still answer from the formats an earlier owner listed.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return changes.contains(QVariantList{QVariant::fromValue(QClipboard::Clipboard)})
                && changes.contains(QVariantList{QVariant::fromValue(QClipboard::Selection)});
        })) << "the program did not learn of the new owner";
        return owner;
    }

    // The box's right-click menu, Ctrl+V, Shift+Insert, Ctrl+Shift+Insert and the middle button each wait out the
    // owner's timeout once at most, seen as the person sees it: the menu on the screen, a letter typed after the
    // paste in the box. The menu offers Paste where the owner lists text, and asks for no data; nothing is
    // pasted; keys ask nothing.
    void checkLineEdit(QWidget *window, QLineEdit *box, QWidget *keysTo = nullptr)
    {
        focus(window, box, keysTo);
        const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
        {
            const int before = owner->waits();
            const QDeadlineTimer deadline(OneTimeoutMs);
            QMenu *shown = rightClickMenu(box);
            ASSERT_TRUE(shown) << "the menu was not shown";
            EXPECT_FALSE(deadline.hasExpired()) << "the menu waited longer than one clipboard timeout";
            EXPECT_LE(owner->waits() - before, 1);
            EXPECT_EQ(owner->dataRequests(), 0) << "the menu asked for data";
            QAction *paste = pasteOf(shown);
            ASSERT_TRUE(paste);
            EXPECT_EQ(paste->isEnabled(), GetParam().answers == Answers::Formats);
            closeMenu(shown);
        }
        for (const PasteKey &key : pasteKeys) {
            SCOPED_TRACE(key.name);
            const int before = owner->waits();
            const QDeadlineTimer deadline(OneTimeoutMs);
            EXPECT_TRUE(pasteThenType(box, key, {})) << box->text().toStdString();
            EXPECT_FALSE(deadline.hasExpired()) << "the paste waited longer than one clipboard timeout";
            EXPECT_LE(owner->waits() - before, 1);
        }
        for (const SelectionPaste way : {SelectionPaste::CtrlShiftInsert, SelectionPaste::MiddleButton}) {
            SCOPED_TRACE(way == SelectionPaste::CtrlShiftInsert ? "CtrlShiftInsert" : "MiddleButton");
            const int before = owner->waits();
            const QDeadlineTimer deadline(OneTimeoutMs);
            EXPECT_TRUE(pasteSelectionThenType(box, way, {})) << box->text().toStdString();
            EXPECT_FALSE(deadline.hasExpired()) << "the paste waited longer than one clipboard timeout";
            EXPECT_LE(owner->waits() - before, 1);
        }
        const int asked = owner->requests();
        const QString typed = box->text() + QLatin1Char('x');
        x.press(LetterX);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == typed; }));
        EXPECT_EQ(owner->requests(), asked) << "a key asked the clipboard's owner";
    }
};

TEST_P(SilentClipboardMenusTest, TheCardMenuAndItsSubmenuAskTheOwnerOnceAtMost)
{
    openCard();
    QMenu *card = menu("mnuCard");
    QMenu *docs = menu("mnuCardDocMenu");
    ASSERT_TRUE(card && docs);
    const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const int before = owner->waits();
        QMenuBar *bar = frame->menuBar();
        ASSERT_TRUE(x.click(bar, bar->actionGeometry(card->menuAction()).center())) << "the window was not placed";
        ASSERT_TRUE(QTest::qWaitFor([&] { return card->isVisible(); }, 20000)) << "the Card menu did not open";
        // Down into the documents' sub-menu, as the pointer opens it, once the menu is on the screen.
        ASSERT_TRUE(docs->menuAction()->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return pointerOver(x, card, card->actionGeometry(docs->menuAction()).center());
        })) << "the Card menu is not on the screen";
        EXPECT_TRUE(QTest::qWaitFor([&] { return docs->isVisible(); }, 20000)) << "the sub-menu did not open";
        EXPECT_LE(owner->waits() - before, 1);
        EXPECT_EQ(owner->dataRequests(), 0) << "the enabling asked for data";
        EXPECT_EQ(frame->findChild<QAction *>(QStringLiteral("mnuCardImagesAddClip"))->isEnabled(),
                  GetParam().answers == Answers::PictureFormats);
        x.press(Escape);
        x.press(Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !card->isVisible(); }, 20000));
    }
}

// Another program holds text on the clipboard and answers: Ctrl+V, Shift+Insert and the menu's Paste put it in at
// the caret or over the selection, and Ctrl+Shift+Insert pastes the selection, which nobody holds. While nobody
// holds the clipboard the menu offers no Paste.
TEST_F(ProgramOnXTest, TheLabelNameBoxPastesTheClipboardsText)
{
    const QString aria = QStringLiteral("Aria");
    inLabelNameBox([&](QDialog &editor, QLineEdit *name) {
        focus(&editor, name);
        QMenu *shown = rightClickMenu(name);
        ASSERT_TRUE(shown && pasteOf(shown)) << "the menu was not shown";
        EXPECT_FALSE(pasteOf(shown)->isEnabled()) << "nobody holds the clipboard";
        closeMenu(shown);

        const ForeignClipboardOwner owner(aria, ForeignClipboardOwner::Holds::ClipboardOnly);
        ASSERT_TRUE(owner.holds());
        for (const PasteKey &key : pasteKeys) {
            SCOPED_TRACE(key.name);
            EXPECT_TRUE(pasteThenType(name, key, aria)) << name->text().toStdString();
        }
        {
            const QString expected = name->text() + QLatin1Char('x');
            x.key(ControlKey, true);
            x.pressWith(ShiftKey, InsertKey);
            x.key(ControlKey, false);
            x.press(LetterX);
            EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == expected; })) << name->text().toStdString();
        }
        shown = rightClickMenu(name, QPoint(name->width() / 4, name->height() / 2));
        ASSERT_TRUE(shown && pasteOf(shown)) << "the menu was not shown";
        QAction *paste = pasteOf(shown);
        ASSERT_TRUE(paste->isEnabled());
        const QString expected = name->text() + aria;
        const std::optional<QPoint> onPaste = x.onScreen(shown, shown->actionGeometry(paste).center());
        ASSERT_TRUE(onPaste);
        x.heldClickAt(*onPaste);
        EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == expected; })) << name->text().toStdString();

        x.pressWith(ControlKey, LetterA);
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->selectedText() == expected; }));
        x.pressWith(ControlKey, LetterV);
        EXPECT_TRUE(QTest::qWaitFor([&] { return name->text() == aria; })) << name->text().toStdString();
    });
}

// Opened twice at the same spot: the second right click, soon after the first, reaches the program as a double
// click and opens the popup as well.
TEST_P(SilentClipboardMenusTest, TheCardsPopupAsksTheOwnerOnceAtMost)
{
    openCard();
    auto *text = frame->findChild<QTextBrowser *>(QStringLiteral("VBARTB1"));
    ASSERT_TRUE(text && text->isVisible());
    QMenu *docs = menu("mnuCardDocMenu");
    ASSERT_TRUE(docs);
    const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
    ASSERT_TRUE(x.waitUntilPlaced(frame)) << "the window was not placed";
    ASSERT_TRUE(pointerOver(x, text->viewport(), text->viewport()->rect().center()));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        const int before = owner->waits();
        // The popup runs a loop of its own: it is looked for, and closed, from a timer.
        bool shown = false;
        int asked = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (shown || QApplication::activePopupWidget() != docs)
                return;
            shown = true;
            asked = owner->waits() - before;
            x.press(Escape);
        });
        watch.start(50);
        rightClick(x);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown && !docs->isVisible(); }, 20000)) << "the popup did not open";
        EXPECT_LE(asked, 1);
        EXPECT_GE(asked, 0);
    }
    EXPECT_EQ(owner->dataRequests(), 0) << "the enabling asked for data";
}

// Card > Media > "From clipboard": offered where the owner lists copied files, without asking for them; the
// import then asks for the list once, and with nothing sent imports nothing and says nothing.
TEST_P(SilentClipboardMenusTest, TheMediaPasteAsksTheOwnerOnceAtMost)
{
    openCard(QStringLiteral("mnuShowMedia"));
    const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
    QAction *paste = frame->findChild<QAction *>(QStringLiteral("mnuCardMediaAddPaste"));
    ASSERT_TRUE(paste);
    WindowInput::openMenusOf(paste);
    EXPECT_LE(owner->waits(), 1);
    EXPECT_EQ(owner->dataRequests(), 0) << "the enabling asked for data";
    const bool files = GetParam().answers == Answers::FileFormats;
    ASSERT_EQ(paste->isEnabled(), files);
    if (!files)
        return;
    const qsizetype messages = ui->messages().size();
    paste->trigger();
    EXPECT_EQ(owner->waits(), 1);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Media")).toInt(), 0);
    EXPECT_EQ(ui->messages().size(), messages);
}

// Manage > Labels > Add new: "Paste image" with the clipboard of an owner that does not answer, or lists a
// picture it never sends, changes nothing and says nothing.
TEST_P(SilentClipboardMenusTest, TheLabelEditorsPicturePasteAsksTheOwnerOnceAtMost)
{
    bool ran = false;
    modals->on(QStringLiteral("frmNewLabel"), [&](QDialog &editor) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        WindowInput::typeInto(editor, QStringLiteral("txtArr(0)"), QStringLiteral("Erato"));
        auto *save = editor.findChild<QPushButton *>(QStringLiteral("cmdArr(3)"));
        auto *paste = editor.findChild<QPushButton *>(QStringLiteral("cmdArr(1)"));
        auto *preview = editor.findChild<QLabel *>(QStringLiteral("imgLabel"));
        ASSERT_TRUE(save && paste && preview);
        const bool saveBefore = save->isEnabled();
        const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
        const qsizetype messages = ui->messages().size();
        ASSERT_TRUE(x.click(paste)) << "the window was not placed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return owner->requests() > 0; }, 20000)) << "the paste asked nothing";
        QTest::qWait(200); // what a further ask would start
        const Answers answers = GetParam().answers;
        EXPECT_EQ(owner->waits(), answers == Answers::Nothing || answers == Answers::PictureFormats ? 1 : 0);
        EXPECT_LE(owner->requests(), 2);
        EXPECT_TRUE(preview->pixmap().isNull());
        EXPECT_EQ(save->isEnabled(), saveBefore);
        EXPECT_EQ(ui->messages().size(), messages);
        ran = true;
        editor.reject();
    });
    pickNewLabel();
    EXPECT_TRUE(ran) << "the label editor did not open";
}

// The document editor opened from a card's documents, its Edit menu opened from its menu bar and again as the
// box's right-click menu: each sets Paste from one ask of the owner at most, and asks for no data.
TEST_P(SilentClipboardMenusTest, TheDocumentEditorsOpeningAndItsMenusAskTheOwnerOnceAtMost)
{
    openCard();
    const std::unique_ptr<SilentClipboardOwner> owner = takeClipboard();
    // A URL list pastes as the text of its addresses, as into Qt's own text boxes.
    const bool text = GetParam().answers == Answers::Formats || GetParam().answers == Answers::FileFormats;
    QAction *add = frame->findChild<QAction *>(QStringLiteral("mnuCardDocAdd"));
    ASSERT_TRUE(add);
    WindowInput::openMenusOf(add);
    ASSERT_TRUE(add->isEnabled());
    const int beforeOpening = owner->waits();
    bool ran = false;
    modals->on(QStringLiteral("frmRTB"), [&](QDialog &d) {
        EXPECT_LE(owner->waits() - beforeOpening, 1) << "the opening";
        auto *bar = d.findChild<QMenuBar *>();
        auto *edit = d.findChild<QMenu *>(QStringLiteral("mnuEdit"));
        auto *box = d.findChild<QTextEdit *>(QStringLiteral("RTB"));
        QAction *paste = d.findChild<QAction *>(QStringLiteral("mnuEditPaste"));
        ASSERT_TRUE(bar && edit && box && paste);
        EXPECT_EQ(paste->isEnabled(), text) << "the opening";

        int before = owner->waits();
        ASSERT_TRUE(x.click(bar, bar->actionGeometry(edit->menuAction()).center())) << "the window was not placed";
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 20000)) << "the Edit menu did not open";
        EXPECT_LE(owner->waits() - before, 1) << "the Edit menu";
        EXPECT_EQ(paste->isEnabled(), text) << "the Edit menu";
        x.press(Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 20000));

        before = owner->waits();
        ASSERT_TRUE(pointerOver(x, box->viewport(), box->viewport()->rect().center()));
        rightClick(x);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 20000)) << "the right-click menu did not open";
        EXPECT_LE(owner->waits() - before, 1) << "the right-click menu";
        EXPECT_EQ(paste->isEnabled(), text) << "the right-click menu";
        x.press(Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 20000));
        EXPECT_EQ(owner->dataRequests(), 0) << "the enabling asked for data";
        ran = true;
        WindowInput::closeBox(&d);
    });
    add->trigger();
    EXPECT_TRUE(ran) << "the document editor did not open";
}

// Manage > Labels > Add new: the label's name box.
TEST_P(SilentClipboardMenusTest, TheLabelNameBoxsMenuAndPasteKeysAskTheOwnerOnceAtMost)
{
    inLabelNameBox([&](QDialog &editor, QLineEdit *name) { checkLineEdit(&editor, name); });
}

// File > New composer: the composer's Last name.
TEST_P(SilentClipboardMenusTest, TheComposersLastNameAsksTheOwnerOnceAtMost)
{
    bool ran = false;
    modals->on(QStringLiteral("frmNewCps_Pfr"), [&](QDialog &editor) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        auto *last = editor.findChild<QLineEdit *>(QStringLiteral("txtArr(0)"));
        ASSERT_TRUE(last);
        checkLineEdit(&editor, last);
        ran = true;
        editor.reject();
    });
    pick(QStringLiteral("mnuFileCps"));
    EXPECT_TRUE(ran) << "the editor did not open";
}

// Card > Images > Add new image > From file: the name box of Qt's file dialog, which the program shows.
TEST_P(SilentClipboardMenusTest, AFileDialogsNameBoxAsksTheOwnerOnceAtMost)
{
    openCard();
    inFileDialogsNameBox([&](QDialog &dialog, QLineEdit *name) { checkLineEdit(&dialog, name); });
}

// The main window's Find box over the composers' list.
TEST_P(SilentClipboardMenusTest, TheFindBoxsMenuAndPasteKeysAskTheOwnerOnceAtMost)
{
    inFind([&](QWidget &, QLineEdit *find) { checkLineEdit(frame, find); });
}

// The document editor's size box, an editable combo box, which hands its keys and right clicks to its line edit.
TEST_P(SilentClipboardMenusTest, TheDocumentEditorsSizeBoxsMenuAndPasteKeysAskTheOwnerOnceAtMost)
{
    openCard();
    QAction *add = frame->findChild<QAction *>(QStringLiteral("mnuCardDocAdd"));
    ASSERT_TRUE(add);
    WindowInput::openMenusOf(add);
    bool ran = false;
    modals->on(QStringLiteral("frmRTB"), [&](QDialog &d) {
        auto *size = d.findChild<QComboBox *>(QStringLiteral("cbo"));
        ASSERT_TRUE(size && size->lineEdit());
        checkLineEdit(&d, size->lineEdit(), size);
        ran = true;
        WindowInput::closeBox(&d);
    });
    add->trigger();
    EXPECT_TRUE(ran) << "the document editor did not open";
}

INSTANTIATE_TEST_SUITE_P(Owners, SilentClipboardMenusTest, ::testing::ValuesIn(silentOwners),
                         [](const ::testing::TestParamInfo<SilentOwner> &row) { return std::string(row.param.name); });

} // namespace
} // namespace vl::test
