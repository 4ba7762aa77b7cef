/*
 * Caps text at the declared width of its database column: the constructor reads the widths once
 * into a map, and LeftTrim looks one up by the TableName and FieldName set beforehand.
 */
#include "core/clsdb.h"

#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/values/vbhelpers.h"

#include <QRegularExpression>

namespace vl {

clsDb::clsDb(Connection &cn)
{
    // Anchored at the start, so VARCHAR(50) gives 50, while NVARCHAR(50) or TEXT stores no width.
    static const QRegularExpression varchar(QStringLiteral("^\\s*VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    try {
        tables = cn.tables();
    } catch (const DbError &) {
        // The map stays empty, so FldMaxLen gives 0 and LeftTrim only trims.
        return;
    }
    for (const QString &table : tables) {
        try {
            for (const ColumnInfo &c : cn.columns(table)) {
                const auto m = varchar.match(c.declaredType);
                if (!m.hasMatch())
                    continue;
                const QString key = (table + QLatin1Char('_') + c.name).toLower();
                // The first width found under a key stays; insert alone would replace it.
                if (!m_lengths.contains(key))
                    m_lengths.insert(key, m.captured(1).toInt());
            }
        } catch (const DbError &) {
            // A table that cannot be read contributes nothing.
        }
    }
}

qint32 clsDb::FldMaxLen() const
{
    return m_lengths.value((TableName + QLatin1Char('_') + FieldName).toLower(), 0);
}

void clsDb::LeftTrim(const QString &value, QString &out) const
{
    out.clear();
    if (vb::Trim(value).isEmpty())
        return;
    const qint32 max = FldMaxLen();
    if (max > 0 && value.size() > max) {
        // Leading blanks count towards the width: at width 5, two blanks followed by abcdef end up
        // as abc.
        QString cut = value.left(max);
        if (cut.back().isHighSurrogate())
            cut.chop(1); // never keep half a character
        out = vb::Trim(cut);
    } else
        out = vb::Trim(value);
}

QString clsDb::LeftTrim(const QString &value) const
{
    QString out;
    LeftTrim(value, out);
    return out;
}

} // namespace vl
