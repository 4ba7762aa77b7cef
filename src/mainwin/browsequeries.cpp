/*
 * Reads the rows of a category browser from the database: the classes with their subcategories,
 * the items of one subcategory, and the items that are in none. The table and column names are
 * built from an item kind's code or written out per kind, while the subcategory id is bound as a
 * value. A kind the queries do not cover gives an empty list without touching the database.
 */
#include "mainwin/browsequeries.h"

#include "core/itemkind.h"
#include "platform/connection.h"
#include "platform/recordset.h"

#include <QHash>

namespace vl {

QList<CategoryNode> BrowseQueries::classTree(Connection &cn, qint16 kind)
{
    QList<CategoryNode> out;
    const ItemKind::Info *info = ItemKind::hasCard(kind) ? ItemKind::info(kind) : nullptr;
    if (!info)
        return out;
    // The code is the prefix of the table and column names: with Cps the first query reads
    // CpsClassID and CpsClassName from CpsClass.
    const QString k = info->code;
    // Maps a class id to its position in out. A position stays valid when the list grows and moves
    // its nodes; a pointer would not.
    QHash<qint32, int> byId;
    Recordset cats = cn.query(QStringLiteral("SELECT %1ClassID, %1ClassName FROM %1Class ORDER BY %1ClassName").arg(k));
    while (cats.next()) {
        CategoryNode c;
        c.id = qint32(cats.integer(0));
        c.name = cats.text(1);
        byId.insert(c.id, int(out.size()));
        out << c;
    }
    // Sorted by name across all classes, so each class receives its own subcategories in name
    // order too.
    Recordset subs = cn.query(
        QStringLiteral("SELECT %1SubCatID, %1ClassID, %1SubCatName FROM %1SubCat ORDER BY %1SubCatName").arg(k));
    while (subs.next()) {
        const auto it = byId.constFind(qint32(subs.integer(1)));
        // A subcategory whose class was not read has no node to hang on and is left out.
        if (it == byId.constEnd())
            continue;
        out[*it].subCategories << SubCategoryNode{qint32(subs.integer(0)), subs.text(2)};
    }
    return out;
}

QList<BrowseRow> BrowseQueries::subCategoryItems(Connection &cn, qint16 kind, qint32 subCategoryId)
{
    QList<BrowseRow> out;
    QString sql;
    switch (kind) {
    case ItemKind::Composer:
        sql = QStringLiteral("SELECT Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY FROM Cps "
                             "INNER JOIN CpsSubCatJoin ON Cps.CpsID = CpsSubCatJoin.CpsID "
                             "WHERE CpsSubCatJoin.CpsSubCatID = ? ORDER BY Cps.CpsLname");
        break;
    case ItemKind::Performer:
        sql = QStringLiteral("SELECT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname FROM Pfr "
                             "INNER JOIN PfrSubCatJoin ON Pfr.PfrID = PfrSubCatJoin.PfrID "
                             "WHERE PfrSubCatJoin.PfrSubCatID = ? ORDER BY Pfr.PfrLname");
        break;
    case ItemKind::Recording:
        sql = QStringLiteral("SELECT Rec.RecID, Rec.RecTitle FROM Rec "
                             "INNER JOIN RecSubCatJoin ON Rec.RecID = RecSubCatJoin.RecID "
                             "WHERE RecSubCatJoin.RecSubCatID = ? ORDER BY Rec.RecTitle");
        break;
    case ItemKind::Custom:
        sql = QStringLiteral("SELECT UserDef.UserDefID, UserDef.UserDefTitle FROM UserDef "
                             "INNER JOIN UserDefSubCatJoin ON UserDef.UserDefID = UserDefSubCatJoin.UserDefID "
                             "WHERE UserDefSubCatJoin.UserDefSubCatID = ? ORDER BY UserDef.UserDefTitle");
        break;
    // Leaves before the query, since sql is still empty here.
    default:
        return out;
    }
    Recordset rs = cn.query(sql, {subCategoryId});
    while (rs.next()) {
        BrowseRow r;
        r.id = qint32(rs.integer(0));
        // The blanks are fixed separators, two after the last name and three before the year
        // column: Last, First and 1900 give "Last  First   1900". They stay when a part is empty.
        if (kind == ItemKind::Composer)
            r.text = rs.text(1) + QStringLiteral("  ") + rs.text(2) + QStringLiteral("   ") + rs.text(3);
        else if (kind == ItemKind::Performer)
            r.text = rs.text(1) + QStringLiteral("  ") + rs.text(2);
        else
            r.text = rs.text(1);
        out << r;
    }
    return out;
}

QList<BrowseRow> BrowseQueries::unclassifiedItems(Connection &cn, qint16 kind)
{
    QList<BrowseRow> out;
    const ItemKind::Info *info = ItemKind::hasCard(kind) ? ItemKind::info(kind) : nullptr;
    if (!info)
        return out;
    const QString k = info->code;
    const bool person = kind == ItemKind::Composer || kind == ItemKind::Performer;
    const QString title = kind == ItemKind::Recording ? QStringLiteral("RecTitle") : QStringLiteral("UserDefTitle");
    // The prefix is filled in here because the two-argument arg below replaces both markers in one
    // pass and would leave a %1 inside columns as it is.
    const QString columns = person ? QStringLiteral("%1Lname, %1Fname").arg(k) : title;
    // NOT EXISTS rather than NOT IN: one join row without an item id must not empty the whole list.
    Recordset rs = cn.query(QStringLiteral("SELECT %1ID, %2 FROM %1 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM %1SubCatJoin j WHERE j.%1ID = %1.%1ID) ORDER BY %1ID")
                                .arg(k, columns));
    while (rs.next()) {
        BrowseRow r;
        r.id = qint32(rs.integer(0));
        // Only a person has a third column; reading one for a title would go past the selected
        // columns.
        r.text = person ? rs.text(1) + QLatin1Char(' ') + rs.text(2) : rs.text(1);
        out << r;
    }
    return out;
}

} // namespace vl
