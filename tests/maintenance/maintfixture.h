/*
 * Helps the maintenance tests to fill a catalogue from SQL, create files, read a single number and
 * compare whole tables before and after a run. The functions keep no state and work on the
 * connection or path they are given.
 */
#pragma once

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vl::test {

// Every row of the tables, as one text, to tell whether anything changed.
inline QString dumpTables(Connection &cn, const QStringList &tables)
{
    QString out;
    for (const QString &t : tables) {
        out += t + QLatin1Char(':');
        // Without a fixed order SQL may return equal data in a different sequence, and two dumps
        // could then differ although nothing had changed.
        Recordset rs = cn.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
        while (rs.next()) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                out += (rs.isNull(i) ? QStringLiteral("<null>") : rs.text(i)) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Splits at each semicolon, even one inside quotes or a trigger's body, so such statements have to
// go to exec whole.
inline void runScript(Connection &cn, const QString &sql)
{
    for (const QString &s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            cn.exec(s);
}

// WriteOnly empties a file that already exists, so the bytes given become its whole content.
inline void touchFile(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline qint64 count(Connection &cn, const QString &sql)
{
    return cn.scalar(sql).toLongLong();
}

} // namespace vl::test
