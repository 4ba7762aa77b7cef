#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

struct SubCategoryNode
{
    qint32 id = 0;
    QString name;
};

struct CategoryNode
{
    qint32 id = 0;
    QString name;
    QList<SubCategoryNode> subCategories; // in name order
};

// One row of a browse list: the item's id and its text as the list shows it.
struct BrowseRow
{
    qint32 id = 0;
    QString text;
};

// An item of a sub-category with the fields each list makes its text from: composers last name, first name
// and years; performers last and first name; recordings and custom items the title.
struct BrowseItemFields
{
    qint32 id = 0;
    QStringList fields;
};

// The queries behind the classification tree and its item list. Each is one set-based query (two for the
// tree); every value is bound. Failures throw DbError; a kind outside 1 to 4 gives nothing.
class BrowseQueries
{
public:
    // Categories of a kind in name order, each with its sub-categories in name order.
    static QList<CategoryNode> classTree(Connection &cn, qint16 kind);
    // Items of one sub-category in name order. Composers read "last  first   years".
    static QList<BrowseRow> subCategoryItems(Connection &cn, qint16 kind, qint32 subCategoryId);
    // The same items with their fields; an item joined twice to the sub-category is listed once.
    static QList<BrowseItemFields> subCategoryItemFields(Connection &cn, qint16 kind, qint32 subCategoryId);
    // Items that no join row names, in the order they were added. Composers read "last first".
    static QList<BrowseRow> unclassifiedItems(Connection &cn, qint16 kind);
};

} // namespace vl
