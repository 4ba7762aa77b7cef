/*
 * Writes a looked-up disc into the catalogue as a recording row, its track rows and an identifier
 * row. ImportDisc opens the transaction and picks between a new recording and an update; both
 * paths write the recording first, because tracks and identifier refer to its RecID. The writers
 * let DbError pass through, and ImportDisc turns it into the text of the outcome.
 */
#include "cdlookup/discimport.h"

#include "core/clsdb.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/transaction.h"

namespace vl {

namespace {

// The limit depends on table and column, so each text is cut with the names of the column it goes
// into.
QString cut(Connection &cn, const char *table, const char *field, const QString &value)
{
    clsDb guard(cn);
    guard.TableName = QString::fromLatin1(table);
    guard.FieldName = QString::fromLatin1(field);
    return guard.LeftTrim(value);
}

} // namespace

qint32 NewDiscRecording(Connection &cn, const DiscImport &disc)
{
    // Takes the lowest SupportID of type "CD"; without such a row the recording gets 0.
    const QVariant support =
        cn.scalar(QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = ? ORDER BY SupportID"),
                  {QStringLiteral("CD")});
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle, SupportID, UnitsNbr, AddDate) VALUES (?, ?, ?, ?)"),
            {cut(cn, "Rec", "RecTitle", disc.title), support.isValid() ? support.toInt() : 0, disc.discTot,
             Connection::now()});
    // Must be read before the tracks are saved, as their inserts would change the last identifier.
    const auto id = qint32(cn.lastInsertId());
    SaveDiscTracks(cn, disc, id);
    SaveDiscId(cn, disc, id);
    return id;
}

bool UpdateDiscRecording(Connection &cn, const DiscImport &disc)
{
    const int changed =
        cn.exec(QStringLiteral("UPDATE Rec SET RecTitle = ?, UnitsNbr = ?, ModDate = ? WHERE RecID = ?"),
                {cut(cn, "Rec", "RecTitle", disc.title), disc.discTot, Connection::now(), disc.recId});
    if (changed == 0)
        return false;
    SaveDiscTracks(cn, disc, disc.recId);
    SaveDiscId(cn, disc, disc.recId);
    return true;
}

void SaveDiscTracks(Connection &cn, const DiscImport &disc, qint32 recId)
{
    // Deleting first leaves no surplus rows when the new list is shorter, say 10 tracks after 12.
    cn.exec(QStringLiteral("DELETE FROM Tracks WHERE RecID = ? AND Disc = ?"), {recId, disc.discNbr});
    qint32 nbr = 0;
    for (const DiscImport::Track &t : disc.tracks) {
        // Track numbers follow the list order, starting at 1.
        cn.exec(
            QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (?, ?, ?, ?, ?)"),
            {recId, disc.discNbr, ++nbr, cut(cn, "Tracks", "TrackName", t.title),
             cut(cn, "Tracks", "TrackLen", t.length)});
    }
}

void SaveDiscId(Connection &cn, const DiscImport &disc, qint32 recId)
{
    const QVariant existing = cn.scalar(QStringLiteral("SELECT COUNT(*) FROM DiscIds WHERE RecID = ? AND DiscNbr = ?"),
                                        {recId, disc.discNbr});
    if (existing.toInt() > 0)
        return;
    cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (?, ?, ?)"),
            {recId, disc.discNbr, cut(cn, "DiscIds", "DiscId", disc.discId)});
}

DiscImportOutcome ImportDisc(Connection &cn, int action, const DiscImport &disc)
{
    DiscImportOutcome out;
    try {
        Transaction tx(cn);
        if (action == 0) {
            out.recId = NewDiscRecording(cn, disc);
        } else {
            out.recId = disc.recId;
            // False means that no row was changed, so returning without a commit loses nothing.
            if (!UpdateDiscRecording(cn, disc)) {
                out.error = QStringLiteral("The recording to update (id %1) is no longer in the catalogue. "
                                           "Nothing was imported.")
                                .arg(disc.recId);
                return out;
            }
        }
        // Success is set only after the commit, which may itself throw.
        tx.commit();
        out.ok = true;
    } catch (const DbError &e) {
        // recId may already be filled in when an error arrives here, so callers must go by ok.
        out.ok = false;
        out.error =
            QStringLiteral("The disc could not be imported; the catalogue is unchanged.\r\nDatabase error #%1: %2")
                .arg(e.code())
                .arg(e.message());
    }
    return out;
}

} // namespace vl
