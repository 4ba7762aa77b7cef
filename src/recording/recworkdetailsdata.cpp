/*
 * Reads the works of a recording with their performers and personages, and stores the edits made
 * to one work. The CompOnRecID that Works returns is the key that Performers and SaveWorkDetails
 * take, while Personages takes the CompID, as personages belong to the work and not to the
 * recording. SaveWorkDetails writes the excerpt and the performers independently, each behind its
 * own flag. Its hasPersonages argument decides whether the stored rows of a listed performer are
 * rewritten or left.
 */
#include "recording/recworkdetailsdata.h"

#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QHash>
#include <QSet>

namespace vl {

namespace {
constexpr int ExcerptWidth = 250;
} // namespace

QList<RecWorkDetail> RecWorkDetailsData::Works(Connection &cn, qint32 recId)
{
    QList<RecWorkDetail> out;
    // The composer is the one named on the CompOnRec row, not one looked up through the
    // composition. The inner joins drop a row whose composer or composition no longer exists, and
    // CompOnRecID settles the order of equal positions.
    Recordset rs = cn.query(
        QStringLiteral("SELECT CompOnRec.Pos, CompOnRec.CompOnRecID, CompOnRec.ExtraitName, CpsLname, CpsFname, "
                       "CpsY, CatAcr, Compositions.CompID, CompTitle, CompSubTitle, CompNbr, Pers "
                       "FROM Cps INNER JOIN (Compositions INNER JOIN CompOnRec ON Compositions.CompID = "
                       "CompOnRec.CompID) ON Cps.CpsID = CompOnRec.CpsID WHERE CompOnRec.RecID = ? "
                       "ORDER BY CompOnRec.Pos, CompOnRec.CompOnRecID"),
        {recId});
    while (rs.next()) {
        RecWorkDetail d;
        d.pos = rs.text(0);
        d.compOnRecId = rs.integer(1);
        d.excerpt = rs.text(2);
        d.composer = FormatName(rs.text(3), rs.text(4), rs.text(5));
        d.compId = qint32(rs.integer(7));
        // The arguments are CompTitle, CompNbr and CatAcr, which are not in column order. The last
        // one stays empty because the excerpt is returned in its own field.
        d.title = FormatWorkTitle(rs.text(8), rs.text(10), rs.text(6), QString());
        d.subTitle = rs.text(9);
        d.compTitle = rs.text(8);
        d.cpsLname = rs.text(3);
        d.hasPersonages = rs.integer(11) != 0;
        out.append(d);
    }
    return out;
}

QList<WorkPerformer> RecWorkDetailsData::Performers(Connection &cn, qint64 compOnRecId)
{
    QList<WorkPerformer> out;
    // Maps a PfrID to its index in the result. An index stays valid when append moves the list's
    // storage, which a pointer would not. Rows (5, 0), (7, 3), (5, 2) give performer 5 with
    // personage 2, then performer 7 with personage 3.
    QHash<qint32, qsizetype> at;
    Recordset rs = cn.query(QStringLiteral("SELECT CompOnRecPfr.PfrID, CompOnRecPfr.PersonageID, "
                                           "Personages.PersonageName FROM CompOnRecPfr LEFT JOIN Personages "
                                           "ON Personages.PersonageID = CompOnRecPfr.PersonageID "
                                           "WHERE CompOnRecPfr.CompOnRecID = ? ORDER BY CompOnRecPfr.rowid"),
                            {compOnRecId});
    while (rs.next()) {
        const qint32 pfr = qint32(rs.integer(0));
        if (!at.contains(pfr)) {
            at.insert(pfr, out.size());
            out.append({pfr, {}, {}});
        }
        const qint32 pers = qint32(rs.integer(1));
        // Tested after the performer has been added, so one without a personage still appears in
        // the list.
        if (pers <= 0)
            continue;
        WorkPerformer &p = out[at.value(pfr)];
        p.personageIds << pers;
        // A gone personage adds an id but no name, so the two lists can differ in length and must
        // not be paired by index.
        if (!rs.value(2).isNull())
            p.personageNames << rs.text(2);
    }
    return out;
}

QList<std::pair<qint32, QString>> RecWorkDetailsData::Personages(Connection &cn, qint32 compId)
{
    QList<std::pair<qint32, QString>> out;
    Recordset rs = cn.query(QStringLiteral("SELECT PersonageID, PersonageName FROM Personages WHERE CompID = ? "
                                           "ORDER BY PersonageName"),
                            {compId});
    while (rs.next())
        out.append({qint32(rs.integer(0)), rs.text(1)});
    return out;
}

void RecWorkDetailsData::SaveWorkDetails(Connection &cn, qint64 compOnRecId, bool excerptChanged,
                                         const QString &excerpt, bool performersChanged,
                                         const QList<WorkPerformer> &performers, bool hasPersonages)
{
    // Trimmed before the cut, so that leading spaces do not use up the column's width.
    if (excerptChanged)
        cn.exec(QStringLiteral("UPDATE CompOnRec SET ExtraitName = ? WHERE CompOnRecID = ?"),
                {excerpt.trimmed().left(ExcerptWidth), compOnRecId});
    if (!performersChanged)
        return;
    QSet<qint32> listed;
    for (const WorkPerformer &p : performers)
        listed.insert(p.pfrId);
    QList<qint64> gone;
    {
        Recordset rs =
            cn.query(QStringLiteral("SELECT rowid, PfrID FROM CompOnRecPfr WHERE CompOnRecID = ?"), {compOnRecId});
        // A row with a NULL performer matches no listed one, so it goes as well.
        while (rs.next())
            if (rs.isNull(1) || !listed.contains(qint32(rs.integer(1))))
                gone << rs.integer(0);
    }
    for (qint64 row : gone)
        cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE rowid = ?"), {row});
    for (const WorkPerformer &p : performers) {
        const bool stored = cn.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM CompOnRecPfr WHERE "
                                                     "CompOnRecID = ? AND PfrID = ?)"),
                                      {compOnRecId, p.pfrId})
                                .toBool();
        // Without personages the list cannot show a performer's personage rows, so they stay as stored.
        if (stored && !hasPersonages)
            continue;
        // The performer's rows are deleted and written again rather than compared. Performers
        // sorts by rowid, and new rows normally get rising ones, so the personages come back in
        // the order of the list.
        if (stored)
            cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID = ? AND PfrID = ?"),
                    {compOnRecId, p.pfrId});
        // Personages 4 and 9 give two rows, and an empty list gives one row with 0. That single
        // row is needed, as without it the performer would no longer be linked to the work. On a
        // work without personages any ids passed in are ignored.
        const QList<qint32> ids = !hasPersonages || p.personageIds.isEmpty() ? QList<qint32>{0} : p.personageIds;
        for (qint32 pers : ids)
            cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, ?)"),
                    {compOnRecId, p.pfrId, pers});
    }
}

} // namespace vl
