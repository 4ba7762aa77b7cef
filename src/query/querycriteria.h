#pragma once

#include "core/itemlistbytes.h"
#include "core/listrow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// A row of a query list: text and sub-items in column order, the icon key naming the item's kind, the item's id.
using QueryResultRow = ItemListRow;

inline QueryResultRow queryRow(qint32 id, QStringList texts, QString icon)
{
    QueryResultRow r;
    r.id = id;
    r.texts = std::move(texts);
    r.icon = std::move(icon);
    return r;
}

// What a result loader gives besides its rows: headers it renames (column, text) and the column that sorts
// by number (-1: none).
struct QueryResults
{
    ItemListBytes rows = {};
    QList<QPair<int, QString>> headerTexts = {};
    int numericColumn = -1;
};

// The value chosen in the value list: its id and, for the sub-category criteria, the sub-category's id.
struct QueryValue
{
    qint32 id = 0;
    qint32 subId = 0;
};

enum class CriterionShape {
    Root,
    Direct, // lists its answer at once in the single list
    Value   // lists values; one chosen lists the matching items
};

// The value lists and the single lists of the direct criteria.
enum class ValueList {
    None,
    Composers,
    Performers,
    Recordings,
    RecNoComposers,
    RecNoPerformers,
    RecNoWorks,
    RecNoTracks,
    CustomItems,
    Genres,
    Keys,
    MediaFiles,
    Personages,
    Labels,
    Supports,
    Sources,
    CpsCategories,
    PfrCategories,
    RecCategories,
    UserDefCategories,
    CustomCategories,
    WorksWithPersonages
};

using ResultLoader = QueryResults (*)(Connection &cn, const QueryValue &value);

// One node of the criteria tree. Subtitle lines hold "{T}", "{S1}" and "{S2}" for the texts of the chosen
// value's row (its text and its first two sub-items).
struct QueryCriterion
{
    QString key = {};
    QString text = {};
    QString icon = {};
    CriterionShape shape = CriterionShape::Root;
    ValueList list = ValueList::None;
    QStringList listHeaders = {};
    QStringList resultHeaders = {};
    QString reportTitle = {};
    QStringList subTitles = {};
    ResultLoader load = nullptr;
};

// The 55 nodes in tree order: each root followed by its criteria.
const QList<QueryCriterion> &QueryCriteria();
// The node of that key (exact, case-sensitive); nullptr when none.
const QueryCriterion *FindCriterion(const QString &key);

// The report's subtitle lines of a criterion for the chosen row's texts.
QStringList CriterionSubTitles(const QueryCriterion &c, const QString &t, const QString &s1, const QString &s2);

} // namespace vl
