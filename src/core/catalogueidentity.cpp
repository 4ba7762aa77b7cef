/*
 * Decides whether two files hold one catalogue, by their identities where there are any and
 * otherwise byte by byte.
 */
#include "core/catalogueidentity.h"

#include "core/datafolderowner.h"

#include <QFile>

namespace vl {

bool SameCatalogue(const QString &a, const QString &b)
{
    using State = DataFolderOwner::FileIdentity::State;
    const DataFolderOwner::FileIdentity idA = DataFolderOwner::identityOfFile(a);
    const DataFolderOwner::FileIdentity idB = DataFolderOwner::identityOfFile(b);
    if (idA.state == State::Unreadable || idB.state == State::Unreadable)
        return false;
    // One id is enough to settle it; bytes count only when neither file has one.
    if (idA.state == State::Id || idB.state == State::Id)
        return idA.id == idB.id;
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray block = fa.read(Chunk);
        // An empty block before the end means a failed read, which counts as different.
        if (block.isEmpty() || block != fb.read(Chunk))
            return false;
    }
    return true;
}

} // namespace vl
