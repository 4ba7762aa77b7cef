#pragma once

#include <QLineEdit>

namespace vl {

// A range box: typed characters other than digits, Enter, Tab, Backspace and Esc are dropped with a beep, Ctrl+V
// among them; a text pasted by another key or the middle button, or dropped, is taken only when it is all digits,
// and one pasted through the context menu goes in as it stands.
class NumericBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumericBox(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The box's text as a positive 16-bit number; 0 when it holds none or more than 32767.
qint16 RangeNumber(const QString &text);

} // namespace vl
