#pragma once

#include "import/rowprogress.h"
#include "import/textgrid.h"

#include <QList>
#include <QString>

namespace vl {

class Connection;

// The comparisons of grid cells with what the catalogue already holds.
enum class CatalogueCheck { Works, MainWorks, CatalogGenres, Genres, Performers, Titles, Supports, Sources, Labels };

struct CatalogueCheckStep
{
    CatalogueCheck check;
    // Genres and Labels: the type's own first column (marked red) rather than the reference column of works
    // or recordings (marked blue).
    bool firstColumn = false;
};

// The checks of a data type in the order they run; none for a type outside 1 to 5.
QList<CatalogueCheckStep> CatalogueChecks(qint16 tipo);
// The progress bar's label of a check, e.g. "Checking works ".
QString CatalogueCheckLabel(CatalogueCheck check);

// Compares the check's cell of every row, blanks at both ends removed, with the catalogue under its own
// collation (letter case aside, nothing but equality) and marks the cell: found Red in a first column and in
// a performer's "First Name", Blue elsewhere, not found Plain. Empty values are passed over, keeping their
// mark, except by Titles and Performers. Works, MainWorks and CatalogGenres look at the composer cpsId only.
// Writes nothing. A failing query throws DbError; the cells not yet reached keep their marks.
void RunCatalogueCheck(Connection &cn, TextGrid &grid, CatalogueCheckStep step, qint32 cpsId,
                       const RowProgressSink &progress = {});

} // namespace vl
