/*
 * Runs a filled grid through a chain of checks and stops at the first fault, which comes back as a
 * value holding the row, the column and the message. ValidateImportGrid sets the order, so a later
 * check runs only on a grid that passed the earlier ones. The length and SPARS checks clear marks
 * as they go; setting the red mark is left to the caller. The log header at the end is separate
 * from the checks and formats its moment with the default locale.
 */
#include "import/importvalidation.h"

#include "import/importfields.h"
#include "platform/values/vbhelpers.h"

#include <QLocale>

namespace vl {

namespace {

constexpr int SparsColumn = 8;

ImportValidation fault(ImportValidation::Fault kind, qint32 row, int column, const QString &message)
{
    return ImportValidation{false, kind, row, column, message};
}

} // namespace

QString TooLongMessage(const QString &field, const QString &value, int max)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Field: ") + field + crlf + QStringLiteral("Too match charachters in: ") + crlf + value
         + QLatin1Char('.') + crlf + QStringLiteral("Max length allowed: ") + QString::number(max) + crlf;
}

bool IsSparsCode(const QString &text)
{
    static const QStringList codes = SparsCodes();
    return codes.contains(text, Qt::CaseSensitive);
}

ImportValidation CheckMissingValues(const TextGrid &grid)
{
    const qint32 n = grid.rowCount();
    for (qint32 r = 0; r < n; ++r)
        if (vb::Trim(grid.cell(r, 0)).isEmpty())
            return fault(ImportValidation::Fault::MissingValue, r, 0, QStringLiteral("Missed value!"));
    return {};
}

ImportValidation CheckFieldLengths(TextGrid &grid, qint16 tipo, const RowProgressSink &progress)
{
    const QList<ImportField> fields = ImportFields(tipo);
    const qint32 n = grid.rowCount();
    // A type without fields gives 0 columns here, so the loop below measures nothing and the grid
    // passes.
    const int columns = int(std::min<qsizetype>(fields.size(), grid.columnCount()));
    RowProgress bar(progress, QStringLiteral("Checking length.... "), n);
    for (qint32 r = 0; r < n; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cleared before the test, so the failing cell too is Plain until the caller marks it.
            grid.setMark(r, c, CellMark::Plain);
            const QString text = grid.cell(r, c);
            if (text.size() > fields[c].maxLen)
                return fault(ImportValidation::Fault::TooLong, r, c,
                             TooLongMessage(fields[c].name, text, fields[c].maxLen));
        }
        bar.step(r + 1);
    }
    return {};
}

ImportValidation CheckSparsColumn(TextGrid &grid, const RowProgressSink &progress)
{
    const qint32 n = grid.rowCount();
    RowProgress bar(progress, QStringLiteral("Checking spars.... "), n);
    for (qint32 r = 0; r < n; ++r) {
        grid.setMark(r, 0, CellMark::Plain);
        // A grid of fewer than nine columns yields empty text here and passes, as cell() returns
        // nothing out of range.
        const QString code = vb::Trim(grid.cell(r, SparsColumn));
        if (!code.isEmpty() && !IsSparsCode(code))
            return fault(ImportValidation::Fault::InvalidSpars, r, 0, QStringLiteral("Invalid spars"));
        bar.step(r + 1);
    }
    return {};
}

ImportValidation ValidateImportGrid(TextGrid &grid, qint16 tipo, const RowProgressSink &progress)
{
    ImportValidation v = CheckMissingValues(grid);
    if (!v.ok)
        return v;
    v = CheckFieldLengths(grid, tipo, progress);
    // Here v is either the length fault or ok; both are final for types other than recordings.
    if (!v.ok || tipo != ImportTipo::Recordings)
        return v;
    return CheckSparsColumn(grid, progress);
}

QString ImportLogHeader()
{
    return ImportLogHeader(QDateTime::currentDateTime());
}

QString ImportLogHeader(const QDateTime &at)
{
    const QLocale locale;
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // A short format such as h:mm AP becomes h:mm:ss AP; one that already shows seconds stays as
    // it is.
    if (!time.contains(QLatin1Char('s')))
        time.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Log started at: ") + locale.toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ')
         + locale.toString(at.time(), time) + crlf + QString(63, QLatin1Char('-')) + crlf + crlf;
}

} // namespace vl
