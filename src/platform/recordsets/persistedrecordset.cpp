/*
 * Keeps a recordset in memory: loads it, filters it, steps through its rows, adds to it and saves
 * it. m_table owns the data, m_visible lists the indexes of the rows that pass the filter, and
 * m_pos is a place in m_visible, not in the table. refilter rebuilds that list and goes back to
 * its start, so it has to run after a load or a change of filter. Fields must be appended before
 * the first row. Failures raised here are RecordsetError.
 */
#include "platform/recordsets/persistedrecordset.h"

#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/recordsets/adtgreader.h"
#include "platform/recordsets/adtgwriter.h"
#include "platform/recordsets/recordseterror.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

namespace vl {

PersistedRecordset PersistedRecordset::open(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile f;
    if (const RegularFile::Status s = RegularFile::open(path, f); s == RegularFile::Status::NotRegular)
        throw RecordsetError(RegularFile::message(s, path));
    else if (s != RegularFile::Status::Ok)
        throw RecordsetError(QStringLiteral("The file \"%1\" cannot be opened: %2.")
                                 .arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    // Checked before readAll, so that an oversized file is not pulled into memory.
    if (f.size() > MaxFileSize)
        throw RecordsetError(QStringLiteral("The file \"%1\" is too large to be a saved recordset.").arg(shown));
    const QByteArray bytes = f.readAll();
    // readAll returns just bytes, so a read that broke off shows up in error() alone.
    if (f.error() != QFileDevice::NoError)
        throw RecordsetError(QStringLiteral("The file \"%1\" cannot be read: %2.").arg(shown, f.errorString()));

    QString reason;
    std::optional<PersistedTable> table = AdtgReader::read(bytes, &reason);
    if (!table)
        throw RecordsetError(
            QStringLiteral("The file \"%1\" cannot be read as a saved recordset: %2.").arg(shown, reason));
    PersistedRecordset rs;
    rs.m_table = std::move(*table);
    // Needed even without a filter, because it fills m_visible; the loaded rows would otherwise
    // stay out of reach.
    rs.refilter();
    return rs;
}

// Saves the rows that getRows gives, so with a filter set the hidden rows are left out of the
// file. The bytes are complete before the file is touched, so a value that cannot be encoded
// leaves an existing file as it was.
void PersistedRecordset::save(const QString &path) const
{
    const QString shown = QDir::toNativeSeparators(path);
    QString reason;
    const std::optional<QByteArray> bytes = AdtgWriter::write(m_table.fields, getRows(), &reason);
    if (!bytes)
        throw RecordsetError(QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown, reason));
    if (QString why; SaveFileWhole(path, *bytes, &why) != 0)
        throw RecordsetError(QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown, why));
}

void PersistedRecordset::appendField(const QString &name, FieldType type, quint32 definedSize, bool nullable)
{
    // Existing rows would have no value for the new field, and every row must be as long as the
    // field list.
    if (!m_table.rows.isEmpty())
        throw RecordsetError(QStringLiteral("A field cannot be appended to a recordset that holds rows."));
    if (fieldIndex(name) >= 0)
        throw RecordsetError(QStringLiteral("The recordset already has a field \"%1\".").arg(name));
    PersistedField f;
    f.name = name;
    f.type = type;
    f.definedSize = definedSize;
    f.attributes = PersistedField::Updatable | (nullable ? PersistedField::IsNullable | PersistedField::MayBeNull : 0);
    m_table.fields.append(f);
    if (m_filter) // a filter names fields by position; rebuild it for the new field list
        m_filter.emplace(m_filterText, m_table.fields);
}

void PersistedRecordset::addRow(const QVariantList &values)
{
    // Just the number of values is checked here; whether a value suits its field's type comes out
    // in save.
    if (values.size() != m_table.fields.size())
        throw RecordsetError(QStringLiteral("A row of %1 values does not fit a recordset of %2 fields.")
                                 .arg(values.size())
                                 .arg(m_table.fields.size()));
    m_table.rows.append(values);
    // m_pos stays where it is. If it stood just past the last visible row, the new row becomes the
    // current one.
    if (!m_filter || m_filter->matches(values))
        m_visible.append(m_table.rows.size() - 1);
}

const PersistedField &PersistedRecordset::field(int i) const
{
    if (i < 0 || i >= m_table.fields.size())
        throw RecordsetError(QStringLiteral("The recordset has no field %1.").arg(i));
    return m_table.fields[i];
}

// Gives the first match without regard to case, so "id" finds "ID", or -1. appendField uses the
// same rule to refuse duplicates.
int PersistedRecordset::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_table.fields.size(); ++i)
        if (m_table.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// An expression of nothing but spaces removes the filter. Either way the position goes back to the
// first visible row.
void PersistedRecordset::setFilter(const QString &expression)
{
    if (expression.trimmed().isEmpty())
        m_filter.reset();
    else
        m_filter.emplace(expression, m_table.fields);
    // The text is kept because appendField rebuilds the filter from it.
    m_filterText = m_filter ? expression : QString();
    refilter();
}

void PersistedRecordset::refilter()
{
    m_visible.clear();
    for (qsizetype i = 0; i < m_table.rows.size(); ++i)
        if (!m_filter || m_filter->matches(m_table.rows[i]))
            m_visible.append(i);
    m_pos = 0;
}

void PersistedRecordset::moveFirst()
{
    if (m_visible.isEmpty())
        throw RecordsetError(QStringLiteral("The recordset holds no rows to move to."));
    m_pos = 0;
}

void PersistedRecordset::moveNext()
{
    if (eof())
        throw RecordsetError(QStringLiteral("There is no current row: the end of the recordset has been reached."));
    ++m_pos;
}

// The reference points into m_table, so it should not be held across a call that adds rows.
const QVariantList &PersistedRecordset::currentRow() const
{
    if (bof() || eof())
        throw RecordsetError(QStringLiteral("There is no current row."));
    // Two steps: with m_visible holding 0 and 3 and m_pos at 1, the current row is table row 3.
    return m_table.rows[m_visible[m_pos]];
}

QVariant PersistedRecordset::value(int field) const
{
    const QVariantList &row = currentRow();
    if (field < 0 || field >= row.size())
        throw RecordsetError(QStringLiteral("The recordset has no field %1.").arg(field));
    return row[field];
}

QVariant PersistedRecordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw RecordsetError(QStringLiteral("The recordset has no field \"%1\".").arg(name));
    return value(i);
}

QString PersistedRecordset::text(int field) const
{
    return toText(value(field));
}

QString PersistedRecordset::text(const QString &name) const
{
    return toText(value(name));
}

// Copies the visible rows in table order, from the first one whatever the current position, which
// does not move.
QList<QVariantList> PersistedRecordset::getRows() const
{
    QList<QVariantList> out;
    out.reserve(m_visible.size());
    for (qsizetype i : m_visible)
        out.append(m_table.rows[i]);
    return out;
}

// A null gives empty text, so it looks the same as an empty string.
QString PersistedRecordset::toText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // 15 digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight is shown as a date alone, so a stored time of 00:00:00 cannot be told from no
        // time. Milliseconds are not shown.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

} // namespace vl
