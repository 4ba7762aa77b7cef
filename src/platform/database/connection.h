#pragma once

#include "platform/database/dberror.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace vl {

class Recordset;

// One column of a table as the database declares it.
struct ColumnInfo
{
    QString name;
    QString declaredType; // as written in the DDL, e.g. "VARCHAR(50)"
    bool notNull = false;
    QString defaultValue; // SQL text of the default, empty when none
    bool primaryKey = false;
};

// How an existing file is opened.
struct OpenOptions
{
    // Tables the file must hold; a file without one of them is refused before anything is written to it.
    QStringList requiredTables;
    // Read-only is also chosen when the file or its folder cannot be written.
    bool readOnly = false;
    int busyTimeoutMs = 15000;
    // A file that fails SQLite's quick check is refused (SQLITE_CORRUPT) before anything is written to it.
    bool refuseDamaged = false;
};

// The catalogue connection over the SQLite C API. Text is always bound, never spliced into SQL.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens an existing catalogue; never creates a file, and writes nothing to a file it refuses (one without
    // tables). Takes the exclusive lock at once so that a second program on the same file fails here rather
    // than later. Throws DbError.
    void open(const QString &path, int busyTimeoutMs = 15000);
    void open(const QString &path, const OpenOptions &options);
    // Creates a new, empty database file; fails when one is already there.
    void create(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // True when the file was opened for reading only (asked for, or the file or its folder is write-protected).
    bool isReadOnly() const;
    QString path() const { return m_path; }

    // Runs one statement with bound parameters (positional '?'); returns the number of changed rows.
    int exec(const QString &sql, const QVariantList &params = {});
    // Runs several statements without parameters (DDL scripts).
    void execScript(const QString &sql);
    Recordset query(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertId() const;

    QStringList tables();
    bool tableExists(const QString &name);
    QList<ColumnInfo> columns(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    // SQLite's quick check, with the program's collation loaded: empty when the file is sound, else the first
    // fault found. Throws DbError when the check cannot run for another reason (a lock, a failed read).
    QString damage();

    bool inTransaction() const;
    // How long a statement waits for a lock held by another program (15 s unless changed).
    void setBusyTimeout(int ms);
    sqlite3 *handle() const { return m_db; }

    // The timestamp format that DATE columns hold.
    static QString timestamp(const QDateTime &dt);
    static QString now();

private:
    void openHandle(const QString &path, int flags, int busyTimeoutMs);
    void takeLock();
    [[noreturn]] void fail(int rc, const QString &sql = {}) const;

    sqlite3 *m_db = nullptr;
    QString m_path;
};

// A kill leaves the rollback journal of a connection with exclusive locking beside the file, its header zeroed,
// which SQLite never replays and a later exclusive session keeps: before such an open, a journal SQLite would not
// replay (empty, or its first byte zero) goes, taken under SQLite's own reserved lock, so that no other
// connection's journal is ever touched; a hot one is replayed by SQLite on the way to that lock. Nothing is done
// where another connection holds the file, or where the file or its folder may not be written.
void RemoveUnusedJournal(const QString &path);

} // namespace vl
