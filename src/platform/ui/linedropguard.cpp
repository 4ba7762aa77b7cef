#include "platform/ui/linedropguard.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace vl {

namespace {

// The characters a box's key filter lets be typed, kept on the box for its drops.
class TypedCharacters : public QObject
{
public:
    TypedCharacters(QLineEdit *box, bool (*rule)(QChar)) : QObject(box), m_takes(rule) {}
    bool takes(QChar c) const { return m_takes(c); }

private:
    bool (*m_takes)(QChar);
};

const TypedCharacters *typedCharactersOf(const QLineEdit &box)
{
    for (const QObject *child : box.children())
        if (const auto *typed = dynamic_cast<const TypedCharacters *>(child))
            return typed;
    return nullptr;
}

// The box's rules and cursor in a box never shown, for a drop to be tried on, with the box's text where that
// decides whether the drop fits. What a mask takes of a drop depends on the mask alone (the drop is written over
// what the box holds), so a masked trial starts empty: afterwards it holds the drop, separators and blanks.
void copyBox(const QLineEdit &from, QLineEdit &to)
{
    to.setMaxLength(from.maxLength());
    to.setValidator(from.validator());
    to.setInputMask(from.inputMask());
    if (from.inputMask().isEmpty())
        to.setText(from.text());
    to.setCursorPosition(from.cursorPosition());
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
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!edit || edit->isReadOnly() || !drop->mimeData() || !drop->mimeData()->hasText())
        return false;
    if (TakesDropWhole(*edit, drop->mimeData()->text(), edit->cursorPositionAt(drop->position().toPoint())))
        return false;
    drop->setDropAction(Qt::IgnoreAction);
    drop->ignore();
    return true;
}

void SetTypedCharacters(QLineEdit *box, bool (*takes)(QChar))
{
    new TypedCharacters(box, takes);
}

bool TakesDropWhole(const QLineEdit &box, const QString &text, int position)
{
    if (const TypedCharacters *typed = typedCharactersOf(box))
        if (!std::all_of(text.begin(), text.end(), [typed](QChar c) { return typed->takes(c); }))
            return false;
    // Tried as Qt's line edit takes a drop: the cursor moved to the point (a mask moves it on to a place that
    // takes a character), and the text put in there, beside any selection, never over it.
    QLineEdit trial;
    copyBox(box, trial);
    trial.setCursorPosition(position);
    const QString before = trial.text();
    const int pos = trial.cursorPosition();
    trial.insert(text);
    if (!box.inputMask().isEmpty())
        return holdsInTurn(trial.displayText(), pos, text);
    return trial.text() == before.left(pos) + text + before.mid(pos);
}

} // namespace vl
