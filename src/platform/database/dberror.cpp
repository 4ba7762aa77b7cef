/*
 * Builds the exception a failed database call throws, from SQLite's own account of the failure and
 * the system error noted beneath it.
 */
#include "platform/database/dberror.h"

#include "platform/database/systemreason.h"

#include <cstring>
#include <sqlite3.h>

namespace vl {

DbError::DbError(int extendedCode, const QString &message, const QString &sql, int systemError)
    : std::runtime_error(QStringLiteral("SQLite error %1: %2").arg(extendedCode).arg(message).toStdString()),
      m_code(extendedCode), m_message(message), m_sql(sql), m_system(systemError)
{}

DbError DbError::fromSqlite(sqlite3 *db, int rc, const QString &sql)
{
    // With a connection, its last error counts and rc is ignored, so no other call on db may come
    // between the failure and this one.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Taken whatever the code, so that a failure SQLite put up with is not read as the next statement's.
    const int system = SystemReason::take();
    // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, gives 10, SQLITE_IOERR.
    const int primary = ext & 0xff;
    if (system != 0
        && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN || primary == SQLITE_BUSY))
        msg += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(system)) + QLatin1Char(')');
    return DbError(ext, msg, sql, system);
}

bool DbError::isDamage() const
{
    const int primary = m_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace vl
