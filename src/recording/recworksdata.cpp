/*
 * Brings the CompOnRec rows of one recording in line with a tree of composers and works. Rows that
 * left the tree are deleted first, then the in-collection flags of their works are checked, and
 * then one walk over the tree numbers, updates or inserts the rest and links performers. The
 * returned copy of the tree carries the row ids. The caller should save from that copy next time,
 * because a node still at 0 counts as new and its earlier row would be deleted.
 */
#include "recording/recworksdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QSet>

namespace vl {

QList<RecWorkGroup> RecWorksData::SaveRecWorks(Connection &cn, qint32 recId, const QList<RecWorkGroup> &tree,
                                               const QList<qint32> &performers)
{
    // Rows that no node names any more leave the recording.
    QSet<std::pair<qint64, qint64>> kept;
    // The key pairs the row with its work, so a row id that now stands beside another work does
    // not keep the old row.
    for (const RecWorkGroup &g : tree)
        for (const RecWorkNode &w : g.works)
            if (w.compOnRecId > 0)
                kept.insert({w.compOnRecId, w.compId});
    QList<std::pair<qint64, qint32>> gone;
    {
        Recordset rs =
            cn.query(QStringLiteral("SELECT CompOnRecID, CompID FROM CompOnRec WHERE RecID = ? ORDER BY Pos"), {recId});
        while (rs.next())
            if (!kept.contains({rs.integer(0), rs.integer(1)}))
                gone.append({rs.integer(0), qint32(rs.integer(1))});
    }
    for (const auto &[rowId, compId] : gone) {
        // The performer links go before the row they refer to, so none is left pointing at a
        // deleted row.
        cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID = ?"), {rowId});
        cn.exec(QStringLiteral("DELETE FROM CompOnRec WHERE CompOnRecID = ?"), {rowId});
    }
    // Runs after all the deletes. A work removed from two rows at once would otherwise still be
    // found on the second and keep its flag.
    for (const auto &[rowId, compId] : gone)
        ClearInCollectionIfUnused(cn, compId);

    QList<RecWorkGroup> out = tree;
    // Counts on across the groups: composers with 2 and 3 works get positions 1, 2 and 3, 4, 5.
    qint32 pos = 0;
    for (RecWorkGroup &g : out) {
        for (RecWorkNode &w : g.works) {
            ++pos;
            // A key that names a row of another recording or of another work is no key.
            const bool stored = w.compOnRecId > 0
                             && cn.query(QStringLiteral("SELECT 1 FROM CompOnRec WHERE CompOnRecID = ? AND RecID = ? "
                                                        "AND CompID = ?"),
                                         {w.compOnRecId, recId, w.compId})
                                    .next();
            if (stored) {
                // CpsID is written too, because the work may now stand under another composer
                // node. The excerpt name is left as stored.
                cn.exec(QStringLiteral("UPDATE CompOnRec SET Pos = ?, CpsID = ? WHERE CompOnRecID = ?"),
                        {pos, g.cpsId, w.compOnRecId});
            } else {
                cn.exec(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, ExtraitName, Pos, CpsID) "
                                       "VALUES (?, ?, '', ?, ?)"),
                        {w.compId, recId, pos, g.cpsId});
                // Taken before the performer links below are inserted, since those inserts change
                // the last id.
                w.compOnRecId = cn.lastInsertId();
                // Also restores the flag of a work whose old row was deleted above and which comes
                // back here as a new one.
                cn.exec(QStringLiteral("UPDATE Compositions SET InCollection = 1 WHERE CompID = ?"), {w.compId});
            }
            // Tested for stored rows as well as new ones. A single existing link is enough to
            // leave the work's performers alone, so a choice made for one work is not overwritten
            // by the full list.
            const bool linked =
                cn.query(QStringLiteral("SELECT 1 FROM CompOnRecPfr WHERE CompOnRecID = ? LIMIT 1"), {w.compOnRecId})
                    .next();
            if (!linked)
                for (qint32 pfr : performers)
                    cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) "
                                           "VALUES (?, ?, 0)"),
                            {w.compOnRecId, pfr});
        }
    }
    return out;
}

void RecWorksData::ClearInCollectionIfUnused(Connection &cn, qint32 compId)
{
    if (!cn.query(QStringLiteral("SELECT 1 FROM CompOnRec WHERE CompID = ? LIMIT 1"), {compId}).next())
        cn.exec(QStringLiteral("UPDATE Compositions SET InCollection = 0 WHERE CompID = ?"), {compId});
}

} // namespace vl
