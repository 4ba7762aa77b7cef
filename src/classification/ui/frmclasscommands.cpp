/*
 * Carries out the window's commands: adding, renaming and deleting categories and sub-categories,
 * classifying an item, and the report. target() turns the choice in the active control into one
 * record, and shared helpers do the work by level, 2 for a category and 3 for a sub-category. A
 * write goes to ClassTables first, and only after it succeeds are m_changed set and the tree and
 * list brought into line. A write that throws a DbError is reported and leaves both as they were.
 */
#include "classification/ui/frmclass.h"
#include "classification/ui/frmclassparts.h"

#include "classification/classtables.h"
#include "classification/ui/classreadfailure.h"
#include "classification/ui/frmclassitem.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/icardwindow.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/reports.h"
#include "core/ui/itemlistview.h"
#include "items/savefailure.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"

#include <QTreeWidget>
#include <functional>

namespace vl {

namespace {

// The list headers read "Custom: n"; the report spells the kind out.
QString reportKindPrefix(qint16 kind)
{
    return kind == ItemKind::Custom ? QStringLiteral("Custom items: ") : ItemKind::headerLabel(kind);
}

// The callers write nothing when the answer is empty.
QString askClassName(const QString &caption, const QString &prompt, const QString &header, const QString &initial)
{
    return OpenNewFormInputBox(QString(), caption, prompt, ClassNameLength, initial, QStringLiteral("Class"), header,
                               false);
}

// Runs a write that checks its name; true when it wrote, after telling the user why when it did not.
bool nameAccepted(const std::function<NameCheck()> &write, const QString &name)
{
    NameCheck check = NameCheck::Empty;
    try {
        check = write();
    } catch (const DbError &e) {
        // Only a DbError is turned into a message here; other exceptions pass on to the caller.
        ReportSaveFailure(e);
        return false;
    }
    switch (check) {
    case NameCheck::Free:
        return true;
    case NameCheck::Taken:
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    case NameCheck::TooLong:
        msgBox(QStringLiteral("A name holds at most %1 characters.").arg(ClassNameLength), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return false;
    // An empty name is turned down without a message.
    case NameCheck::Empty:
        break;
    }
    return false;
}

// The open card of the item shows its classification again.
void refreshClassifiedCard(const QString &kind, qint32 id)
{
    if (IFormWindow *card = FindFormByTag(QStringLiteral("frmItem"), CardKey(id, kind)))
        if (ICardWindow *c = card->cardWindow())
            c->LoadClassificazione();
}

} // namespace

using namespace classwin;

// ---- Category maintenance ----

frmClass::Target frmClass::target() const
{
    // The level starts at -1, which no command asks for, so each early return below makes rename
    // and delete do nothing.
    Target t;
    if (m_active == Control::Tree) {
        const QTreeWidgetItem *n = m_tv->currentItem();
        if (!n)
            return t;
        t.key = keyOf(n);
        t.kind = TipoFromKey(tagOf(n));
        t.name = n->text(0);
        t.level = levelOf(n);
    } else if (m_active == Control::List) {
        const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
        if (itemsShown() || rows.isEmpty())
            return t;
        const ItemListRow &row = m_lv->listModel()->row(rows.first().row());
        // A row id of 3 stands for m_entries[2]. An id out of range gives an empty entry instead
        // of failing.
        const NodeEntry e = m_entries.value(row.id - 1);
        t.key = e.key;
        t.kind = TipoFromKey(m_listTag);
        t.name = row.texts.value(0);
        t.level = int(KeyNumber(e.tag));
    }
    // addChild starts a key with the id and a "#", so a key that begins with 12# gives the id 12.
    t.id = qint32(KeyNumber(t.key));
    if (!ClassTables::isClassKind(t.kind))
        t.level = -1;
    return t;
}

void frmClass::renameKey(const QString &key, const QString &name)
{
    // The tree and the list are updated separately, because the node may have no row in the list
    // at the moment.
    if (QTreeWidgetItem *n = m_nodes.value(key))
        n->setText(0, name);
    const int r = entryRow(key);
    if (r >= 0)
        m_lv->listModel()->setRowText(r, name);
}

int frmClass::entryRow(const QString &key) const
{
    const ItemListModel *model = m_lv->listModel();
    // While items are shown, the row ids are item ids and would be misread as places in m_entries,
    // so the loop does not start and the result is -1.
    for (int r = 0; !itemsShown() && r < model->rowCount(); ++r)
        if (m_entries.value(model->rowId(r) - 1).key == key)
            return r;
    return -1;
}

void frmClass::addChild(int level, const QString &caption, const QString &prompt, const QString &header)
{
    // The parent is the tree's current node even when the list is the active control.
    QTreeWidgetItem *parent = m_tv->currentItem();
    const bool category = level == 2;
    // The parent must be exactly one level up: 1 for a new category, 2 for a new sub-category. The
    // key type check also keeps categories from being added under a level 1 node of another type,
    // such as the global view's.
    if (!Cn || levelOf(parent) != level - 1 || (category && keyType(keyOf(parent)) != QLatin1String("Cat")))
        return;
    const QString kind = TipoFromKey(tagOf(parent));
    const QString name = askClassName(caption, prompt, header, QString());
    if (name.isEmpty())
        return;
    // Filled in by the write below; the new node's key is built from it.
    qint32 id = 0;
    ClassTables tables(*Cn);
    if (!nameAccepted(
            [&] {
                return category ? tables.NewCategory(kind, name, id)
                                : tables.NewSubCategory(kind, qint32(KeyNumber(keyOf(parent))), name, id);
            },
            name))
        return;
    m_changed = true;
    // For id 12 and a kind K, a category gets the key "12#KClass" and the tag "2#K", a
    // sub-category "12#KSubCat" and "3#K". target() reads id, kind and level back out of these.
    QTreeWidgetItem *n = addNode(
        parent,
        QStringLiteral("%1#%2%3").arg(id).arg(kind, category ? QStringLiteral("Class") : QStringLiteral("SubCat")),
        name.trimmed(), QStringLiteral("%1#%2").arg(level).arg(kind),
        category ? QStringLiteral("TvClass") : QStringLiteral("TvSubClass"));
    parent->setExpanded(true);
    selectNode(n);
    // Refills the list with the parent's children, so that the new one appears. clickNode would
    // not do, as it skips a node that is already current.
    ShowNodeList(parent);
}

void frmClass::NewCategory()
{
    addChild(2, QStringLiteral("  New category"), QStringLiteral("Category name"),
             QStringLiteral("Add a new category"));
}

void frmClass::NewSubCategory()
{
    addChild(3, QStringLiteral("  New sub-category"), QStringLiteral("Sub-Category name"),
             QStringLiteral("Add a new sub-category"));
}

void frmClass::renameTarget(int level, const QString &caption, const QString &prompt, const QString &header)
{
    // Taken once, before the input box opens, so that the write and the update of tree and list
    // concern the same entry.
    const Target t = target();
    if (!Cn || t.level != level)
        return;
    const QString name = askClassName(caption, prompt, header, t.name);
    if (name.isEmpty())
        return;
    ClassTables tables(*Cn);
    if (nameAccepted(
            [&] {
                return level == 2 ? tables.RenameCategory(t.kind, t.id, name)
                                  : tables.RenameSubCategory(t.kind, t.id, name);
            },
            name)) {
        m_changed = true;
        renameKey(t.key, name.trimmed());
    }
}

void frmClass::RenameCategory()
{
    renameTarget(2, QStringLiteral("  Rename category"), QStringLiteral("Category name"),
                 QStringLiteral("Rename category"));
}

void frmClass::RenameSubCategory()
{
    renameTarget(3, QStringLiteral("  Rename sub-category"), QStringLiteral("Sub-category name"),
                 QStringLiteral("Rename sub-category"));
}

void frmClass::deleteTarget(int level, const QString &title)
{
    const Target t = target();
    if (!Cn || t.level != level)
        return;
    if (msgBox(QStringLiteral("Do you want to delete ") + t.name + QLatin1Char('?'), MsgButtons::OkCancel,
               MsgIcon::Question, title)
        != MsgResult::Ok)
        return;
    try {
        ClassTables tables(*Cn);
        if (level == 2)
            tables.DeleteCategory(t.kind, t.id);
        else
            tables.DeleteSubCategory(t.kind, t.id);
    } catch (const DbError &e) {
        ReportDeleteFailure(t.name + QStringLiteral("\r\n"), e);
        return;
    }
    m_changed = true;
    // The ids of the remaining rows are places in m_entries, so taking an element out of that list
    // would point the later rows at the wrong entries.
    m_lv->listModel()->removeRowAt(entryRow(t.key));
    removeNode(t.key);
}

void frmClass::DeleteCategory()
{
    deleteTarget(2, QStringLiteral("Deleting category"));
}

void frmClass::DeleteSubCategory()
{
    deleteTarget(3, QStringLiteral("Deleting sub-category"));
}

// ---- Item assignment ----

void frmClass::removeItemRow(qint32 id)
{
    m_lv->listModel()->removeRowAt(m_lv->listModel()->rowOfId(id));
}

void frmClass::ClassifySelectedItem()
{
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    // An item row carries no kind of its own; the kind comes from the node whose contents the list
    // shows.
    const QString kind = TipoFromKey(tagOf(currentNode()));
    if (!Cn || !itemsShown() || rows.isEmpty() || !ClassTables::isClassKind(kind))
        return;
    // A copy, not a reference: gone() removes the row and ShowNodeList refills the list, while the
    // id is still needed afterwards.
    const ItemListRow row = m_lv->listModel()->row(rows.first().row());
    ClassTables tables(*Cn);
    // Used before the dialog and again on saving, since the item may be deleted while the dialog
    // is open.
    const auto gone = [&] {
        msgBox(row.texts.value(0) + QStringLiteral(" is no longer in the catalogue."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        removeItemRow(row.id);
    };
    QList<qint32> held;
    try {
        if (!tables.itemExists(kind, row.id)) {
            gone();
            return;
        }
        held = tables.GetItemSubCategories(kind, row.id);
    } catch (const DbError &e) {
        ReportClassReadFailure(e);
        return;
    }
    frmClassItem dialog(parentWidget() ? parentWidget() : this);
    // The fields must be set before runModal(). ArrId takes the item's present sub-categories in
    // and brings the chosen ones back.
    dialog.ItemName = row.texts.value(0);
    dialog.ArrId = held;
    dialog.Tipo = kind;
    dialog.runModal();
    if (!dialog.Modificato)
        return;
    try {
        if (!tables.SaveItemClassification(kind, row.id, dialog.ArrId)) {
            gone();
            return;
        }
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return;
    }
    m_changed = true;
    // The item may have left the sub-category on show, so that list is filled again as a whole; in
    // the global view only the item's own row needs new cells.
    if (m_listTag == ItemsTag)
        ShowNodeList(currentNode());
    else
        RefreshGlobalViewRow(kind, row.id);
    refreshClassifiedCard(kind, row.id);
}

// ---- Report ----

void frmClass::ClassListReport()
{
    QString kind;
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    // With no row selected, or in the global view, the kind stays empty.
    if (!rows.isEmpty() && m_listTag != GlobalTag) {
        const ItemListRow &row = m_lv->listModel()->row(rows.first().row());
        // Items take the kind from the current node's tag, rows that stand for nodes from their
        // own entry's tag.
        kind = m_listTag == ItemsTag ? TipoFromKey(tagOf(currentNode())) : TipoFromKey(m_entries.value(row.id - 1).tag);
    }
    const QTreeWidgetItem *selected = m_tv->currentItem();
    ListReport(QStringLiteral("Classifications"),
               {reportKindPrefix(ItemKind::fromCardKind(kind)) + (selected ? selected->text(0) : QString())},
               *m_lv->model());
}

} // namespace vl
