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
    std::function<void(QList<QueryResultRow>)> show;
};

// The first-level lists of the query window: one row per item with its id, in the query's order. A non-empty
// search text keeps the rows whose name column contains it, blanks around it ignored; "%" and "_" in it stay
// wildcards. The lists throw DbError when the catalogue cannot be read.
QList<QueryResultRow> ComposersInLv(Connection &cn, const QString &search);
QList<QueryResultRow> PerformersInLv(Connection &cn, const QString &search);
// The recording lists; with a first step, its rows go to it as soon as they are read, and every row is
// returned, those among them.
QList<QueryResultRow> RecordingsInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
QList<QueryResultRow> RecNoComposersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
QList<QueryResultRow> RecNoPerformersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
QList<QueryResultRow> RecNoWorksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
QList<QueryResultRow> RecNoTracksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first = nullptr);
QList<QueryResultRow> CustomItemsInLv(Connection &cn, const QString &search);
QList<QueryResultRow> GenresInLv(Connection &cn, const QString &search);
QList<QueryResultRow> PersonagesInLv(Connection &cn, const QString &search);
QList<QueryResultRow> LabelsInLv(Connection &cn, const QString &search);
QList<QueryResultRow> SupportsInLv(Connection &cn, const QString &search);
QList<QueryResultRow> SourcesInLv(Connection &cn, const QString &search);
QList<QueryResultRow> MediaFilesInLv(Connection &cn, const QString &search);
// Key names by number; number 0 (no key) is left out.
QList<QueryResultRow> KeysInLv(const QStringList &keyNames);
// Category and sub-category pairs of a card kind ("Cps", "Pfr", "Rec", "UserDef"; any other lists nothing):
// the row's id is the category's, its second cell's tag the sub-category's id.
QList<QueryResultRow> CategoriesInLv(Connection &cn, const QString &kind);
QList<QueryResultRow> CustomCategoriesInLv(Connection &cn);
// Works whose personages flag is set, by title.
QList<QueryResultRow> LoadWorksWithPersonages(Connection &cn);

// The list of a criterion; keyNames for the key list. With a first step, the recording lists give their first
// rows to it as soon as they are read; every list returns all its rows.
QList<QueryResultRow> LoadValueList(Connection &cn, ValueList list, const QString &search,
                                    const QStringList &keyNames, const ValueListFirstStep *first = nullptr);

// A media list row: title, file name, size, type, volume name, folder; a missing file gives icon "Dummy" and
// a grey row.
QueryResultRow MediaResultRow(const MediaRow &row);

} // namespace vl
