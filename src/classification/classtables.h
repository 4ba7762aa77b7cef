#pragma once

#include "classification/browsequeries.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace vl {

class Connection;

// What a name check or a write that checks its name found.
enum class NameCheck {
    Free,    // written
    Taken,   // another category (sub-category of the same category) has that name: nothing written
    Empty,   // blanks only: nothing written
    TooLong, // over ClassNameLength characters: nothing written
};

// The longest name of a category or sub-category.
constexpr int ClassNameLength = 50;

// One membership of an item in a sub-category.
struct Membership
{
    qint32 item = 0;
    qint32 subCategory = 0;
};

// Every read and write of the classification tables (xxxClass, xxxSubCat, xxxSubCatJoin) of the four card
// kinds, named by their kind codes "Cps", "Pfr", "Rec" and "UserDef". Table and column names come only from
// these codes; ids and names are bound. Each write runs in one transaction: it lands whole or not at all.
// Database failures throw DbError; a kind code outside the four throws std::invalid_argument.
class ClassTables
{
public:
    explicit ClassTables(Connection &cn) : m_cn(cn) {}

    static bool isClassKind(const QString &kind);

    // Categories in name order, each with its sub-categories in name order.
    QList<CategoryNode> tree(const QString &kind);
    // Items of a sub-category in name order: composers "last first (years)", performers "last first",
    // recordings and custom items their title.
    QList<BrowseRow> subCategoryItems(const QString &kind, qint32 subCategoryId);

    // Names compare as the catalogue compares text (letter case ignored, accents not); blanks around a name
    // are dropped. A rename leaves the renamed row out of the comparison.
    NameCheck checkCategoryName(const QString &kind, const QString &name, qint32 exceptId = 0);
    NameCheck checkSubCategoryName(const QString &kind, qint32 categoryId, const QString &name, qint32 exceptId = 0);

    // The writes check the name in their own transaction first; newId is the id of the new row.
    NameCheck NewCategory(const QString &kind, const QString &name, qint32 &newId);
    NameCheck RenameCategory(const QString &kind, qint32 id, const QString &name);
    NameCheck NewSubCategory(const QString &kind, qint32 categoryId, const QString &name, qint32 &newId);
    NameCheck RenameSubCategory(const QString &kind, qint32 id, const QString &name);
    // Removes the memberships of its sub-categories, the sub-categories and the category. Items stay.
    void DeleteCategory(const QString &kind, qint32 id);
    // Removes the sub-category's memberships and the sub-category. Items stay.
    void DeleteSubCategory(const QString &kind, qint32 id);

    bool itemExists(const QString &kind, qint32 itemId);
    // The sub-categories of an item, each once, in the order they were given to it.
    QList<qint32> GetItemSubCategories(const QString &kind, qint32 itemId);
    // Makes the item's memberships exactly the given sub-categories: missing ones are added first, then the
    // others removed; an id that names no sub-category is not added. False, with nothing written, when the
    // item is no longer in the catalogue.
    bool SaveItemClassification(const QString &kind, qint32 itemId, const QList<qint32> &subCategoryIds);

    // Every membership of the kind (itemId 0) or of one item, each pair once.
    QList<Membership> memberships(const QString &kind, qint32 itemId = 0);

private:
    static QString code(const QString &kind);
    NameCheck checkName(const QString &kind, const QString &sql, const QVariantList &params, const QString &name);
    // Runs the name check and, when the name is free, the statement, in one transaction.
    NameCheck checkedWrite(const std::function<NameCheck()> &check, const QString &sql, const QVariantList &params,
                           qint32 *newId = nullptr);

    Connection &m_cn;
};

// What a membership rewrite adds and removes: the wanted ids not held yet, in the order wanted, and the held
// ids not wanted any more, in the order held; each id once.
struct MembershipDiff
{
    QList<qint32> added;
    QList<qint32> removed;
};

MembershipDiff diffMembership(const QList<qint32> &held, const QList<qint32> &wanted);

} // namespace vl
