/*
 * Looks up pictures by list and key. A text map in the program's resources is read once, on first
 * use, into the ordered keys of each list and the set of pictures without a file; the lookups all
 * go through these tables. Picture files are loaded anew on each call, so nothing is cached here.
 */
#include "core/iconregistry.h"

#include <QFile>
#include <QHash>
#include <QPainter>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initIconResources()
{
    Q_INIT_RESOURCE(vl_icons);
}

namespace vl {

namespace {

QString listName(ImageList list)
{
    switch (list) {
    case ImageList::IL16:
        return QStringLiteral("IL16");
    case ImageList::IL32:
        return QStringLiteral("IL32");
    case ImageList::ILMedia:
        return QStringLiteral("ILMedia");
    case ImageList::ILRadar:
        return QStringLiteral("ILRadar");
    }
    return {};
}

struct Lists
{
    QHash<QString, QStringList> keys; // list name -> keys in order
    QHash<QString, QString> drawn;    // "list/key" of pictures the program draws itself

    Lists()
    {
        // Must run before the map is opened, or its resource path may not be registered yet. If
        // opening fails, the tables stay empty and lookups find nothing.
        initIconResources();
        QFile f(QStringLiteral(":/icons/icons.map"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 3)
                continue;
            // Drawn pictures are listed too, so they count in the positions that index() returns.
            keys[parts.at(0)] << parts.at(1);
            if (parts.at(2) == QLatin1String("-"))
                drawn.insert(parts.at(0) + QLatin1Char('/') + parts.at(1), parts.at(1));
        }
    }
};

const Lists &lists()
{
    static const Lists l;
    return l;
}

} // namespace

bool IconRegistry::contains(ImageList list, const QString &key)
{
    return lists().keys.value(listName(list)).contains(key);
}

QStringList IconRegistry::keys(ImageList list)
{
    return lists().keys.value(listName(list));
}

int IconRegistry::index(ImageList list, const QString &key)
{
    // indexOf gives -1 for an absent key, which becomes 0.
    return static_cast<int>(keys(list).indexOf(key)) + 1;
}

QPixmap IconRegistry::picture(ImageList list, const QString &key)
{
    if (!contains(list, key))
        return {};
    const QString id = listName(list) + QLatin1Char('/') + key;
    if (lists().drawn.contains(id)) {
        // "Dummy": an empty picture that keeps the list's slot.
        QPixmap p(16, 16);
        // A new QPixmap has undefined content until it is filled.
        p.fill(Qt::transparent);
        return p;
    }
    QPixmap p;
    p.load(QStringLiteral(":/icons/") + id + QStringLiteral(".png"));
    return p;
}

QIcon IconRegistry::icon(ImageList list, const QString &key)
{
    const QPixmap p = picture(list, key);
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace vl
