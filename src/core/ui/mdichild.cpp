#include "core/ui/mdichild.h"

#include "core/imainwindow.h"
#include "core/ui/formregistry.h"
#include "core/windowplacement.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace vl {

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
    if (!m_key.isEmpty() && LoadFormPlacement(f, m_key, false))
        return;
    if (IMainWindow *mw = mainWindow()) {
        const QSize area = mw->clientAreaSize();
        if (!area.isEmpty())
            f->resize(area);
    }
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
            m_frameState = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                   [this](Qt::WindowStates, Qt::WindowStates now) {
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
