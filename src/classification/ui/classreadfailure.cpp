/*
 * Shows a failed read in a critical message box: code and message for a DbError, otherwise the
 * what() text read as UTF-8.
 */
#include "classification/ui/classreadfailure.h"

#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"

namespace vl {

void ReportClassReadFailure(const std::exception &error)
{
    const auto *db = dynamic_cast<const DbError *>(&error);
    msgBox(QStringLiteral("The categories could not be read.\r\n")
               + (db ? QStringLiteral("Database error #%1: %2").arg(db->code()).arg(db->message())
                     : QString::fromUtf8(error.what())),
           MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace vl
