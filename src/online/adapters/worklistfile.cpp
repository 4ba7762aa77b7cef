/*
 * Writes and reads work lists in two forms: plain text with one row per line and tabs between the
 * four fields, or a persisted recordset with four named fields. The caller of save() names the
 * form, while read() derives it from the file's extension. Failures come back as text, from save()
 * as its result and from read() through the error pointer, and a RecordsetError is caught in both.
 */
#include "online/adapters/worklistfile.h"

#include "platform/files/textfile.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"

#include <QDir>

namespace vl {

namespace {

// These names are written by save() and looked up by read(); after a change, files saved earlier
// would be refused as not being a work list.
const QString kTitle = QStringLiteral("Work Title");
const QString kYear = QStringLiteral("Year");
const QString kCatalogGenre = QStringLiteral("Catalog genre");
const QString kGlobalGenre = QStringLiteral("Global genre");

// Cuts a value to the size its recordset field is declared with.
QString fitted(const QString &value, int size)
{
    return value.size() > size ? value.left(size) : value;
}

// A TAB or line break inside a value would start a new field or row.
QString oneLine(const QString &value)
{
    QString out = value;
    // The pair is replaced first so that it gives one blank; handled singly, "\r\n" would give
    // two.
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar &c : out)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return out;
}

} // namespace

// Case does not matter, so ".TXT" is text as well; any other ending counts as a recordset.
WorklistFile::Form WorklistFile::formOf(const QString &path)
{
    return path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? Form::Text : Form::Recordset;
}

// The text form keeps values at full length but flattens tabs and line breaks; the recordset form
// keeps those but cuts long values.
std::optional<QString> WorklistFile::save(const QString &path, const QList<WorklistRow> &rows, Form form)
{
    if (form == Form::Text) {
        QString out;
        for (const WorklistRow &r : rows)
            out += oneLine(r.Title) + u'\t' + oneLine(r.Year) + u'\t' + oneLine(r.CatalogGenre) + u'\t'
                 + oneLine(r.GlobalGenre) + QLatin1String("\r\n");
        if (!TextFile::write(path, out))
            return QStringLiteral("The file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    try {
        PersistedRecordset rs;
        rs.appendField(kTitle, FieldType::BSTR, TitleSize);
        rs.appendField(kYear, FieldType::BSTR, YearSize);
        rs.appendField(kCatalogGenre, FieldType::BSTR, CatalogGenreSize);
        rs.appendField(kGlobalGenre, FieldType::BSTR, GlobalGenreSize);
        for (const WorklistRow &r : rows)
            rs.addRow({fitted(r.Title, TitleSize), fitted(r.Year, YearSize), fitted(r.CatalogGenre, CatalogGenreSize),
                       fitted(r.GlobalGenre, GlobalGenreSize)});
        rs.save(path);
    } catch (const RecordsetError &e) {
        return e.message();
    }
    return std::nullopt;
}

// An empty optional means failure, while a list without rows is a valid result, as for an empty
// text file. The error pointer may be null.
std::optional<QList<WorklistRow>> WorklistFile::read(const QString &path, QString *error)
{
    QList<WorklistRow> rows;
    if (formOf(path) == Form::Text) {
        const std::optional<QString> text = TextFile::read(path);
        if (!text) {
            if (error)
                *error = QStringLiteral("The file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path));
            return std::nullopt;
        }
        // Each saved row ends in a line break, so "a\r\nb\r\n" splits into "a\r", "b\r" and an
        // empty last part, which is removed. Splitting at "\n" also accepts files with bare line
        // feeds.
        QStringList lines = text->split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (QString line : std::as_const(lines)) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            // value() gives an empty string for a missing field, so "Mass\t1724" becomes a row
            // without genres; fields after the fourth are ignored.
            const QStringList f = line.split(u'\t');
            rows.append({f.value(0), f.value(1), f.value(2), f.value(3)});
        }
        return rows;
    }
    try {
        PersistedRecordset rs = PersistedRecordset::open(path);
        // Fields are found by name, so their order in the file does not matter.
        const int title = rs.fieldIndex(kTitle), year = rs.fieldIndex(kYear), cat = rs.fieldIndex(kCatalogGenre),
                  global = rs.fieldIndex(kGlobalGenre);
        // Thrown to the handler below, so a wrong set of fields is reported in the same way as a
        // file that cannot be opened.
        if (title < 0 || year < 0 || cat < 0 || global < 0)
            throw RecordsetError(
                QStringLiteral("The file \"%1\" is not a work list.").arg(QDir::toNativeSeparators(path)));
        for (const QVariantList &v : rs.getRows())
            rows.append({PersistedRecordset::toText(v.value(title)), PersistedRecordset::toText(v.value(year)),
                         PersistedRecordset::toText(v.value(cat)), PersistedRecordset::toText(v.value(global))});
    } catch (const RecordsetError &e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
    return rows;
}

} // namespace vl
