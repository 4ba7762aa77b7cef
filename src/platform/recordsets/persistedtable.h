#pragma once

#include "platform/recordsets/persistedfield.h"

#include <QList>
#include <QVariant>

namespace vl {

// The content of a persisted recordset: its columns and its rows, each row one value per column in column
// order, a null QVariant for a null value.
struct PersistedTable
{
    QList<PersistedField> fields;
    QList<QVariantList> rows;
};

} // namespace vl
