#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// A work node of the works tree: the work and its row on the recording (0 until that row exists).
struct RecWorkNode
{
    qint32 compId = 0;
    qint64 compOnRecId = 0;
};

// A composer node with its works, in tree order.
struct RecWorkGroup
{
    qint32 cpsId = 0;
    QList<RecWorkNode> works;
};

// The write of the Works tab.
class RecWorksData
{
public:
    // Writes the tree: rows of works that left it go (with their performer links, and the in-collection flag
    // of works then on no recording), the rest get Pos 1 to n in tree order, new works get a row and the
    // in-collection flag, and every work without a performer link is linked to each performer (PersonageID 0).
    // Runs inside the caller's transaction. Returns the groups with each node's CompOnRecID.
    static QList<RecWorkGroup> SaveRecWorks(Connection &cn, qint32 recId, const QList<RecWorkGroup> &tree,
                                            const QList<qint32> &performers);
    // Clears InCollection of a work that stands on no recording.
    static void ClearInCollectionIfUnused(Connection &cn, qint32 compId);
};

} // namespace vl
