#pragma once

#include "platform/ui/lineeditclipboard.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QDropEvent;
class QLineEdit;
class QMimeData;

namespace vl {

// Qt's line edit takes of a dropped text what its maximum length, input mask or validator lets through, drops the
// rest, and still tells the program the text came from that it was taken: a move there deletes it. While this
// lives, a drop onto any line edit is taken only when the box keeps the whole text as typing it would at the
// point it is let go; the drag is answered point by point on its way, and a refused drop is left with the other
// program.
class LineEditDropGuard : public QObject
{
public:
    LineEditDropGuard();
    ~LineEditDropGuard() override;
    LineEditDropGuard(const LineEditDropGuard &) = delete;
    LineEditDropGuard &operator=(const LineEditDropGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readDrag(const QMimeData &data, QPoint at);
    void ask(const QMimeData &data);
    void forgetDrag();
    bool dropAsRead(QLineEdit &edit, QDropEvent &drop, const QString &text);

    // The text of the drag under way, read from the other program once rather than at every move or at the drop,
    // and how it was read.
    const QObject *m_dragData = nullptr;
    QString m_dragText;
    DragRead m_read;
    bool m_redropping = false;
};

// What the context menu's Paste of a box with typed characters does: keep to them as every other way in does,
// or put the text in as it stands.
enum class MenuPaste { Ruled, Unfiltered };

// For a box whose own key filter lets only some characters be typed: a text pasted in (a paste key, the middle
// button, the context menu unless told otherwise, an input method's text) or dropped is taken only when every
// character of it is one of them; otherwise it is refused whole, with the beep a refused key gives for a paste.
// A paste key that types a character of its own (Ctrl+V) is left to the key filter.
void SetTypedCharacters(QLineEdit *box, bool (*takes)(QChar), MenuPaste menu = MenuPaste::Ruled);
// Whether the box has such a rule.
bool HasTypedCharacters(const QLineEdit &box);

// Whether the box keeps the whole of a text dropped at the cursor position (cursorPositionAt of the drop's point):
// its maximum length, input mask, validator (Acceptable or Intermediate, as typing leaves it) and typed characters
// all let every character of it in.
bool TakesDropWhole(const QLineEdit &box, const QString &text, int position);

} // namespace vl
