/*
 * Loads, tidies, compares and stores key names, keeping no state between calls.
 */
#include "works/wkeysdata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

namespace vl {

QList<NamedId> WKeysData::Load(Connection &cn, qint32 language)
{
    QList<NamedId> out;
    Recordset rs =
        cn.query(QStringLiteral("SELECT WKeysID, KeyName FROM WKeys WHERE LangID = ? ORDER BY WKeysID"), {language});
    while (rs.next())
        out << NamedId{qint32(rs.integer(0)), rs.text(1)};
    return out;
}

QString WKeysData::EditedName(const QString &typed, const QString &previous)
{
    const QString t = typed.trimmed();
    // Trimming comes before the cut, so leading blanks do not use up the 50 characters.
    return t.isEmpty() ? previous : t.left(50);
}

QList<NamedId> WKeysData::Changed(const QList<NamedId> &loaded, const QList<NamedId> &listed)
{
    QList<NamedId> out;
    for (const NamedId &n : listed) {
        // Items are matched by id, so their order does not matter; one whose id was not loaded
        // counts as changed.
        const auto it = std::find_if(loaded.begin(), loaded.end(), [&](const NamedId &l) { return l.id == n.id; });
        if (it == loaded.end() || it->name != n.name)
            out << n;
    }
    return out;
}

void WKeysData::Save(Connection &cn, const QList<NamedId> &names)
{
    Transaction tx(cn);
    // An id without a row is passed over, since its UPDATE matches nothing.
    for (const NamedId &n : names)
        cn.exec(QStringLiteral("UPDATE WKeys SET KeyName = ? WHERE WKeysID = ?"), {n.name, n.id});
    tx.commit();
}

} // namespace vl
