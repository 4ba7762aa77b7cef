#pragma once

#include "platform/recordsets/persistedrecordset.h"

#include <QString>

namespace vl {

class Connection;

// Catalogue rows that a found name stands for, compared under the catalogue's collation (letter case aside,
// accents kept); each name is one bound query. 0 when nothing matches.
qint32 FindLabelId(Connection &cn, const QString &name);
qint32 FindSupportId(Connection &cn, const QString &type);
// A missing first name in the catalogue counts as empty.
qint32 FindComposerId(Connection &cn, const QString &last, const QString &first);
qint32 FindPerformerId(Connection &cn, const QString &last, const QString &first);

// The composer reference list, read once per window; an unreadable list finds nothing.
class ComposerRefList
{
public:
    void open(const QString &path);
    bool isOpen() const { return m_open; }
    // The entry's ID, 0 when none has exactly these names (letter case aside).
    qint32 find(const QString &last, const QString &first) const;

private:
    PersistedRecordset m_rs;
    bool m_open = false;
};

} // namespace vl
