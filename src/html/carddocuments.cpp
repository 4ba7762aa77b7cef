#include "html/carddocuments.h"

#include "platform/connection.h"
#include "platform/recordset.h"

namespace vl {

QList<CardDocument> CardDocuments(Connection &cn, qint32 relatedId, const QString &relatedCat)
{
    QList<CardDocument> docs;
    Recordset rs = cn.query(QStringLiteral("SELECT CardID, CardTitle, OrderNbr FROM Cards "
                                           "WHERE RelatedID = ? AND RelatedCat = ? ORDER BY OrderNbr, CardID"),
                            {relatedId, relatedCat});
    while (rs.next())
        docs.append(CardDocument{qint32(rs.integer(0)), rs.text(1), qint32(rs.integer(2))});
    return docs;
}

qint32 RecordingLabelId(Connection &cn, qint32 recId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT LabelID FROM Rec WHERE RecID = ?"), {recId});
    return rs.next() ? qint32(rs.integer(0)) : 0;
}

} // namespace vl
