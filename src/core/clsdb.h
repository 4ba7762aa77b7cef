#pragma once

#include <QHash>
#include <QString>

namespace vl {

class Connection;

// Field-length guard: learns the width of every text column once, then cuts and trims outside text
// (CD records, shop pages) to fit before it is stored.
class clsDb
{
public:
    explicit clsDb(Connection &cn);

    QString TableName;
    QString FieldName;

    // Defined width of the selected column; 0 when it has none that can be read.
    qint32 FldMaxLen() const;
    // The value cut to the column's width, then trimmed of blanks. A column without a readable width
    // passes the value through trimmed.
    void LeftTrim(const QString &value, QString &out) const;
    QString LeftTrim(const QString &value) const;

private:
    QHash<QString, qint32> m_lengths; // lower-case "table_column" -> width
};

} // namespace vl
