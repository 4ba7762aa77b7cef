/*
 * Holds the SQL for custom item titles; Insert and Update both trim the title, so the text they
 * store has no outer blanks.
 */
#include "items/userdefdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

std::optional<QString> UserDefData::Load(Connection &cn, qint32 id)
{
    Recordset rs = cn.query(QStringLiteral("SELECT UserDefTitle FROM UserDef WHERE UserDefID = ?"), {id});
    if (!rs.next())
        return std::nullopt;
    return rs.text(0);
}

qint32 UserDefData::Insert(Connection &cn, const QString &title)
{
    const QString t = title.trimmed();
    if (cn.scalar(QStringLiteral("SELECT 1 FROM UserDef WHERE UserDefTitle = ? LIMIT 1"), {t}).isValid())
        return 0;
    cn.exec(QStringLiteral("INSERT INTO UserDef (UserDefTitle) VALUES (?)"), {t});
    // Read from the same connection straight after the insert, before another insert can change
    // it.
    return qint32(cn.lastInsertId());
}

bool UserDefData::Update(Connection &cn, qint32 id, const QString &title)
{
    return cn.exec(QStringLiteral("UPDATE UserDef SET UserDefTitle = ? WHERE UserDefID = ?"), {title.trimmed(), id})
         > 0;
}

} // namespace vl
