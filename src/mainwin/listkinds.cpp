/*
 * Holds the fixed names, keys and captions of the four kinds of item and hands out a pointer into
 * that table, valid until the program ends.
 */
#include "mainwin/listkinds.h"

#include <array>

namespace vl {

const ListKindInfo *listKindInfo(qint16 kind)
{
    static const std::array<ListKindInfo, 4> kinds{{
        {1, QStringLiteral("Cps"), QStringLiteral("Cps"), QStringLiteral("c"), QStringLiteral("Composers"),
         QStringLiteral("Composers")},
        {2, QStringLiteral("Pfr"), QStringLiteral("Pfr"), QStringLiteral("p"), QStringLiteral("Performers"),
         QStringLiteral("Performers")},
        {3, QStringLiteral("Rec"), QStringLiteral("Rec"), QStringLiteral("Recordings"), QStringLiteral("Recordings"),
         QStringLiteral("Recordings")},
        {4, QStringLiteral("UserDef"), QStringLiteral("Cus"), QStringLiteral("User"), QStringLiteral("Custom items"),
         QStringLiteral("Custom")},
    }};
    if (kind < 1 || kind > 4)
        return nullptr;
    // The rows must stay in kind order: kind 3 reads index 2, the Rec row.
    return &kinds[std::size_t(kind - 1)];
}

} // namespace vl
