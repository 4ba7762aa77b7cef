#pragma once

#include <QLineEdit>

namespace vl {

// A range box: typed characters other than digits, Enter, Tab, Backspace and Esc are dropped with a beep, text
// pasted in loses every character but the digits, and a dropped text is taken only when it is all digits.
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
