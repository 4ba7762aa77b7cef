#include "items/savefailure.h"

#include "platform/dberror.h"
#include "platform/iinteractive.h"

namespace vl {

namespace {

QString failureReason(const std::exception &error)
{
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
    msgBox(QStringLiteral("The following items could not be deleted:\r\n") + names + QStringLiteral("\r\n")
               + failureReason(error),
           MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vl
