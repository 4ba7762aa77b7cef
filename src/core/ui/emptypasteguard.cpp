/*
 * Filters events for the whole application and swallows a paste key, a middle-button release or a
 * drop that would hand an editable text box data without formats. What doesn't match goes on to
 * its receiver unchanged. Keys are matched against the text box itself, mouse and drop events
 * against its viewport, since a scroll area receives those there.
 */
#include "core/ui/emptypasteguard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vl {

namespace {

// The editable text box the event is for: the box itself (keys) or its viewport (mouse, drop).
bool isEditableTextBox(QObject *o)
{
    if (auto *rich = qobject_cast<QTextEdit *>(o))
        return !rich->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(o))
        return !plain->isReadOnly();
    return false;
}

bool isEditableTextBoxViewport(QObject *o)
{
    auto *area = o->parent() ? qobject_cast<QAbstractScrollArea *>(o->parent()) : nullptr;
    return area && area->viewport() == o && isEditableTextBox(area);
}

bool holdsNoData(const QMimeData *data)
{
    // A null pointer counts as no data; a single format is enough to let the paste through,
    // whatever its content.
    return !data || data->formats().isEmpty();
}

bool clipboardEmpty(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // False means the event isn't blocked: where the platform has no selection there is nothing to
    // judge.
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return false;
    return holdsNoData(clipboard->mimeData(mode));
}

} // namespace

void EmptyPasteGuard::install()
{
    static bool installed = false;
    // Without an application object the flag stays false, so a later call can still install the
    // filter.
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new EmptyPasteGuard(qApp));
}

bool EmptyPasteGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && isEditableTextBox(watched)
            && clipboardEmpty(QClipboard::Clipboard)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The text control pastes the selection when the middle button goes up.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton && isEditableTextBoxViewport(watched)
            && clipboardEmpty(QClipboard::Selection)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Drop:
        if (holdsNoData(static_cast<QDropEvent *>(event)->mimeData()) && isEditableTextBoxViewport(watched)) {
            // Ignored, not accepted, so the drag source isn't told that its data was taken.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vl
