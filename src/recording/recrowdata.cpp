/*
 * Reads and writes one row of the Rec table and checks the unit count typed for it. Load gets the
 * row through Read and adds the label, support and source names found by a CREC. Save updates or
 * inserts the same fields but leaves ModDate alone, so a caller that wants it changed calls
 * TouchModDate as well. Values are bound and read by position, so each SQL column list and the
 * code beside it must change together.
 */
#include "recording/recrowdata.h"

#include "items/crec.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"

#include <QRegularExpression>

namespace vl {

std::optional<StoredRec> RecRowData::Load(Connection &cn, qint32 recId)
{
    if (recId == 0)
        return std::nullopt;
    // An empty optional does not compare equal to 0, so a NULL count is not rewritten here.
    if (const std::optional<RecFields> f = Read(cn, recId); f && f->UnitsNbr == 0)
        cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = 1 WHERE RecID = ?"), {recId});
    // The second read picks up the change above: a row stored with 0 units comes back with 1.
    std::optional<RecFields> f = Read(cn, recId);
    if (!f)
        return std::nullopt;
    StoredRec s;
    s.fields = std::move(*f);
    CREC rec(cn);
    rec.setRecId(recId);
    // The names are an extra. When CaricaDati returns false they keep their initial values and the
    // row is still returned.
    if (rec.CaricaDati()) {
        s.labelName = rec.LabelName();
        s.supportType = rec.SupportType();
        s.sourceType = rec.SourceType();
    }
    return s;
}

std::optional<RecFields> RecRowData::Read(Connection &cn, qint32 recId)
{
    Recordset rs =
        cn.query(QStringLiteral("SELECT RecTitle, RecSubTitle, LabelID, SupportID, SourceID, Rating, ProdNbr, "
                                "Notes, Barcode, LocationCode, UnitsNbr, Spars, RelDate, Price, RefRec, "
                                "AddDate, ModDate FROM Rec WHERE RecID = ?"),
                 {recId});
    if (!rs.next())
        return std::nullopt;
    RecFields f;
    f.RecTitle = rs.text(0);
    f.RecSubTitle = rs.text(1);
    f.LabelID = qint32(rs.integer(2));
    f.SupportID = qint32(rs.integer(3));
    f.SourceID = qint32(rs.integer(4));
    f.Rating = rs.text(5);
    f.ProdNbr = rs.text(6);
    f.Notes = rs.text(7);
    f.Barcode = rs.text(8);
    f.LocationCode = rs.text(9);
    // NULL becomes an empty optional, so that Load can tell it from a stored 0.
    f.UnitsNbr = rs.isNull(10) ? std::nullopt : std::optional<qint64>(rs.integer(10));
    f.Spars = rs.text(11);
    f.RelDate = rs.text(12);
    f.Price = rs.text(13);
    f.RefRec = rs.boolean(14);
    f.AddDate = rs.text(15);
    f.ModDate = rs.text(16);
    return f;
}

qint32 RecRowData::Save(Connection &cn, qint32 recId, const RecFields &f)
{
    // The order is that of the columns in both statements below, with RecSubTitle after Notes and
    // not second as in Read. An empty unit count would be written as 1.
    const QVariantList values = {f.RecTitle,
                                 f.LabelID,
                                 f.SupportID,
                                 f.SourceID,
                                 f.Rating,
                                 f.ProdNbr,
                                 f.Notes,
                                 f.RecSubTitle,
                                 f.Barcode,
                                 f.LocationCode,
                                 QVariant::fromValue(f.UnitsNbr.value_or(1)),
                                 f.Spars,
                                 f.RelDate,
                                 f.Price,
                                 f.RefRec ? 1 : 0};
    if (recId != 0) {
        // The fifteen values fill the SET list and the id fills the sixteenth placeholder, in the
        // WHERE clause.
        QVariantList p = values;
        p << recId;
        const int n = cn.exec(QStringLiteral("UPDATE Rec SET RecTitle = ?, LabelID = ?, SupportID = ?, SourceID = ?, "
                                             "Rating = ?, ProdNbr = ?, Notes = ?, RecSubTitle = ?, Barcode = ?, "
                                             "LocationCode = ?, UnitsNbr = ?, Spars = ?, RelDate = ?, Price = ?, "
                                             "RefRec = ? WHERE RecID = ?"),
                              p);
        // SQLite counts a matched row even when its values do not change, so 0 means that the row
        // is gone. Throwing stops the caller from going on to write tracks or works for it.
        if (n == 0)
            throw DbError(0, QStringLiteral("The recording is no longer in the catalogue."));
        return recId;
    }
    QVariantList p = values;
    p << Connection::now();
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, LabelID, SupportID, SourceID, Rating, ProdNbr, Notes, "
                           "RecSubTitle, Barcode, LocationCode, UnitsNbr, Spars, RelDate, Price, RefRec, AddDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            p);
    // Read straight after the INSERT, because a later insert on the same connection would replace
    // the id.
    return qint32(cn.lastInsertId());
}

void RecRowData::TouchModDate(Connection &cn, qint32 recId)
{
    cn.exec(QStringLiteral("UPDATE Rec SET ModDate = ? WHERE RecID = ?"), {Connection::now(), recId});
}

bool RecRowData::UnitsValid(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    const QString t = text.trimmed();
    // The pattern limits the text to three digits, so toInt cannot overflow, and the second test
    // drops 0, 00 and 000. For example " 12 " and "007" pass, while "1000", "-1" and "1.5" fail.
    return digits.match(t).hasMatch() && t.toInt() >= 1;
}

} // namespace vl
