/*
 * Gives the name of the key column for an item kind, through one switch.
 */
#include "core/itemkeycolumn.h"

#include "core/itemkind.h"

namespace vl {

QString ItemKind::keyColumn(qint16 kind)
{
    switch (kind) {
    case Composer:
        return QStringLiteral("CpsID");
    case Performer:
        return QStringLiteral("PfrID");
    case Recording:
        return QStringLiteral("RecID");
    case Custom:
        return QStringLiteral("UserDefID");
    case Genre:
        return QStringLiteral("GenreID");
    case Label:
        return QStringLiteral("LabelID");
    case Source:
        return QStringLiteral("SourceID");
    case Support:
        return QStringLiteral("SupportID");
    default:
        // A new kind needs its own case above; until then it ends here, and callers must test for
        // the empty name.
        return {};
    }
}

} // namespace vl
