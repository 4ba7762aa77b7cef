#pragma once

#include "platform/recordsets/persistedfield.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vl {

// Writes a recordset in the Advanced Data TableGram format, in the form Windows gives a recordset built in
// code: every column with its name only, text as wide strings, the rows as unchanged rows. Catalogue files
// travel to Windows installations, so the bytes follow the published format exactly.
class AdtgWriter
{
public:
    // The file's bytes, or nothing with *reason set (a value that does not fit its column, a type that the
    // format cannot carry, a null in a column that allows none).
    static std::optional<QByteArray> write(const QList<PersistedField> &fields, const QList<QVariantList> &rows,
                                           QString *reason);
};

} // namespace vl
