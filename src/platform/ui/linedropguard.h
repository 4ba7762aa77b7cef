#pragma once

#include <QObject>

class QLineEdit;
class QString;

namespace vl {

// Qt's line edit takes of a dropped text what its maximum length, input mask or validator lets through, drops the
// rest, and still tells the program the text came from that it was taken: a move there deletes it. While this
// lives, a drop onto any line edit is taken only when the box keeps the whole text as typing it would; otherwise
// it is refused, so that the other program keeps it.
class LineEditDropGuard : public QObject
{
public:
    LineEditDropGuard();
    ~LineEditDropGuard() override;
    LineEditDropGuard(const LineEditDropGuard &) = delete;
    LineEditDropGuard &operator=(const LineEditDropGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// For a box whose own key filter lets only some characters be typed: a drop onto it is taken only when every
// character of the text is one of them.
void SetTypedCharacters(QLineEdit *box, bool (*takes)(QChar));

// Whether the box keeps the whole of a text dropped at the cursor position (cursorPositionAt of the drop's point):
// its maximum length, input mask, validator (Acceptable or Intermediate, as typing leaves it) and typed characters
// all let every character of it in.
bool TakesDropWhole(const QLineEdit &box, const QString &text, int position);

} // namespace vl
