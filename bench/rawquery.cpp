/*
 * Runs a query straight on the connection's SQLite handle and fetches its whole result, the two
 * overloads sharing one loop and differing only in whether an id is bound to the first parameter.
 */
#include "rawquery.h"

#include "platform/database/connection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace vl::bench {

namespace {
void readAll(Connection &cn, const QString &sql, const qint64 *id)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(cn.handle(), text.constData(), int(text.size()), &stmt, nullptr);
    if (id)
        sqlite3_bind_int64(stmt, 1, *id);
    const int columns = sqlite3_column_count(stmt);
    qint64 bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) {
            // The text call comes first because it converts the value to UTF-8, and the byte count
            // after it is then the length of that text.
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            bytes += sqlite3_column_bytes(stmt, c);
        }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
}
} // namespace

void readRawQuery(Connection &cn, const QString &sql)
{
    readAll(cn, sql, nullptr);
}

void readRawQuery(Connection &cn, const QString &sql, qint64 id)
{
    readAll(cn, sql, &id);
}

} // namespace vl::bench
