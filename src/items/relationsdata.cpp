/*
 * Keeps the Relations table in step with what the user chose, from the custom item's side or from
 * the card's. Both saves first read the stored rows, then delete those no longer wanted and insert
 * only the missing ones, so unchanged relations keep their rows. The saves open no transaction
 * themselves; a caller that needs all or nothing has to hold one around them. The category lists
 * are plain reads through one shared helper.
 */
#include "items/relationsdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

QSet<qint32> RelationsData::StoredRelations(qint32 userDefId, const QString &itemType)
{
    QSet<qint32> out;
    Recordset rs = m_cn.query(QStringLiteral("SELECT ItemID FROM Relations WHERE ItemType = ? AND UserDefID = ?"),
                              {itemType, userDefId});
    while (rs.next())
        out.insert(qint32(rs.integer(0)));
    return out;
}

void RelationsData::SaveKindRelations(qint32 userDefId, const QString &itemType, const QList<qint32> &listed,
                                      const QSet<qint32> &checked)
{
    // Read once, before any change, and used by both loops. With 2, 3 and 9 stored, 1, 2 and 3
    // listed, and 1 and 2 checked, 3 is deleted, 1 is inserted, and 2 and 9 stay untouched.
    const QSet<qint32> stored = StoredRelations(userDefId, itemType);
    for (const qint32 itemId : listed)
        if (!checked.contains(itemId) && stored.contains(itemId))
            m_cn.exec(QStringLiteral("DELETE FROM Relations WHERE UserDefID = ? AND ItemType = ? AND ItemID = ?"),
                      {userDefId, itemType, itemId});
    // The stored set is not updated here, so listed must not repeat an id: a new one would be
    // inserted twice.
    for (const qint32 itemId : listed)
        if (checked.contains(itemId) && !stored.contains(itemId))
            m_cn.exec(QStringLiteral("INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (?, ?, ?)"),
                      {userDefId, itemId, itemType});
}

QList<qint32> RelationsData::LoadChosenCustomItems(const QString &tipo, qint32 id)
{
    QList<qint32> out;
    Recordset rs = m_cn.query(QStringLiteral("SELECT UserDefID FROM Relations WHERE ItemType = ? AND ItemID = ? "
                                             "ORDER BY RelationID"),
                              {tipo, id});
    while (rs.next())
        out.append(qint32(rs.integer(0)));
    return out;
}

void RelationsData::SaveCardRelations(const QString &tipo, qint32 id, const QList<qint32> &chosen)
{
    const QList<qint32> stored = LoadChosenCustomItems(tipo, id);
    for (const qint32 userDefId : stored)
        if (!chosen.contains(userDefId))
            m_cn.exec(QStringLiteral("DELETE FROM Relations WHERE ItemType = ? AND ItemID = ? AND UserDefID = ?"),
                      {tipo, id, userDefId});
    // Starts with the stored ids and grows with each insert, so an id chosen twice gets one row.
    // With 4 and 7 stored and 7, 9, 9 chosen, 4 is deleted, 7 stays and 9 is inserted once.
    QSet<qint32> present(stored.cbegin(), stored.cend());
    for (const qint32 userDefId : chosen) {
        if (present.contains(userDefId))
            continue;
        m_cn.exec(QStringLiteral("INSERT INTO Relations (UserDefID, ItemID, ItemType) VALUES (?, ?, ?)"),
                  {userDefId, id, tipo});
        present.insert(userDefId);
    }
}

// The SQL must select the id as its first column and the name as its second, since both are read
// by position.
QList<IdName> RelationsData::idNames(const QString &sql, const QVariantList &params)
{
    QList<IdName> out;
    Recordset rs = m_cn.query(sql, params);
    while (rs.next())
        out.append({qint32(rs.integer(0)), rs.text(1)});
    return out;
}

QList<IdName> RelationsData::LoadCategories()
{
    return idNames(QStringLiteral("SELECT UserDefClassID, UserDefClassName FROM UserDefClass ORDER BY UserDefClassID"));
}

QList<IdName> RelationsData::LoadSubCategories(qint32 classId)
{
    return idNames(
        QStringLiteral("SELECT UserDefSubCatID, UserDefSubCatName FROM UserDefSubCat WHERE UserDefClassID = ? "
                       "ORDER BY UserDefSubCatID"),
        {classId});
}

QList<IdName> RelationsData::ListSubCategoryItems(qint32 subCatId)
{
    // Sorted by the join table's rowid, so the order is that of the links to the sub-category, not
    // of the items' own ids.
    return idNames(QStringLiteral("SELECT UserDef.UserDefID, UserDef.UserDefTitle FROM UserDef "
                                  "INNER JOIN UserDefSubCatJoin ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
                                  "WHERE UserDefSubCatJoin.UserDefSubCatID = ? ORDER BY UserDefSubCatJoin.rowid"),
                   {subCatId});
}

} // namespace vl
