#pragma once

#include "works/workdata.h"

namespace vl {

// The musical-key names of one language for their editor: ids are WKeysID.
class WKeysData
{
public:
    static QList<NamedId> Load(Connection &cn, qint32 language);
    // What an in-place edit leaves: the text trimmed and cut to 50 characters; the previous name when
    // nothing is left.
    static QString EditedName(const QString &typed, const QString &previous);
    // The items that differ from their loaded names; every name of the list in one transaction. Throws
    // DbError and changes nothing when a write fails.
    static QList<NamedId> Changed(const QList<NamedId> &loaded, const QList<NamedId> &listed);
    static void Save(Connection &cn, const QList<NamedId> &names);
};

} // namespace vl
