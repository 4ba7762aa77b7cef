#pragma once

#include "items/cmit.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace vl {

// A deletion of many items as a person runs it from a list: in parts with its progress and Stop over the
// owner's window, the items that could not be deleted told by their texts afterwards.
struct ItemDeletionRun
{
    ItemDeletion done;
    // The window whose close (its close box, the program's own close of it) waited for the deletion; the caller
    // closes it again once its list shows what is left. Null when none asked.
    QPointer<QWidget> closeAsked;

    // The asked items that were not tried because the deletion stopped, in the order asked.
    QList<qint32> notTried(const QList<qint32> &ids) const { return ids.mid(done.deleted.size() + done.failed.size()); }
};

// Deletes the items (texts: their names, one per id, for the failure message, each followed by the separator
// there).
ItemDeletionRun DeleteItemsWithStop(CMIT &cmit, QWidget *owner, const QString &title, qint16 kind,
                                    const QList<qint32> &ids, const QStringList &texts, const QString &separator);

} // namespace vl
