/*
 * Keeps one pane in a floating tool window and remembers that window's placement. The owner hands
 * the pane in with takePane and gets it out with releasePane. The close box does not close
 * anything here: it emits closeRequested and leaves the hiding to the listener. Placement is
 * loaded at the first showFloating and saved at each hide from then on.
 */
#include "mainwin/ui/frmtoolbox.h"

#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace vl {

frmToolbox::frmToolbox(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmToolbox"));
    setWindowTitle(QStringLiteral("Toolbox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(300, 560);
}

void frmToolbox::takePane(QWidget *pane)
{
    m_pane = pane;
    // Read before the limit is lifted below: a pane capped at 240 gives a window not yet placed a
    // first width of 240.
    const int width = pane->maximumWidth();
    layout()->addWidget(pane);
    pane->setMinimumWidth(0);
    pane->setMaximumWidth(QWIDGETSIZE_MAX);
    if (!m_placed && width < QWIDGETSIZE_MAX)
        resize(width, height());
    pane->show();
}

void frmToolbox::releasePane(QWidget *pane)
{
    if (m_pane == pane) {
        layout()->removeWidget(pane);
        m_pane = nullptr;
    }
}

void frmToolbox::showFloating()
{
    if (!m_placed) {
        m_placed = true;
        if (!LoadFormPlacement(this, false))
            CenterForm(*this);
    }
    show();
    raise();
}

void frmToolbox::Form_Resize()
{
    if (m_pane)
        m_pane->setGeometry(rect());
}

void frmToolbox::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void frmToolbox::hideEvent(QHideEvent *event)
{
    if (m_placed)
        SaveFormPlacement(this);
    QWidget::hideEvent(event);
}

} // namespace vl
