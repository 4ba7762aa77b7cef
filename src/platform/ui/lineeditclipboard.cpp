#include "platform/ui/lineeditclipboard.h"

#include "platform/ui/linedropguard.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

#include <string_view>
#include <typeinfo>

namespace vl {

namespace {

// The formats Qt's line edit reads text from, in the order it tries them.
const QString Utf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString PlainText = QStringLiteral("text/plain");

bool listsText(const QStringList &formats)
{
    return formats.contains(Utf8Text) || formats.contains(PlainText);
}

QStringList clipboardFormats()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data ? data->formats() : QStringList();
}

// A class of the program's own may handle its menu and keys itself; the line edit and Qt's own classes (a file
// dialog's name box, an item view's editor) do not. The program's classes are those of its namespace, as the
// system's C++ names types.
bool ownClass(const QLineEdit &box)
{
    return std::string_view(typeid(box).name()).starts_with("N2vl");
}

bool takesOver(const QLineEdit &box)
{
    return box.isEnabled() && !box.isReadOnly() && !HasTypedCharacters(box) && !ownClass(box);
}

QString withShortcut(const QString &caption, QKeySequence::StandardKey key)
{
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return caption;
    return caption + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

template <typename Slot>
QAction *addAction(QMenu &menu, const QString &caption, const char *icon, bool enabled, QLineEdit &box, Slot slot)
{
    QAction *action = menu.addAction(caption);
    action->setEnabled(enabled);
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull())
        action->setIcon(themed);
    QObject::connect(action, &QAction::triggered, &box, slot);
    return action;
}

} // namespace

// Qt's line edit joins insertions one after another into one step of Undo, and ends the step where its cursor
// moves; its insert() alone leaves the step open. The cursor is moved off and put back, with the selection as it
// was. An empty box has no place to move to, and clearing it ends the step as well (a masked box always has its
// blanks to move over, and clearing would move its cursor).
void EndUndoStep(QLineEdit &box)
{
    if (box.text().isEmpty() && box.inputMask().isEmpty()) {
        box.clear();
        return;
    }
    const int cursor = box.cursorPosition();
    const int start = box.selectionStart();
    const int length = box.selectionLength();
    box.setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    if (start < 0)
        box.setSelection(cursor, 0);
    else if (cursor == start)
        box.setSelection(start + length, -length);
    else
        box.setSelection(start, length);
}

LineEditClipboard::LineEditClipboard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

LineEditClipboard::~LineEditClipboard()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LineEditClipboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::MouseButtonRelease)
        || !watched->isWidgetType())
        return false;
    auto *box = qobject_cast<QLineEdit *>(watched);
    QWidget *menuOwner = box;
    // An editable combo box hands the keys it gets, and the right clicks its line edit passes on, to its line edit
    // directly, past the line edit's filters; its own context-menu policy decides on the menu.
    if (auto *combo = qobject_cast<QComboBox *>(watched)) {
        box = combo->lineEdit();
        menuOwner = combo;
    }
    if (!box || !takesOver(*box))
        return false;
    if (type == QEvent::KeyPress)
        return paste(*box, *static_cast<QKeyEvent *>(event));
    if (type == QEvent::MouseButtonRelease)
        return box == watched && middleButtonPaste(*box, *static_cast<QMouseEvent *>(event));
    if (menuOwner->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    return showMenu(*box, *static_cast<QContextMenuEvent *>(event));
}

bool LineEditClipboard::paste(QLineEdit &box, const QKeyEvent &key)
{
    if (!key.matches(QKeySequence::Paste))
        return false;
    PasteInto(box, PastesSelection(key) ? QClipboard::Selection : QClipboard::Clipboard);
    return true;
}

bool LineEditClipboard::middleButtonPaste(QLineEdit &box, const QMouseEvent &release)
{
    // As Qt's line edit: the press put the cursor where the button went down.
    if (release.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    box.deselect();
    PasteInto(box, QClipboard::Selection);
    return true;
}

bool LineEditClipboard::showMenu(QLineEdit &box, const QContextMenuEvent &event)
{
    QMenu *menu = LineEditMenu(box, [&box] { PasteInto(box); });
    if (!menu)
        return false;
    menu->popup(event.globalPos());
    return true;
}

QMenu *LineEditMenu(QLineEdit &box, const std::function<void()> &paste)
{
    // Qt's menu adds the control characters' sub-menu for right-to-left input, which only Qt can build.
    if (QGuiApplication::styleHints()->useRtlExtensions())
        return nullptr;
    auto *menu = new QMenu(&box);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool shown = box.echoMode() == QLineEdit::Normal;
    const bool selected = box.hasSelectedText();
    addAction(*menu, withShortcut(QLineEdit::tr("&Undo"), QKeySequence::Undo), "edit-undo", box.isUndoAvailable(), box,
              &QLineEdit::undo);
    addAction(*menu, withShortcut(QLineEdit::tr("&Redo"), QKeySequence::Redo), "edit-redo", box.isRedoAvailable(), box,
              &QLineEdit::redo);
    menu->addSeparator();
    addAction(*menu, withShortcut(QLineEdit::tr("Cu&t"), QKeySequence::Cut), "edit-cut", selected && shown, box,
              &QLineEdit::cut);
    addAction(*menu, withShortcut(QLineEdit::tr("&Copy"), QKeySequence::Copy), "edit-copy", selected && shown, box,
              &QLineEdit::copy);
    addAction(*menu, withShortcut(QLineEdit::tr("&Paste"), QKeySequence::Paste), "edit-paste",
              listsText(clipboardFormats()), box, paste);
    addAction(*menu, QLineEdit::tr("Delete"), "edit-delete", selected && !box.text().isEmpty(), box, &QLineEdit::del);
    menu->addSeparator();
    const bool allSelected = box.selectionStart() == 0 && box.selectionLength() == box.displayText().size();
    addAction(*menu, withShortcut(QLineEdit::tr("Select All"), QKeySequence::SelectAll), "edit-select-all",
              !box.text().isEmpty() && !allSelected, box, &QLineEdit::selectAll);
    return menu;
}

void PasteInto(QLineEdit &box, QClipboard::Mode mode)
{
    const QString text = ClipboardTextOnce(mode);
    if (!text.isEmpty() || box.hasSelectedText())
        InsertPasted(box, text);
}

void InsertPasted(QLineEdit &box, const QString &text)
{
    EndUndoStep(box);
    box.insert(text);
    EndUndoStep(box);
}

bool PastesSelection(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && QGuiApplication::clipboard()->supportsSelection();
}

QString ClipboardTextOnce(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data ? TextOnce(*data) : QString();
}

QString TextOnce(const QMimeData &data)
{
    const QStringList formats = data.formats();
    for (const QString &format : {Utf8Text, PlainText})
        if (formats.contains(format))
            return QString::fromUtf8(data.data(format));
    return {};
}

bool AskRanOutOfTime(const QElapsedTimer &asked)
{
    // Qt waits 5 s on X; an answer of nothing comes long before.
    constexpr qint64 QtWait = 5000;
    return asked.elapsed() >= QtWait * 4 / 5;
}

} // namespace vl
