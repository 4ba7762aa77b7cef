/*
 * Walks the rows of one prepared statement and reads their cells by position or by name.
 * Connection::query() hands over the statement bound but not yet stepped, so next() must return
 * true before a cell is read. Reads by name look up the position in a map built once at
 * construction, then take the same path as reads by position. The statement belongs to this
 * object, which finalizes it when it goes; a move passes that duty on.
 */
#include "platform/database/recordset.h"

#include "platform/database/dberror.h"
#include "platform/database/systemreason.h"

#include <sqlite3.h>

namespace vl {

Recordset::Recordset(sqlite3_stmt *stmt, Connection *cn) : m_stmt(stmt), m_cn(cn)
{
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        const QString lower = name.toLower();
        // The first of several columns that differ only in case keeps the name: with "ID" and
        // "id", both spellings lead to column 0, and column 1 can be read by position alone.
        if (m_names.contains(lower))
            continue;
        m_names.insert(lower, i);
        // The name as the query spells it too: callers mostly ask with that spelling, and then need not
        // lower it on every call.
        if (name != lower)
            m_names.insert(name, i);
    }
}

// The source is left without a statement, so its destructor finalizes nothing and its next()
// returns false.
Recordset::Recordset(Recordset &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_cn(other.m_cn), m_names(std::move(other.m_names)),
      m_atEnd(other.m_atEnd)
{}

Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    // Without this test a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cn = other.m_cn;
        m_names = std::move(other.m_names);
        m_atEnd = other.m_atEnd;
    }
    return *this;
}

Recordset::~Recordset()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool Recordset::next()
{
    // Once the rows have ended or a step has failed, SQLite must not be stepped again: it would
    // reset the statement and run the query from the start. requery() clears the flag.
    if (!m_stmt || m_atEnd)
        return false;
    SystemReason::forget();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_atEnd = true;
    if (rc == SQLITE_DONE)
        return false;
    throw DbError::fromSqlite(sqlite3_db_handle(m_stmt), rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

int Recordset::fieldCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Recordset::fieldName(int i) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString();
}

int Recordset::fieldIndex(const QString &name) const
{
    const auto it = m_names.constFind(name);
    if (it != m_names.constEnd())
        return *it;
    // A column "Title" is stored as "title" and "Title"; a request for "TITLE" misses above and is
    // found here. -1 means no such column.
    return m_names.value(name.toLower(), -1);
}

int Recordset::indexOrThrow(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(SQLITE_RANGE, QStringLiteral("No field named %1").arg(name));
    return i;
}

QVariant Recordset::value(int i) const
{
    if (!m_stmt || i < 0 || i >= fieldCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("No field at position %1").arg(i));
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(m_stmt, i);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, i));
    }
    default:
        return QVariant();
    }
}

QVariant Recordset::value(const QString &name) const
{
    return value(indexOrThrow(name));
}

QString Recordset::text(int i) const
{
    // Text and NULL are read straight from the row: list fillers call this for every cell.
    if (m_stmt && i >= 0 && i < fieldCount()) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_NULL:
            // NULL reads as an empty string that is not a null QString, so isNull() on the record
            // is the way to tell the two apart.
            return QString(QLatin1String(""));
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                     sqlite3_column_bytes(m_stmt, i));
        case SQLITE_INTEGER:
            return QString::number(sqlite3_column_int64(m_stmt, i));
        default:
            break;
        }
    }
    // Floats and blobs are converted by way of value(), which also throws for a bad position.
    const QVariant v = value(i);
    return v.isNull() ? QString(QLatin1String("")) : v.toString();
}

QString Recordset::text(const QString &name) const
{
    return text(indexOrThrow(name));
}

QByteArrayView Recordset::utf8(int i) const
{
    if (!m_stmt || i < 0 || i >= fieldCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("No field at position %1").arg(i));
    // The text is fetched before its length, because fetching may convert the cell and the byte
    // count must be that of the converted text. The view points into SQLite's memory and ends with
    // the next step, reset or finalize; a NULL cell gives a null view.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

QByteArrayView Recordset::textUtf8(int i, QByteArray &scratch) const
{
    if (m_stmt && i >= 0 && i < fieldCount()) {
        const int type = sqlite3_column_type(m_stmt, i);
        // A float is left to text(), so that both calls spell it alike: 1.0 is "1" through
        // QVariant but "1.0" from SQLite.
        if (type == SQLITE_TEXT || type == SQLITE_NULL || type == SQLITE_INTEGER)
            return utf8(i);
    }
    // Here the view points into the caller's buffer, which must outlive it and stay unchanged
    // meanwhile.
    scratch = text(i).toUtf8();
    return scratch;
}

qint64 Recordset::integer(int i) const
{
    if (m_stmt && i >= 0 && i < fieldCount() && sqlite3_column_type(m_stmt, i) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_stmt, i);
    // Other types are converted: the text "12" gives 12, while NULL or text that is no number
    // gives 0.
    return value(i).toLongLong();
}
qint64 Recordset::integer(const QString &name) const
{
    return integer(indexOrThrow(name));
}

bool Recordset::boolean(int i) const
{
    const QVariant v = value(i);
    // Text counts as true when it is "true" in any case or a nonzero whole number, blanks around
    // it ignored; "yes" is therefore false, as is NULL.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

bool Recordset::boolean(const QString &name) const
{
    return boolean(indexOrThrow(name));
}

bool Recordset::isNull(int i) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

bool Recordset::isNull(const QString &name) const
{
    return isNull(indexOrThrow(name));
}

QList<QVariantList> Recordset::fetchAll()
{
    QList<QVariantList> rows;
    const int n = fieldCount();
    // Starts after the current row, so rows already stepped over are left out, and a second call
    // gives an empty list until requery().
    while (next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << value(i);
        rows << row;
    }
    return rows;
}

} // namespace vl
