/*
 * Tells whether a support is a default one, which icon name it carries and which resource id
 * belongs to that name. The overloads that take only an id pass the program-wide lists, which are
 * empty until LoadDefaultSupportIcons has run.
 */
#include "core/supporticons.h"

#include "core/startupdata.h"

namespace vl {

bool IsDefaultSupport(qint32 supportId, const QList<qint32> &defaultIds)
{
    return defaultIds.contains(supportId);
}

QString GetSupportIcon(qint32 supportId, const QList<qint32> &defaultIds, const QStringList &iconNames)
{
    const auto i = defaultIds.indexOf(supportId);
    // The second test covers a name list shorter than the id list. Either way the fallback is
    // "Support", which GetSupportResId maps to 112.
    if (i < 0 || i >= iconNames.size())
        return QStringLiteral("Support");
    return iconNames.at(i);
}

qint32 GetSupportResId(const QString &iconName)
{
    static const struct
    {
        const char *name;
        qint32 id;
    } table[] = {{"CD", 104},    {"Cassette", 105}, {"DAT", 106},      {"DVD", 107},     {"VHS", 108},
                 {"Vinyl", 109}, {"PCM", 110},      {"Minidisc", 111}, {"Support", 112}, {"Heart", 113},
                 {"Sacd", 114},  {"BluRay", 115},   {"HdDvd", 116}};
    for (const auto &e : table)
        if (iconName == QLatin1String(e.name))
            return e.id;
    return 0;
}

bool IsDefaultSupport(qint32 supportId)
{
    return IsDefaultSupport(supportId, DefIconSupportIds);
}

QString GetSupportIcon(qint32 supportId)
{
    return GetSupportIcon(supportId, DefIconSupportIds, DefIconNames);
}

} // namespace vl
