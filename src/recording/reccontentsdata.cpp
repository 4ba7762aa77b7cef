/*
 * Reads the composers, performers and works of one recording and turns them into the texts its
 * lists show. Each method runs one joined query and only reads. The columns are fetched by
 * position, so a change to a SELECT list must be matched in the indexes below it.
 */
#include "recording/reccontentsdata.h"

#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

QList<RecArtist> RecContentsData::Composers(Connection &cn, qint32 recId)
{
    QList<RecArtist> out;
    // The inner join leaves out a link whose composer card does not exist.
    Recordset rs = cn.query(QStringLiteral("SELECT Cps.CpsID, CpsLname, CpsFname, CpsY FROM Cps INNER JOIN CpsOnRec "
                                           "ON Cps.CpsID = CpsOnRec.CpsID WHERE CpsOnRec.RecID = ? "
                                           "ORDER BY CpsLname, CpsFname"),
                            {recId});
    while (rs.next())
        out.append({qint32(rs.integer(0)), FormatName(rs.text(1), rs.text(2), rs.text(3))});
    return out;
}

QList<RecArtist> RecContentsData::Performers(Connection &cn, qint32 recId)
{
    QList<RecArtist> out;
    // The last name decides only between performers with the same Pos.
    Recordset rs = cn.query(QStringLiteral("SELECT Pfr.PfrID, PfrLname, PfrFname FROM Pfr INNER JOIN PfrOnRec "
                                           "ON Pfr.PfrID = PfrOnRec.PfrID WHERE PfrOnRec.RecID = ? "
                                           "ORDER BY PfrOnRec.Pos, PfrLname"),
                            {recId});
    while (rs.next())
        out.append({qint32(rs.integer(0)), FormatNameDates(rs.text(1), rs.text(2), {}, {})});
    return out;
}

QList<RecWork> RecContentsData::Works(Connection &cn, qint32 recId)
{
    QList<RecWork> out;
    // The composer comes from the CpsID stored with the work on the recording. CompOnRecID settles
    // equal Pos values, so the order is the same on each read.
    Recordset rs = cn.query(
        QStringLiteral("SELECT Cps.CpsID, CpsLname, CpsFname, CpsY, Compositions.CompID, CompOnRecID, CompTitle, "
                       "CompNbr, CatAcr, ExtraitName, InCollection FROM Cps INNER JOIN (Compositions INNER JOIN "
                       "CompOnRec ON Compositions.CompID = CompOnRec.CompID) ON Cps.CpsID = CompOnRec.CpsID "
                       "WHERE CompOnRec.RecID = ? ORDER BY CompOnRec.Pos, CompOnRec.CompOnRecID"),
        {recId});
    while (rs.next()) {
        RecWork w;
        w.cpsId = qint32(rs.integer(0));
        w.composer = FormatName(rs.text(1), rs.text(2), rs.text(3));
        w.compId = qint32(rs.integer(4));
        // Identifies this entry, not the composition: a composition that is on the recording twice
        // gives two entries with the same compId.
        w.compOnRecId = rs.integer(5);
        // The excerpt's name stands where the subtitle would.
        w.title = FormatWorkTitle(rs.text(6), rs.text(7), rs.text(8), rs.text(9));
        w.inCollection = rs.boolean(10);
        out.append(w);
    }
    return out;
}

} // namespace vl
