#include "attachmentsuitest.h"

#include "attachments/ui/frmrtb.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using namespace vl;

namespace {

class DocumentEditorTest : public test::AttachmentsUiTest
{
protected:
    static QAction *action(QDialog &d, const char *name) { return d.findChild<QAction *>(name); }
};

TEST_F(DocumentEditorTest, FormatKeysRunTheCommandsTheirMenusAndButtonsName)
{
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, "Doc"});
    editor.show();
    QTextEdit *box = editor.RTB();
    box->setFocus();
    QTest::keyClicks(box, "some words");
    const auto selectAll = [box] {
        box->selectAll();
        return box->textCursor();
    };
    const struct
    {
        Qt::Key key;
        const char *what;
        bool (*holds)(const QTextCursor &);
    } keys[] = {
        {Qt::Key_B, "bold", [](const QTextCursor &c) { return c.charFormat().fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, "italic", [](const QTextCursor &c) { return c.charFormat().fontItalic(); }},
        {Qt::Key_U, "underline", [](const QTextCursor &c) { return c.charFormat().fontUnderline(); }},
        {Qt::Key_E, "centre", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignHCenter; }},
        {Qt::Key_R, "right", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignRight; }},
        {Qt::Key_L, "left", [](const QTextCursor &c) { return c.blockFormat().alignment() == Qt::AlignLeft; }},
    };
    for (const auto &k : keys) {
        selectAll();
        QTest::keyClick(box, k.key, Qt::ControlModifier);
        EXPECT_EQ(box->toPlainText(), "some words") << k.what;
        EXPECT_TRUE(k.holds(selectAll())) << k.what;
    }
    // The same key again takes the attribute off; the toolbar button shows the state.
    selectAll();
    QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
    EXPECT_LT(selectAll().charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(action(editor, "Bold")->isChecked());
    EXPECT_TRUE(action(editor, "Italic")->isChecked());
    EXPECT_EQ(action(editor, "mnuEditAlignCenter")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    editor.hide();
}

TEST_F(DocumentEditorTest, TheToolbarUndoAndRedoFollowTheEditMenuWithoutOpeningIt)
{
    frmRTB editor(nullptr, RtbArgs{{}, {}, 0, false, "Doc"});
    editor.show();
    QTextEdit *box = editor.RTB();
    QAction *undo = action(editor, "Undo"), *redo = action(editor, "Redo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    QTest::keyClicks(box, "typed");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->isEnabled(), action(editor, "mnuEditUndo")->isEnabled());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_EQ(box->toPlainText(), "typed");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Opening the menu still names the step.
    auto *menu = editor.findChild<QMenu *>("mnuEdit");
    menu->popup(QPoint(0, 0));
    EXPECT_EQ(action(editor, "mnuEditUndo")->text(), "&Undo Typing");
    menu->hide();
    editor.hide();
}

} // namespace
