#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace vl {

class Connection;

// Forward-only rows of one query. Fields are read by position or by name (names ignore case);
// text() reads NULL as an empty text, the way the catalogue's readers expect.
class Recordset
{
public:
    Recordset() = default;
    Recordset(Recordset &&other) noexcept;
    Recordset &operator=(Recordset &&other) noexcept;
    ~Recordset();

    // Moves to the next row; false at the end.
    bool next();

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString &name) const; // -1 when absent

    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    QString text(int i) const;
    QString text(const QString &name) const;
    // The field as SQLite's UTF-8 text, empty for NULL; valid until the row moves. Lets list fillers build a
    // row's text with one conversion.
    QByteArrayView utf8(int i) const;
    // The field as text() reads it, in UTF-8: SQLite's own bytes for text, NULL and integers, any other value
    // converted into `scratch`. Valid until the row moves or scratch changes.
    QByteArrayView textUtf8(int i, QByteArray &scratch) const;
    qint64 integer(int i) const;
    qint64 integer(const QString &name) const;
    bool boolean(int i) const;
    bool boolean(const QString &name) const;
    bool isNull(int i) const;
    bool isNull(const QString &name) const;

    // All remaining rows as a list of rows.
    QList<QVariantList> fetchAll();

    // Runs the same statement again from its start with new values for its parameters, so that a loop
    // asking one question per row prepares it once. Throws DbError.
    void requery(const QVariantList &params);

private:
    friend class Connection;
    Recordset(sqlite3_stmt *stmt, Connection *cn);
    int indexOrThrow(const QString &name) const;

    sqlite3_stmt *m_stmt = nullptr;
    Connection *m_cn = nullptr;
    QHash<QString, int> m_names;
    bool m_atEnd = false;
};

} // namespace vl
