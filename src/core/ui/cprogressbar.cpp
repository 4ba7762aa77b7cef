/*
 * Paints a progress bar either through the widget's QStyle or by hand with pictures, colours and
 * segment gaps. The setters store a value and call Draw, which repaints at once when the widget is
 * visible; paintEvent goes through DrawToDC, which picks the themed or the classic pass.
 * progressLayout works out the rectangles for both passes and for the comparison in setValue.
 * Rectangles travel as EdgeRect, with right and bottom exclusive, and become QRect for painting.
 */
#include "core/ui/cprogressbar.h"

#include "winutil/olecolor.h"
#include "winutil/progressgeometry.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

namespace vl {

namespace {

// Right and bottom lie one past the last pixel, which is why the border code draws its last column
// at R - 1 and its last row at B - 1.
EdgeRect edgeOf(const QRect &r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A line from one point up to, not including, the other; the border lines are all straight.
void lineTo(QPainter &p, QPoint from, QPoint to, const QColor &color)
{
    if (from.y() == to.y()) {
        // The start pixel is painted and the end pixel is not, in either direction: x 0 to 5 fills
        // 0 to 4, and x 5 to 0 fills 1 to 5.
        const int step = to.x() > from.x() ? 1 : -1;
        const int count = std::abs(to.x() - from.x());
        if (count > 0)
            p.fillRect(step > 0 ? QRect(from.x(), from.y(), count, 1) : QRect(to.x() + 1, from.y(), count, 1), color);
    } else {
        const int step = to.y() > from.y() ? 1 : -1;
        const int count = std::abs(to.y() - from.y());
        if (count > 0)
            p.fillRect(step > 0 ? QRect(from.x(), from.y(), 1, count) : QRect(from.x(), to.y() + 1, 1, count), color);
    }
}

void polyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color)
{
    // Each segment leaves out its end, where the next one starts, so inner corners are painted
    // once.
    const QPoint *prev = nullptr;
    for (const QPoint &pt : points) {
        if (prev)
            lineTo(p, *prev, pt, color);
        prev = &pt;
    }
}

QColor sys(int index)
{
    return systemColor(index).value_or(Qt::black);
}

// Two-pixel edge: outer and inner rings, top-left and bottom-right colours each.
void drawEdge(QPainter &p, const EdgeRect &r, const QColor &outerTL, const QColor &outerBR, const QColor &innerTL,
              const QColor &innerBR)
{
    // The two corners the lines share keep the top-left colour: the second line starts one row
    // below the top and stops short of the left column.
    auto ring = [&p](const EdgeRect &e, const QColor &tl, const QColor &br) {
        polyline(p, {{e.left, e.bottom - 1}, {e.left, e.top}, {e.right, e.top}}, tl);
        polyline(p, {{e.right - 1, e.top + 1}, {e.right - 1, e.bottom - 1}, {e.left, e.bottom - 1}}, br);
    };
    ring(r, outerTL, outerBR);
    ring({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, innerTL, innerBR);
}

int textFlags(qint32 alignX, qint32 alignY)
{
    // 0 and 2 choose the two ends of an axis; other values centre the text.
    int flags = Qt::TextSingleLine;
    flags |= alignX == 2 ? Qt::AlignRight : (alignX == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
    flags |= alignY == 2 ? Qt::AlignBottom : (alignY == 0 ? Qt::AlignTop : Qt::AlignVCenter);
    return flags;
}

void drawText(QPainter &p, const QRect &rc, const QColor &color, const QString &text, const QFont &font, int flags)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(rc, flags, text);
}

void drawBorder(QPainter &p, const QRect &outerRect, qint32 borderStyle, qint32 appearance)
{
    const EdgeRect o = edgeOf(outerRect);
    const int L = o.left, T = o.top, R = o.right, B = o.bottom;
    if (borderStyle != 1 && borderStyle != 2)
        return;
    const bool sunken = borderStyle == 1;
    switch (appearance) {
    case 0:
        polyline(p, {{L, T}, {R - 1, T}, {R - 1, B - 1}, {L, B - 1}, {L, T}}, Qt::black);
        break;
    case 1:
        if (sunken) {
            polyline(p, {{L, B - 1}, {L, T}, {R, T}}, sys(16));
            polyline(p, {{R - 1, T + 1}, {R - 1, B - 1}, {L, B - 1}}, sys(20));
        } else {
            // Here the bottom-left pixel belongs to the second line, so the first starts at B - 2
            // and the second runs to L - 1, which as an exclusive end still paints column L. In
            // the sunken case that pixel belongs to the first line.
            polyline(p, {{L, B - 2}, {L, T}, {R - 1, T}}, sys(20));
            polyline(p, {{R - 1, T}, {R - 1, B - 1}, {L - 1, B - 1}}, sys(16));
        }
        break;
    case 2:
        if (sunken)
            drawEdge(p, o, sys(16), sys(20), sys(21), sys(22));
        else
            drawEdge(p, o, sys(22), sys(21), sys(20), sys(16));
        break;
    default:
        break;
    }
}

} // namespace

cProgressBar::cProgressBar(QWidget *parent) : QWidget(parent), m_font(QStringLiteral("Tahoma"), 8)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Each generated setter redraws even when the value is unchanged. setValue stays outside the macro
// because it compares the bar before and after.
#define VL_SETTER(Name, member, Type) \
    void cProgressBar::set##Name(Type v) \
    { \
        (member) = v; \
        Draw(); \
    }
VL_SETTER(Segments, m_segments, bool)
VL_SETTER(XpStyle, m_xpStyle, bool)
VL_SETTER(Text, m_text, const QString &)
VL_SETTER(TextAlignX, m_textAlignX, qint32)
VL_SETTER(TextAlignY, m_textAlignY, qint32)
VL_SETTER(ShowText, m_showText, bool)
VL_SETTER(Min, m_min, qint32)
VL_SETTER(Max, m_max, qint32)
VL_SETTER(BorderStyle, m_borderStyle, qint32)
VL_SETTER(Appearance, m_appearance, qint32)
VL_SETTER(BackColor, m_backColor, qint64)
VL_SETTER(ForeColor, m_foreColor, qint64)
VL_SETTER(Font, m_font, const QFont &)
VL_SETTER(BarColor, m_barColor, qint64)
VL_SETTER(BarForeColor, m_barForeColor, qint64)
VL_SETTER(BarPicture, m_barPicture, const QPixmap &)
VL_SETTER(BarPictureMode, m_barPictureMode, qint32)
VL_SETTER(BackPictureMode, m_backPictureMode, qint32)
VL_SETTER(Picture, m_picture, const QPixmap &)
#undef VL_SETTER

void cProgressBar::setValue(qint32 v)
{
    // Long loops set the value for every item: repaint only when the bar moves by a pixel.
    const EdgeRect before = barFor(m_value);
    // The value is stored even if no repaint follows, so Percent() stays exact between repaints.
    m_value = v;
    if (barFor(v) != before)
        Draw();
}

EdgeRect cProgressBar::barFor(qint32 value) const
{
    ProgressLayoutInput in;
    in.area = edgeOf(rect());
    in.fraction = progressFraction(m_min, m_max, value);
    // This has to be the same test as in DrawToDC, or setValue would compare bars laid out for the
    // pass that is not painted.
    in.themed = m_xpStyle && m_picture.isNull();
    in.segments = m_segments;
    in.borderStyle = m_borderStyle;
    in.appearance = m_appearance;
    return progressLayout(in).bar;
}

double cProgressBar::Percent() const
{
    return progressFraction(m_min, m_max, m_value) * 100.0;
}

void cProgressBar::Draw()
{
    // repaint() paints before it returns, so the bar advances during a loop that never gets back
    // to the event loop; update() would wait for it.
    if (isVisible())
        repaint();
}

void cProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawToDC(p, rect());
}

void cProgressBar::DrawToDC(QPainter &painter, const QRect &area) const
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Both passes can change the painter's font, and the classic one its pen too; the caller gets
    // its own state back.
    painter.save();
    // A background picture always gives the classic pass.
    if (m_xpStyle && m_picture.isNull())
        drawThemed(painter, area);
    else
        drawClassic(painter, area);
    painter.restore();
}

void cProgressBar::drawClassic(QPainter &p, const QRect &area) const
{
    ProgressLayoutInput in;
    in.area = edgeOf(area);
    in.fraction = progressFraction(m_min, m_max, m_value);
    in.segments = m_segments;
    in.borderStyle = m_borderStyle;
    in.appearance = m_appearance;
    const ProgressLayout layout = progressLayout(in);

    // If m_backColor yields no colour, a background without a picture is left unfilled and no gaps
    // are painted over the bar.
    const std::optional<QColor> back = oleColor(m_backColor);
    if (!m_picture.isNull()) {
        if (m_backPictureMode == 1)
            p.drawTiledPixmap(area, m_picture);
        else
            p.drawPixmap(area, m_picture);
    } else if (back) {
        p.fillRect(area, *back);
    }

    const QRect rc = layout.inner.toQRect();
    const QRect bar = layout.bar.toQRect();
    const bool withText = m_showText && !m_text.isEmpty();
    const QString padded = QLatin1Char(' ') + m_text + QLatin1Char(' ');
    const int flags = textFlags(m_textAlignX, m_textAlignY);
    // The text is drawn twice in the same place: here over the whole inner area, later in the
    // bar's text colour and clipped to the bar. A word half covered by the bar thus changes colour
    // exactly at its edge.
    if (withText)
        drawText(p, rc, oleColor(m_foreColor).value_or(palette().color(QPalette::WindowText)), padded, m_font, flags);

    p.save();
    // The bar picture is laid out over the whole area and only clipped to the bar, so progress
    // uncovers it instead of stretching it.
    p.setClipRect(bar);
    if (!m_barPicture.isNull()) {
        if (m_barPictureMode == 1)
            p.drawTiledPixmap(area, m_barPicture);
        else
            p.drawPixmap(area, m_barPicture);
    } else if (const std::optional<QColor> barColor = oleColor(m_barColor)) {
        p.fillRect(bar, *barColor);
    }
    // Gaps go over the bar's fill but before the second text, so that the letters run across them
    // unbroken.
    if (back)
        for (const EdgeRect &gap : layout.gaps)
            p.fillRect(gap.toQRect(), *back);
    if (withText)
        drawText(p, rc, oleColor(m_barForeColor).value_or(palette().color(QPalette::HighlightedText)), padded, m_font,
                 flags);
    p.restore();

    // Comes last and outside the clip, so that neither the fill nor the text covers the border.
    drawBorder(p, layout.outer.toQRect(), m_borderStyle, m_appearance);
}

void cProgressBar::drawThemed(QPainter &p, const QRect &area) const
{
    QStyle *st = style();
    QStyleOptionProgressBar opt;
    opt.initFrom(this);
    opt.rect = area;
    opt.minimum = 0;
    // The style gets the progress in ten-thousandths whatever m_min and m_max are: a fraction of
    // 0.25 becomes 2500.
    opt.maximum = 10000;
    const double f = progressFraction(m_min, m_max, m_value);
    opt.progress = int(std::lround(f * 10000));
    ProgressLayoutInput in;
    in.area = edgeOf(area);
    in.fraction = f;
    in.themed = true;
    in.themeStep = 1; // the styles draw a continuous bar
    in.borderStyle = m_borderStyle;
    in.appearance = m_appearance;
    const ProgressLayout layout = progressLayout(in);
    if (!layout.vertical)
        opt.state |= QStyle::State_Horizontal;
    else
        opt.state &= ~QStyle::State_Horizontal;
    // Off for the groove and the contents; the label's copy of the option turns it on again.
    opt.textVisible = false;

    // Groove, contents and label are drawn one by one, which lets a picture replace the contents
    // alone.
    st->drawControl(QStyle::CE_ProgressBarGroove, &opt, &p, this);

    if (!m_barPicture.isNull()) {
        if (m_barPictureMode == 1)
            p.drawTiledPixmap(area, m_barPicture);
        else
            p.drawPixmap(area, m_barPicture);
    } else {
        QStyleOptionProgressBar chunk = opt;
        chunk.rect = layout.inner.toQRect();
        st->drawControl(QStyle::CE_ProgressBarContents, &chunk, &p, this);
    }

    if (m_showText && !m_text.isEmpty()) {
        QStyleOptionProgressBar label = opt;
        label.rect = st->subElementRect(QStyle::SE_ProgressBarContents, &opt, this);
        label.text = m_text;
        label.textVisible = true;
        // TextSingleLine is a text flag and not an alignment, so it is masked out before the
        // conversion.
        label.textAlignment = Qt::Alignment(textFlags(m_textAlignX, m_textAlignY) & ~Qt::TextSingleLine);
        label.fontMetrics = QFontMetrics(m_font);
        // The option carries only the font's metrics; the font itself has to be set on the
        // painter.
        p.setFont(m_font);
        st->drawControl(QStyle::CE_ProgressBarLabel, &label, &p, this);
    }
}

} // namespace vl
