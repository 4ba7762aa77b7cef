/*
 * Carries out the window's commands on works and on whole catalogues. The work commands take their
 * ids from the shown list, change the database through CWKS or CatalogueData and then bring the
 * list up to date: moving works takes out their rows, while adding, editing and deleting reload
 * the works. Import and removal can change nodes as well, so they end in
 * rebuildAfterCatalogChange, which refills the views built so far. Each successful change sets
 * RetBool for the window's caller.
 */
#include "works/ui/frmcatmainwks.h"
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatmainwksparts.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "core/shareddata.h"
#include "core/ui/frmcombo.h"
#include "core/ui/itemlistview.h"
#include "core/ui/waitcursor.h"
#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cwks.h"
#include "works/ui/frmcatimport.h"
#include "works/ui/mainprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace vl {

namespace {

// Made anew for each command, so it takes the connection and the documents folder as they are at
// that moment.
CWKS newCwks()
{
    return CWKS(*Cn, DataFolders.Documents);
}

} // namespace

using namespace catwin;

// Offers the view's nodes in a picker and moves the selected works to the chosen one. It does
// nothing in the root list, where the selection consists of nodes.
void frmCatMainWks::AssignWorks()
{
    const CatalogueViewTexts &t = texts(m_view);
    ItemListView *lv = shown().list();
    if (shown().isRootMode() || !lv->hasSelection())
        return;
    const QTreeWidgetItem *node = shown().tree()->currentItem();
    frmCombo picker(parentWidget() ? parentWidget() : this);
    picker.Titolo = windowTitle().trimmed();
    picker.Simbolo = QStringLiteral("Catalog");
    picker.CallingFormContextId = HelpContext::CatalogWindow;
    picker.TestoLabel1 = tr8(t.assignTitle);
    picker.TestoLabel2 = tr8(t.assignHint);
    for (const CatalogueNode &n : m_data->nodes(viewOf(m_view))) {
        // The tree's current node is left out, as the listed works already belong to it.
        if (node && isEntry(node) && node->data(0, LvTagRole).toInt() == n.id)
            continue;
        picker.ArrString << n.name;
        picker.ArrId << n.id;
    }
    const qint32 id = picker.ask();
    // The check for more than 0 is essential: moveSelectedWorks takes 0 as "no node" and would
    // unassign the works.
    if (id > 0)
        moveSelectedWorks(id);
}

// A nodeId of 0 unassigns. The data is changed first, so on an error the message appears and the
// rows stay where they were.
void frmCatMainWks::moveSelectedWorks(qint32 nodeId)
{
    ItemListView *lv = shown().list();
    // The ids are taken before rows are removed, since removal changes the selection.
    const QList<qint32> works = lv->selectedIds();
    WaitCursorGuard wait;
    try {
        m_data->SetWorksNode(viewOf(m_view), works, nodeId);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    // The moved works leave the list; its other rows and headers stay until the next fill.
    for (auto it = works.crbegin(); it != works.crend(); ++it)
        lv->listModel()->removeRowAt(lv->listModel()->rowOfId(*it));
    RetBool = true;
}

void frmCatMainWks::UnassignWorks()
{
    ItemListView *lv = shown().list();
    if (shown().isRootMode() || !lv->hasSelection())
        return;
    if (!confirm(QStringLiteral("Do you want to unassign the selected work(s?)"), QStringLiteral("Unassign"),
                 MsgIcon::Question, 1))
        return;
    moveSelectedWorks(0);
}

// Reloads the works before showing the node again, because the list is filled from m_data. The
// nodes are not reloaded. Pass 0 as selectId to select nothing.
void frmCatMainWks::refreshAfterWorksChange(qint32 selectId)
{
    try {
        m_data->LoadWorks();
    } catch (const std::exception &e) {
        qCWarning(lcCat) << "works:" << e.what();
    }
    RetBool = true;
    shown().showNodeAgain();
    // In the root list the id of a work could match a node's id and select the wrong row.
    if (selectId > 0 && !shown().isRootMode())
        shown().list()->selectById(selectId);
}

void frmCatMainWks::AddWorkFromCatalog()
{
    const qint32 id = newCwks().AggiungiWork(CpsId);
    // An id of 0 or less means that no work was added, so nothing is reloaded.
    if (id > 0)
        refreshAfterWorksChange(id);
}

void frmCatMainWks::EditSelectedWork()
{
    ItemListView *lv = shown().list();
    if (shown().isRootMode())
        return;
    const QList<qint32> ids = lv->selectedIds();
    // Checked here as well as in the menu, because the list can request editing directly.
    if (ids.size() != 1)
        return;
    if (newCwks().ModificaWork(CpsId, ids.first()))
        refreshAfterWorksChange(ids.first());
}

// One work is deleted with the text of its first column passed along, several go as a batch. With
// nothing selected neither call is made, deleted stays false and the list is left alone.
void frmCatMainWks::DeleteSelectedWorks()
{
    ItemListView *lv = shown().list();
    if (shown().isRootMode())
        return;
    const QList<qint32> ids = lv->selectedIds();
    bool deleted = false;
    if (ids.size() == 1)
        deleted = newCwks().EliminaWork(ids.first(), lv->selectedTexts().value(0));
    else if (ids.size() > 1)
        deleted = newCwks().EliminaWorkBatch(ids);
    if (deleted)
        refreshAfterWorksChange(0);
}

void frmCatMainWks::MakeCatalogReport()
{
    const QTreeWidgetItem *node = shown().tree()->currentItem();
    // The second heading joins the view's prefix and the node's name: "Catalog genre: " and a node
    // "Sonatas" give "Catalog genre: Sonatas".
    ListReport(CpsName, {tr8(texts(m_view).reportPrefix) + (node ? node->text(0) : QString())},
               *shown().list()->model());
}

void frmCatMainWks::ExportCatalog()
{
    QString refusal;
    // Asked before the folder, so the user does not choose one in vain. An exception ends up in
    // the same message as a refusal.
    try {
        refusal = CatalogFile::ExportRefusal(*Cn, CpsId);
    } catch (const std::exception &e) {
        refusal = QString::fromUtf8(e.what());
    }
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const QString fileName = CatalogFile::FileName(CpsName);
    FolderRequest ask;
    ask.title = QStringLiteral("Save the Catalog file \"") + fileName + QStringLiteral("\" to:");
    const std::optional<QString> folder = interactive().folder(ask);
    if (!folder || folder->isEmpty())
        return;
    const QString path = QDir(*folder).filePath(fileName);
    try {
        // The window takes no input during the export, and each way out enables it again before a
        // message. The cursor guard lives inside the try block, so the normal cursor is back by
        // the time a handler runs.
        setEnabled(false);
        WaitCursorGuard wait;
        CatalogFile::Export(*Cn, CpsId, path);
    } catch (const RecordsetError &e) {
        setEnabled(true);
        msgBox(QStringLiteral("It has been found an error:\n") + e.message());
        return;
    } catch (const std::exception &e) {
        setEnabled(true);
        reportError(e);
        return;
    }
    setEnabled(true);
    msgBox(QStringLiteral("The file ") + fileName + QStringLiteral(" has been created correctly."), MsgButtons::Ok,
           MsgIcon::Information);
}

void frmCatMainWks::rebuildAfterCatalogChange()
{
    loadData();
    // A view that was never shown is null here and will be filled by setView.
    for (CatalogueTreeList *view : m_views)
        if (view)
            view->fill(*m_data, m_catAcr);
    RetBool = true;
    setCatalogMenus();
}

// Goes through four stages: choose the file, open and check it, preview it, import it. Up to the
// import the database is not written to, and leaving at an earlier stage changes nothing in the
// window. rs is declared outside the inner blocks because the check, the preview and the import
// all read it.
void frmCatMainWks::ImportCatalog()
{
    FileDialogRequest ask;
    ask.title = QStringLiteral("Select the Catalog file (*.vlcg)");
    ask.filter = QStringLiteral("Catalog files (*.vlcg)|*.vlcg");
    ask.initialDir = GetLastDir(QStringLiteral("Catalog"));
    const FileDialogResult chosen = interactive().fileDialog(ask);
    if (!chosen.accepted || chosen.files.isEmpty() || chosen.files.first().isEmpty())
        return;
    const QString path = chosen.files.first();
    // The folder is remembered even if the file is refused afterwards.
    SetLastDir(QStringLiteral("Catalog"), path);
    const QString fileName = QFileInfo(path).fileName();

    PersistedRecordset rs;
    QString refusal;
    {
        WaitCursorGuard wait;
        try {
            rs = CatalogFile::Open(path);
            // The total is twice the record count, so a file of 50 records is measured against 100
            // steps.
            MainProgress progress(QStringLiteral("Checking data...."), rs.recordCount() * 2);
            refusal = CatalogFile::Check(rs, fileName, [&progress](int done, int) { progress.step(done); });
        } catch (const RecordsetError &e) {
            refusal = e.message();
        } catch (const std::exception &e) {
            refusal = QString::fromUtf8(e.what());
        }
    }
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    {
        frmCatImport preview(parentWidget() ? parentWidget() : this);
        preview.RsFile = &rs;
        preview.Intestazione = windowTitle().trimmed();
        // FillGrid has already shown the reason for a failure, so no second message follows.
        if (!preview.FillGrid())
            return;
        preview.runModal();
        if (!preview.RetBool)
            return;
    }
    setEnabled(false);
    try {
        WaitCursorGuard wait;
        MainProgress progress(QStringLiteral("Updating Data....."), rs.recordCount());
        CatalogImport::Import(*Cn, CpsId, CpsName, fileName, rs, [&progress](int done, int) { progress.step(done); });
    } catch (const std::exception &e) {
        setEnabled(true);
        msgBox(QString::fromUtf8(e.what()), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    setEnabled(true);
    rebuildAfterCatalogChange();
    msgBox(QStringLiteral("Done."), MsgButtons::Ok, MsgIcon::Information);
}

void frmCatMainWks::RemoveCatalog()
{
    if (!confirm(QStringLiteral("Warning. All works, mainworks and genres imported\nwith the current catalog will be "
                                "deleted. Confirm?"),
                 QStringLiteral("Remove catalog"), MsgIcon::Exclamation, 1))
        return;
    // Declared outside the try block because its count is needed for the closing message.
    CatalogRemoval removal;
    setEnabled(false);
    try {
        WaitCursorGuard wait;
        removal = CatalogImport::Remove(*Cn, CpsId, DataFolders.Documents);
    } catch (const std::exception &e) {
        setEnabled(true);
        reportError(e);
        return;
    }
    setEnabled(true);
    rebuildAfterCatalogChange();
    QString done = QStringLiteral("The imported catalog has been removed.");
    // Works still held by recordings are not deleted; with 3 of them the message gains a line that
    // begins "3 imported work(s)".
    if (removal.kept > 0)
        done += QStringLiteral("\n%1 imported work(s) held by recordings stay in the catalog.").arg(removal.kept);
    msgBox(done, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vl
