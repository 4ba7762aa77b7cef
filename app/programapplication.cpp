/*
 * Sends event delivery through deliverGuarded, which hands an escaped DbError to the log and a
 * message box.
 */
#include "app/programapplication.h"

#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"

#include <QLoggingCategory>

namespace vl {

namespace {
Q_LOGGING_CATEGORY(lcApplication, "vl.application")
} // namespace

bool ProgramApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

void ProgramApplication::showEscapedDbError(const DbError &e)
{
    qCWarning(lcApplication, "database error #%d escaped an event handler: %s", e.code(), qPrintable(e.message()));
    // The code is filled in first, so a %1 within the database's own message stays as it is.
    msgBox(QStringLiteral("Database error #%1: %2").arg(e.code()).arg(e.message()), MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vl
