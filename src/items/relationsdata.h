#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace vl {

class Connection;

struct IdName
{
    qint32 id = 0;
    QString name;
};

// The relations between custom items and the cards of composers, performers and recordings: one row of
// Relations per related pair, seen from both sides. Database failures throw DbError.
class RelationsData
{
public:
    explicit RelationsData(Connection &cn) : m_cn(cn) {}

    // Custom-item side: the cards of one kind ("Cps", "Pfr", "Rec") related to the custom item.
    QSet<qint32> StoredRelations(qint32 userDefId, const QString &itemType);
    // Makes the relations of one kind match the user's choice among the listed cards: rows of listed cards
    // that are not checked go, checked cards without a row get one. Rows of cards not listed stay.
    void SaveKindRelations(qint32 userDefId, const QString &itemType, const QList<qint32> &listed,
                           const QSet<qint32> &checked);

    // Card side: the custom items related to the card, in stored order.
    QList<qint32> LoadChosenCustomItems(const QString &tipo, qint32 id);
    // Makes the card's relations exactly the chosen custom items.
    void SaveCardRelations(const QString &tipo, qint32 id, const QList<qint32> &chosen);

    // Categories and sub-categories of custom items in stored order, and the custom items of a sub-category.
    QList<IdName> LoadCategories();
    QList<IdName> LoadSubCategories(qint32 classId);
    QList<IdName> ListSubCategoryItems(qint32 subCatId);

private:
    QList<IdName> idNames(const QString &sql, const QVariantList &params = {});
    Connection &m_cn;
};

} // namespace vl
