#pragma once

#include "core/itemlistbytes.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/values/relocatablemembers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vl {

class Connection;

// The folders that hold the files named by attachment rows and label ids.
struct ItemFolders
{
    QString images;
    QString documents;
    QString labels;
};

// One entry of an item list as a list view shows it.
struct ItemListEntry
{
    qint32 id = 0;
    QString text;
    QString icon; // small-icon key; empty for none
    bool red = false;
};

} // namespace vl

// Lists of tens of thousands of entries grow by moving their memory, not entry by entry.
Q_DECLARE_TYPEINFO(vl::ItemListEntry, Q_RELOCATABLE_TYPE);
static_assert(vl::hasRelocatableMembers<vl::ItemListEntry>);

namespace vl {

// One entry of an item list as UTF-8 bytes, valid only during the call that hands it over.
struct ItemListRowView
{
    qint32 id = 0;
    QByteArrayView text;
    QByteArrayView icon; // small-icon key; empty for none
    bool red = false;
};

// All items of one kind, ready for a list view: the first column's caption and the entries in list order.
struct ItemList
{
    QString header; // "" when there are no entries
    QList<ItemListEntry> entries;
};

// The first entries of a long list, shown while the rest is still being read.
struct ItemListFirstStep
{
    qsizetype entries = 0;
    std::function<void(const QList<ItemListEntry> &)> show;
};

// The first rows of a long list kept as bytes, shown while the rest is still being read.
struct ItemRowsFirstStep
{
    qsizetype rows = 0;
    std::function<void(const ItemListBytes &)> show;
};

// One entry of a combo box: the shown text, the id as item data and, for supports, the icon key.
struct ItemComboEntry
{
    qint32 id = 0;
    QString text;
    QString icon;
};

// What a deletion of many items did, each item wholly deleted or left as it was.
struct ItemDeletion
{
    QList<qint32> deleted; // in the order asked
    // Not deleted for a failure; after a failure of the catalogue's storage (a full disk, an I/O error) also
    // every item not tried, since nothing more was tried.
    QList<qint32> failed;
    std::optional<DbError> failure; // the last one; after a storage failure it also says how many were deleted
    bool stopped = false;           // ended on a stop before every item was tried
};

// The item services: list, add, edit, migrate and delete every kind of catalogue item. Callers make one
// instance per use. Every value goes to the database as a bound parameter.
class CMIT
{
public:
    CMIT(Connection &cn, ItemFolders folders);

    QString Nome() const { return m_nome; }
    void setNome(const QString &nome) { m_nome = nome; }
    qint32 Id() const { return m_id; }
    void setDontGetRecLabel(bool value) { m_dontGetRecLabel = value; }

    // Lists. The filter is a name prefix for kinds 1 to 4 and ignored for the others. Failures throw
    // DbError; a kind outside 1 to 8 is refused the same way.
    Recordset ElencoInRecordset(qint16 kind, const QString &filter = {});
    // The rows of the list query, each a list of its columns; empty when there is none.
    QList<QVariantList> ElencoInMatrice(qint16 kind, const QString &filter = {});
    // What ElencoInLv shows. Never fails: a failing query or a kind outside 1 to 8 gives an empty list.
    // With a first step, its first entries go to it as soon as they are read; the whole list is returned.
    ItemList ElencoInLista(qint16 kind, const QString &filter = {}, const ItemListFirstStep *first = nullptr);
    // The entries of ElencoInLista handed to each as bytes, for a list that converts only the texts it shows;
    // returns how many. Never fails, as ElencoInLista.
    qsizetype ReadListRows(qint16 kind, const QString &filter,
                           const std::function<void(const ItemListRowView &)> &each);
    // What ElencoInLista lists, as one list's rows kept as the query's bytes (a default support in red), the
    // first ones handed to `first` as soon as they are read; `more`, if given, adds each row's cells after
    // its first. Never fails, as ElencoInLista.
    ItemListBytes ListRows(qint16 kind, const QString &filter, const ItemRowsFirstStep *first = nullptr,
                           const std::function<void(qint32 id, ItemListBytes &rows)> &more = {});
    // The first column's caption of a list of that many entries ("" for none).
    static QString ListHeader(qint16 kind, qsizetype count);
    // The list query of a kind with its bound values; empty for a kind outside 1 to 8.
    static QString ListSql(qint16 kind, const QString &filter, QVariantList &params);
    // Entries of a shared list's combo box (kinds 5 to 8; none for the others). Supports carry their icon.
    QList<ItemComboEntry> ElencoInComboEntries(qint16 kind);

    // Add, edit, migrate.
    qint32 AggiungiItem(qint16 kind, bool showCheck);
    bool ModificaItem(qint16 kind, qint32 id, const QString &name);
    qint32 NewSupport();
    bool ModificaSupport(qint32 id, const QString &name);
    bool Migra(qint16 kind, qint32 id, const QString &name);

    // Deletion.
    bool ConfermaEliminazione(const QString &names);
    // The names for the question: the first items' texts, each followed by the separator, and the count of
    // the rest.
    static QString DeletionNames(const QStringList &texts, const QString &separator);
    // Deletes the item and everything that depends on it in one transaction, then the files it named.
    // Throws DbError and leaves everything as it was when a statement fails.
    void EliminaItem(qint16 kind, qint32 id);
    // Deletes the items in parts of about 50 ms, committed about once a second, the files of the committed
    // items after each commit. Before each part carryOn is told how many were tried (it may let events run)
    // and may stop the deletion there: what was deleted so far is committed, the rest stays. An item that
    // cannot be deleted is left whole and the others still go.
    ItemDeletion DeleteItems(qint16 kind, const QList<qint32> &ids, const std::function<bool(qsizetype)> &carryOn = {});
    void CloseAllOpenFormWork(const QList<qint32> &cpsIds);

private:
    struct SharedList;
    static const SharedList &sharedList(qint16 kind);

    qint32 NewGenre();
    qint32 NewSource();
    qint32 NewShared(qint16 kind);
    qint32 AddShared(qint16 kind, const QString &name);
    bool RenameShared(qint16 kind, qint32 id, const QString &name);
    bool IsNameTaken(qint16 kind, const QString &name);

    static void ReloadOpenCard(qint16 kind, qint32 id);

    // Deletion steps over a set of items of m_kindCode, given as the JSON array of their ids; file paths are
    // collected while the rows go and removed after the commit. A folder whose setting is empty gives no path
    // and is noted in m_unsetFolders under its setting's name.
    QString fileIn(const QString &folder, const QString &setting, qint64 id);
    void DeleteRows(qint16 kind, const QList<qint32> &idList, QStringList &files);
    void DeleteAttachmentFiles(const QString &ids, QStringList &files);
    void DeleteAttachmentRows(const QString &ids);
    void DeleteComposerWorks(const QString &ids, QStringList &files);
    void ClearInCollection(const QString &ids);
    void DeleteSharedListItems(qint16 kind, const QList<qint32> &idList, const QString &ids, QStringList &files);
    // Deletes one part in a savepoint, or each of its items alone when the part fails. A failure of the
    // catalogue's storage is not tried item by item: it ends the part (and the deletion).
    void DeletePart(qint16 kind, const QList<qint32> &part, ItemDeletion &out, QList<qint32> &deleted,
                    QStringList &files);
    // The files, the note on unset folders and the open cards of items whose rows are gone.
    void AfterCommit(qint16 kind, const QList<qint32> &deleted, const QStringList &files);
    // Those of the items the catalogue still holds.
    QList<qint32> StillThere(qint16 kind, const QList<qint32> &ids);

    Connection &m_cn;
    ItemFolders m_folders;
    QString m_nome;
    qint32 m_id = 0;
    QString m_kindCode;
    bool m_dontGetRecLabel = false;
    QStringList m_unsetFolders; // of the deletion under way
    QStringList m_toldUnset;
};

} // namespace vl
