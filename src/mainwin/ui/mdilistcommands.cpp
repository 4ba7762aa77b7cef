/*
 * Runs the commands of the item list and its letter filter, working on the rows of m_lv2 and the
 * current ListKind. listCommand takes a command key and hands the work to OpenCard, ProgramItems
 * or deleteSelected; PopolaLV2 refills the list after a refresh, a successful migration or a
 * deletion. The letter filter replaces the rows itself and marks the chosen menu entry, and
 * removing it goes through PopolaLV2 again. listCommand and letterFilter return at once when Cn
 * tests false.
 */
#include "mainwin/ui/mdi.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "core/ui/itemlistview.h"
#include "items/savefailure.h"
#include "mainwin/ui/mdiparts.h"
#include "platform/dberror.h"
#include "core/ui/cprogressbar.h"
#include "items/ui/programitems.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <optional>
#include <utility>

// The commands of the item list: open, add, edit, delete, migrate and the letter filter.

namespace vl {

void MDI::openFromList(ItemListView *list, qint32 id)
{
    OpenCard(id, list->Tag());
}

void MDI::listCommand(const QString &key)
{
    if (!Cn)
        return;
    if (key == QLatin1String("GoToCard")) {
        // At most ten cards at a time, in list order.
        const QList<qint32> ids = m_lv2->selectedIds();
        const QString kind = m_lv2->Tag();
        for (qsizetype i = 0; i < ids.size() && i < 10; ++i) {
            OpenCard(ids.at(i), kind);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } else if (key == QLatin1String("Refresh")) {
        PopolaLV2(0);
    } else if (key == QLatin1String("New")) {
        ProgramItems().AggiungiItem(ListKind, true);
    } else if (key == QLatin1String("Edit")) {
        // An id of 0 stands for no current row, so the command is dropped.
        if (const qint32 id = m_lv2->currentId())
            ProgramItems().ModificaItem(ListKind, id, QString());
    } else if (key == QLatin1String("Migrate")) {
        const QModelIndex cur = m_lv2->currentIndex();
        if (!cur.isValid())
            return;
        const ItemListRow &row = m_lv2->listModel()->row(cur.row());
        if (ProgramItems().Migra(ListKind, row.id, row.texts.value(0)))
            PopolaLV2(0);
    } else if (key == QLatin1String("Delete")) {
        deleteSelected();
    }
}

void MDI::deleteSelected()
{
    // The loop below lets events through: a second Delete waits for this one to end.
    if (m_deleting)
        return;
    QString names;
    const QList<qint32> ids = m_lv2->selectedIds();
    const QStringList texts = m_lv2->selectedTexts();
    if (ids.isEmpty())
        return;
    for (const QString &t : texts)
        names += t + QStringLiteral("\r\n");
    CMIT cmit = ProgramItems();
    if (!cmit.ConfermaEliminazione(names))
        return;
    // Set after the confirmation, so the earlier returns leave it false; it is cleared again
    // before the failure report and the reload.
    m_deleting = true;
    if (ListKind == ItemKind::Composer)
        cmit.CloseAllOpenFormWork(ids);
    // The id below the last selected row is noted before anything is deleted: with rows 3 and 4
    // selected it is the id at row 5, and when row 4 is the final row it stays 0.
    qint32 next = 0;
    if (!ids.isEmpty()) {
        const int last = m_lv2->listModel()->rowOfId(ids.last());
        if (last >= 0 && last + 1 < m_lv2->count())
            next = m_lv2->listModel()->rowId(last + 1);
    }
    m_pb->setMax(qint32(ids.size()));
    m_pb->setValue(0);
    m_pbAction->setVisible(true);
    QString failed;
    std::optional<DbError> failure;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        try {
            cmit.EliminaItem(ListKind, ids[i]);
        } catch (const DbError &e) {
            // A failed item does not stop the loop: every failed name is collected, but only the
            // last error is kept for the single report.
            failed += texts.value(i) + QStringLiteral("\r\n");
            failure = e;
        }
        m_pb->setValue(m_pb->Value() + 1);
        m_pb->setText(QStringLiteral("Progress: ") + QString::number(qRound(m_pb->Percent())) + QLatin1Char('%'));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_pb->setValue(0);
    m_pbAction->setVisible(false);
    m_deleting = false;
    if (failure)
        ReportDeleteFailure(failed, *failure);
    PopolaLV2(next);
    // The flag is cleared before close runs, so one request leads to one close.
    if (std::exchange(m_closeAfterDelete, false))
        close();
}

void MDI::letterFilter(QAction *entry)
{
    if (!entry || !Cn)
        return;
    m_filterTag = 1;
    m_filterButton->setIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("NoFilter")));
    m_filterButton->setToolTip(QStringLiteral("Filter remove"));
    const QString letter = entry->data().toString();
    m_lv2->listModel()->setRows(ProgramItems().ListRows(ListKind, letter));
    m_lv2->listModel()->setHeaderText(0, CMIT::ListHeader(ListKind, m_lv2->count()));
    // Every entry gets its plain letter back first, so only the entry chosen now carries the mark.
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
    entry->setText(QStringLiteral("&") + letter + QStringLiteral(" \u00AB"));
}

void MDI::removeLetterFilter()
{
    if (m_filterTag != 1)
        return;
    PopolaLV2(0);
    for (QAction *a : m_filterMenu->actions())
        a->setText(QStringLiteral("&") + a->data().toString());
}

} // namespace vl
