/*
 * Brings the stored artists of a recording in line with the lists edited by the user. Composers
 * and performers are handled alike: the stored links are read, those no longer listed are deleted
 * and the missing ones inserted, so that links which stay keep their rows. CompOnRecPfr ties
 * performers to single works and has to follow each change of performers. When a composer leaves,
 * the remaining works are rebuilt as a tree and handed to RecWorksData.
 */
#include "recording/recartistsdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "recording/recworksdata.h"

#include <QSet>

namespace vl {

namespace {

// Reads the first column of every row, in the order the query returns them.
QList<qint64> column(Connection &cn, const QString &sql, const QVariantList &params)
{
    QList<qint64> out;
    Recordset rs = cn.query(sql, params);
    while (rs.next())
        out << rs.integer(0);
    return out;
}

} // namespace

bool RecArtistsData::SaveComposers(Connection &cn, qint32 recId, const QList<qint32> &cpsIds)
{
    const QSet<qint64> listed(cpsIds.begin(), cpsIds.end());
    const QList<qint64> stored = column(cn, QStringLiteral("SELECT CpsID FROM CpsOnRec WHERE RecID = ?"), {recId});
    // Kept beyond the deletions below, because it also decides which works drop out of the tree.
    QSet<qint64> gone;
    for (qint64 id : stored)
        if (!listed.contains(id))
            gone.insert(id);
    for (qint64 id : gone)
        cn.exec(QStringLiteral("DELETE FROM CpsOnRec WHERE RecID = ? AND CpsID = ?"), {recId, id});
    const QSet<qint64> storedSet(stored.begin(), stored.end());
    for (qint32 id : cpsIds)
        if (!storedSet.contains(id))
            cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {recId, id});

    // The works of the composers who left go with them; the rest keep their order, numbered again.
    QList<RecWorkGroup> tree;
    bool removed = false;
    Recordset rs = cn.query(QStringLiteral("SELECT CpsID, CompID, CompOnRecID FROM CompOnRec WHERE RecID = ? "
                                           "ORDER BY Pos, CompOnRecID"),
                            {recId});
    while (rs.next()) {
        const qint32 cps = qint32(rs.integer(0));
        if (gone.contains(cps)) {
            removed = true;
            continue;
        }
        // A new group starts whenever the composer changes, so a composer can have several groups
        // and the order of the works holds. Composers 5, 8, 5 give three groups; if 8 leaves, both
        // works of 5 fall into one.
        if (tree.isEmpty() || tree.last().cpsId != cps)
            tree.append(RecWorkGroup{cps, {}});
        tree.last().works.append(RecWorkNode{qint32(rs.integer(1)), rs.integer(2)});
    }
    // Without a dropped work the stored works are already right, so they are not written again.
    if (!removed)
        return false;
    QList<qint32> performers;
    for (qint64 id : column(cn, QStringLiteral("SELECT PfrID FROM PfrOnRec WHERE RecID = ? ORDER BY Pos"), {recId}))
        performers << qint32(id);
    RecWorksData::SaveRecWorks(cn, recId, tree, performers);
    return true;
}

void RecArtistsData::SavePerformers(Connection &cn, qint32 recId, const QList<qint32> &pfrIds)
{
    const QSet<qint64> listed(pfrIds.begin(), pfrIds.end());
    const QList<qint64> stored = column(cn, QStringLiteral("SELECT PfrID FROM PfrOnRec WHERE RecID = ?"), {recId});
    for (qint64 id : stored) {
        if (listed.contains(id))
            continue;
        cn.exec(QStringLiteral("DELETE FROM PfrOnRec WHERE RecID = ? AND PfrID = ?"), {recId, id});
        // CompOnRecPfr holds no recording id, so the subquery limits the deletion to this
        // recording. Without it the performer would lose the links to works on other recordings
        // too.
        cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE PfrID = ? AND CompOnRecID IN "
                               "(SELECT CompOnRecID FROM CompOnRec WHERE RecID = ?)"),
                {id, recId});
    }
    const QSet<qint64> storedSet(stored.begin(), stored.end());
    qint32 pos = 0;
    QSet<qint32> written;
    for (qint32 id : pfrIds) {
        // Counts list places before the check for duplicates, so a repeated id uses up a number:
        // 7, 9, 7, 4 gives 7 Pos 1, 9 Pos 2 and 4 Pos 4.
        ++pos;
        if (written.contains(id))
            continue;
        written.insert(id);
        if (storedSet.contains(id)) {
            // A performer who stays gets only a new Pos; the links to single works remain as they
            // were set.
            cn.exec(QStringLiteral("UPDATE PfrOnRec SET Pos = ? WHERE RecID = ? AND PfrID = ?"), {pos, recId, id});
            continue;
        }
        cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, ?)"), {recId, id, pos});
        // One link for each work of the recording, with PersonageID 0; a recording without works
        // adds none.
        cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) "
                               "SELECT CompOnRecID, ?, 0 FROM CompOnRec WHERE RecID = ?"),
                {id, recId});
    }
}

QList<qint64> RecArtistsData::PerformerWorks(Connection &cn, qint32 recId, qint32 pfrId)
{
    // A performer can have more than one link to the same work, so DISTINCT names each work once.
    return column(cn,
                  QStringLiteral("SELECT DISTINCT CompOnRecPfr.CompOnRecID FROM CompOnRecPfr INNER JOIN CompOnRec "
                                 "ON CompOnRec.CompOnRecID = CompOnRecPfr.CompOnRecID "
                                 "WHERE CompOnRec.RecID = ? AND CompOnRecPfr.PfrID = ?"),
                  {recId, pfrId});
}

// The keys are CompOnRecID values. A work that is not in the map keeps its links unchanged.
void RecArtistsData::SavePerformerWorks(Connection &cn, qint32 pfrId, const QMap<qint64, bool> &ticks)
{
    for (auto it = ticks.begin(); it != ticks.end(); ++it) {
        if (!it.value()) {
            cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID = ? AND PfrID = ?"), {it.key(), pfrId});
            continue;
        }
        // An existing link is left alone, which preserves its PersonageID and avoids a second row.
        const bool linked = cn.query(QStringLiteral("SELECT 1 FROM CompOnRecPfr WHERE CompOnRecID = ? AND PfrID = ? "
                                                    "LIMIT 1"),
                                     {it.key(), pfrId})
                                .next();
        if (!linked)
            cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, 0)"),
                    {it.key(), pfrId});
    }
}

qint32 RecArtistsData::FirstImageId(Connection &cn, qint32 id, const QString &kind)
{
    Recordset rs = cn.query(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID = ? AND RelatedCat = ? "
                                           "ORDER BY OrderNbr LIMIT 1"),
                            {id, kind});
    return rs.next() ? qint32(rs.integer(0)) : 0;
}

// Limits the width first, then the height, scaling the other side before the limited one is
// overwritten. For 1500 x 3000 the first step gives 1200 x 2400 and the second 600 x 1200. The
// products are 64-bit so that large sizes do not overflow, and the divisions round down.
QSize RecArtistsData::FitPicturePreview(QSize twips)
{
    constexpr qint64 Side = 1200;
    qint64 w = twips.width(), h = twips.height();
    if (w > Side) {
        h = h * Side / w;
        w = Side;
    }
    if (h > Side) {
        w = w * Side / h;
        h = Side;
    }
    return {int(w), int(h)};
}

} // namespace vl
