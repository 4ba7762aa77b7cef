/*
 * Reads the classification tables for display: the category tree, the items of one sub-category
 * and the items in none. The card kind supplies the code from which table and column names are
 * built, so the same statements serve the different kinds. subCategoryItemFields fetches the raw
 * fields, and subCategoryItems only joins them into a line of text. An unsuitable kind returns an
 * empty list before any query runs.
 */
#include "classification/browsequeries.h"

#include "core/itemkind.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QHash>

namespace vl {

QList<CategoryNode> BrowseQueries::classTree(Connection &cn, qint16 kind)
{
    QList<CategoryNode> out;
    const ItemKind::Info *info = ItemKind::hasCard(kind) ? ItemKind::info(kind) : nullptr;
    if (!info)
        return out;
    const QString k = info->code;
    QHash<qint32, int> byId;
    Recordset cats = cn.query(QStringLiteral("SELECT %1ClassID, %1ClassName FROM %1Class ORDER BY %1ClassName").arg(k));
    while (cats.next()) {
        CategoryNode c;
        c.id = qint32(cats.integer(0));
        c.name = cats.text(1);
        // Maps a category id to its position in out. Positions stay right while the list grows,
        // which pointers to its elements might not.
        byId.insert(c.id, int(out.size()));
        out << c;
    }
    // The rows come sorted by name over all categories, so appending each to its own category
    // keeps every sub-list in name order too.
    Recordset subs = cn.query(
        QStringLiteral("SELECT %1SubCatID, %1ClassID, %1SubCatName FROM %1SubCat ORDER BY %1SubCatName").arg(k));
    while (subs.next()) {
        const auto it = byId.constFind(qint32(subs.integer(1)));
        // A sub-category whose category was not among those read has no place in the tree and is
        // left out.
        if (it == byId.constEnd())
            continue;
        out[*it].subCategories << SubCategoryNode{qint32(subs.integer(0)), subs.text(2)};
    }
    return out;
}

QList<BrowseItemFields> BrowseQueries::subCategoryItemFields(Connection &cn, qint16 kind, qint32 subCategoryId)
{
    QList<BrowseItemFields> out;
    QString fields;
    QString order;
    switch (kind) {
    case ItemKind::Composer:
        fields = QStringLiteral("CpsLname, CpsFname, CpsY");
        order = QStringLiteral("CpsLname");
        break;
    case ItemKind::Performer:
        fields = QStringLiteral("PfrLname, PfrFname");
        order = QStringLiteral("PfrLname");
        break;
    case ItemKind::Recording:
        fields = order = QStringLiteral("RecTitle");
        break;
    case ItemKind::Custom:
        fields = order = QStringLiteral("UserDefTitle");
        break;
    default:
        return out;
    }
    const QString k = ItemKind::cardKind(kind);
    // IN rather than a join: an older catalogue may hold the same join row twice.
    Recordset rs = cn.query(QStringLiteral("SELECT %1ID, %2 FROM %1 WHERE %1ID IN "
                                           "(SELECT %1ID FROM %1SubCatJoin WHERE %1SubCatID = ?) ORDER BY %3")
                                .arg(k, fields, order),
                            {subCategoryId});
    // The number of columns follows from the commas: "CpsLname, CpsFname, CpsY" has two, so three
    // fields are read. They start at column 1, because column 0 is the id.
    const int n = int(fields.count(QLatin1Char(',')) + 1);
    while (rs.next()) {
        BrowseItemFields r;
        r.id = qint32(rs.integer(0));
        for (int i = 1; i <= n; ++i)
            r.fields << rs.text(i);
        out << r;
    }
    return out;
}

QList<BrowseRow> BrowseQueries::subCategoryItems(Connection &cn, qint16 kind, qint32 subCategoryId)
{
    QList<BrowseRow> out;
    for (const BrowseItemFields &item : subCategoryItemFields(cn, kind, subCategoryId)) {
        BrowseRow r;
        r.id = item.id;
        // The indexes rely on the columns chosen per kind in subCategoryItemFields: three for
        // composers, two for performers, one for the others. Changing a field list there means
        // changing this as well.
        if (kind == ItemKind::Composer)
            r.text = item.fields[0] + QStringLiteral("  ") + item.fields[1] + QStringLiteral("   ") + item.fields[2];
        else if (kind == ItemKind::Performer)
            r.text = item.fields[0] + QStringLiteral("  ") + item.fields[1];
        else
            r.text = item.fields[0];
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
    // The kind code is filled in here first, because the two-argument arg() below does not expand
    // a "%1" found inside the text it inserts.
    const QString columns = person ? QStringLiteral("%1Lname, %1Fname").arg(k) : title;
    // NOT EXISTS rather than NOT IN: one join row without an item id must not empty the whole list.
    Recordset rs = cn.query(QStringLiteral("SELECT %1ID, %2 FROM %1 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM %1SubCatJoin j WHERE j.%1ID = %1.%1ID) ORDER BY %1ID")
                                .arg(k, columns));
    while (rs.next()) {
        BrowseRow r;
        r.id = qint32(rs.integer(0));
        // A person's columns are last and first name, joined by one blank; the other kinds have
        // only the title in column 1.
        r.text = person ? rs.text(1) + QLatin1Char(' ') + rs.text(2) : rs.text(1);
        out << r;
    }
    return out;
}

} // namespace vl
