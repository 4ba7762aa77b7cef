/*
 * Runs a query and copies the whole result into memory, so callers need neither an open recordset
 * nor exception handling. SqlToArray builds its result through one of the two factories, and
 * IsArrayFilled tests it.
 */
#include "core/sqlarray.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

SqlArray SqlArray::failure(int code, const QString &message)
{
    SqlArray a;
    a.m_ok = false;
    a.m_errorCode = code;
    a.m_error = message;
    return a;
}

SqlArray SqlArray::fromRows(int fieldCount, QList<QVariantList> rows)
{
    SqlArray a;
    a.m_fields = fieldCount;
    a.m_rows = std::move(rows);
    return a;
}

QString SqlQuote(const QString &s)
{
    QString r = s;
    // Turns O'Brien into O''Brien.
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

SqlArray SqlToArray(Connection &cn, const QString &sql, const QVariantList &params)
{
    try {
        Recordset rs = cn.query(sql, params);
        // Taken from the recordset, not from the rows, so an empty result still knows its number
        // of fields.
        const int fields = rs.fieldCount();
        return SqlArray::fromRows(fields, rs.fetchAll());
    } catch (const DbError &e) {
        return SqlArray::failure(e.code(), e.message());
    } catch (const std::exception &e) {
        // -1 stands in where the exception brings no database error code.
        return SqlArray::failure(-1, QString::fromUtf8(e.what()));
    }
}

bool IsArrayFilled(const SqlArray &a)
{
    return a.ok() && a.rowCount() > 0;
}

bool TableExists(Connection &cn, const QString &name)
{
    // sqlite_master compares names in binary: exact case, as the old schema lookup did.
    return cn.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?"), {name})
        .isValid();
}

} // namespace vl
