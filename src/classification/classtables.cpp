/*
 * Reads and changes the categories, sub-categories and item memberships of a card kind. Public
 * calls pass their kind through code(), which either returns a checked code for building the
 * statement or throws. Creating and renaming go through checkedWrite, which runs the name check
 * and the write in one transaction. The other writes open their own transaction and commit as
 * their last database step, so leaving early or by an exception skips the commit.
 */
#include "classification/classtables.h"

#include "core/itemkind.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <QSet>
#include <stdexcept>

namespace vl {

bool ClassTables::isClassKind(const QString &kind)
{
    return ItemKind::fromCardKind(kind) != 0;
}

QString ClassTables::code(const QString &kind)
{
    // The one place a kind code becomes part of a statement: only the four codes of the kind table pass.
    const qint16 k = ItemKind::fromCardKind(kind);
    if (k == 0)
        throw std::invalid_argument("not a kind with categories: " + kind.toStdString());
    return ItemKind::cardKind(k);
}

QList<CategoryNode> ClassTables::tree(const QString &kind)
{
    // Called only for its exception: BrowseQueries would answer an unknown kind with an empty
    // list, which looks like a kind without categories.
    code(kind);
    return BrowseQueries::classTree(m_cn, ItemKind::fromCardKind(kind));
}

QList<BrowseRow> ClassTables::subCategoryItems(const QString &kind, qint32 subCategoryId)
{
    code(kind);
    const qint16 k = ItemKind::fromCardKind(kind);
    QList<BrowseRow> out;
    for (const BrowseItemFields &item : BrowseQueries::subCategoryItemFields(m_cn, k, subCategoryId)) {
        BrowseRow r;
        r.id = item.id;
        // value() gives an empty string for a field that is not there, so one loop serves kinds
        // with one, two or three fields.
        r.text = item.fields.value(0);
        if (k == ItemKind::Composer || k == ItemKind::Performer)
            r.text += QLatin1Char(' ') + item.fields.value(1);
        // The brackets appear only when there are years, so a composer without them does not end
        // in " ()".
        if (k == ItemKind::Composer && !item.fields.value(2).isEmpty())
            r.text += QStringLiteral(" (") + item.fields.value(2) + QLatin1Char(')');
        out << r;
    }
    return out;
}

// Expects a statement whose first placeholder is the name, followed by those for params in order,
// and which returns a row exactly when the name is in use. The length is measured after trimming:
// 50 characters pass, 51 are too long, and blanks around them do not count.
NameCheck ClassTables::checkName(const QString &kind, const QString &sql, const QVariantList &params,
                                 const QString &name)
{
    code(kind);
    const QString n = name.trimmed();
    if (n.isEmpty())
        return NameCheck::Empty;
    if (n.size() > ClassNameLength)
        return NameCheck::TooLong;
    QVariantList all{n};
    all << params;
    // "=" under the columns' collation: "%", "_" and "[" are letters like any other.
    return m_cn.scalar(sql, all).isValid() ? NameCheck::Taken : NameCheck::Free;
}

NameCheck ClassTables::checkCategoryName(const QString &kind, const QString &name, qint32 exceptId)
{
    const QString k = code(kind);
    // exceptId keeps a rename from colliding with its own row, so changing only the letter case of
    // a name is possible. New categories use the default 0.
    return checkName(kind,
                     QStringLiteral("SELECT 1 FROM %1Class WHERE %1ClassName = ? AND %1ClassID <> ? LIMIT 1").arg(k),
                     {exceptId}, name);
}

NameCheck ClassTables::checkSubCategoryName(const QString &kind, qint32 categoryId, const QString &name,
                                            qint32 exceptId)
{
    const QString k = code(kind);
    // The category is part of the condition, so two categories may each have a sub-category of the
    // same name.
    return checkName(kind,
                     QStringLiteral("SELECT 1 FROM %1SubCat WHERE %1SubCatName = ? AND %1ClassID = ? "
                                    "AND %1SubCatID <> ? LIMIT 1")
                         .arg(k),
                     {categoryId, exceptId}, name);
}

// The check runs inside the transaction, so the name it found free is judged together with the
// write that uses it. A refused name returns before the statement and leaves newId as it was.
NameCheck ClassTables::checkedWrite(const std::function<NameCheck()> &check, const QString &sql,
                                    const QVariantList &params, qint32 *newId)
{
    Transaction tx(m_cn);
    const NameCheck result = check();
    if (result != NameCheck::Free)
        return result;
    m_cn.exec(sql, params);
    // Read directly after the insert, before another one could replace it. Renames pass no
    // pointer, as they make no row.
    if (newId)
        *newId = qint32(m_cn.lastInsertId());
    tx.commit();
    return result;
}

NameCheck ClassTables::NewCategory(const QString &kind, const QString &name, qint32 &newId)
{
    const QString k = code(kind);
    // The check trims only its own copy of the name, so the stored value has to be trimmed here as
    // well.
    return checkedWrite([&] { return checkCategoryName(kind, name); },
                        QStringLiteral("INSERT INTO %1Class (%1ClassName) VALUES (?)").arg(k), {name.trimmed()},
                        &newId);
}

NameCheck ClassTables::RenameCategory(const QString &kind, qint32 id, const QString &name)
{
    const QString k = code(kind);
    return checkedWrite([&] { return checkCategoryName(kind, name, id); },
                        QStringLiteral("UPDATE %1Class SET %1ClassName = ? WHERE %1ClassID = ?").arg(k),
                        {name.trimmed(), id});
}

NameCheck ClassTables::NewSubCategory(const QString &kind, qint32 categoryId, const QString &name, qint32 &newId)
{
    const QString k = code(kind);
    return checkedWrite([&] { return checkSubCategoryName(kind, categoryId, name); },
                        QStringLiteral("INSERT INTO %1SubCat (%1SubCatName, %1ClassID) VALUES (?, ?)").arg(k),
                        {name.trimmed(), categoryId}, &newId);
}

NameCheck ClassTables::RenameSubCategory(const QString &kind, qint32 id, const QString &name)
{
    const QString k = code(kind);
    return checkedWrite(
        [&] {
            // The caller gives only the sub-category, so its category is looked up first to know
            // which names to compare with. Being inside the check, this runs in the same
            // transaction as the update.
            const qint32 categoryId =
                m_cn.scalar(QStringLiteral("SELECT %1ClassID FROM %1SubCat WHERE %1SubCatID = ?").arg(k), {id}).toInt();
            return checkSubCategoryName(kind, categoryId, name, id);
        },
        QStringLiteral("UPDATE %1SubCat SET %1SubCatName = ? WHERE %1SubCatID = ?").arg(k), {name.trimmed(), id});
}

void ClassTables::DeleteCategory(const QString &kind, qint32 id)
{
    const QString k = code(kind);
    Transaction tx(m_cn);
    // The order matters: memberships are found through the sub-category rows, so they must go
    // while those rows still exist. After that the sub-categories go, and the category last.
    m_cn.exec(QStringLiteral("DELETE FROM %1SubCatJoin WHERE %1SubCatID IN "
                             "(SELECT %1SubCatID FROM %1SubCat WHERE %1ClassID = ?)")
                  .arg(k),
              {id});
    m_cn.exec(QStringLiteral("DELETE FROM %1SubCat WHERE %1ClassID = ?").arg(k), {id});
    m_cn.exec(QStringLiteral("DELETE FROM %1Class WHERE %1ClassID = ?").arg(k), {id});
    tx.commit();
}

void ClassTables::DeleteSubCategory(const QString &kind, qint32 id)
{
    const QString k = code(kind);
    Transaction tx(m_cn);
    m_cn.exec(QStringLiteral("DELETE FROM %1SubCatJoin WHERE %1SubCatID = ?").arg(k), {id});
    m_cn.exec(QStringLiteral("DELETE FROM %1SubCat WHERE %1SubCatID = ?").arg(k), {id});
    tx.commit();
}

bool ClassTables::itemExists(const QString &kind, qint32 itemId)
{
    const QString k = code(kind);
    return m_cn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %1ID = ?").arg(k), {itemId}).isValid();
}

QList<qint32> ClassTables::GetItemSubCategories(const QString &kind, qint32 itemId)
{
    const QString k = code(kind);
    QList<qint32> out;
    QSet<qint32> seen;
    // Sorting by rowid gives the order of insertion. Repeated memberships are dropped in the loop
    // and not with DISTINCT, so that the first occurrence decides the position.
    Recordset rs = m_cn.query(
        QStringLiteral("SELECT %1SubCatID FROM %1SubCatJoin WHERE %1ID = ? ORDER BY rowid").arg(k), {itemId});
    while (rs.next()) {
        const qint32 id = qint32(rs.integer(0));
        if (!seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

bool ClassTables::SaveItemClassification(const QString &kind, qint32 itemId, const QList<qint32> &subCategoryIds)
{
    const QString k = code(kind);
    Transaction tx(m_cn);
    // Tested inside the transaction, so the answer holds for the writes below; returning here
    // leaves nothing to commit.
    if (!itemExists(kind, itemId))
        return false;
    // Only differences are written, so memberships that stay keep their rows and with them their
    // place in the order. Held 3, 5 and wanted 5, 8 inserts 8 and deletes 3, while 5 is untouched.
    const MembershipDiff diff = diffMembership(GetItemSubCategories(kind, itemId), subCategoryIds);
    // The id is bound twice, once as the value to insert and once for the lookup. When the
    // sub-category no longer exists, the SELECT yields no row and nothing is inserted.
    for (qint32 sub : diff.added)
        m_cn.exec(QStringLiteral("INSERT INTO %1SubCatJoin (%1SubCatID, %1ID) SELECT ?, ? "
                                 "WHERE EXISTS (SELECT 1 FROM %1SubCat WHERE %1SubCatID = ?)")
                      .arg(k),
                  {sub, itemId, sub});
    for (qint32 sub : diff.removed)
        m_cn.exec(QStringLiteral("DELETE FROM %1SubCatJoin WHERE %1ID = ? AND %1SubCatID = ?").arg(k), {itemId, sub});
    // An older catalogue may hold a membership twice; the item keeps one row of each.
    m_cn.exec(QStringLiteral("DELETE FROM %1SubCatJoin WHERE %1ID = ? AND rowid NOT IN "
                             "(SELECT MIN(rowid) FROM %1SubCatJoin WHERE %1ID = ? GROUP BY %1SubCatID)")
                  .arg(k),
              {itemId, itemId});
    tx.commit();
    return true;
}

QList<Membership> ClassTables::memberships(const QString &kind, qint32 itemId)
{
    const QString k = code(kind);
    QList<Membership> out;
    // An itemId of 0 stands for all items, so it cannot be used to ask for a single one. DISTINCT
    // folds repeated join rows into one pair.
    Recordset rs =
        itemId == 0
            ? m_cn.query(QStringLiteral("SELECT DISTINCT %1ID, %1SubCatID FROM %1SubCatJoin").arg(k))
            : m_cn.query(QStringLiteral("SELECT DISTINCT %1ID, %1SubCatID FROM %1SubCatJoin WHERE %1ID = ?").arg(k),
                         {itemId});
    while (rs.next())
        out << Membership{qint32(rs.integer(0)), qint32(rs.integer(1))};
    return out;
}

// The sets answer what is held or wanted, while the loops run over the lists to keep their order.
// Held 3, 5, 5 and wanted 8, 5, 8 gives added 8 and removed 3. An empty wanted list removes
// everything held.
MembershipDiff diffMembership(const QList<qint32> &held, const QList<qint32> &wanted)
{
    MembershipDiff d;
    const QSet<qint32> heldSet(held.cbegin(), held.cend());
    const QSet<qint32> wantedSet(wanted.cbegin(), wanted.cend());
    QSet<qint32> seen;
    for (qint32 id : wanted)
        if (!heldSet.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            d.added << id;
        }
    // Emptied for reuse, since the second loop tracks repeats among the held ids only.
    seen.clear();
    for (qint32 id : held)
        if (!wantedSet.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            d.removed << id;
        }
    return d;
}

} // namespace vl
