/*
 * Reads a recording's label id with one bound query, taking the first row or 0 without one.
 */
#include "html/carddocuments.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

qint32 RecordingLabelId(Connection &cn, qint32 recId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT LabelID FROM Rec WHERE RecID = ?"), {recId});
    return rs.next() ? qint32(rs.integer(0)) : 0;
}

} // namespace vl
