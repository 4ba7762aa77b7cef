/*
 * Loads one composer's works for a picking list with two queries: the catalogue acronym first,
 * then the works in order of number and title.
 */
#include "works/chooserworks.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

ChooserWorks LoadChooserWorks(Connection &cn, qint32 cpsId)
{
    ChooserWorks out;
    {
        Recordset rs = cn.query(QStringLiteral("SELECT CatAcr FROM Cps WHERE CpsID = ?"), {cpsId});
        if (rs.next())
            out.prefix = rs.text(0).trimmed();
    }
    // Covers a missing composer row as well as an empty or blank CatAcr, since each of them leaves
    // the prefix empty.
    if (out.prefix.isEmpty())
        out.prefix = QStringLiteral("Opus");
    Recordset rs = cn.query(QStringLiteral("SELECT CompID, CompTitle, CompNbr, InCollection, CpsGenreID, MainWorkID "
                                           "FROM Compositions WHERE CpsID = ? ORDER BY CompNbr, CompTitle"),
                            {cpsId});
    while (rs.next())
        out.rows.append({qint32(rs.integer(0)), rs.text(1), rs.text(2), rs.integer(3) != 0, qint32(rs.integer(4)),
                         qint32(rs.integer(5))});
    return out;
}

} // namespace vl
