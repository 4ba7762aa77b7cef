#pragma once

#include "card/cardkind.h"
#include "core/listrow.h"

#include <QList>
#include <QString>

namespace vl {

class Connection;

// The relations panel. On a composer's, performer's or recording's card: the related custom items,
// "title   (sub-category / category)", tag "id#UserDef", icon "User". On a custom item's card: the related
// items by name, tag "id#kind", the kind's icon; a relation whose item is gone is skipped.
QList<ItemListRow> RelationRows(Connection &cn, qint32 id, CardKind kind);
// "Related to (" n ")".
QString RelationsHeader(qsizetype rows);
// "c", "p", "Recordings" for the three kinds a custom item relates to; empty for any other.
QString RelationIconKey(const QString &kind);

} // namespace vl
