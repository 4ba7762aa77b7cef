#include "platform/ui/linedropguard.h"

#include "platform/ui/lineeditclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

namespace vl {

namespace {

// The characters a box's key filter lets be typed, kept on the box for its pastes and drops.
class TypedCharacters : public QObject
{
public:
    TypedCharacters(QLineEdit *box, bool (*rule)(QChar), MenuPaste menu)
        : QObject(box), m_box(box), m_takes(rule), m_menu(menu)
    {
        box->installEventFilter(this);
    }
    bool takes(const QString &text) const { return std::all_of(text.begin(), text.end(), m_takes); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paste(QClipboard::Mode mode);
    void contextMenu(const QPoint &at);
    QMenu *ruledStandardMenu();

    QLineEdit *m_box;
    bool (*m_takes)(QChar);
    MenuPaste m_menu;
};

bool TypedCharacters::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled box takes nothing, as Qt's own: the events it is given go on to Qt, which drops them.
    if (watched != m_box || m_box->isReadOnly() || !m_box->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste) || (!key->text().isEmpty() && !m_takes(key->text().at(0))))
            return false;
        paste(PastesSelection(*key) ? QClipboard::Selection : QClipboard::Clipboard);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        m_box->deselect();
        paste(QClipboard::Selection);
        return true;
    case QEvent::ContextMenu:
        if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        contextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (!takes(input->commitString())) {
            QApplication::beep();
            input->setCommitString({});
        }
        return false;
    }
    default:
        return false;
    }
}

void TypedCharacters::paste(QClipboard::Mode mode)
{
    const QString text = ClipboardTextOnce(mode);
    if (text.isEmpty())
        return;
    if (!takes(text)) {
        QApplication::beep();
        return;
    }
    InsertPasted(*m_box, text);
}

// Qt's menu, built without reading the clipboard; its Paste keeps to the box's characters unless told otherwise.
void TypedCharacters::contextMenu(const QPoint &at)
{
    QMenu *menu = LineEditMenu(*m_box, [this] {
        if (m_menu == MenuPaste::Unfiltered)
            PasteInto(*m_box);
        else
            paste(QClipboard::Clipboard);
    });
    if (!menu)
        menu = ruledStandardMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

// Where only Qt can build the menu: Qt's own, its Paste keeping to the box's characters unless told otherwise.
QMenu *TypedCharacters::ruledStandardMenu()
{
    QMenu *menu = m_box->createStandardContextMenu();
    if (!menu || m_menu == MenuPaste::Unfiltered)
        return menu;
    // Known by its caption, as Qt names it: its actions have no names of their own.
    for (QAction *action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            action->disconnect(m_box);
            connect(action, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        }
    return menu;
}

const TypedCharacters *typedCharactersOf(const QLineEdit &box)
{
    for (const QObject *child : box.children())
        if (const auto *typed = dynamic_cast<const TypedCharacters *>(child))
            return typed;
    return nullptr;
}

// Whether the masked text after the drop holds each dropped character in turn from where it went in. A mask may
// change a letter's case.
bool holdsInTurn(const QString &after, qsizetype from, const QString &dropped)
{
    qsizetype at = from;
    for (const QChar c : dropped) {
        while (at < after.size() && after.at(at).toCaseFolded() != c.toCaseFolded())
            ++at;
        if (at == after.size())
            return false;
        ++at;
    }
    return true;
}

// A masked box tried as Qt's line edit takes a drop, in a box never shown: the cursor moved to the point (a mask
// moves it on to a place that takes a character), and the text written over what is there from the cursor on.
// What a mask takes of a drop depends on the mask alone, so the trial starts empty; afterwards it holds the drop,
// separators and blanks. Only a text no longer than the mask is tried: a longer one cannot fit.
bool maskHoldsWhole(const QLineEdit &box, const QString &text, int position)
{
    QLineEdit trial;
    trial.setInputMask(box.inputMask());
    trial.setCursorPosition(box.cursorPosition());
    trial.setCursorPosition(position);
    const int from = trial.cursorPosition();
    trial.insert(text);
    return holdsInTurn(trial.displayText(), from, text);
}

// Whether the validator keeps the text after the drop as it stands, as Qt keeps a typed text it neither refuses
// nor rewrites.
bool validatorKeeps(const QValidator &validator, const QString &before, const QString &text, int position)
{
    const qsizetype at = std::clamp<qsizetype>(position, 0, before.size());
    const QString expected = before.left(at) + text + before.mid(at);
    QString after = expected;
    int cursor = int(at + text.size());
    return validator.validate(after, cursor) != QValidator::Invalid && after == expected;
}

// Whether the answer for a drag's text may change from one point of the box to another.
bool judgedByPoint(const QLineEdit &box)
{
    return !box.inputMask().isEmpty() || box.validator();
}

} // namespace

LineEditDropGuard::LineEditDropGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

LineEditDropGuard::~LineEditDropGuard()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LineEditDropGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragLeave) {
        forgetDrag();
        return false;
    }
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || m_redropping)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!edit || edit->isReadOnly() || !drop->mimeData() || !drop->mimeData()->hasText())
        return false;
    const QPoint point = drop->position().toPoint();
    if (type == QEvent::DragEnter || drop->mimeData() != m_dragData)
        readDrag(*drop->mimeData(), point);
    if (type == QEvent::DragMove && m_read.asksAgain(m_dragText.isEmpty(), point)) {
        m_read.askedAgain = true;
        ask(*drop->mimeData());
    }
    const QString text = m_dragText;
    // A drop that puts in nothing is refused, or the other program would hear that its text moved here.
    const bool taken = !text.isEmpty() && TakesDropWhole(*edit, text, edit->cursorPositionAt(point));
    // Qt follows a drag over a widget only once its entry is accepted: where another point of the box may take
    // the text, or the text may come at the second ask, the entry is taken with no action, and each move is
    // answered at its point.
    const bool follow = type == QEvent::DragEnter && (judgedByPoint(*edit) || (text.isEmpty() && !m_read.ranOut));
    if (type == QEvent::Drop)
        forgetDrag();
    if (taken && type == QEvent::Drop)
        return dropAsRead(*edit, *drop, text);
    if (taken)
        return false;
    drop->setDropAction(Qt::IgnoreAction);
    if (follow)
        drop->accept();
    else
        drop->ignore();
    return true;
}

void LineEditDropGuard::readDrag(const QMimeData &data, QPoint at)
{
    m_dragData = &data;
    m_read = {at};
    ask(data);
}

void LineEditDropGuard::ask(const QMimeData &data)
{
    QElapsedTimer asked;
    asked.start();
    m_dragText = TextOnce(data);
    m_read.ranOut = m_dragText.isEmpty() && AskRanOutOfTime(asked);
}

void LineEditDropGuard::forgetDrag()
{
    m_dragData = nullptr;
    m_dragText.clear();
    m_read = {};
}

// Qt's line edit asks the other program for the text again as it is let go, and a busy program may answer nothing
// or another text then: the text read as the drag came in goes in instead, by Qt's own drop. Qt joins it to the
// typing before it in one step of Undo; it is a step of its own, as a paste is.
bool LineEditDropGuard::dropAsRead(QLineEdit &edit, QDropEvent &drop, const QString &text)
{
    QMimeData read;
    read.setText(text);
    QDropEvent again(drop.position(), drop.possibleActions(), &read, drop.buttons(), drop.modifiers());
    again.setDropAction(drop.dropAction());
    EndUndoStep(edit);
    m_redropping = true;
    QCoreApplication::sendEvent(&edit, &again);
    m_redropping = false;
    EndUndoStep(edit);
    drop.setDropAction(again.dropAction());
    drop.setAccepted(again.isAccepted());
    return true;
}

void SetTypedCharacters(QLineEdit *box, bool (*takes)(QChar), MenuPaste menu)
{
    new TypedCharacters(box, takes, menu);
}

bool HasTypedCharacters(const QLineEdit &box)
{
    return typedCharactersOf(box) != nullptr;
}

bool TakesDropWhole(const QLineEdit &box, const QString &text, int position)
{
    // The lengths first: a text longer than the box can hold is refused without a look at its characters.
    const bool masked = !box.inputMask().isEmpty();
    if (text.size() > box.maxLength() - (masked ? 0 : box.text().size()))
        return false;
    if (const TypedCharacters *typed = typedCharactersOf(box))
        if (!typed->takes(text))
            return false;
    if (masked)
        return maskHoldsWhole(box, text, position);
    // Qt puts a drop in beside a selection, never over it.
    if (const QValidator *validator = box.validator())
        return validatorKeeps(*validator, box.text(), text, position);
    return true;
}

} // namespace vl
