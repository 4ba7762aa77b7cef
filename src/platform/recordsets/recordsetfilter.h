#pragma once

#include "platform/recordsets/persistedfield.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace vl {

// The filter expressions that the readers of persisted recordsets use, evaluated here and never handed to
// SQL: comparisons of a field with a value by "=" or "LIKE", joined by AND and OR (AND binds first), with
// parentheses. Values are texts in single quotes (a doubled quote stands for one) or numbers; names in
// brackets may hold blanks. Texts compare without regard to case; in LIKE, "%" and "*" stand for any run
// of characters. A null value matches nothing.
class RecordsetFilter
{
public:
    // Throws RecordsetError when the expression cannot be read or names a field the recordset lacks.
    RecordsetFilter(const QString &expression, const QList<PersistedField> &fields);

    bool matches(const QVariantList &row) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace vl
