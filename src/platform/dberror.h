#pragma once

#include <QString>
#include <stdexcept>

namespace vl {

// A failed database call. Carries SQLite's extended result code, which the user sees as "Database error #".
class DbError : public std::runtime_error
{
public:
    DbError(int extendedCode, const QString &message, const QString &sql = {});

    int code() const { return m_code; }
    // The file is damaged or is no database (SQLITE_CORRUPT, SQLITE_NOTADB and their extended codes).
    bool isDamage() const;
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    int m_code;
    QString m_message;
    QString m_sql;
};

} // namespace vl
