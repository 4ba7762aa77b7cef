#pragma once

#include "query/querycriteria.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vl {

class Connection;
struct MediaRow;

// The first rows of a long list, handed over while the rest is still being read.
struct ValueListFirstStep
{
    int rows = 0;
    std::function<void(const ItemListBytes &)> show;
};

// The first-level lists of the query window: one row per item with its id, in the query's order. A non-empty
// search text keeps the rows whose name column contains it, blanks around it ignored; "%" and "_" in it stay
// wildcards. The lists throw DbError when the catalogue cannot be read.
ItemListBytes ComposersInLv(Connection &cn, const QString &search);
ItemListBytes PerformersInLv(Connection &cn, const QString &search);
// The recording lists; with a first step, its rows go to it as soon as they are read, and every row is
// returned, those among them.
ItemListBytes RecordingsInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
ItemListBytes RecNoComposersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
ItemListBytes RecNoPerformersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
ItemListBytes RecNoWorksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
ItemListBytes RecNoTracksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
ItemListBytes CustomItemsInLv(Connection &cn, const QString &search);
ItemListBytes GenresInLv(Connection &cn, const QString &search);
ItemListBytes PersonagesInLv(Connection &cn, const QString &search);
ItemListBytes LabelsInLv(Connection &cn, const QString &search);
ItemListBytes SupportsInLv(Connection &cn, const QString &search);
ItemListBytes SourcesInLv(Connection &cn, const QString &search);
ItemListBytes MediaFilesInLv(Connection &cn, const QString &search);
// Key names by number; number 0 (no key) is left out.
ItemListBytes KeysInLv(const QStringList &keyNames);
// Category and sub-category pairs of a card kind ("Cps", "Pfr", "Rec", "UserDef"; any other lists nothing):
// the row's id is the category's, its second cell's tag the sub-category's id.
ItemListBytes CategoriesInLv(Connection &cn, const QString &kind);
ItemListBytes CustomCategoriesInLv(Connection &cn);
// Works whose personages flag is set, by title.
ItemListBytes LoadWorksWithPersonages(Connection &cn);

// The list of a criterion; keyNames for the key list. With a first step, the recording lists give their first
// rows to it as soon as they are read; every list returns all its rows.
ItemListBytes LoadValueList(Connection &cn, ValueList list, const QString &search, const QStringList &keyNames,
                            const ValueListFirstStep *first = nullptr);

// A media list row: title, file name, size, type, volume name, folder; a missing file gives icon "Dummy" and
// a grey row.
QueryResultRow MediaResultRow(const MediaRow &row);

} // namespace vl
