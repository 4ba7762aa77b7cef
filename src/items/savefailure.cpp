/*
 * Turns a caught exception into a message box for a failed save or delete; both reports take their
 * reason from one helper.
 */
#include "items/savefailure.h"

#include "items/cmit.h"
#include "items/labeldata.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"

namespace vl {

namespace {

QString failureReason(const std::exception &error)
{
    // Must be tested before DbError, its base class; otherwise a logo failure would be shown as a
    // numbered database error.
    if (const auto *logo = dynamic_cast<const LogoFileError *>(&error))
        return logo->message();
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return QStringLiteral("Database error #%1: %2").arg(db->code()).arg(db->message());
    return QString::fromUtf8(error.what());
}

} // namespace

void ReportSaveFailure(const std::exception &error)
{
    msgBox(QStringLiteral("The changes could not be saved.\r\n") + failureReason(error), MsgButtons::Ok,
           MsgIcon::Critical);
}

void ReportDeleteFailure(const QString &names, const std::exception &error)
{
    // A long list is named by its first items and the count of the rest, so the message fits a screen.
    const QString separator = names.contains(QLatin1Char('\r')) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = names.split(separator);
    // A closing line break leaves an empty last part: "A\r\nB\r\n" splits into three, and dropping
    // the last keeps the count of items at two. A lone empty line is kept, so the list is never
    // empty.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    msgBox(QStringLiteral("The following items could not be deleted:\r\n") + CMIT::DeletionNames(lines, separator)
               + QStringLiteral("\r\n") + failureReason(error),
           MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vl
