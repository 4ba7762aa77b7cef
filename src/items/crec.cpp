/*
 * Loads one recording's header with a single joined query, for the id set beforehand, and copies
 * the columns into the members that the getters return.
 */
#include "items/crec.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

bool CREC::CaricaDati()
{
    // Left joins keep the recording when its label, support or source is 0 or names no row.
    Recordset rs = m_cn.query(
        QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Rec.ProdNbr, Rec.Rating, Rec.Notes, Labels.LabelName, "
                       "Supports.SupportType, Supports.IconName, Sources.SourceType FROM Rec "
                       "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                       "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                       "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                       "WHERE Rec.RecID = ?"),
        {m_recId});
    // Without a row the members keep what an earlier load left in them, so the result must be
    // tested before the getters are used.
    if (!rs.next())
        return false;
    // Columns are fetched by name, so the SELECT list may be reordered but its column names must
    // match these.
    m_title = rs.text(QStringLiteral("RecTitle"));
    m_prodNbr = rs.text(QStringLiteral("ProdNbr"));
    m_notes = rs.text(QStringLiteral("Notes"));
    m_rating = rs.text(QStringLiteral("Rating"));
    m_labelName = rs.text(QStringLiteral("LabelName"));
    m_sourceType = rs.text(QStringLiteral("SourceType"));
    m_supportType = rs.text(QStringLiteral("SupportType"));
    m_supportIcon = rs.text(QStringLiteral("IconName"));
    return true;
}

} // namespace vl
