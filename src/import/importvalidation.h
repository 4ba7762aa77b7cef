#pragma once

#include "import/rowprogress.h"
#include "import/textgrid.h"

#include <QDateTime>
#include <QString>

namespace vl {

// The first fault of a grid about to be imported, or ok. The caller shows message (exclamation icon), marks
// the cell (row, column) red and brings the row into view; for a missing value it selects the row instead.
struct ImportValidation
{
    enum class Fault { None, MissingValue, TooLong, InvalidSpars };

    bool ok = true;
    Fault fault = Fault::None;
    qint32 row = -1;
    int column = -1; // 0 for a missing value and for a bad SPARS code: the row's first cell takes the mark
    QString message;
};

// The message of a cell over its field's length: "Field: ", the name, "Too match charachters in: ", the text
// and "Max length allowed: " with the maximum, each line ending in CR LF.
QString TooLongMessage(const QString &field, const QString &value, int max);

// One of the fifteen SPARS texts, compared with case significant.
bool IsSparsCode(const QString &text);

// The first row whose first cell is blanks only: "Missed value!".
ImportValidation CheckMissingValues(const TextGrid &grid);
// The first cell, rows in order and cells left to right, longer than its field allows for the data type
// (blanks count). Every cell it passed loses its mark, so colours of an earlier check do not linger.
ImportValidation CheckFieldLengths(TextGrid &grid, qint16 tipo, const RowProgressSink &progress = {});
// Recordings: the first row whose "Spars" cell, blanks removed, is neither empty nor a SPARS code.
// The first cells of the rows it passed lose their mark.
ImportValidation CheckSparsColumn(TextGrid &grid, const RowProgressSink &progress = {});

// Everything a grid must pass before the import of its data type writes a row: missing first cells, then
// lengths, then (recordings) SPARS codes. Nothing is asked of the database. An empty grid passes; a type
// outside 1 to 5 passes the first check only, having no fields to measure.
ImportValidation ValidateImportGrid(TextGrid &grid, qint16 tipo, const RowProgressSink &progress = {});

// The import log's opening: "Log started at: " and the moment, CR LF, 63 hyphens, CR LF, CR LF.
QString ImportLogHeader();
QString ImportLogHeader(const QDateTime &at);

} // namespace vl
