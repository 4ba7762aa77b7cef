/*
 * Turns raw mouse events into the signals the card window connects to, and paints its coloured
 * surfaces. A left press is remembered until the release, which decides whether it was a click,
 * while right presses and double-clicks are reported at once. The mouse handlers also call their
 * base class, so normal Qt handling goes on.
 */
#include "card/ui/cardwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace vl {

CardLabel::CardLabel(QWidget *parent) : QLabel(parent)
{
    // Catalogue text: never rich text, "&" shown as it stands.
    setTextFormat(Qt::PlainText);
}

void CardLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightPressed();
    // Pressing another button while the left one is held clears the flag, so that left release is
    // no click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void CardLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the label cancels the click. The signal goes out last, after the flag is
    // reset and QLabel has handled the event.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void CardLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // QWidget's default double-click handling calls mousePressEvent, which arms m_pressed again: a
    // left double-click gives clicked, doubleClicked, clicked.
    QLabel::mouseDoubleClickEvent(event);
}

TabShape::TabShape(QWidget *parent) : QWidget(parent) {}

void TabShape::setFillColor(const QColor &c)
{
    m_fill = c;
    update();
}

void TabShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_fill.darker(140));
    p.setBrush(m_fill);
    // The half-pixel inset keeps the one-pixel outline inside the widget: 100 by 20 is drawn from
    // 0.5, 0.5 to 99.5, 19.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, 6, 6);
}

CardBand::CardBand(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void CardBand::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        emit rightPressed();
    QWidget::mousePressEvent(event);
}

void CardBand::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // Reaches mousePressEvent through QWidget's default, so a right double-click emits
    // rightPressed twice.
    QWidget::mouseDoubleClickEvent(event);
}

void setControlColors(QWidget *w, const QColor &back, const QColor &fore)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    if (back.isValid()) {
        pal.setColor(QPalette::Window, back);
        w->setAutoFillBackground(true);
    }
    if (fore.isValid()) {
        pal.setColor(QPalette::WindowText, fore);
        // Labels draw with WindowText, item views and edits with Text; setting both serves either
        // sort of control.
        pal.setColor(QPalette::Text, fore);
    }
    w->setPalette(pal);
}

} // namespace vl
