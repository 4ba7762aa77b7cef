#include "platform/ui/linedropguard.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

namespace vl {

LineEditDropGuard::LineEditDropGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

LineEditDropGuard::~LineEditDropGuard()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool LineEditDropGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!edit || edit->isReadOnly() || !drop->mimeData() || !drop->mimeData()->hasText())
        return false;
    // Qt's line edit puts a drop beside its selection, never over it: the whole text stays.
    if (edit->text().size() + drop->mimeData()->text().size() <= edit->maxLength())
        return false;
    drop->setDropAction(Qt::IgnoreAction);
    drop->ignore();
    return true;
}

} // namespace vl
