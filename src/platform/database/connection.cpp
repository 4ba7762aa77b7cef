#include "platform/database/connection.h"

#include "platform/database/recordset.h"
#include "platform/database/systemreason.h"
#include "platform/files/commitsavefile.h"
#include "platform/values/textcollation.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

int collate(void *, int lenA, const void *a, int lenB, const void *b)
{
    return TextCollation::compareUtf8(static_cast<const char *>(a), lenA, static_cast<const char *>(b), lenB);
}

QString argText(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text [, escape]); NULL in gives NULL out, as SQL expects.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    char32_t escape = TextCollation::NoEscape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        if (!e.at(0).isNull())
            escape = e.at(0).unicode();
    }
    // The texts stay SQLite's bytes: most rows are plain ASCII and never need converting.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int nt = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, TextCollation::likeUtf8(p ? p : "", np, t ? t : "", nt, escape) ? 1 : 0);
}

// SQLite's result code: a text or blob past its length limit is refused, and would otherwise go in as NULL.
int bindValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return bindValue(stmt, index, Connection::timestamp(v.toDateTime()));
    case QMetaType::QDate:
        return bindValue(stmt, index, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

} // namespace

Connection::~Connection()
{
    close();
}

namespace {

// As this process would write it (its effective ids and capabilities), not as its real user: a root process
// that dropped its file override (a service, a sandbox) must not take a write-protected folder for writable.
bool writable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

void Connection::open(const QString &path, int busyTimeoutMs)
{
    OpenOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    open(path, options);
}

void Connection::open(const QString &path, const OpenOptions &options)
{
    // SQLite would open a file in a write-protected folder for writing and fail only at the first change. Its
    // journal goes beside the file itself, so a link is judged by its target's folder.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(real.isEmpty() ? path : real).absolutePath();
    const bool readOnly = options.readOnly || !writable(path) || !writable(folder);
    openHandle(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, options.busyTimeoutMs);
    // The last connection to close on a WAL file copies the -wal into it and deletes it: a refused file must be
    // left as it was, with its -wal and -shm (exclusive locking keeps SQLite off the -shm).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    try {
        // Checked by reading only: even an empty transaction would give an empty file a database header.
        QStringList present;
        {
            Recordset rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (rs.next())
                present << rs.text(0);
        }
        const auto missing = std::find_if(options.requiredTables.begin(), options.requiredTables.end(),
                                          [&](const QString &t) { return !present.contains(t, Qt::CaseInsensitive); });
        if (present.isEmpty() || missing != options.requiredTables.end())
            throw DbError(SQLITE_NOTADB, QStringLiteral("The file is not a catalogue database: %1").arg(path));
        if (!isReadOnly())
            takeLock();
        // Under the lock, so nobody changes the file between the check and the first write.
        if (options.refuseDamaged) {
            if (const QString fault = damage(); !fault.isEmpty())
                throw DbError(SQLITE_CORRUPT, QStringLiteral("The catalogue is damaged (%1): %2").arg(fault, path));
        }
    } catch (...) {
        close();
        throw;
    }
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void Connection::create(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("A file is already there: %1").arg(path));
    openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 15000);
    try {
        takeLock();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::openHandle(const QString &path, int flags, int busyTimeoutMs)
{
    close();
    sqlite3 *db = nullptr;
    SystemReason::forget();
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, SystemReason::vfsName());
    if (rc != SQLITE_OK) {
        const DbError e = DbError::fromSqlite(db, rc);
        sqlite3_close(db);
        throw DbError(e.code(), e.message() + QStringLiteral(": ") + path, {}, e.systemError());
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    sqlite3_create_collation_v2(m_db, TextCollation::Name, SQLITE_UTF8, nullptr, collate, nullptr);
    const int fflags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(m_db, "like", 2, fflags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "like", 3, fflags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    try {
        execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE;"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::takeLock()
{
    // Writing once takes and keeps the exclusive lock, so a second program fails at its open.
    execScript(QStringLiteral("BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master; COMMIT;"));
}

QString Connection::damage()
{
    // The first fault says what a person needs to know; SQLite lists one line for each damaged page.
    QStringList faults;
    try {
        Recordset rs = query(QStringLiteral("PRAGMA quick_check"));
        while (rs.next())
            for (const QString &line : rs.text(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!line.startsWith(QLatin1String("***")))
                    faults << line.trimmed();
    } catch (const DbError &e) {
        if (!e.isDamage())
            throw;
        // A damaged table page often ends the check after the faults it listed, which say more than its error.
        if (faults.isEmpty())
            return e.message();
    }
    if (faults == QStringList{QStringLiteral("ok")})
        return {};
    if (faults.isEmpty())
        return QStringLiteral("no result");
    return faults.size() == 1 ? faults.first()
                              : QStringLiteral("%1 (and %2 more)").arg(faults.first()).arg(faults.size() - 1);
}

bool Connection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Connection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::fail(int rc, const QString &sql) const
{
    throw DbError::fromSqlite(m_db, rc, sql);
}

Recordset Connection::query(const QString &sql, const QVariantList &params)
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open"), sql);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const char *tail = nullptr;
    SystemReason::forget();
    const int rc = sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Empty statement"), sql);
    if (tail && *tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt);
        throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement may run with parameters"), sql);
    }
    Recordset rs(stmt, this);
    rs.requery(params);
    return rs;
}

// Beside query(), whose binding it shares.
void Recordset::requery(const QVariantList &params)
{
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The statement is closed"));
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_atEnd = false;
    if (sqlite3_bind_parameter_count(m_stmt) != params.size())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("%1 parameters given, %2 expected")
                          .arg(params.size())
                          .arg(sqlite3_bind_parameter_count(m_stmt)),
                      QString::fromUtf8(sqlite3_sql(m_stmt)));
    for (int i = 0; i < params.size(); ++i)
        if (const int rc = bindValue(m_stmt, i + 1, params.at(i)); rc != SQLITE_OK)
            throw DbError::fromSqlite(sqlite3_db_handle(m_stmt), rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

int Connection::exec(const QString &sql, const QVariantList &params)
{
    Recordset rs = query(sql, params);
    while (rs.next()) {
    }
    return sqlite3_changes(m_db);
}

void Connection::execScript(const QString &sql)
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open"), sql);
    SystemReason::forget();
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    Recordset rs = query(sql, params);
    return rs.next() ? rs.value(0) : QVariant();
}

qint64 Connection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

QStringList Connection::tables()
{
    QStringList out;
    Recordset rs = query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "ORDER BY rowid"));
    while (rs.next())
        out << rs.text(0);
    return out;
}

bool Connection::tableExists(const QString &name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? "
                                 "COLLATE NOCASE"),
                  {name})
               .toLongLong()
         > 0;
}

QList<ColumnInfo> Connection::columns(const QString &table)
{
    QList<ColumnInfo> out;
    Recordset rs =
        query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table});
    while (rs.next()) {
        ColumnInfo c;
        c.name = rs.text(0);
        c.declaredType = rs.text(1);
        c.notNull = rs.boolean(2);
        c.defaultValue = rs.text(3);
        c.primaryKey = rs.integer(4) > 0;
        out << c;
    }
    return out;
}

bool Connection::columnExists(const QString &table, const QString &column)
{
    const auto cols = columns(table);
    return std::any_of(cols.begin(), cols.end(),
                       [&](const ColumnInfo &c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
}

void Connection::setBusyTimeout(int ms)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

QString Connection::timestamp(const QDateTime &dt)
{
    return dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Connection::now()
{
    return timestamp(QDateTime::currentDateTime());
}

namespace {

// SQLite's rule: a journal whose first byte is zero, or that is empty, is never replayed.
bool neverReplayed(const QByteArray &journal)
{
    const int fd = ::open(journal.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    char first = 0;
    const ssize_t got = ::read(fd, &first, 1);
    ::close(fd);
    return got == 0 || (got == 1 && first == 0);
}

// A plain file of this process's user.
bool ownPlainFile(const QByteArray &path)
{
    struct stat st
    {};
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

void RemoveUnusedJournal(const QString &path)
{
    // SQLite names the journal after the file a link leads to.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return;
    const QByteArray journal = QFile::encodeName(real) + "-journal";
    const QString folder = QFileInfo(real).absolutePath();
    if (!ownPlainFile(journal) || !writable(real) || !writable(folder))
        return;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(real.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, SystemReason::vfsName()) == SQLITE_OK
        // No wait: a holder is told by the open that follows.
        && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        // Under the reserved lock no other connection writes a journal, and it was made without one.
        if (ownPlainFile(journal) && neverReplayed(journal) && ::unlink(journal.constData()) == 0)
            FlushFolder(folder);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

} // namespace vl
