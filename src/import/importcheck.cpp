/*
 * Marks the grid cells whose text the catalogue already holds. CatalogueChecks lists the steps for
 * a data type, and RunCatalogueCheck takes one step at a time: queryOf turns it into an SQL text,
 * a grid column and a mark, then the rows' values are run through that one statement. The columns
 * are field indexes from ImportFields, so the two must change together.
 */
#include "import/importcheck.h"

#include "import/importfields.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/textcollation.h"
#include "platform/values/vbhelpers.h"

#include <optional>

namespace vl {

namespace {

// What sets one check apart from another, so that one row loop can serve them all, with a special
// case for performers only.
struct CheckQuery
{
    QString sql; // the value's parameter last; ? for the composer first where the check has one
    int column;
    CellMark found;
    // When false, an empty value is looked up as well, so its old mark is replaced.
    bool skipEmpty;
    bool byComposer;
};

// Table and column names cannot be bound as parameters, so they go into the text; the callers here
// pass only literals. One row is enough, since only existence counts.
QString where(const char *table, const char *column)
{
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? COLLATE %3 LIMIT 1")
        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(TextCollation::Name));
}

QString whereOfComposer(const char *table, const char *column)
{
    // The composer's ? stands first, so its id must be bound before the name.
    return QStringLiteral("SELECT 1 FROM %1 WHERE CpsID = ? AND %2 = ? COLLATE %3 LIMIT 1")
        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(TextCollation::Name));
}

CheckQuery queryOf(CatalogueCheckStep step)
{
    switch (step.check) {
    case CatalogueCheck::Works:
        return {whereOfComposer("Compositions", "CompTitle"), 0, CellMark::Red, true, true};
    case CatalogueCheck::MainWorks:
        return {whereOfComposer("MainWorks", "MainWorkName"), 4, CellMark::Blue, true, true};
    case CatalogueCheck::CatalogGenres:
        return {whereOfComposer("CpsGenres", "CpsGenreName"), 5, CellMark::Blue, true, true};
    case CatalogueCheck::Genres:
        // One table serves two imports: a genre import checks its own column 0 in red, a works
        // import its "Global genre", column 6, in blue.
        return {where("Genres", "GenreName"), step.firstColumn ? 0 : 6,
                step.firstColumn ? CellMark::Red : CellMark::Blue, true, false};
    // Takes three parameters: the last name, then the first name twice, once for the test on empty
    // and once for the comparison.
    case CatalogueCheck::Performers:
        // An empty first name matches any performer of that last name.
        return {
            QStringLiteral("SELECT 1 FROM Pfr WHERE PfrLname = ? COLLATE %1 AND (? = '' OR PfrFname = ? COLLATE %1) "
                           "LIMIT 1")
                .arg(QLatin1String(TextCollation::Name)),
            0, CellMark::Red, false, false};
    case CatalogueCheck::Titles:
        return {where("Rec", "RecTitle"), 0, CellMark::Red, false, false};
    case CatalogueCheck::Supports:
        return {where("Supports", "SupportType"), 7, CellMark::Blue, true, false};
    case CatalogueCheck::Sources:
        return {where("Sources", "SourceType"), 9, CellMark::Blue, true, false};
    case CatalogueCheck::Labels:
        return {where("Labels", "LabelName"), step.firstColumn ? 0 : 2,
                step.firstColumn ? CellMark::Red : CellMark::Blue, true, false};
    }
    return {};
}

} // namespace

QList<CatalogueCheckStep> CatalogueChecks(qint16 tipo)
{
    switch (tipo) {
    case ImportTipo::Works:
        return {{CatalogueCheck::Works},
                {CatalogueCheck::MainWorks},
                {CatalogueCheck::CatalogGenres},
                {CatalogueCheck::Genres, false}};
    case ImportTipo::Performers:
        return {{CatalogueCheck::Performers}};
    case ImportTipo::Recordings:
        return {{CatalogueCheck::Titles},
                {CatalogueCheck::Labels, false},
                {CatalogueCheck::Sources},
                {CatalogueCheck::Supports}};
    case ImportTipo::Labels:
        return {{CatalogueCheck::Labels, true}};
    case ImportTipo::Genres:
        return {{CatalogueCheck::Genres, true}};
    default:
        return {};
    }
}

QString CatalogueCheckLabel(CatalogueCheck check)
{
    switch (check) {
    case CatalogueCheck::Works:
        return QStringLiteral("Checking works ");
    case CatalogueCheck::MainWorks:
        return QStringLiteral("Checking main works ");
    case CatalogueCheck::CatalogGenres:
        return QStringLiteral("Checking cat genres ");
    case CatalogueCheck::Genres:
        return QStringLiteral("Checking genres ");
    case CatalogueCheck::Performers:
        return QStringLiteral("Checking performers ");
    case CatalogueCheck::Titles:
        return QStringLiteral("Checking titles ");
    case CatalogueCheck::Supports:
        return QStringLiteral("Checking supports ");
    case CatalogueCheck::Sources:
        return QStringLiteral("Checking sources ");
    case CatalogueCheck::Labels:
        return QStringLiteral("Checking labels ");
    }
    return {};
}

void RunCatalogueCheck(Connection &cn, TextGrid &grid, CatalogueCheckStep step, qint32 cpsId,
                       const RowProgressSink &progress)
{
    const CheckQuery q = queryOf(step);
    const bool performers = step.check == CatalogueCheck::Performers;
    const qint32 n = grid.rowCount();
    RowProgress bar(progress, CatalogueCheckLabel(step.check), n);
    // Stays empty until the first row that needs a lookup; a grid of nothing but skipped rows runs
    // no query.
    std::optional<Recordset> rs;
    for (qint32 r = 0; r < n; ++r) {
        const QString value = vb::Trim(grid.cell(r, q.column));
        if (!(q.skipEmpty && value.isEmpty())) {
            QVariantList params;
            if (q.byComposer)
                params << cpsId;
            params << value;
            if (performers) {
                const QString first = vb::Trim(grid.cell(r, 1));
                params << first << first;
            }
            // Prepared once; each row only binds its values and runs it again.
            if (!rs)
                rs = cn.query(q.sql, params);
            else
                rs->requery(params);
            // A miss sets Plain, so a second run clears marks that no longer hold.
            const CellMark mark = rs->next() ? q.found : CellMark::Plain;
            grid.setMark(r, q.column, mark);
            // The two names were looked up as a pair, so both cells carry the same mark, even when
            // the first name is empty.
            if (performers)
                grid.setMark(r, 1, mark);
        }
        // Outside the test, so that skipped rows move the bar too; r + 1 is the number of rows
        // done.
        bar.step(r + 1);
    }
}

} // namespace vl
