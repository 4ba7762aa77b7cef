/*
 * Lays out a fixed-height strip along the top of its parent widget, with two text labels, a
 * picture and two thin lines. The strip sits in no layout: it watches its parent's resize events
 * and takes the new width itself. The setters that affect positions store their value and then run
 * layoutBand(), which works out the children's places afresh from the current state, so the
 * setters may be called in any order.
 */
#include "core/ui/headerband.h"

#include "core/iconregistry.h"
#include "platform/values/twips.h"

#include <QResizeEvent>

namespace vl {

QFrame *OnePixelLine(QWidget *parent, const QString &name, QPalette::ColorRole role)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    // The colour is copied now, so a palette given to the parent later does not recolour the line.
    p.setColor(QPalette::Window, parent->palette().color(role));
    f->setPalette(p);
    f->setFixedHeight(1);
    return f;
}

QFont dialogFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

HeaderBand::HeaderBand(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PicForm"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The child labels inherit this palette, so it is set before they are made.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
    setPalette(pal);
    setFixedHeight(twipsToPx(700));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LabelForm(0)"));
    m_title->setFont(dialogFont(8.25, true));
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("LabelForm(1)"));
    m_hint->setFont(dialogFont(8.25, false));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("ImageForm"));
    m_image->setFixedSize(32, 32);
    m_image->setScaledContents(false);
    m_lineTop = OnePixelLine(this, QStringLiteral("LinePic(0)"), QPalette::Mid);
    m_lineBottom = OnePixelLine(this, QStringLiteral("LinePic(1)"), QPalette::Mid);

    if (parent) {
        // Docked to the top edge: as wide as the window's client area.
        setGeometry(0, 0, parent->width(), height());
        parent->installEventFilter(this);
    }
    // Qt holds back resize events until a widget is shown, so the children get their first places
    // here.
    layoutBand();
}

void HeaderBand::setIconKey(const QString &key)
{
    setPicture(IconRegistry::picture(ImageList::IL32, key));
}

void HeaderBand::setPicture(const QPixmap &picture, bool wideLogo)
{
    m_wideLogo = wideLogo;
    m_image->setPixmap(picture);
    // A null picture keeps the label's previous size, which still counts in the positions of a
    // wide logo.
    if (!picture.isNull())
        m_image->setFixedSize(picture.size());
    layoutBand();
}

void HeaderBand::setTitle(const QString &text)
{
    m_title->setText(text);
    layoutBand();
}

void HeaderBand::setHint(const QString &text)
{
    m_hint->setText(text);
    layoutBand();
}

void HeaderBand::setHintWraps(bool wraps)
{
    m_hintWraps = wraps;
    m_hint->setWordWrap(wraps);
    layoutBand();
}

void HeaderBand::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutBand();
}

bool HeaderBand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), height());
    return QFrame::eventFilter(watched, event);
}

void HeaderBand::setTextLefts(int titleTwips, int hintTwips)
{
    m_titleLeft = titleTwips;
    m_hintLeft = hintTwips;
    layoutBand();
}

void HeaderBand::layoutBand()
{
    // Works in pixels from the label fonts; std::max keeps widths from going negative when the
    // band is narrower than a text's left edge.
    const int lineH = QFontMetrics(m_title->font()).height();
    const int iconW = m_image->width();
    const int titleX = m_wideLogo ? iconW + twipsToPx(300) : twipsToPx(m_titleLeft);
    const int hintX = m_wideLogo ? iconW + twipsToPx(600) : twipsToPx(m_hintLeft);
    m_title->setGeometry(titleX, twipsToPx(120), std::max(0, width() - titleX), lineH);
    const int hintW = std::max(0, width() - hintX);
    const int hintH = QFontMetrics(m_hint->font()).height();
    const int wrappedH = m_hintWraps ? m_hint->heightForWidth(hintW) : hintH;
    if (wrappedH > hintH) {
        // A wrapped hint grows upwards from the lower line. With bottom at 45, a line height of 13
        // and a wrapped height of 26, it runs from 19 to 45; a wrapped height of 60 is cut to 0 to
        // 45.
        const int bottom = height() - twipsToPx(27);
        m_hint->setGeometry(hintX, std::max(0, bottom - wrappedH), hintW, std::min(wrappedH, bottom));
    } else {
        m_hint->setGeometry(hintX, twipsToPx(360), hintW, hintH);
    }
    m_image->move(twipsToPx(120), (height() - m_image->height()) / 2);
    m_lineTop->setGeometry(0, 0, width(), 1);
    m_lineBottom->setGeometry(0, height() - twipsToPx(27), width(), 1);
}

} // namespace vl
