/*
 * Moves everything that hangs on one catalogue item to another item of the same kind. migrate
 * checks the kind and both ids, then re-points the dependent tables in one transaction, with a set
 * of tables for each kind. Tables that join two things go through moveJoinRows, which avoids
 * doubles; tables whose rows stand for themselves go through moveColumn; pictures and documents
 * are renumbered. The source item's own row is not deleted. A label's logo is a file that no
 * rollback could bring back, so it moves only after the commit.
 */
#include "maintenance/migration.h"

#include "core/datafolderowner.h"
#include "core/itemkeycolumn.h"
#include "core/itemkind.h"
#include "maintenance/datafiles.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <QDir>
#include <QFileInfo>

namespace vl::Migration {

namespace {

// Table and column names below come from fixed lists, never from input; ids are bound.

// Moves rows of table from one item to the other, first dropping the source's rows that the target already
// has (equal in sameCols, an empty value equal to an empty one). where narrows both sides (e.g. ItemType).
void moveJoinRows(Connection &cn, const QString &table, const QString &col, const QStringList &sameCols, qint32 from,
                  qint32 to, const QString &where = {}, const QVariantList &whereParams = {})
{
    // Compared with IS, because "=" between two NULLs is not true in SQL and such doubles would be
    // missed.
    QString same;
    for (const QString &c : sameCols)
        same += QStringLiteral(" AND t2.%1 IS %2.%1").arg(c, table);
    // "$" in where marks the place of the table qualifier: "$ItemType = ?" becomes
    // "Relations.ItemType = ?" for the outer row and "t2.ItemType = ?" for the inner one.
    const QString extraOuter =
        where.isEmpty()
            ? QString()
            : QStringLiteral(" AND ") + QString(where).replace(QStringLiteral("$"), table + QLatin1Char('.'));
    const QString extraInner =
        where.isEmpty() ? QString()
                        : QStringLiteral(" AND ") + QString(where).replace(QStringLiteral("$"), QStringLiteral("t2."));
    // Bound by position, so the order follows the statement: source id, outer condition, target
    // id, inner condition.
    QVariantList params{from};
    params << whereParams << to << whereParams;
    // If composers 5 and 8 are both on recording 40 and only 5 is on 41, moving 5 to 8 deletes the
    // row 5/40 here and the update below turns 5/41 into 8/41. Without the delete, 8/40 would be
    // there twice.
    cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3 AND EXISTS (SELECT 1 FROM %1 t2 WHERE t2.%2 = ?%4%5)")
                .arg(table, col, extraOuter, extraInner, same),
            params);
    QVariantList up{to, from};
    up << whereParams;
    cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?%3").arg(table, col, extraOuter), up);
}

// No check for doubles: each row keeps its identity and only changes its owner.
void moveColumn(Connection &cn, const QString &table, const QString &col, qint32 from, qint32 to)
{
    cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, col), {to, from});
}

// Pictures and documents come after the target's own, in their order, numbered on from its highest.
void moveOrderedAttachments(Connection &cn, const QString &table, const QString &idCol, const QString &code,
                            qint32 from, qint32 to)
{
    // MAX is NULL when the target has no attachments, which reads as 0, so numbering then starts
    // at 1. With a highest number of 3, source rows numbered 1, 2 and 5 become 4, 5 and 6.
    qint64 last =
        cn.scalar(QStringLiteral("SELECT MAX(OrderNbr) FROM %1 WHERE RelatedID = ? AND RelatedCat = ?").arg(table),
                  {to, code})
            .toLongLong();
    Recordset rs = cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE RelatedID = ? AND RelatedCat = ? ORDER BY "
                                           "OrderNbr, %1")
                                .arg(idCol, table),
                            {from, code});
    // Collected before any update, because the updates change the very columns the query filters
    // and sorts by.
    QList<qint64> ids;
    while (rs.next())
        ids << rs.integer(0);
    for (qint64 id : ids)
        cn.exec(QStringLiteral("UPDATE %1 SET RelatedID = ?, OrderNbr = ? WHERE %2 = ?").arg(table, idCol),
                {to, ++last, id});
}

void moveCardData(Connection &cn, const QString &code, qint32 from, qint32 to)
{
    moveOrderedAttachments(cn, QStringLiteral("Images"), QStringLiteral("ImageID"), code, from, to);
    moveOrderedAttachments(cn, QStringLiteral("Cards"), QStringLiteral("CardID"), code, from, to);
    for (const QString &t : {QStringLiteral("Media"), QStringLiteral("Web")})
        cn.exec(QStringLiteral("UPDATE %1 SET RelatedID = ? WHERE RelatedID = ? AND RelatedCat = ?").arg(t),
                {to, from, code});
    // The code is the prefix of the join table and of both its columns, so a kind passed here must
    // have a table named that way.
    moveJoinRows(cn, code + QStringLiteral("SubCatJoin"), code + QStringLiteral("ID"),
                 {code + QStringLiteral("SubCatID")}, from, to);
}

void moveRelations(Connection &cn, const QString &code, qint32 from, qint32 to)
{
    // ItemID alone is not enough: items of different kinds can share a number, and ItemType keeps
    // the others' relations out of both statements.
    moveJoinRows(cn, QStringLiteral("Relations"), QStringLiteral("ItemID"), {QStringLiteral("UserDefID")}, from, to,
                 QStringLiteral("$ItemType = ?"), {code});
}

bool exists(Connection &cn, const QString &table, const QString &key, qint32 id)
{
    return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {id}).toLongLong() > 0;
}

// The source's logo becomes the target's when the target has none; a target that has one keeps it, and the
// source's stays where it is. Empty, or why the source's logo stayed.
QString moveLogo(Connection &cn, const QString &labelsFolder, qint32 from, qint32 to)
{
    const QDir dir(labelsFolder);
    const QString src = dir.filePath(QString::number(from));
    const QString dst = dir.filePath(QString::number(to));
    const QFileInfo s(src);
    // The target is tested for a link separately, because exists() is false for a link whose
    // target is gone, and that name is still taken.
    if (!s.isFile() || s.isSymLink() || QFileInfo::exists(dst) || QFileInfo(dst).isSymLink())
        return {};
    QString why;
    if (!DataFolderOwner::mayWrite(cn, labelsFolder, &why) || !DataFolderOwner::placeNewFile(src, dst, &why))
        return why;
    return {};
}

} // namespace

MigrationResult migrate(Connection &cn, qint16 kind, qint32 idFrom, qint32 idTo, const QString &labelsFolder)
{
    MigrationResult r;
    const ItemKind::Info *k = ItemKind::info(kind);
    if (!k) {
        r.error = QStringLiteral("Unknown kind of item.");
        return r;
    }
    // More than a shortcut: with equal ids every join row would find itself as its own double in
    // moveJoinRows and be deleted.
    if (idFrom == idTo) {
        r.error = QStringLiteral("An item cannot be migrated onto itself.");
        return r;
    }
    const QString key = ItemKind::keyColumn(kind);
    const QString code = ItemKind::cardKind(kind);
    try {
        Transaction tx(cn);
        // Checked inside the transaction that does the moving; returning here leaves it
        // uncommitted with nothing changed.
        if (!exists(cn, k->table, key, idFrom) || !exists(cn, k->table, key, idTo)) {
            r.error = QStringLiteral("The item no longer exists in the catalogue.");
            return r;
        }
        switch (kind) {
        case ItemKind::Composer:
            moveCardData(cn, code, idFrom, idTo);
            moveRelations(cn, code, idFrom, idTo);
            moveColumn(cn, QStringLiteral("CpsGenres"), key, idFrom, idTo);
            moveColumn(cn, QStringLiteral("MainWorks"), key, idFrom, idTo);
            moveJoinRows(cn, QStringLiteral("CpsOnRec"), key, {QStringLiteral("RecID")}, idFrom, idTo);
            moveColumn(cn, QStringLiteral("Compositions"), key, idFrom, idTo);
            moveColumn(cn, QStringLiteral("CompOnRec"), key, idFrom, idTo);
            moveColumn(cn, QStringLiteral("Catalogs"), key, idFrom, idTo);
            break;
        case ItemKind::Performer:
            moveCardData(cn, code, idFrom, idTo);
            moveRelations(cn, code, idFrom, idTo);
            moveJoinRows(cn, QStringLiteral("PfrOnRec"), key, {QStringLiteral("RecID")}, idFrom, idTo);
            // The personage is compared too, so a performer's different roles in one work survive
            // the merge; only the same role in the same work is a double.
            moveJoinRows(cn, QStringLiteral("CompOnRecPfr"), key,
                         {QStringLiteral("CompOnRecID"), QStringLiteral("PersonageID")}, idFrom, idTo);
            break;
        case ItemKind::Recording:
            moveCardData(cn, code, idFrom, idTo);
            moveRelations(cn, code, idFrom, idTo);
            moveColumn(cn, QStringLiteral("CompOnRec"), key, idFrom, idTo);
            // Here the recording is what changes, so doubles are found by the other side of the
            // join: a composer or performer already on the target recording.
            moveJoinRows(cn, QStringLiteral("CpsOnRec"), key, {QStringLiteral("CpsID")}, idFrom, idTo);
            moveJoinRows(cn, QStringLiteral("PfrOnRec"), key, {QStringLiteral("PfrID")}, idFrom, idTo);
            moveColumn(cn, QStringLiteral("Tracks"), key, idFrom, idTo);
            break;
        case ItemKind::Custom:
            moveCardData(cn, code, idFrom, idTo);
            break;
        case ItemKind::Genre:
            moveColumn(cn, QStringLiteral("Compositions"), key, idFrom, idTo);
            break;
        default: // label, source, support: the recordings that use it
            moveColumn(cn, QStringLiteral("Rec"), key, idFrom, idTo);
            break;
        }
        tx.commit();
    } catch (const DbError &e) {
        r.error = e.message();
        return r;
    }
    // Set before the logo is tried: a logo that cannot be moved is reported in logoNotMoved and
    // does not turn the committed migration into a failure.
    r.ok = true;
    if (kind == ItemKind::Label && IsNamedDataFolder(labelsFolder, LabelsFolderName()))
        r.logoNotMoved = moveLogo(cn, QDir::fromNativeSeparators(labelsFolder), idFrom, idTo);
    return r;
}

} // namespace vl::Migration
