#pragma once

#include "platform/recordsets/persistedtable.h"
#include "platform/recordsets/recordsetfilter.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vl {

// A recordset that lives in memory, bound to no database: built in code (fields appended, rows added) or
// opened from a file saved in the Advanced Data TableGram format, narrowed by a filter evaluated here, read
// one row at a time by field position or name or all at once, and saved to a file in the same format.
// Failures throw RecordsetError; the cursor calls fail where ADO's do (moving in an empty set, reading
// past the end), because callers were written against those rules.
class PersistedRecordset
{
public:
    // Largest file opened; a larger one is refused rather than read into memory.
    static constexpr qint64 MaxFileSize = 512LL * 1024 * 1024;

    PersistedRecordset() = default;

    // Opens a saved recordset by its path alone; the cursor is on the first row. A damaged or foreign
    // file is refused whole, with a message naming it.
    static PersistedRecordset open(const QString &path);
    // Saves the rows that pass the filter (all rows without one), replacing the file whole.
    void save(const QString &path) const;

    // Building in code. Fields are appended before the first row is added.
    void appendField(const QString &name, FieldType type, quint32 definedSize, bool nullable = true);
    // One value per field, in field order; a null QVariant is a null value. The cursor stays where it was.
    void addRow(const QVariantList &values);

    int fieldCount() const { return int(m_table.fields.size()); }
    const QList<PersistedField> &fields() const { return m_table.fields; }
    const PersistedField &field(int i) const;
    int fieldIndex(const QString &name) const; // -1 when absent; names ignore case

    // Keeps only the rows the expression matches (see RecordsetFilter) and moves to the first of them; an
    // empty expression removes the filter.
    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    // Rows that pass the filter.
    int recordCount() const { return int(m_visible.size()); }

    bool bof() const { return m_pos < 0 || m_visible.isEmpty(); }
    bool eof() const { return m_pos >= m_visible.size() || m_visible.isEmpty(); }
    void moveFirst();
    void moveNext();

    QVariant value(int field) const;
    QVariant value(const QString &name) const;
    bool isNull(int field) const { return value(field).isNull(); }
    // The value as text; null reads as "".
    QString text(int field) const;
    QString text(const QString &name) const;

    // Every row that passes the filter, in file order: one list of values per row, in field order.
    QList<QVariantList> getRows() const;

    static QString toText(const QVariant &v);

private:
    void refilter();
    const QVariantList &currentRow() const;

    PersistedTable m_table;
    QString m_filterText;
    std::optional<RecordsetFilter> m_filter;
    QList<qsizetype> m_visible; // rows that pass the filter
    qsizetype m_pos = 0;
};

} // namespace vl
