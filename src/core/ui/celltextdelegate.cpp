#include "core/ui/celltextdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace vl {

namespace {

// Whether the style's layout of the cell's parts leaves the text's own size out: the text then takes the
// whole room beside the check box and decoration, so the parts can be placed without the text. A focused
// cell's frame is drawn over its text, so that cell is left to the style.
bool textSizeIrrelevant(const QStyleOptionViewItem &opt)
{
    return opt.showDecorationSelected && !(opt.features & QStyleOptionViewItem::WrapText)
        && !(opt.state & (QStyle::State_Editing | QStyle::State_HasFocus)) && !opt.text.isEmpty()
        && !opt.text.contains(QChar::LineSeparator)
        && (opt.decorationPosition == QStyleOptionViewItem::Left
            || opt.decorationPosition == QStyleOptionViewItem::Right);
}

// One line of text in the text's room, drawn as the style draws it: the pen of the cell's state, the room
// narrowed by the focus frame's margin, aligned as asked, elided when it does not fit.
void drawCellText(QPainter *p, const QStyleOptionViewItem &opt, const QString &text, const QRect &room,
                  const QStyle *style)
{
    QPalette::ColorGroup cg = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    p->setPen(opt.palette.color(cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const QRect textRect = room.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    QTextLayout layout;
    // Keeps the shaped glyphs from the layout for the drawing, which would shape the line again.
    layout.setCacheEnabled(true);
    const auto layOut = [&](const QString &s) {
        layout.setText(s);
        layout.setFont(opt.font);
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        return line;
    };
    const QTextLine line = layOut(text);
    // The line spans the room and its alignment places the text across; the room's alignment places the
    // line's height only.
    const QRect layoutRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                                 layout.boundingRect().size().toSize(), textRect);
    if (line.naturalTextWidth() > textRect.width())
        layOut(QFontMetrics(opt.font).elidedText(text, opt.textElideMode, textRect.width()));
    layout.draw(p, QPointF(textRect.x(), layoutRect.top()));
}

} // namespace

void CellTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    if (!textSizeIrrelevant(opt)) {
        // What QStyledItemDelegate::paint does, with the option already filled.
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // The style draws the background, check box, decoration and focus frame; an empty text keeps the text's
    // room where it was (the cell still has a display role) without laying the text out.
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setClipRect(opt.rect);
    drawCellText(painter, opt, text, room, style);
    painter->restore();
}

} // namespace vl
