#include "core/ui/mdichild.h"

#include "core/imainwindow.h"
#include "core/ui/formregistry.h"
#include "core/windowplacement.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>

namespace vl {

namespace {

// A child opens wholly inside the child area: moved in, and shrunk to no less than its minimum size; where
// even that is larger than the area, the area scrolls to the rest.
void fitInsideArea(QMdiSubWindow &frame)
{
    const QWidget *viewport = frame.parentWidget();
    if (!viewport || frame.isMaximized() || frame.isMinimized())
        return;
    QSize room = viewport->size();
    if (room.isEmpty())
        return;
    const QSize least = frame.minimumSizeHint().expandedTo(frame.minimumSize());
    // A side the child cannot shrink to brings up a scroll bar, which takes its room from the other side.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget())) {
        const QScrollBar *across = area->horizontalScrollBar();
        const QScrollBar *down = area->verticalScrollBar();
        const int barHeight = across->isVisible() ? 0 : across->sizeHint().height();
        const int barWidth = down->isVisible() ? 0 : down->sizeHint().width();
        const bool wide = least.width() > room.width();
        if (wide)
            room.rheight() -= barHeight;
        if (least.height() > room.height()) {
            room.rwidth() -= barWidth;
            if (!wide && least.width() > room.width())
                room.rheight() -= barHeight;
        }
    }
    const QSize size = frame.size().boundedTo(room).expandedTo(least);
    const int x = std::clamp(frame.x(), 0, std::max(0, room.width() - size.width()));
    const int y = std::clamp(frame.y(), 0, std::max(0, room.height() - size.height()));
    frame.setGeometry(x, y, size.width(), size.height());
}

} // namespace

MdiChild::MdiChild(const QString &name, const QString &placementKey, QWidget *parent)
    : QWidget(parent), m_key(placementKey)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    FormRegistry::instance().add(this);
}

QString MdiChild::formTag() const
{
    return FormRegistry::formTag(this);
}

void MdiChild::setFormTag(const QString &tag)
{
    FormRegistry::setFormTag(this, tag);
}

IFormWindow *MdiChild::form() const
{
    return FormRegistry::instance().formOf(this);
}

QWidget *MdiChild::frame()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    return sub ? static_cast<QWidget *>(sub) : this;
}

void MdiChild::place()
{
    QWidget *f = frame();
    if (m_key.isEmpty() || !LoadFormPlacement(f, m_key, false)) {
        if (IMainWindow *mw = mainWindow()) {
            const QSize area = mw->clientAreaSize();
            if (!area.isEmpty())
                f->resize(area);
        }
    }
    // A stored placement may come from a larger screen or main window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(f))
        fitInsideArea(*sub);
}

void MdiChild::showEvent(QShowEvent *event)
{
    if (!m_loaded) {
        m_loaded = true;
        place();
        onLoad();
        m_ready = true;
        // A child made active while it loaded is announced now, after its load.
        if (m_active)
            tellMainWindow(true);
    }
    QWidget::showEvent(event);
}

void MdiChild::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        disconnect(m_frameState);
        // Inside the child area the frame, not this widget, turns active.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            m_frameState =
                connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
                    activeChanged(now.testFlag(Qt::WindowActive));
                });
    } else if (event->type() == QEvent::ActivationChange && isWindow()) {
        activeChanged(isActiveWindow());
    }
    QWidget::changeEvent(event);
}

void MdiChild::activeChanged(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_ready)
        tellMainWindow(active);
}

void MdiChild::tellMainWindow(bool active)
{
    if (active)
        onActivated();
    else
        onDeactivated();
    IMainWindow *mw = mainWindow();
    IFormWindow *me = form();
    if (!mw || !me)
        return;
    if (active)
        mw->childActivated(*me);
    else
        mw->childDeactivated(*me);
}

void MdiChild::closeEvent(QCloseEvent *event)
{
    // A closed child reports nothing more, not even the frame's deactivation that follows.
    disconnect(m_frameState);
    m_ready = false;
    onClosing();
    QWidget *f = frame();
    if (!f->isMinimized() && !m_key.isEmpty())
        SaveFormPlacement(f, m_key);
    if (IMainWindow *mw = mainWindow())
        if (IFormWindow *me = form())
            mw->childClosed(*me);
    event->accept();
    // A window closed by itself (the item services unload it) takes its frame in the child area along.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->deleteLater();
}

} // namespace vl
