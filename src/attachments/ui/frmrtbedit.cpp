/*
 * Carries out the editor's Undo, Redo, Cut, Copy, Paste and Clear, whether they come from a key
 * caught in the event filter or from a direct call. Commands that change the text first check that
 * the document is editable, and Cut, Paste and Clear note their kind in m_pendingKind before the
 * change. Two lists of kinds are moved along with the document's own undo and redo steps, so that
 * the menu can name the step. UpdateItems asks the clipboard and stores the answer, and
 * followEditMenu sets menu and toolbar from that stored answer and the document's state.
 */
#include "attachments/ui/frmrtb.h"

#include "attachments/ui/insertedparagraphs.h"
#include "core/ui/textboxes.h"
#include "platform/desktop/iinteractive.h"
#include "winutil/clipboardfiles.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace vl {

QString frmRTB::UndoName(int kind)
{
    // A kind outside 0 to 5 gives an empty string.
    switch (kind) {
    case LastAction:
        return QStringLiteral("Last Action");
    case Typing:
        return QStringLiteral("Typing");
    case Delete:
        return QStringLiteral("Delete");
    case DragDrop:
        return QStringLiteral("Drag Drop");
    case CutKind:
        return QStringLiteral("Cut");
    case PasteKind:
        return QStringLiteral("Paste");
    default:
        return QString();
    }
}

int frmRTB::UndoType() const
{
    // The last entry is the step Undo would take back. With no kind recorded the menu falls back
    // to "Undo Last Action".
    return m_undoKinds.isEmpty() ? LastAction : m_undoKinds.last();
}

int frmRTB::RedoType() const
{
    return m_redoKinds.isEmpty() ? LastAction : m_redoKinds.last();
}

bool frmRTB::CanPaste() const
{
    // One ask of the clipboard's owner: Qt's own test reads the text as well, in two formats, and an owner that
    // lists text and never sends it kept the window waiting out two timeouts.
    return isEditable() && OffersText(ClipboardFormats(), m_rtb->acceptRichText());
}

bool frmRTB::CanCopy() const
{
    // Does not ask isEditable, so text can still be copied out of a document shown read-only.
    return m_rtb->textCursor().hasSelection();
}

bool frmRTB::CanUndo() const
{
    return isEditable() && m_rtb->document()->isUndoAvailable();
}

bool frmRTB::CanRedo() const
{
    return isEditable() && m_rtb->document()->isRedoAvailable();
}

void frmRTB::Undo()
{
    if (!CanUndo())
        return;
    m_rtb->document()->undo();
    // The kind moves over with its step: with undo kinds 1, 5 and no redo kinds, one Undo leaves 1
    // and 5, so the menu offers "Undo Typing" and "Redo Paste". takeLast needs a list that is not
    // empty, hence the test.
    if (!m_undoKinds.isEmpty())
        m_redoKinds << m_undoKinds.takeLast();
    // A format taken back moves no caret: the buttons and the size box would show the format undone, and leaving
    // the box would apply its size again.
    selectionChanged();
}

void frmRTB::Redo()
{
    if (!CanRedo())
        return;
    m_loading = true; // a redo adds no step of its own
    m_rtb->document()->redo();
    m_loading = false;
    SetModified(true);
    if (!m_redoKinds.isEmpty())
        m_undoKinds << m_redoKinds.takeLast();
    selectionChanged();
}

void frmRTB::Cut()
{
    if (!isEditable())
        return;
    // Set before the cut, because the text changes inside the call.
    m_pendingKind = CutKind;
    m_rtb->cut();
}

void frmRTB::Copy()
{
    m_rtb->copy();
}

void frmRTB::Paste()
{
    if (!isEditable())
        return;
    QTextDocument *doc = m_rtb->document();
    QTextCursor at = m_rtb->textCursor();
    QTextDocumentFragment pasted;
    const QMimeData *source = QGuiApplication::clipboard()->mimeData();
    if (RichTextBox::holdsData(source)) {
        InsertedParagraphs insertion(*source, at, m_rtb->acceptRichText());
        // A refusal returns before the pending kind is set and before the document is touched.
        if (!acceptsInsert(insertion, false))
            return;
        pasted = insertion.fragment();
    }
    // The fragment is still empty when the clipboard holds nothing the box takes. An empty
    // document then has nothing to do; one with text goes on and still gets the font and size
    // below.
    if (pasted.isEmpty() && doc->isEmpty())
        return;
    // Keeps the steps in between off the screen. No return may come between here and the call that
    // turns updates on again.
    m_rtb->setUpdatesEnabled(false);
    m_pendingKind = PasteKind;
    // The paste and the editor's font and size, which every paste gives the whole text (other formatting stays),
    // are one step of Undo.
    at.beginEditBlock();
    // Replaces the selection, if there is one, since the cursor is a copy of the editor's own.
    at.insertFragment(pasted);
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Verdana")});
    f.setFontPointSize(8);
    all.mergeCharFormat(f);
    at.endEditBlock();
    // A new cursor stands at position 0, so after a paste the caret is at the start of the
    // document and nothing is selected.
    m_rtb->setTextCursor(QTextCursor(doc));
    m_rtb->setUpdatesEnabled(true);
}

void frmRTB::Clear()
{
    if (!isEditable())
        return;
    m_pendingKind = Delete;
    // Leaves the clipboard alone, unlike Cut, and does nothing without a selection.
    m_rtb->textCursor().removeSelectedText();
}

void frmRTB::UpdateItems()
{
    const bool canUndo = CanUndo(), canRedo = CanRedo();
    QAction *undo = m_menu.value(QStringLiteral("mnuEditUndo"));
    QAction *redo = m_menu.value(QStringLiteral("mnuEditRedo"));
    undo->setText(canUndo ? QStringLiteral("&Undo ") + UndoName(UndoType()) : QStringLiteral("&Undo"));
    redo->setText(canRedo ? QStringLiteral("&Redo ") + UndoName(RedoType()) : QStringLiteral("&Redo"));
    // Must come before followEditMenu, which reads the stored answer.
    m_pasteOffered = CanPaste();
    followEditMenu();
}

void frmRTB::followEditMenu()
{
    const bool canUndo = CanUndo(), canRedo = CanRedo();
    m_menu.value(QStringLiteral("mnuEditUndo"))->setEnabled(canUndo);
    m_menu.value(QStringLiteral("mnuEditRedo"))->setEnabled(canRedo);
    m_buttons.value(QStringLiteral("Undo"))->setEnabled(canUndo);
    m_buttons.value(QStringLiteral("Redo"))->setEnabled(canRedo);
    // The stored answer can be out of date, so an enabled Paste is only an offer; Paste reads the
    // clipboard itself.
    const bool copy = CanCopy(), edit = isEditable(), paste = edit && m_pasteOffered;
    m_menu.value(QStringLiteral("mnuEditCopy"))->setEnabled(copy);
    for (const char *name : {"mnuEditCut", "mnuEditClear"})
        m_menu.value(QString::fromLatin1(name))->setEnabled(copy && edit);
    m_menu.value(QStringLiteral("mnuEditPaste"))->setEnabled(paste);
    m_buttons.value(QStringLiteral("Cut"))->setEnabled(copy && edit);
    m_buttons.value(QStringLiteral("Copy"))->setEnabled(copy);
    m_buttons.value(QStringLiteral("Paste"))->setEnabled(paste);
    // A read-only document offers nothing that changes it.
    for (const char *name : {"mnuEditAlignLeft", "mnuEditAlignCenter", "mnuEditAlignRight"})
        m_menu.value(QString::fromLatin1(name))->setEnabled(edit);
    for (const char *key : {"Align Left", "Center", "Align Right", "Bold", "Italic", "Underline", "TextColor"})
        m_buttons.value(QString::fromLatin1(key))->setEnabled(edit);
    m_cbo->setEnabled(edit);
}

bool frmRTB::acceptsInsert(InsertedParagraphs &insertion, bool drop)
{
    if (insertion.fits(paragraphLimit()))
        return true;
    // The L in %L2 and %L3 groups digits by the locale: 150000 reads 150,000 in an English one.
    msgBox(QStringLiteral("This %1 would make a paragraph of %L2 characters; the editor edits paragraphs of up to %L3 "
                          "characters, and the document is left as it was. Put the text in in smaller pieces with "
                          "paragraph breaks between them, or break it into shorter paragraphs in another program "
                          "first.")
               .arg(drop ? QStringLiteral("drop") : QStringLiteral("paste"))
               .arg(insertion.longest())
               .arg(paragraphLimit()),
           MsgButtons::Ok, MsgIcon::Exclamation, drop ? QStringLiteral("Drop") : QStringLiteral("Paste"));
    return false;
}

// The format commands whose keys the text box would otherwise take for its own (Ctrl+U deletes the line in
// a text box on Linux) or pass over.
QAction *frmRTB::formatKeyAction(const QKeyEvent &key) const
{
    // Key and modifiers are compared as one, so a shortcut of Ctrl+B is not met by Ctrl+Shift+B.
    const QKeySequence pressed(key.keyCombination());
    for (QAction *a :
         {m_menu.value(QStringLiteral("mnuEditAlignLeft")), m_menu.value(QStringLiteral("mnuEditAlignCenter")),
          m_menu.value(QStringLiteral("mnuEditAlignRight")), m_buttons.value(QStringLiteral("Bold")),
          m_buttons.value(QStringLiteral("Italic")), m_buttons.value(QStringLiteral("Underline"))})
        if (a->shortcut() == pressed)
            return a;
    return nullptr;
}

void frmRTB::popupEditMenu(const QPoint &global)
{
    m_mnuEdit->popup(global);
}

bool frmRTB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rtb && event->type() == QEvent::ShortcutOverride) {
        // Taken as a key press here, so the command runs once whichever way the key arrives.
        if (formatKeyAction(*static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt send the key on as a key press instead of firing the
            // shortcut; the branch below then triggers the command.
            event->accept();
            return true;
        }
    } else if (watched == m_rtb && event->type() == QEvent::KeyPress) {
        if (QAction *format = formatKeyAction(*static_cast<QKeyEvent *>(event))) {
            format->trigger();
            return true;
        }
        auto *k = static_cast<QKeyEvent *>(event);
        // Without the keypad flag, Shift+Insert also matches from the numeric keypad. The other
        // modifiers must match exactly, so Ctrl+Shift+V is not taken here.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_V && mods == Qt::ControlModifier)
            || (k->key() == Qt::Key_Insert && mods == Qt::ShiftModifier)) {
            // The box's own paste would pass by the paragraph check and the common font and size.
            Paste();
            return true;
        }
        // Undo and Redo go through the form's methods, because the box's own handling would leave
        // the lists of kinds behind the document's steps.
        if (k->matches(QKeySequence::Undo)) {
            Undo();
            return true;
        }
        if (k->matches(QKeySequence::Redo)) {
            Redo();
            return true;
        }
        if (k->matches(QKeySequence::Cut)) {
            Cut();
            return true;
        }
        // Tested before the text, since these two keys carry a control character as text and would
        // count as typing. Keys without text, such as the arrows, leave the pending kind as it
        // was. The box then handles the key itself.
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
            m_pendingKind = Delete;
        else if (!k->text().isEmpty())
            m_pendingKind = Typing;
    } else if (watched == m_rtb->viewport() && event->type() == QEvent::Drop) {
        // Drops arrive at the viewport, not at the text box. Only the kind is noted, and the event
        // goes on.
        m_pendingKind = DragDrop;
    } else if (watched == m_cbo || watched == m_cbo->lineEdit()) {
        if (sizeBoxEvent(*event))
            return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

} // namespace vl
