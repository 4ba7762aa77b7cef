#pragma once

#include <QString>
#include <stdexcept>

struct sqlite3;

namespace vl {

// A failed database call. Carries SQLite's extended result code, which the user sees as "Database error #".
class DbError : public std::runtime_error
{
public:
    DbError(int extendedCode, const QString &message, const QString &sql = {}, int systemError = 0);
    // The failure of the last call on `db`, which returned `rc`: SQLite's code and text and, where a file call
    // failed, the system's reason ("disk I/O error (No space left on device)"). Every failed statement is told
    // through here. `db` may be null when there is no connection to ask.
    static DbError fromSqlite(sqlite3 *db, int rc, const QString &sql = {});

    int code() const { return m_code; }
    // The file is damaged or is no database (SQLITE_CORRUPT, SQLITE_NOTADB and their extended codes).
    bool isDamage() const;
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    // The system's error number of the file call that failed, where fromSqlite was told one; else 0.
    int systemError() const { return m_system; }

private:
    int m_code;
    QString m_message;
    QString m_sql;
    int m_system = 0;
};

} // namespace vl
