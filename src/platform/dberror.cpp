/*
 * Builds the exception for a failed SQLite call and sorts damage from other failures.
 */
#include "platform/dberror.h"

#include <sqlite3.h>

namespace vl {

DbError::DbError(int extendedCode, const QString &message, const QString &sql)
    : std::runtime_error(QStringLiteral("SQLite error %1: %2").arg(extendedCode).arg(message).toStdString()),
      m_code(extendedCode), m_message(message), m_sql(sql)
{}

bool DbError::isDamage() const
{
    // The low byte is the primary code: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = m_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace vl
