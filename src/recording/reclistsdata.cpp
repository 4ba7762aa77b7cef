/*
 * Runs the read-only queries behind two recording lists and turns each result row into display
 * text, an icon name and flags. RecordingsOfWork is bound to one work, while CheckRows goes
 * through the whole Rec table with the text of CheckSql. Both read columns by position, so a
 * change to a SELECT list must be matched in the loop that reads it. Labels and supports are
 * left-joined, so a recording without them still gets its row.
 */
#include "recording/reclistsdata.h"

#include "card/recordingrows.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

namespace {
// Must stay equal to the char(31) that group_concat uses in RecordingsOfWork (0x1f is 31). A
// control character cannot be mistaken for a comma or space inside a name.
const QChar NameSeparator(0x1f);
} // namespace

// The work is matched through an IN subquery rather than a join, so a recording that holds it in
// two CompOnRec rows still comes out once.
QList<RecOfWork> RecListsData::RecordingsOfWork(Connection &cn, qint32 compId)
{
    QList<RecOfWork> out;
    // The performers' last names come with each row, in the order of the recording's performers.
    Recordset rs = cn.query(
        QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Rec.ProdNbr, Supports.IconName, "
                       "(SELECT group_concat(n, char(31)) FROM (SELECT IFNULL(Pfr.PfrLname, '') AS n FROM PfrOnRec "
                       "INNER JOIN Pfr ON Pfr.PfrID = PfrOnRec.PfrID WHERE PfrOnRec.RecID = Rec.RecID "
                       "ORDER BY PfrOnRec.Pos, Pfr.PfrLname)) "
                       "FROM Rec LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                       "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                       "WHERE Rec.RecID IN (SELECT RecID FROM CompOnRec WHERE CompID = ?) ORDER BY Rec.RecTitle"),
        {compId});
    while (rs.next()) {
        const QString names = rs.text(5);
        // Splitting an empty string would give a list with one empty name, so a recording without
        // performers passes an empty list instead.
        const QString performers = PerformersLine(names.isEmpty() ? QStringList() : names.split(NameSeparator));
        out.append({qint32(rs.integer(0)),
                    rs.text(1) + QStringLiteral("  (") + performers + QStringLiteral(")  ") + rs.text(2)
                        + QStringLiteral("  ") + rs.text(3),
                    rs.text(4)});
    }
    return out;
}

QString RecListsData::CheckSql()
{
    // EXISTS yields 0 or 1 and keeps one row per recording; joining the four tables would multiply
    // the rows.
    return QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Supports.IconName, "
                          "EXISTS (SELECT 1 FROM CpsOnRec WHERE CpsOnRec.RecID = Rec.RecID), "
                          "EXISTS (SELECT 1 FROM PfrOnRec WHERE PfrOnRec.RecID = Rec.RecID), "
                          "EXISTS (SELECT 1 FROM CompOnRec WHERE CompOnRec.RecID = Rec.RecID), "
                          "EXISTS (SELECT 1 FROM Tracks WHERE Tracks.RecID = Rec.RecID) "
                          "FROM Rec LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                          "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID ORDER BY Rec.RecTitle");
}

QList<RecCheckRow> RecListsData::CheckRows(Connection &cn)
{
    QList<RecCheckRow> out;
    Recordset rs = cn.query(CheckSql());
    while (rs.next()) {
        RecCheckRow r;
        r.recId = qint32(rs.integer(0));
        r.text = rs.text(1);
        const QString label = rs.text(2);
        if (!label.isEmpty())
            r.text += QStringLiteral(" (") + label + QLatin1Char(')');
        r.icon = rs.text(3);
        // Columns 4 to 7 follow the order of the EXISTS terms in CheckSql.
        r.composers = rs.integer(4) != 0;
        r.performers = rs.integer(5) != 0;
        r.works = rs.integer(6) != 0;
        r.tracks = rs.integer(7) != 0;
        out.append(r);
    }
    return out;
}

} // namespace vl
