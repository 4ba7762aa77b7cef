#pragma once

#include "winutil/progressgeometry.h"

#include <QFont>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace vl {

// A progress bar that draws itself: through the style (XpStyle) or in the classic way with colours,
// segments, pictures, a flat or 3D border and a text that changes colour where the bar ends. Every property
// but Tag repaints at once, so long loops on the interface thread show their progress; a new Value that does
// not move the bar by a pixel draws nothing.
class cProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit cProgressBar(QWidget *parent = nullptr);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    bool Segments() const { return m_segments; }
    void setSegments(bool on);
    bool XpStyle() const { return m_xpStyle; }
    void setXpStyle(bool on);
    QString Text() const { return m_text; }
    void setText(const QString &text);
    qint32 TextAlignX() const { return m_textAlignX; }
    void setTextAlignX(qint32 align);
    qint32 TextAlignY() const { return m_textAlignY; }
    void setTextAlignY(qint32 align);
    bool ShowText() const { return m_showText; }
    void setShowText(bool on);
    double Percent() const;
    qint32 Min() const { return m_min; }
    void setMin(qint32 v);
    qint32 Max() const { return m_max; }
    void setMax(qint32 v);
    qint32 Value() const { return m_value; }
    void setValue(qint32 v);
    qint32 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 v);
    qint32 Appearance() const { return m_appearance; }
    void setAppearance(qint32 v);
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 c);
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 c);
    QFont Font() const { return m_font; }
    void setFont(const QFont &f);
    qint64 BarColor() const { return m_barColor; }
    void setBarColor(qint64 c);
    qint64 BarForeColor() const { return m_barForeColor; }
    void setBarForeColor(qint64 c);
    void setBarPicture(const QPixmap &picture); // a null picture removes it
    qint32 BarPictureMode() const { return m_barPictureMode; }
    void setBarPictureMode(qint32 mode);
    qint32 BackPictureMode() const { return m_backPictureMode; }
    void setBackPictureMode(qint32 mode);
    void setPicture(const QPixmap &picture); // a null picture removes it

    // Redraws now.
    void Draw();
    // Draws the whole bar into a painter's rectangle, as the widget paints itself.
    void DrawToDC(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawClassic(QPainter &p, const QRect &area) const;
    void drawThemed(QPainter &p, const QRect &area) const;
    EdgeRect barFor(qint32 value) const;

    QString m_tag;
    bool m_segments = false;
    bool m_xpStyle = false;
    QString m_text;
    qint32 m_textAlignX = 1;
    qint32 m_textAlignY = 1;
    bool m_showText = false;
    qint32 m_min = 0;
    qint32 m_max = 100;
    qint32 m_value = 0;
    qint32 m_borderStyle = 1;
    qint32 m_appearance = 1;
    qint64 m_backColor = -1;
    qint64 m_foreColor = 0;
    QFont m_font;
    qint64 m_barColor = -1;
    qint64 m_barForeColor = 0xFFFFFF;
    QPixmap m_barPicture;
    qint32 m_barPictureMode = 1;
    qint32 m_backPictureMode = 1;
    QPixmap m_picture;
};

} // namespace vl
