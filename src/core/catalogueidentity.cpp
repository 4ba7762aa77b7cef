#include "core/catalogueidentity.h"

#include "core/datafolderowner.h"
#include "platform/connection.h"

#include <QFile>
#include <QFileInfo>

namespace vl {

QString CatalogueIdOfFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    try {
        Connection cn;
        OpenOptions options;
        options.readOnly = true;
        // A catalogue another program holds open is not waited for: its identity cannot be told now.
        options.busyTimeoutMs = 0;
        cn.open(path, options);
        return DataFolderOwner::catalogueId(cn, false);
    } catch (const DbError &) {
        return {};
    }
}

bool SameCatalogue(const QString &a, const QString &b)
{
    const QString idA = CatalogueIdOfFile(a);
    const QString idB = CatalogueIdOfFile(b);
    if (!idA.isEmpty() || !idB.isEmpty())
        return idA == idB;
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray block = fa.read(Chunk);
        if (block.isEmpty() || block != fb.read(Chunk))
            return false;
    }
    return true;
}

} // namespace vl
