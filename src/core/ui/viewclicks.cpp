/*
 * Turns the right button's double click back into a press and opens popups from the event loop. An
 * event filter on the viewport does the first; a queued call, made on the view's context-menu
 * request, does the second. OpenPopupOnRequest installs the filter itself, so its callers need no
 * call of their own for it.
 */
#include "core/ui/viewclicks.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace vl {

namespace {

const char *const kFilterName = "vlRightDoubleClickAsPress";

class RightDoubleClickFilter final : public QObject
{
public:
    explicit RightDoubleClickFilter(QObject *parent) : QObject(parent)
    {
        setObjectName(QString::fromLatin1(kFilterName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *click = static_cast<const QMouseEvent *>(event);
        if (click->button() != Qt::RightButton)
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(), click->globalPosition(),
                          click->button(), click->buttons(), click->modifiers(), click->pointingDevice());
        press.setTimestamp(click->timestamp());
        QCoreApplication::sendEvent(watched, &press);
        // The double click ends here, so the view gets the press alone.
        return true;
    }
};

} // namespace

void RightDoubleClickIsAPress(QAbstractScrollArea &view)
{
    // The filter is a direct child of the view, found by its name, so a second call adds nothing.
    if (view.findChild<QObject *>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly))
        return;
    view.viewport()->installEventFilter(new RightDoubleClickFilter(&view));
}

void OpenPopupOnRequest(QAbstractScrollArea &view, QObject &owner, std::function<void(const QPoint &)> open)
{
    RightDoubleClickIsAPress(view);
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // The owner is the context of both the connection and the queued call, so neither runs once it
    // is gone; the view can go in between, hence the QPointer.
    QObject::connect(
        &view, &QWidget::customContextMenuRequested, &owner,
        [&owner, stillThere = QPointer<QAbstractScrollArea>(&view), open = std::move(open)](const QPoint &pos) {
            QMetaObject::invokeMethod(
                &owner,
                [stillThere, open, pos] {
                    if (stillThere)
                        open(pos);
                },
                Qt::QueuedConnection);
        });
}

} // namespace vl
