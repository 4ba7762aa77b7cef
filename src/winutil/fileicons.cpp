/*
 * Describes a file by its MIME type and numbers the icons for use in image lists. queryFileInfo
 * finds the type and lets lookupType supply name, icon and index from a process-wide cache, filled
 * as types are met.
 */
#include "winutil/fileicons.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace vl {

namespace {

struct TypeEntry
{
    int iconIndex = 0;
    QIcon icon;
    QString typeName;
};

// The indexes come from next, which is raised before use, so the first icon gets 1 and 0 stays
// free for "no icon".
struct TypeCache
{
    QHash<QString, TypeEntry> byType;
    QHash<qint64, int> indexByIcon;
    QHash<QString, int> indexByName;
    int next = 0;
};

TypeCache &cache()
{
    static TypeCache c;
    return c;
}

// Per MIME type: looking an icon up in the theme is slow and a media folder holds many files of one type.
TypeEntry lookupType(const QMimeType &mime)
{
    TypeCache &c = cache();
    QHash<QString, TypeEntry> &byType = c.byType;
    const auto it = byType.constFind(mime.name());
    if (it != byType.constEnd())
        return *it;

    // A type without an icon is cached too, with index 0, so the theme is not searched for it
    // again.
    TypeEntry e;
    e.typeName = mime.comment().trimmed();
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (!icon.isNull()) {
        e.icon = icon;
        // Types that share one theme icon share one index.
        const qint64 key = icon.cacheKey();
        const QString name = icon.name();
        // Operator[] adds a 0 for a new key, which marks a slot not yet numbered. Named icons are
        // matched by name; the cache key serves those without one.
        int &slot = name.isEmpty() ? c.indexByIcon[key] : c.indexByName[name];
        if (slot == 0)
            slot = ++c.next;
        e.iconIndex = slot;
    }
    byType.insert(mime.name(), e);
    return e;
}

} // namespace

// Numbering starts again at 1, so image lists keyed by earlier indexes must be rebuilt.
void resetFileTypeCache()
{
    cache() = TypeCache();
}

// When the answer is false, info is not touched, so pass a fresh one.
bool queryFileInfo(const QString &path, FileShellInfo &info)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(fi);
    const TypeEntry e = lookupType(mime);
    info.iconIndex = e.iconIndex;
    info.icon = e.icon;
    info.typeName = e.typeName;
    info.displayName = fi.fileName();
    info.mimeType = mime.name();
    return true;
}

QString GetFileTypeName(const QString &path)
{
    FileShellInfo info;
    if (!queryFileInfo(path, info))
        return {};
    return info.typeName;
}

QString fileIconKey(int iconIndex)
{
    return QString::number(iconIndex) + QLatin1Char('K');
}

} // namespace vl
