// Deleting items: their rows, their attachments' files and what refers to them.
#include "items/cmit.h"

#include "core/cardkeys.h"
#include "core/datafolderowner.h"
#include "core/itemkeycolumn.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/windowrefresh.h"
#include "items/iitemeditors.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/filefolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <sqlite3.h>

namespace vl {

namespace {

// The ids of one step as the JSON array that every statement of the step reads with json_each: one bound
// value whatever their number, and no statement text that depends on it.
QString idArray(const QList<qint32> &ids)
{
    QString out;
    out.reserve(ids.size() * 7 + 2);
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QString::number(ids[i]);
    }
    out += QLatin1Char(']');
    return out;
}

const QString InIds = QStringLiteral(" IN (SELECT value FROM json_each(?))");

// Items go in parts of about PartMs each, with events between them so that a stop is answered soon, and are
// committed about every CommitMs. Each commit writes and syncs every page touched since the last one, and
// the items of one commit share many of them (index pages above all): one commit per item cost some 30 page
// writes and their syncs for each item.
constexpr qint64 PartMs = 50;
constexpr qint64 CommitMs = 1000;
constexpr qsizetype FirstPart = 16;
constexpr qsizetype LargestPart = 4096;

// A failure of the catalogue's storage rather than of one item: the items after it would meet it too, and
// SQLite may have rolled the whole transaction back, so that further parts would commit one by one outside it.
struct StorageFailure
{
    DbError error;
    bool partUndone; // the failed part's own statements were rolled back
};

bool isStorageFailure(const DbError &e, const Connection &cn)
{
    switch (e.code() & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return !cn.inTransaction();
    }
}

} // namespace

QString CMIT::DeletionNames(const QStringList &texts, const QString &separator)
{
    // A long selection is named by its first items and the count of the rest, so the question fits a screen.
    constexpr qsizetype Named = 10;
    QString names;
    for (qsizetype i = 0; i < texts.size() && i < Named; ++i)
        names += texts[i] + separator;
    if (texts.size() > Named)
        names += QStringLiteral("... and %1 more").arg(texts.size() - Named) + separator;
    return names;
}

bool CMIT::ConfermaEliminazione(const QString &names)
{
    MessageRequest r;
    r.text = names
           + QStringLiteral("\r\nwill be deleted.\r\n\r\nWarning!!\r\nAll related data will be deleted!\r\n\r\n"
                            "Continue?");
    r.title = QStringLiteral("Delete item(s)");
    r.icon = MsgIcon::Question;
    r.buttons = MsgButtons::YesNo;
    r.defaultButton = 2;
    return interactive().message(r) == MsgResult::Yes;
}

QString CMIT::fileIn(const QString &folder, const QString &setting, qint64 id)
{
    // Without its folder the name alone would be one in the root folder.
    if (folder.trimmed().isEmpty()) {
        if (!m_unsetFolders.contains(setting))
            m_unsetFolders << setting;
        return {};
    }
    return folder + QLatin1Char('/') + QString::number(id);
}

void CMIT::DeleteAttachmentFiles(const QString &ids, QStringList &files)
{
    const QVariantList owner{ids, m_kindCode};
    Recordset images = m_cn.query(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID") + InIds
                                      + QStringLiteral(" AND RelatedCat = ?"),
                                  owner);
    while (images.next())
        files << fileIn(m_folders.images, QStringLiteral("Images"), images.integer(0));
    Recordset docs = m_cn.query(QStringLiteral("SELECT CardID FROM Cards WHERE RelatedID") + InIds
                                    + QStringLiteral(" AND RelatedCat = ?"),
                                owner);
    while (docs.next())
        files << fileIn(m_folders.documents, QStringLiteral("Documents"), docs.integer(0));
}

void CMIT::DeleteAttachmentRows(const QString &ids)
{
    const QVariantList owner{ids, m_kindCode};
    for (const char *table : {"Images", "Cards", "Media", "Web"})
        m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE RelatedID").arg(QLatin1String(table)) + InIds
                      + QStringLiteral(" AND RelatedCat = ?"),
                  owner);
    m_cn.exec(QStringLiteral("DELETE FROM Relations WHERE ItemID") + InIds + QStringLiteral(" AND ItemType = ?"),
              owner);
}

void CMIT::DeleteComposerWorks(const QString &ids, QStringList &files)
{
    const QVariantList param{ids};
    const QString works = QStringLiteral("(SELECT CompID FROM Compositions WHERE CpsID") + InIds + QLatin1Char(')');
    m_cn.exec(QStringLiteral("DELETE FROM Personages WHERE CompID IN ") + works, param);
    m_cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec "
                             "WHERE CpsID")
                  + InIds + QLatin1Char(')'),
              param);
    const QString worksDocs = QStringLiteral(" FROM Cards WHERE RelatedCat = 'Comp' AND RelatedID IN ") + works;
    Recordset docs = m_cn.query(QStringLiteral("SELECT CardID") + worksDocs, param);
    while (docs.next())
        files << fileIn(m_folders.documents, QStringLiteral("Documents"), docs.integer(0));
    m_cn.exec(QStringLiteral("DELETE") + worksDocs, param);
}

void CMIT::ClearInCollection(const QString &ids)
{
    // A work leaves the collection when no recording outside those deleted holds it. NOT EXISTS rather than
    // NOT IN: one join row without a work id must not keep every work in the collection.
    m_cn.exec(QStringLiteral("UPDATE Compositions SET InCollection = 0 WHERE CompID IN (SELECT CompID FROM CompOnRec "
                             "WHERE RecID")
                  + InIds
                  + QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM CompOnRec o WHERE o.CompID = Compositions.CompID "
                                   "AND o.RecID NOT")
                  + InIds + QLatin1Char(')'),
              {ids, ids});
}

void CMIT::DeleteSharedListItems(qint16 kind, const QList<qint32> &idList, const QString &ids, QStringList &files)
{
    const QVariantList param{ids};
    const auto entries = [&](const char *table, const char *column) {
        QString col = QLatin1String(column);
        m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), col) + InIds, param);
        return col;
    };
    const auto users = [&](const char *table, const QString &column) {
        m_cn.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2").arg(QLatin1String(table), column) + InIds, param);
    };
    switch (kind) {
    case ItemKind::Genre:
        users("Compositions", entries("Genres", "GenreID"));
        break;
    case ItemKind::Label:
        for (qint32 id : idList)
            files << fileIn(m_folders.labels, QStringLiteral("Labels"), id);
        users("Rec", entries("Labels", "LabelID"));
        break;
    case ItemKind::Source:
        users("Rec", entries("Sources", "SourceID"));
        break;
    case ItemKind::Support:
        users("Rec", entries("Supports", "SupportID"));
        break;
    default:
        break;
    }
}

void CMIT::DeleteRows(qint16 kind, const QList<qint32> &idList, QStringList &files)
{
    const QString ids = idArray(idList);
    const QVariantList param{ids};
    const auto byColumn = [&](std::initializer_list<const char *> tables, const char *column) {
        for (const char *table : tables)
            m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(column))
                          + InIds,
                      param);
    };
    switch (kind) {
    case ItemKind::Composer:
        DeleteAttachmentFiles(ids, files);
        DeleteAttachmentRows(ids);
        byColumn({"CpsGenres", "MainWorks", "CpsSubCatJoin", "Catalogs"}, "CpsID");
        DeleteComposerWorks(ids, files);
        byColumn({"Compositions", "CompOnRec", "CpsOnRec", "Cps"}, "CpsID");
        break;
    case ItemKind::Performer:
        DeleteAttachmentFiles(ids, files);
        DeleteAttachmentRows(ids);
        byColumn({"PfrSubCatJoin", "PfrOnRec", "CompOnRecPfr", "Pfr"}, "PfrID");
        break;
    case ItemKind::Recording:
        ClearInCollection(ids);
        DeleteAttachmentFiles(ids, files);
        DeleteAttachmentRows(ids);
        byColumn({"RecSubCatJoin"}, "RecID");
        m_cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID IN (SELECT CompOnRecID FROM CompOnRec "
                                 "WHERE RecID")
                      + InIds + QLatin1Char(')'),
                  param);
        byColumn({"CompOnRec", "CpsOnRec", "PfrOnRec", "Rec", "Tracks", "DiscIds"}, "RecID");
        break;
    case ItemKind::Custom:
        DeleteAttachmentFiles(ids, files);
        DeleteAttachmentRows(ids);
        byColumn({"UserDefSubCatJoin", "Relations", "UserDef"}, "UserDefID");
        break;
    default:
        DeleteSharedListItems(kind, idList, ids, files);
        break;
    }
}

void CMIT::AfterCommit(qint16 kind, const QList<qint32> &deleted, const QStringList &files)
{
    // Files go only once their rows are gone for good; a missing file is no failure.
    // Only a folder this catalogue owns loses files; each folder is asked once per commit.
    QHash<QString, bool> own;
    for (const QString &f : files) {
        if (f.isEmpty())
            continue;
        const QString folder = QFileInfo(f).path();
        auto owned = own.constFind(folder);
        if (owned == own.constEnd())
            owned = own.insert(folder, DataFolderOwner::isOwn(m_cn, folder));
        if (*owned)
            RemoveFile(f);
    }
    // Said once for each folder, however many items one use deletes.
    QStringList untold;
    for (const QString &setting : std::as_const(m_unsetFolders))
        if (!m_toldUnset.contains(setting))
            untold << QStringLiteral("The %1 folder is not set (Data folders in the settings): no file of the deleted "
                                     "item was deleted there.")
                          .arg(setting);
    if (!untold.isEmpty()) {
        m_toldUnset += m_unsetFolders;
        msgBox(untold.join(QLatin1Char('\n')), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Delete item(s)"));
    }
    if (!ItemKind::hasCard(kind) || deleted.isEmpty())
        return;
    // The cards are looked up once for the whole step, not once per item.
    QSet<QString> keys;
    keys.reserve(deleted.size());
    for (qint32 id : deleted)
        keys.insert(CardKey(id, m_kindCode));
    QList<IFormWindow *> shown;
    for (IFormWindow *w : windowRegistry().loadedWindows())
        if (w->formName() == QLatin1String("frmItem") && keys.contains(w->formTag()))
            shown << w;
    for (IFormWindow *w : std::as_const(shown))
        itemEditors().Unload(w);
    if (!shown.isEmpty())
        LetEventsRun();
}

void CMIT::EliminaItem(qint16 kind, qint32 id)
{
    m_id = id;
    if (!ItemKind::isValid(kind))
        return;
    m_kindCode = ItemKind::cardKind(kind);
    QStringList files;
    m_unsetFolders.clear();
    {
        Transaction tx(m_cn);
        DeleteRows(kind, {id}, files);
        tx.commit();
    }
    AfterCommit(kind, {id}, files);
}

void CMIT::DeletePart(qint16 kind, const QList<qint32> &part, ItemDeletion &out, QList<qint32> &deleted,
                      QStringList &files)
{
    // Wholly or not at all: the files are kept only with their rows' deletion.
    const auto deleteWhole = [&](const QList<qint32> &items) {
        QStringList own;
        Transaction tx(m_cn);
        try {
            DeleteRows(kind, items, own);
            tx.commit();
        } catch (const DbError &e) {
            const bool storage = isStorageFailure(e, m_cn);
            try {
                tx.rollback();
            } catch (const DbError &) {
                throw StorageFailure{e, false};
            }
            if (storage)
                throw StorageFailure{e, true};
            throw;
        }
        deleted += items;
        files += own;
    };
    try {
        deleteWhole(part);
        return;
    } catch (const DbError &) {
        // Some item of the part cannot go: each alone, so that the others still do.
    }
    for (qint32 id : part) {
        try {
            deleteWhole({id});
        } catch (const DbError &e) {
            out.failed << id;
            out.failure = e;
        }
    }
}

QList<qint32> CMIT::StillThere(qint16 kind, const QList<qint32> &ids)
{
    QList<qint32> there;
    if (ids.isEmpty())
        return there;
    const ItemKind::Info *info = ItemKind::info(kind);
    const QString key = ItemKind::keyColumn(kind);
    Recordset rows =
        m_cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1").arg(key, info->table) + InIds, {idArray(ids)});
    while (rows.next())
        there << qint32(rows.integer(0));
    return there;
}

ItemDeletion CMIT::DeleteItems(qint16 kind, const QList<qint32> &ids, const std::function<bool(qsizetype)> &carryOn)
{
    ItemDeletion out;
    if (!ItemKind::isValid(kind))
        return out;
    m_kindCode = ItemKind::cardKind(kind);
    qsizetype partSize = FirstPart;
    qsizetype next = 0;
    std::optional<DbError> broken; // the storage failure that ended the deletion
    while (next < ids.size() && !out.stopped && !broken) {
        m_unsetFolders.clear();
        QList<qint32> deleted;
        QStringList files;
        QElapsedTimer sinceCommit;
        sinceCommit.start();
        bool committed = false;
        {
            Transaction tx(m_cn);
            bool mayCommit = true;
            try {
                while (next < ids.size()) {
                    if (carryOn && !carryOn(next)) {
                        out.stopped = true;
                        break;
                    }
                    const QList<qint32> part = ids.mid(next, partSize);
                    next += part.size();
                    QElapsedTimer took;
                    took.start();
                    DeletePart(kind, part, out, deleted, files);
                    const qint64 ms = took.elapsed();
                    if (ms < PartMs / 2)
                        partSize = std::min(partSize * 2, LargestPart);
                    else if (ms > PartMs * 2)
                        partSize = std::max<qsizetype>(partSize / 2, 1);
                    if (sinceCommit.elapsed() >= CommitMs)
                        break;
                }
            } catch (const StorageFailure &f) {
                broken = f.error;
                // The parts before the failed one are whole; they are kept when the transaction still stands.
                mayCommit = f.partUndone && m_cn.inTransaction();
            }
            try {
                if (mayCommit) {
                    tx.commit();
                    committed = true;
                }
            } catch (const DbError &e) {
                if (!broken)
                    broken = e;
            }
        }
        if (!committed && !deleted.isEmpty()) {
            // Only the catalogue knows what a failed commit left: an item it no longer holds is deleted, and
            // its files go only when none of the round came back.
            QList<qint32> there = deleted;
            // Inside a caller's transaction nothing of it is settled yet.
            if (!m_cn.inTransaction()) {
                try {
                    there = StillThere(kind, deleted);
                } catch (const DbError &) {
                    // Unknown: every file stays.
                }
            }
            const QSet<qint32> back(there.cbegin(), there.cend());
            if (!back.isEmpty())
                files.clear();
            QList<qint32> gone;
            for (qint32 id : std::as_const(deleted))
                (back.contains(id) ? out.failed : gone) << id;
            deleted = gone;
        }
        out.deleted += deleted;
        if (!deleted.isEmpty())
            m_id = deleted.last();
        AfterCommit(kind, deleted, files);
    }
    if (broken) {
        // Nothing more was tried: every item not deleted is named, and the user is told how far it went.
        const QSet<qint32> done(out.deleted.cbegin(), out.deleted.cend());
        const QSet<qint32> named(out.failed.cbegin(), out.failed.cend());
        for (qint32 id : ids)
            if (!done.contains(id) && !named.contains(id))
                out.failed << id;
        out.failure = DbError(broken->code(),
                              broken->message()
                                  + QStringLiteral("\r\nThe deletion stopped there: %1 of the %2 items were deleted, "
                                                   "the %3 named above were not.")
                                        .arg(out.deleted.size())
                                        .arg(ids.size())
                                        .arg(out.failed.size()),
                              broken->sql());
    }
    return out;
}

} // namespace vl
