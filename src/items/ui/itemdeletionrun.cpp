/*
 * Deletes a list of items under a progress window with Stop, then reports in one message those
 * that failed.
 */
#include "items/ui/itemdeletionrun.h"

#include "core/ui/stopprogress.h"
#include "items/savefailure.h"

namespace vl {

ItemDeletionRun DeleteItemsWithStop(CMIT &cmit, QWidget *owner, const QString &title, qint16 kind,
                                    const QList<qint32> &ids, const QStringList &texts, const QString &separator)
{
    ItemDeletionRun run;
    {
        StopProgress progress(owner, title, qint32(ids.size()));
        run.done =
            cmit.DeleteItems(kind, ids, [&progress](qsizetype tried) { return progress.carryOn(qint32(tried)); });
        // The progress window ends with this block, so its answer is copied out first, and the
        // failure message comes up without it.
        run.closeAsked = progress.closeAsked();
    }
    if (run.done.failure) {
        QString failed;
        for (qint32 id : std::as_const(run.done.failed))
            failed += texts.value(ids.indexOf(id)) + separator;
        ReportDeleteFailure(failed, *run.done.failure);
    }
    return run;
}

} // namespace vl
