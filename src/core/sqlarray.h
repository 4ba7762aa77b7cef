#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vl {

class Connection;

// The rows of a query, read by field then row, both from 0. A failed query is a failure, not "no rows".
class SqlArray
{
public:
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    int errorCode() const { return m_errorCode; }
    int fieldCount() const { return m_fields; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QVariant at(int field, int row) const { return m_rows.at(row).at(field); }
    const QList<QVariantList> &rows() const { return m_rows; }

    static SqlArray failure(int code, const QString &message);
    static SqlArray fromRows(int fieldCount, QList<QVariantList> rows);

private:
    bool m_ok = true;
    QString m_error;
    int m_errorCode = 0;
    int m_fields = 0;
    QList<QVariantList> m_rows;
};

// Doubles single quotes, for text that ends up between quotes where it is not SQL run on the catalogue.
QString SqlQuote(const QString &s);
// Runs a SELECT with bound parameters; never throws.
SqlArray SqlToArray(Connection &cn, const QString &sql, const QVariantList &params = {});
// True when the query succeeded and gave at least one row.
bool IsArrayFilled(const SqlArray &a);
// Exact, case-sensitive name of a table or view, system tables included.
bool TableExists(Connection &cn, const QString &name);

} // namespace vl
