#include "html/ui/numericbox.h"

#include "core/ui/windowhelpers.h"

#include <QKeyEvent>

namespace vl {

NumericBox::NumericBox(QWidget *parent) : QLineEdit(parent)
{
    TakesAsNumericKeys(this, MenuPaste::Unfiltered);
}

void NumericBox::keyPressEvent(QKeyEvent *event)
{
    // Keys without a character (arrows, Home, Delete) move and delete as usual; Esc goes on to the window.
    const QString text = event->text();
    if (!text.isEmpty() && event->key() != Qt::Key_Delete && event->key() != Qt::Key_Escape
        && NumericKeyOnly(text.at(0).unicode())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

qint16 RangeNumber(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok && v > 0 && v <= 32767 ? qint16(v) : qint16(0);
}

} // namespace vl
