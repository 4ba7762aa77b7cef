/*
 * Compares a reference list read from a file with the composers or performers in the catalogue,
 * and copies given entries into it. The entries and the ids of the catalogue rows are fetched
 * separately for a letter, then MarkArchived joins them in memory by id. BatchImportEntries writes
 * to the catalogue; marks worked out before it do not change with it and have to be computed again
 * from fresh ids.
 */
#include "import/referencebrowser.h"

#include "items/cpspfrdata.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/values/textcollation.h"

#include <QHash>

namespace vl {

namespace {
// Exact match with case significant; every other value selects the performer side.
bool composers(const QString &tipo)
{
    return tipo == QLatin1String("Cps");
}
} // namespace

QList<ReferenceEntry> ReferenceLetterEntries(const QString &path, const QString &tipo, QChar letter)
{
    QList<ReferenceEntry> out;
    for (const ReferenceEntry &e : ReferenceSearch::Entries(path, tipo))
        if (e.lastName.startsWith(letter, Qt::CaseInsensitive))
            out.append(e);
    return out;
}

QList<qint32> ArchivedListIds(Connection &cn, const QString &tipo, QChar letter)
{
    const QString sql = composers(tipo) ? QStringLiteral("SELECT VRC FROM Cps WHERE CpsLname LIKE ? ORDER BY CpsID")
                                        : QStringLiteral("SELECT VRC FROM Pfr WHERE PfrLname LIKE ? ORDER BY PfrID");
    QList<qint32> out;
    Recordset rs = cn.query(sql, {QString(letter).append(QLatin1Char('%'))});
    // A null VRC becomes 0, which MarkArchived skips.
    while (rs.next())
        out.append(rs.isNull(0) ? 0 : qint32(rs.integer(0)));
    return out;
}

ArchivedMarks MarkArchived(const QList<ReferenceEntry> &entries, const QList<qint32> &listIds)
{
    ArchivedMarks marks;
    marks.marked = QList<bool>(entries.size(), false);
    QHash<qint32, int> firstOf;
    // Walks backwards because insert replaces an earlier value: with ids 7, 9, 7 the key 7 first
    // gets 2, then 0, the first entry.
    for (int i = int(entries.size()) - 1; i >= 0; --i)
        firstOf.insert(entries[i].id, i);
    for (qint32 id : listIds) {
        if (id == 0)
            continue;
        const auto it = firstOf.constFind(id);
        if (it == firstOf.cend())
            continue;
        // Counts rows, not entries: two rows with the same id add 2 here and mark one entry.
        ++marks.count;
        marks.marked[it.value()] = true;
    }
    return marks;
}

int BatchImportEntries(Connection &cn, const QString &tipo, const QList<ReferenceEntry> &entries)
{
    const bool cps = composers(tipo);
    const QString collate = QLatin1String(TextCollation::Name);
    const QString adopt =
        cps ? QStringLiteral("UPDATE Cps SET VRC = ? WHERE COALESCE(VRC, 0) = 0 AND "
                             "COALESCE(CpsLname, '') = ? COLLATE %1 AND COALESCE(CpsFname, '') = ? COLLATE %1")
            : QStringLiteral("UPDATE Pfr SET VRC = ? WHERE COALESCE(VRC, 0) = 0 AND "
                             "COALESCE(PfrLname, '') = ? COLLATE %1 AND COALESCE(PfrFname, '') = ? COLLATE %1");
    Transaction tx(cn);
    int added = 0;
    for (const ReferenceEntry &e : entries) {
        CpsPfrValues v{e.lastName, e.firstName, e.born, e.death, e.dateNote, e.catAcr, e.id};
        const qint32 id = cps ? CpsPfrData::InsertComposer(cn, v) : CpsPfrData::InsertPerformer(cn, v);
        if (id > 0) {
            ++added;
            continue;
        }
        // Reached when no row was added. The UPDATE touches only rows whose VRC is null or 0, so
        // an id already there is kept.
        const CpsPfrValues t = CpsPfrData::Trimmed(v);
        cn.exec(adopt.arg(collate), {e.id, t.lastName, t.firstName});
    }
    tx.commit();
    return added;
}

} // namespace vl
