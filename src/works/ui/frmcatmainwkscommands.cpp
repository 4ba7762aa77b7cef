#include "works/ui/frmcatmainwks.h"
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
#include "platform/iinteractive.h"
#include "platform/persistedrecordset.h"
#include "platform/recordseterror.h"
#include "works/catalogfile.h"
#include "works/catalogimport.h"
#include "works/cwks.h"
#include "works/ui/frmcatimport.h"
#include "works/ui/mainprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace vl {

namespace {

bool confirm(const QString &text, const QString &title, MsgIcon icon, int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = MsgButtons::OkCancel;
    r.defaultButton = defaultButton;
    return interactive().message(r) == MsgResult::Ok;
}

CWKS newCwks()
{
    return CWKS(*Cn, DataFolders.Documents);
}

void reportError(const std::exception &e)
{
    msgBox(QStringLiteral("It has been found an error:\n") + QString::fromUtf8(e.what()));
}

} // namespace

using namespace catwin;

void frmCatMainWks::AddNode()
{
    const CatalogueViewTexts &t = texts(m_view);
    const CatalogueView v = viewOf(m_view);
    QString name;
    for (;;) {
        name = OpenNewFormInputBox(QStringLiteral("Add"), tr8(t.addTitle), tr8(t.addPrompt),
                                   qint16(CatalogueData::maxNameLength(v)), QString(), QStringLiteral("Catalog"),
                                   tr8(t.addHeader), false);
        if (name.isEmpty())
            return;
        bool exists = false;
        try {
            exists = m_data->NameExists(v, name);
        } catch (const std::exception &e) {
            qCWarning(lcCat) << "name check:" << e.what();
        }
        if (!exists)
            break;
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    qint32 id = 0;
    try {
        id = m_data->AddNode(v, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    setUpdatesEnabled(false);
    FillCatTree(m_view);
    if (QTreeWidgetItem *n = nodeOfTag(m_view, id)) {
        m_tv[m_view]->setCurrentItem(n);
        m_tv[m_view]->scrollToItem(n);
    }
    if (isRootMode(m_view)) {
        ListCatNodes(m_view);
        m_lv[m_view]->selectById(id);
    }
    setUpdatesEnabled(true);
}

void frmCatMainWks::RenameNode()
{
    const CatalogueViewTexts &t = texts(m_view);
    QTreeWidget *tv = m_tv[m_view];
    if (focusOnList()) {
        if (!isRootMode(m_view) || !m_lv[m_view]->hasSelection())
            return;
        QTreeWidgetItem *n = nodeOfTag(m_view, m_lv[m_view]->selectedIds().value(0));
        if (!n)
            return;
        tv->setCurrentItem(n);
    }
    QTreeWidgetItem *node = tv->currentItem();
    if (!isEntry(node))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    const QString name = OpenNewFormInputBox(QStringLiteral("Rename"), tr8(t.renameTitle), tr8(t.renamePrompt),
                                             qint16(CatalogueData::maxNameLength(viewOf(m_view))), node->text(0),
                                             QStringLiteral("Catalog"), tr8(t.renameHeader), false);
    if (name.isEmpty())
        return;
    // Any node of the tree, the root and "Unclassified" included, letter case counting.
    for (QTreeWidgetItemIterator it(tv); *it; ++it) {
        if ((*it)->text(0) == name) {
            msgBox(name + QStringLiteral(" already exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
    }
    try {
        m_data->RenameNode(viewOf(m_view), id, name);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    FillCatTree(m_view);
    tv->setCurrentItem(nodeOfTag(m_view, id));
    if (isRootMode(m_view)) {
        ListCatNodes(m_view);
        m_lv[m_view]->selectById(id);
    }
}

void frmCatMainWks::RemoveNode()
{
    const CatalogueViewTexts &t = texts(m_view);
    QTreeWidgetItem *node = m_tv[m_view]->currentItem();
    if (!isEntry(node))
        return;
    const QString crlf = QStringLiteral("\r\n");
    if (!confirm(tr8(t.removeOneLine) + crlf + crlf + node->text(0) + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeOneTitle), MsgIcon::Question, 2))
        return;
    const qint32 id = node->data(0, LvTagRole).toInt();
    try {
        m_data->RemoveNodes(viewOf(m_view), {id});
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    delete node;
    NodeClick(m_view, m_tv[m_view]->currentItem());
}

void frmCatMainWks::RemoveNodes()
{
    const CatalogueViewTexts &t = texts(m_view);
    ItemListView *lv = m_lv[m_view];
    if (!isRootMode(m_view) || !lv->hasSelection())
        return;
    const QString crlf = QStringLiteral("\r\n");
    QString names;
    for (const QString &s : lv->selectedTexts())
        names += s + crlf;
    if (!confirm(tr8(t.removeManyLine) + crlf + crlf + names + crlf + crlf + QStringLiteral("Confirm?"),
                 tr8(t.removeManyTitle), MsgIcon::Question, 2))
        return;
    const QList<qint32> ids = lv->selectedIds();
    try {
        m_data->RemoveNodes(viewOf(m_view), ids);
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    RetBool = true;
    for (qint32 id : ids)
        delete nodeOfTag(m_view, id);
    NodeClick(m_view, m_tv[m_view]->currentItem());
}

void frmCatMainWks::AssignWorks()
{
    const CatalogueViewTexts &t = texts(m_view);
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view) || !lv->hasSelection())
        return;
    const QTreeWidgetItem *shown = m_tv[m_view]->currentItem();
    frmCombo picker(parentWidget() ? parentWidget() : this);
    picker.Titolo = windowTitle().trimmed();
    picker.Simbolo = QStringLiteral("Catalog");
    picker.CallingFormContextId = HelpContext::CatalogWindow;
    picker.TestoLabel1 = tr8(t.assignTitle);
    picker.TestoLabel2 = tr8(t.assignHint);
    for (const CatalogueNode &n : m_data->nodes(viewOf(m_view))) {
        if (shown && isEntry(shown) && shown->data(0, LvTagRole).toInt() == n.id)
            continue;
        picker.ArrString << n.name;
        picker.ArrId << n.id;
    }
    const qint32 id = picker.ask();
    if (id > 0)
        moveSelectedWorks(id);
}

void frmCatMainWks::moveSelectedWorks(qint32 nodeId)
{
    ItemListView *lv = m_lv[m_view];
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
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view) || !lv->hasSelection())
        return;
    if (!confirm(QStringLiteral("Do you want to unassign the selected work(s?)"), QStringLiteral("Unassign"),
                 MsgIcon::Question, 1))
        return;
    moveSelectedWorks(0);
}

void frmCatMainWks::refreshAfterWorksChange(qint32 selectId)
{
    try {
        m_data->LoadWorks();
    } catch (const std::exception &e) {
        qCWarning(lcCat) << "works:" << e.what();
    }
    RetBool = true;
    NodeClick(m_view, nodeOfTag(m_view, m_selTag[m_view]));
    if (selectId > 0 && !isRootMode(m_view))
        m_lv[m_view]->selectById(selectId);
}

void frmCatMainWks::AddWorkFromCatalog()
{
    const qint32 id = newCwks().AggiungiWork(CpsId);
    if (id > 0)
        refreshAfterWorksChange(id);
}

void frmCatMainWks::EditSelectedWork()
{
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view))
        return;
    const QList<qint32> ids = lv->selectedIds();
    if (ids.size() != 1)
        return;
    if (newCwks().ModificaWork(CpsId, ids.first()))
        refreshAfterWorksChange(ids.first());
}

void frmCatMainWks::DeleteSelectedWorks()
{
    ItemListView *lv = m_lv[m_view];
    if (isRootMode(m_view))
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
    const QTreeWidgetItem *node = m_tv[m_view]->currentItem();
    ListReport(CpsName, {tr8(texts(m_view).reportPrefix) + (node ? node->text(0) : QString())}, *m_lv[m_view]->model());
}

void frmCatMainWks::ExportCatalog()
{
    QString refusal;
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
    for (int i = 0; i < 2; ++i) {
        if (!m_tv[i])
            continue;
        FillCatTree(i);
        NodeClick(i, rootNode(i));
    }
    RetBool = true;
    setCatalogMenus();
}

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
    SetLastDir(QStringLiteral("Catalog"), path);
    const QString fileName = QFileInfo(path).fileName();

    PersistedRecordset rs;
    QString refusal;
    {
        WaitCursorGuard wait;
        try {
            rs = CatalogFile::Open(path);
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
    if (removal.kept > 0)
        done += QStringLiteral("\n%1 imported work(s) held by recordings stay in the catalog.").arg(removal.kept);
    msgBox(done, MsgButtons::Ok, MsgIcon::Information);
}

} // namespace vl
