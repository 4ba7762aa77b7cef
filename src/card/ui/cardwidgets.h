#pragma once

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace vl {

// A label the card reacts to: clicks, double-clicks and the right button.
class CardLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CardLabel(QWidget *parent = nullptr);

signals:
    void clicked();
    void doubleClicked();
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// The filled rounded rectangle behind a tab's caption.
class TabShape : public QWidget
{
    Q_OBJECT
public:
    explicit TabShape(QWidget *parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

// A band that paints itself in its back colour and double-clicks or right-clicks like a label.
class CardBand : public QWidget
{
    Q_OBJECT
public:
    explicit CardBand(QWidget *parent = nullptr);

signals:
    void doubleClicked();
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// Background and text colours of a control; an invalid colour leaves that one as it is.
void setControlColors(QWidget *w, const QColor &back, const QColor &fore = {});

} // namespace vl
