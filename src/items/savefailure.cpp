#include "items/savefailure.h"

#include "platform/dberror.h"
#include "platform/iinteractive.h"

namespace vl {

void ReportSaveFailure(const std::exception &error)
{
    QString why;
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        why = QStringLiteral("Database error #%1: %2").arg(db->code()).arg(db->message());
    else
        why = QString::fromUtf8(error.what());
    msgBox(QStringLiteral("The changes could not be saved.\r\n") + why, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vl
