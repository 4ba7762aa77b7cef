/*
 * Looks item kinds up in one constant table, by number or by code. The other functions read the
 * table through info(), which builds it on its first call; it never changes afterwards, so callers
 * may keep the returned pointers. A kind out of range gives a null pointer or an empty string, and
 * an unmatched code gives a null pointer or 0.
 */
#include "core/itemkind.h"

#include <array>

namespace vl::ItemKind {

const Info *info(qint16 kind)
{
    // The place in the table stands for the kind: Custom is 4 and First is 1, so its entry must
    // sit at index 3. Entries therefore follow the constants in order and without gaps.
    static const std::array<Info, 8> kinds{{
        {Composer, QStringLiteral("Cps"), QStringLiteral("Cps"), QStringLiteral("Cps"), QStringLiteral("c"),
         QStringLiteral("Composers"), QStringLiteral("Composers")},
        {Performer, QStringLiteral("Pfr"), QStringLiteral("Pfr"), QStringLiteral("Pfr"), QStringLiteral("p"),
         QStringLiteral("Performers"), QStringLiteral("Performers")},
        {Recording, QStringLiteral("Rec"), QStringLiteral("Rec"), QStringLiteral("Rec"), QStringLiteral("Recordings"),
         QStringLiteral("Recordings"), QStringLiteral("Recordings")},
        {Custom, QStringLiteral("UserDef"), QStringLiteral("UserDef"), QStringLiteral("Cus"), QStringLiteral("User"),
         QStringLiteral("Custom"), QStringLiteral("Custom items")},
        {Genre, QStringLiteral("Genre"), QStringLiteral("Genres"), QStringLiteral("Genre"), QStringLiteral("Genre"),
         QStringLiteral("Genres"), QStringLiteral("Genres")},
        {Label, QStringLiteral("Label"), QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral("Label"),
         QStringLiteral("Labels"), QStringLiteral("Labels")},
        {Source, QStringLiteral("Source"), QStringLiteral("Sources"), QStringLiteral("Source"),
         QStringLiteral("Source"), QStringLiteral("Sources"), QStringLiteral("Sources")},
        {Support, QStringLiteral("Support"), QStringLiteral("Supports"), QStringLiteral("Support"),
         QStringLiteral("Support"), QStringLiteral("Supports"), QStringLiteral("Supports")},
    }};
    return isValid(kind) ? &kinds[std::size_t(kind - First)] : nullptr;
}

const Info *byCode(const QString &code)
{
    // Case counts, and only the code is compared: "Genres", a table name, finds nothing.
    for (qint16 k = First; k <= Last; ++k)
        if (info(k)->code == code)
            return info(k);
    return nullptr;
}

QString cardKind(qint16 kind)
{
    return hasCard(kind) ? info(kind)->code : QString();
}

qint16 fromCardKind(const QString &code)
{
    const Info *i = byCode(code);
    // "Genre" is found as kind 5, but that kind has no card and so gives 0.
    return i && hasCard(i->kind) ? i->kind : 0;
}

QString headerLabel(qint16 kind)
{
    return isValid(kind) ? info(kind)->caption + QStringLiteral(": ") : QString();
}

} // namespace vl::ItemKind
