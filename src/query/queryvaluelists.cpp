/*
 * Builds the rows of the value lists, the lists from which a query's value is chosen, mostly by
 * one SELECT per list. LoadValueList is the entry by enum and hands the call to the function of
 * that list. Most of these go through searchList, which joins select, optional filter and order,
 * runs the statement and turns the records into rows by the row maker it is given. The recording
 * lists share one select and one stateful reader, and can show their first rows early. Media files
 * come from MediaStore, and keys from the caller's names without any query.
 */
#include "query/queryvaluelists.h"

#include "attachments/mediastore.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/files/filefolders.h"
#include "query/queryresults.h"

namespace vl {

namespace {

// The reader finds its columns by name, so the names selected here must stay in step with it. The
// LEFT JOINs keep a recording that has no label, source or support. The text ends before any WHERE
// so that recordings() can add its own condition.
const QString RecordingSelect = QStringLiteral(
    "SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Rec.ProdNbr, Supports.SupportType, Supports.IconName, "
    "Sources.SourceType, Rec.Rating, Rec.Notes FROM Rec "
    "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
    "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
    "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID");

// Runs the list's query, with the search as the one parameter of its filter when there is a search text.
// With a first step, its rows go to it as soon as they are read; every row is returned.
template <typename MakeRow>
ItemListBytes searchList(Connection &cn, const QString &select, const QString &filter, const QString &order,
                         const QString &search, MakeRow makeRow, const ValueListFirstStep *first = nullptr)
{
    // The parts are joined as they stand, so filter and order must begin with a blank, and filter
    // must open with WHERE or AND to suit what select already holds.
    QString sql = select;
    QVariantList params;
    // Without a search the filter is dropped, not run with "%%": LIKE is never true for NULL, so
    // rows with a NULL name would vanish from the full list.
    if (!search.isEmpty()) {
        sql += filter;
        params << SearchPattern(search);
    }
    sql += order;
    ItemListBytes rows;
    Recordset rs = cn.query(sql, params);
    // A null first, a row count of zero or an empty callback each turn the early step off.
    bool stepping = first && first->rows > 0 && first->show;
    while (rs.next()) {
        // makeRow is passed by reference, so a reader with state keeps it from row to row of this
        // query.
        AppendQueryRow(rs, makeRow, rows);
        // The test runs after each row is added. With first->rows at 50, show is called once, on
        // the 50th row; a result of 49 rows ends without a call, and the caller has only the
        // returned list.
        if (stepping && rows.size() == first->rows) {
            // A copy of the first rows only: the whole list is never held twice.
            first->show(rows);
            stepping = false;
        }
    }
    return rows;
}

// without is the name of a table with a RecID column, or empty for all recordings. It is spliced
// into the SQL, since a table name cannot be a bound parameter, so pass only fixed names from the
// code. Each call makes a new RecordingRowReader, because a reader serves one query only.
ItemListBytes recordings(Connection &cn, const QString &without, const QString &search,
                         const ValueListFirstStep *first = nullptr)
{
    if (without.isEmpty())
        return searchList(cn, RecordingSelect, QStringLiteral(" WHERE Rec.RecTitle LIKE ?"),
                          QStringLiteral(" ORDER BY Rec.RecTitle"), search, RecordingRowReader{}, first);
    // Recordings that have no row in the table named.
    const QString select =
        RecordingSelect
        + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %1.RecID = Rec.RecID)").arg(without);
    // The select already has its WHERE here, so the search joins it with AND.
    return searchList(cn, select, QStringLiteral(" AND Rec.RecTitle LIKE ?"), QStringLiteral(" ORDER BY Rec.RecTitle"),
                      search, RecordingRowReader{}, first);
}

// Needs the id in column 0 and the text to show in column 1.
QueryResultRow simpleRow(const Recordset &rs, const QString &icon)
{
    return queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1)}, icon);
}

} // namespace

// The search looks at the last name only, though the cell shows last and first name together.
ItemListBytes ComposersInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT CpsID, CpsLname, CpsFname, CpsY FROM Cps"),
                      QStringLiteral(" WHERE CpsLname LIKE ?"), QStringLiteral(" ORDER BY CpsLname"), search,
                      [](const Recordset &rs) {
                          return queryRow(static_cast<qint32>(rs.integer(0)),
                                          {PersonName(rs.text(1), rs.text(2)), rs.text(3)}, QStringLiteral("c"));
                      });
}

ItemListBytes PerformersInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT PfrID, PfrLname, PfrFname, PfrB, PfrD FROM Pfr"),
                      QStringLiteral(" WHERE PfrLname LIKE ?"), QStringLiteral(" ORDER BY PfrLname"), search,
                      [](const Recordset &rs) {
                          // Trimming removes the joining blank when one of the two values is
                          // empty: "1900" and "" give "1900", and two empty values give an empty
                          // cell.
                          return queryRow(static_cast<qint32>(rs.integer(0)),
                                          {PersonName(rs.text(1), rs.text(2)),
                                           QString(rs.text(3) + QLatin1Char(' ') + rs.text(4)).trimmed()},
                                          QStringLiteral("p"));
                      });
}

ItemListBytes RecordingsInLv(Connection &cn, const QString &search, const ValueListFirstStep *first)
{
    return recordings(cn, {}, search, first);
}

// A recording is listed when CpsOnRec has no row with its RecID; the three lists below do the same
// with their own tables.
ItemListBytes RecNoComposersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first)
{
    return recordings(cn, QStringLiteral("CpsOnRec"), search, first);
}

ItemListBytes RecNoPerformersInLv(Connection &cn, const QString &search, const ValueListFirstStep *first)
{
    return recordings(cn, QStringLiteral("PfrOnRec"), search, first);
}

ItemListBytes RecNoWorksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first)
{
    return recordings(cn, QStringLiteral("CompOnRec"), search, first);
}

ItemListBytes RecNoTracksInLv(Connection &cn, const QString &search, const ValueListFirstStep *first)
{
    return recordings(cn, QStringLiteral("Tracks"), search, first);
}

// The LEFT JOINs keep an item without a subcategory, with its last two cells empty. An item joined
// to two subcategories gives two rows with the same id.
ItemListBytes CustomItemsInLv(Connection &cn, const QString &search)
{
    return searchList(
        cn,
        QStringLiteral("SELECT UserDef.UserDefID, UserDef.UserDefTitle, UserDefSubCat.UserDefSubCatName, "
                       "UserDefClass.UserDefClassName FROM UserDef "
                       "LEFT JOIN UserDefSubCatJoin ON UserDefSubCatJoin.UserDefID = UserDef.UserDefID "
                       "LEFT JOIN UserDefSubCat ON UserDefSubCat.UserDefSubCatID = UserDefSubCatJoin.UserDefSubCatID "
                       "LEFT JOIN UserDefClass ON UserDefClass.UserDefClassID = UserDefSubCat.UserDefClassID"),
        QStringLiteral(" WHERE UserDef.UserDefTitle LIKE ?"), QStringLiteral(" ORDER BY UserDef.UserDefTitle"), search,
        [](const Recordset &rs) {
            return queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1), rs.text(2), rs.text(3)},
                            QStringLiteral("User"));
        });
}

ItemListBytes GenresInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT GenreID, GenreName FROM Genres"),
                      QStringLiteral(" WHERE GenreName LIKE ?"), QStringLiteral(" ORDER BY GenreName"), search,
                      [](const Recordset &rs) { return simpleRow(rs, QStringLiteral("Genre")); });
}

// The inner joins leave out a personage whose work or composer is not found.
ItemListBytes PersonagesInLv(Connection &cn, const QString &search)
{
    return searchList(cn,
                      QStringLiteral("SELECT Personages.PersonageID, Personages.PersonageName, Compositions.CompTitle, "
                                     "Cps.CpsLname, Cps.CpsFname FROM Personages "
                                     "JOIN Compositions ON Compositions.CompID = Personages.CompID "
                                     "JOIN Cps ON Cps.CpsID = Compositions.CpsID"),
                      QStringLiteral(" WHERE PersonageName LIKE ?"), QStringLiteral(" ORDER BY PersonageName"), search,
                      [](const Recordset &rs) {
                          return queryRow(static_cast<qint32>(rs.integer(0)),
                                          {rs.text(1), rs.text(2), rs.text(3) + QLatin1Char(' ') + rs.text(4)},
                                          QStringLiteral("Pers"));
                      });
}

ItemListBytes LabelsInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT LabelID, LabelName FROM Labels"),
                      QStringLiteral(" WHERE LabelName LIKE ?"), QStringLiteral(" ORDER BY LabelName"), search,
                      [](const Recordset &rs) { return simpleRow(rs, QStringLiteral("Label")); });
}

// The icon is read from each support's own IconName, where the other simple lists use one fixed
// icon.
ItemListBytes SupportsInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT SupportID, SupportType, IconName FROM Supports"),
                      QStringLiteral(" WHERE SupportType LIKE ?"), QStringLiteral(" ORDER BY SupportType"), search,
                      [](const Recordset &rs) { return simpleRow(rs, rs.text(2)); });
}

ItemListBytes SourcesInLv(Connection &cn, const QString &search)
{
    return searchList(cn, QStringLiteral("SELECT SourceID, SourceType FROM Sources"),
                      QStringLiteral(" WHERE SourceType LIKE ?"), QStringLiteral(" ORDER BY SourceType"), search,
                      [](const Recordset &rs) { return simpleRow(rs, QStringLiteral("Source")); });
}

ItemListBytes MediaFilesInLv(Connection &cn, const QString &search)
{
    ItemListBytes rows;
    for (const MediaRow &m : MediaStore(cn).MediaInLv({}, 0, MediaFilter{search}))
        rows << MediaResultRow(m);
    return rows;
}

// A row's id is the position of its name in keyNames, so the order of the names carries meaning.
// Position 0 is skipped: three names give rows 1 and 2, and a list of one name or none gives no
// rows.
ItemListBytes KeysInLv(const QStringList &keyNames)
{
    ItemListBytes rows;
    for (int k = 1; k < keyNames.size(); ++k)
        rows << queryRow(k, {keyNames.at(k)}, QStringLiteral("Clef"));
    return rows;
}

// Gives one row per pair of category and subcategory, so a category without subcategories does not
// appear. The row id is the category's and repeats: category 3 with subcategories 7 and 8 gives
// two rows with id 3, told apart by the tags "7" and "8" on the second cell.
ItemListBytes CategoriesInLv(Connection &cn, const QString &kind)
{
    static const QStringList kinds{QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"),
                                   QStringLiteral("UserDef")};
    // kind becomes part of table and column names, so only these four exact spellings reach the
    // SQL; any other gives an empty list without a query.
    if (!kinds.contains(kind))
        return {};
    QString sql = QStringLiteral("SELECT xxxClass.xxxClassID, xxxClass.xxxClassName, xxxSubCat.xxxSubCatID, "
                                 "xxxSubCat.xxxSubCatName FROM xxxClass "
                                 "JOIN xxxSubCat ON xxxClass.xxxClassID = xxxSubCat.xxxClassID");
    // Replaces every "xxx", so "Cps" turns xxxClass.xxxClassID into CpsClass.CpsClassID.
    sql.replace(QStringLiteral("xxx"), kind);
    ItemListBytes rows;
    Recordset rs = cn.query(sql);
    while (rs.next()) {
        QueryResultRow r =
            queryRow(static_cast<qint32>(rs.integer(0)), {rs.text(1), rs.text(3)}, QStringLiteral("Class"));
        // Both cells must exist before the second one can take its tag.
        r.cells.resize(2);
        r.cells[1].tag = QString::number(rs.integer(2));
        rows << r;
    }
    return rows;
}

// Reads the class table alone, so classes without subcategories are listed too, unlike in
// CategoriesInLv.
ItemListBytes CustomCategoriesInLv(Connection &cn)
{
    return searchList(cn, QStringLiteral("SELECT UserDefClassID, UserDefClassName FROM UserDefClass"), {},
                      QStringLiteral(" ORDER BY UserDefClassName"), {},
                      [](const Recordset &rs) { return simpleRow(rs, QStringLiteral("Class")); });
}

// The select carries its own WHERE, so the empty search matters: a filter opening with WHERE would
// break the statement. Works whose Pers is NULL are left out along with those at 0.
ItemListBytes LoadWorksWithPersonages(Connection &cn)
{
    return searchList(cn,
                      QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Cps.CpsLname, Cps.CpsFname "
                                     "FROM Cps JOIN Compositions ON Cps.CpsID = Compositions.CpsID "
                                     "WHERE Compositions.Pers <> 0"),
                      {}, QStringLiteral(" ORDER BY CompTitle"), {}, [](const Recordset &rs) {
                          return queryRow(static_cast<qint32>(rs.integer(0)),
                                          {rs.text(1), rs.text(2) + QLatin1Char(' ') + rs.text(3)},
                                          QStringLiteral("Comp"));
                      });
}

// Only the five recording lists pass first on; for any other list show is not called and the rows
// come solely as the result. keyNames serves the Keys list alone, and search has no effect on
// keys, the category lists or works with personages.
ItemListBytes LoadValueList(Connection &cn, ValueList list, const QString &search, const QStringList &keyNames,
                            const ValueListFirstStep *first)
{
    switch (list) {
    case ValueList::None:
        return {};
    case ValueList::Composers:
        return ComposersInLv(cn, search);
    case ValueList::Performers:
        return PerformersInLv(cn, search);
    case ValueList::Recordings:
        return RecordingsInLv(cn, search, first);
    case ValueList::RecNoComposers:
        return RecNoComposersInLv(cn, search, first);
    case ValueList::RecNoPerformers:
        return RecNoPerformersInLv(cn, search, first);
    case ValueList::RecNoWorks:
        return RecNoWorksInLv(cn, search, first);
    case ValueList::RecNoTracks:
        return RecNoTracksInLv(cn, search, first);
    case ValueList::CustomItems:
        return CustomItemsInLv(cn, search);
    case ValueList::Genres:
        return GenresInLv(cn, search);
    case ValueList::Keys:
        return KeysInLv(keyNames);
    case ValueList::MediaFiles:
        return MediaFilesInLv(cn, search);
    case ValueList::Personages:
        return PersonagesInLv(cn, search);
    case ValueList::Labels:
        return LabelsInLv(cn, search);
    case ValueList::Supports:
        return SupportsInLv(cn, search);
    case ValueList::Sources:
        return SourcesInLv(cn, search);
    case ValueList::CpsCategories:
        return CategoriesInLv(cn, QStringLiteral("Cps"));
    case ValueList::PfrCategories:
        return CategoriesInLv(cn, QStringLiteral("Pfr"));
    case ValueList::RecCategories:
        return CategoriesInLv(cn, QStringLiteral("Rec"));
    case ValueList::UserDefCategories:
        return CategoriesInLv(cn, QStringLiteral("UserDef"));
    case ValueList::CustomCategories:
        return CustomCategoriesInLv(cn);
    case ValueList::WorksWithPersonages:
        return LoadWorksWithPersonages(cn);
    }
    // Reached only by a value outside the enumerators handled above.
    return {};
}

// The order of the texts is the order of the cells. An unknown size leaves its cell empty, so it
// cannot be taken for a size of zero. A file that is not present keeps all its texts but gets the
// "Dummy" icon and grey colour.
QueryResultRow MediaResultRow(const MediaRow &row)
{
    QueryResultRow r;
    r.id = row.id;
    r.texts = {row.title, row.file,       row.sizeKnown ? FormatSize12(row.size) : QString(),
               row.type,  row.volumeName, row.folder};
    r.icon = row.present ? QStringLiteral("Media") : QStringLiteral("Dummy");
    if (!row.present)
        r.color = QColor(Qt::gray);
    return r;
}

} // namespace vl
