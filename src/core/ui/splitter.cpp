/*
 * Holds the first pane's share as a percentage and converts it to pixels when the panes, the share
 * or the control's size change. A drag goes the other way, from pixels to m_pos. Both ways end in
 * PanesResized.
 */
#include "core/ui/splitter.h"

#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vl {

Splitter::Splitter(QWidget *parent, int orientation)
    : QWidget(parent), m_splitter(new QSplitter(orientation == 1 ? Qt::Vertical : Qt::Horizontal, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(6);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_applying)
            return;
        const QList<int> sizes = m_splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // Panes of 150 and 250 pixels give 37.5, rounded to 38. With no size yet, the old share
        // stays.
        if (total > 0)
            m_pos = std::clamp(int(qRound(100.0 * sizes.value(0) / total)), 1, 99);
        emit PanesResized();
    });
}

void Splitter::setPanes(QWidget *first, QWidget *second)
{
    m_first = first;
    m_second = second;
    if (first)
        m_splitter->insertWidget(0, first);
    if (second)
        m_splitter->insertWidget(1, second);
    applyPos();
}

void Splitter::setMinPaneSize(int pixels)
{
    m_minPane = std::max(0, pixels);
    // Reaches only the panes already set, so setPanes() comes first.
    for (QWidget *w : {m_first, m_second})
        if (w) {
            if (m_splitter->orientation() == Qt::Vertical)
                w->setMinimumHeight(m_minPane);
            else
                w->setMinimumWidth(m_minPane);
        }
}

void Splitter::setSplitterPos(int percent)
{
    m_pos = std::clamp(percent, 1, 99);
    applyPos();
}

void Splitter::RearrangePanes()
{
    applyPos();
}

void Splitter::applyPos()
{
    if (!m_first || !m_second)
        return;
    const int total = m_splitter->orientation() == Qt::Vertical ? m_splitter->height() : m_splitter->width();
    // A height of 406 less the 6-pixel bar leaves 400; at 40 percent the panes get 160 and 240.
    const int room = std::max(0, total - m_splitter->handleWidth());
    const int first = room * m_pos / 100;
    // A splitterMoved raised meanwhile is ignored, so rounding to whole pixels cannot shift m_pos.
    m_applying = true;
    m_splitter->setSizes({first, room - first});
    m_applying = false;
    // A slot on this signal must not call RearrangePanes() or setSplitterPos(): each comes back
    // here and would recurse without end.
    emit PanesResized();
}

void Splitter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the percentage through a resize, in place of QSplitter's own sharing out.
    applyPos();
}

QLabel *addStatusPanel(QWidget *owner, QBoxLayout *layout)
{
    auto *sb = new QStatusBar(owner);
    sb->setObjectName(QStringLiteral("SB"));
    sb->setSizeGripEnabled(false);
    auto *panel = new QLabel;
    panel->setObjectName(QStringLiteral("SBPanel1"));
    sb->addWidget(panel, 1);
    layout->addWidget(sb);
    // The status bar owns the label, and owner the bar; the caller deletes neither.
    return panel;
}

} // namespace vl
