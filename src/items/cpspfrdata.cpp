/*
 * Moves composer and performer values between the editor's struct and the Cps and Pfr tables.
 * Every write first passes through one normalising step, so the duplicate test compares names in
 * the form in which they are stored. Both inserts share one helper that looks for the name before
 * adding the row, while updates go straight to the row by id. Nothing is kept between calls; the
 * caller supplies the connection each time.
 */
#include "items/cpspfrdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/textcollation.h"

namespace vl {

namespace {

// Compares a possibly NULL text column with '=' under the catalogue collation; NULL counts as "".
QString sameText(const QString &column)
{
    return QStringLiteral("COALESCE(%1, '') = ? COLLATE %2").arg(column, QLatin1String(TextCollation::Name));
}

// The table argument serves only the duplicate test, while composer picks the column prefix and
// the INSERT, so the two must agree.
qint32 insertPerson(Connection &cn, const QString &table, const CpsPfrValues &v, bool composer)
{
    const QString prefix = composer ? QStringLiteral("Cps") : QStringLiteral("Pfr");
    const QVariant taken = cn.scalar(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 LIMIT 1")
            .arg(table, sameText(prefix + QStringLiteral("Lname")), sameText(prefix + QStringLiteral("Fname"))),
        {v.lastName, v.firstName});
    // SELECT 1 gives a value for a matching row, so a valid result means the name is taken.
    if (taken.isValid())
        return 0;
    if (composer)
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname, CpsY, CpsB, CpsD, CatAcr, VRC) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {v.lastName, v.firstName, v.dateNote, v.born, v.dead, v.catAcr, v.vrc});
    else
        cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname, PfrB, PfrD, VRC) VALUES (?, ?, ?, ?, ?)"),
                {v.lastName, v.firstName, v.born, v.dead, v.vrc});
    // Read before any other insert on this connection, which would replace the id.
    return qint32(cn.lastInsertId());
}

} // namespace

CpsPfrValues CpsPfrData::Trimmed(const CpsPfrValues &values)
{
    CpsPfrValues v = values;
    for (QString *s : {&v.lastName, &v.firstName, &v.born, &v.dead, &v.dateNote, &v.catAcr})
        *s = s->trimmed();
    // Tested after trimming, so a note of blanks only also becomes "?-?".
    if (v.dateNote.isEmpty())
        v.dateNote = QStringLiteral("?-?");
    return v;
}

std::optional<CpsPfrValues> CpsPfrData::LoadComposer(Connection &cn, qint32 id)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CpsLname, CpsFname, CpsB, CpsD, CpsY, CatAcr, VRC FROM Cps "
                                           "WHERE CpsID = ?"),
                            {id});
    if (!rs.next())
        return std::nullopt;
    // Filled by position: the SELECT lists CpsB, CpsD, CpsY to follow the struct's field order,
    // unlike the INSERT.
    return CpsPfrValues{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), rs.text(5), qint32(rs.integer(6))};
}

std::optional<CpsPfrValues> CpsPfrData::LoadPerformer(Connection &cn, qint32 id)
{
    Recordset rs =
        cn.query(QStringLiteral("SELECT PfrLname, PfrFname, PfrB, PfrD, VRC FROM Pfr WHERE PfrID = ?"), {id});
    if (!rs.next())
        return std::nullopt;
    return CpsPfrValues{rs.text(0), rs.text(1), rs.text(2), rs.text(3), {}, {}, qint32(rs.integer(4))};
}

qint32 CpsPfrData::InsertComposer(Connection &cn, const CpsPfrValues &values)
{
    return insertPerson(cn, QStringLiteral("Cps"), Trimmed(values), true);
}

qint32 CpsPfrData::InsertPerformer(Connection &cn, const CpsPfrValues &values)
{
    CpsPfrValues v = Trimmed(values);
    // Cleared after trimming, since Trimmed turns an empty note into "?-?".
    v.dateNote.clear();
    v.catAcr.clear();
    return insertPerson(cn, QStringLiteral("Pfr"), v, false);
}

bool CpsPfrData::UpdateComposer(Connection &cn, qint32 id, const CpsPfrValues &values)
{
    const CpsPfrValues v = Trimmed(values);
    // The vrc is bound twice, for the test and for the value: 0 keeps the stored VRC, 12 writes
    // 12.
    return cn.exec(
               QStringLiteral("UPDATE Cps SET CpsLname = ?, CpsFname = ?, CpsY = ?, CpsB = ?, CpsD = ?, CatAcr = ?, "
                              "VRC = CASE WHEN ? = 0 THEN VRC ELSE ? END WHERE CpsID = ?"),
               {v.lastName, v.firstName, v.dateNote, v.born, v.dead, v.catAcr, v.vrc, v.vrc, id})
         > 0;
}

bool CpsPfrData::UpdatePerformer(Connection &cn, qint32 id, const CpsPfrValues &values)
{
    const CpsPfrValues v = Trimmed(values);
    // Trimmed's "?-?" goes nowhere here, as the statement names no date note column.
    return cn.exec(QStringLiteral("UPDATE Pfr SET PfrLname = ?, PfrFname = ?, PfrB = ?, PfrD = ?, "
                                  "VRC = CASE WHEN ? = 0 THEN VRC ELSE ? END WHERE PfrID = ?"),
                   {v.lastName, v.firstName, v.born, v.dead, v.vrc, v.vrc, id})
         > 0;
}

QString CpsPfrData::DuplicateMessage(const CpsPfrValues &values)
{
    const CpsPfrValues v = Trimmed(values);
    return v.firstName + QLatin1Char(' ') + v.lastName + QStringLiteral(" is already in archive");
}

} // namespace vl
