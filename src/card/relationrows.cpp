/*
 * Lists what a card is related to, reading the Relations table from either side. RelationRows
 * decides the direction: a custom item's card lists composers, performers and recordings, while
 * the other cards list custom items. Each row carries an id, a tag made of id and kind, and an
 * icon, so the target can be identified without another query. Both directions follow RelationID
 * order.
 */
#include "card/relationrows.h"

#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/vbhelpers.h"

namespace vl {

namespace {

// The custom items related to a composer, performer or recording, each with its first category by category
// and sub-category name.
QList<ItemListRow> relatedUserDefs(Connection &cn, qint32 id, CardKind kind)
{
    // The joins through the sub-categories return one row for each sub-category of an item, and
    // LEFT JOINs keep an item that has none. Sorting by RelationID first puts the rows of one
    // relation next to each other, which the loop below needs.
    Recordset rs =
        cn.query(QStringLiteral("SELECT Relations.RelationID, UserDef.UserDefID, UserDef.UserDefTitle, "
                                "UserDefSubCat.UserDefSubCatName, UserDefClass.UserDefClassName "
                                "FROM Relations "
                                "INNER JOIN UserDef ON UserDef.UserDefID = Relations.UserDefID "
                                "LEFT JOIN UserDefSubCatJoin ON UserDefSubCatJoin.UserDefID = UserDef.UserDefID "
                                "LEFT JOIN UserDefSubCat "
                                "ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
                                "LEFT JOIN UserDefClass "
                                "ON UserDefClass.UserDefClassID = UserDefSubCat.UserDefClassID "
                                "WHERE Relations.ItemType = ? AND Relations.ItemID = ? "
                                "ORDER BY Relations.RelationID, UserDefClass.UserDefClassName, "
                                "UserDefSubCat.UserDefSubCatName"),
                 {cardKindCode(kind), id});
    QList<ItemListRow> rows;
    qint64 lastRelation = -1;
    while (rs.next()) {
        const qint64 relation = rs.integer(0);
        // Keeps the first row of each relation, the one whose category and sub-category sort
        // first. If relation 7 has two sub-categories and relation 9 has one, three rows come in
        // and two go out. The test is on the relation, so an item related twice is listed twice.
        if (relation == lastRelation)
            continue;
        lastRelation = relation;
        ItemListRow row;
        row.id = qint32(rs.integer(1));
        row.texts << rs.text(2) + QStringLiteral("   (") + rs.text(3) + QStringLiteral(" / ") + rs.text(4)
                         + QLatin1Char(')');
        row.tag = CardKey(row.id, QStringLiteral("UserDef"));
        row.icon = QStringLiteral("User");
        rows.append(std::move(row));
    }
    return rows;
}

// The items a custom item relates to; a relation whose item is gone is left out.
QList<ItemListRow> relatedItems(Connection &cn, qint32 userDefId)
{
    // The same ItemID may exist in several tables, so each join also checks ItemType and at most
    // one of the three can match. The checks sit in the ON clauses because in the WHERE they would
    // drop relations of the other kinds.
    Recordset rs =
        cn.query(QStringLiteral("SELECT Relations.ItemID, Relations.ItemType, "
                                "Cps.CpsID, Cps.CpsFname, Cps.CpsLname, Cps.CpsY, "
                                "Pfr.PfrID, Pfr.PfrFname, Pfr.PfrLname, Rec.RecID, Rec.RecTitle "
                                "FROM Relations "
                                "LEFT JOIN Cps ON Relations.ItemType = 'Cps' AND Cps.CpsID = Relations.ItemID "
                                "LEFT JOIN Pfr ON Relations.ItemType = 'Pfr' AND Pfr.PfrID = Relations.ItemID "
                                "LEFT JOIN Rec ON Relations.ItemType = 'Rec' AND Rec.RecID = Relations.ItemID "
                                "WHERE Relations.UserDefID = ? ORDER BY Relations.RelationID"),
                 {userDefId});
    QList<ItemListRow> rows;
    while (rs.next()) {
        const QString kind = rs.text(1);
        QString name;
        if (kind == QLatin1String("Cps")) {
            // A null key from the joined table means that the item no longer exists. The key is
            // tested rather than the name, because an existing item may have a blank name.
            if (rs.isNull(2))
                continue;
            name = rs.text(3) + QLatin1Char(' ') + rs.text(4) + QStringLiteral("   ") + rs.text(5);
        } else if (kind == QLatin1String("Pfr")) {
            if (rs.isNull(6))
                continue;
            name = rs.text(7) + QLatin1Char(' ') + rs.text(8);
        } else if (kind == QLatin1String("Rec")) {
            if (rs.isNull(9))
                continue;
            name = rs.text(10);
        }
        ItemListRow row;
        row.id = qint32(rs.integer(0));
        // Trimming removes the separators left over when a first name or the years are empty.
        row.texts << vb::Trim(name);
        row.tag = CardKey(row.id, kind);
        row.icon = RelationIconKey(kind);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

QList<ItemListRow> RelationRows(Connection &cn, qint32 id, CardKind kind)
{
    // The meaning of `id` depends on the kind: a UserDefID for a custom item, otherwise the ItemID
    // that is matched together with the kind's code.
    return kind == CardKind::UserDef ? relatedItems(cn, id) : relatedUserDefs(cn, id, kind);
}

QString RelationsHeader(qsizetype rows)
{
    return QStringLiteral("Related to (") + QString::number(rows) + QLatin1Char(')');
}

// Only the three kinds reach KindToListKey; anything else, "UserDef" included, gives an empty key
// and so no icon name.
QString RelationIconKey(const QString &kind)
{
    if (kind == QLatin1String("Cps") || kind == QLatin1String("Pfr") || kind == QLatin1String("Rec"))
        return KindToListKey(kind);
    return {};
}

} // namespace vl
