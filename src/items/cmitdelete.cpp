// Deleting an item: its rows, its attachments' files and what refers to it.
#include "items/cmit.h"

#include "core/cardkeys.h"
#include "core/datafolderowner.h"
#include "core/itemkind.h"
#include "core/windowrefresh.h"
#include "items/iitemeditors.h"
#include "platform/connection.h"
#include "platform/iinteractive.h"
#include "platform/transaction.h"

#include <QFile>
#include <QFileInfo>

namespace vl {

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

void CMIT::DeleteAttachmentFiles(QStringList &files)
{
    const QVariantList owner{m_id, m_kindCode};
    Recordset images =
        m_cn.query(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID = ? AND RelatedCat = ?"), owner);
    while (images.next())
        files << fileIn(m_folders.images, QStringLiteral("Images"), images.integer(0));
    Recordset docs =
        m_cn.query(QStringLiteral("SELECT CardID FROM Cards WHERE RelatedID = ? AND RelatedCat = ?"), owner);
    while (docs.next())
        files << fileIn(m_folders.documents, QStringLiteral("Documents"), docs.integer(0));
}

void CMIT::DeleteAttachmentRows()
{
    const QVariantList owner{m_id, m_kindCode};
    for (const char *table : {"Images", "Cards", "Media", "Web"})
        m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE RelatedID = ? AND RelatedCat = ?").arg(QLatin1String(table)),
                  owner);
    m_cn.exec(QStringLiteral("DELETE FROM Relations WHERE ItemID = ? AND ItemType = ?"), owner);
}

void CMIT::DeleteComposerWorks(QStringList &files)
{
    const QVariantList id{m_id};
    m_cn.exec(
        QStringLiteral("DELETE FROM Personages WHERE CompID IN (SELECT CompID FROM Compositions WHERE CpsID = ?)"), id);
    m_cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID IN "
                             "(SELECT CompOnRecID FROM CompOnRec WHERE CpsID = ?)"),
              id);
    const QString worksDocs = QStringLiteral(
        " FROM Cards WHERE RelatedCat = 'Comp' AND RelatedID IN (SELECT CompID FROM Compositions WHERE CpsID = ?)");
    Recordset docs = m_cn.query(QStringLiteral("SELECT CardID") + worksDocs, id);
    while (docs.next())
        files << fileIn(m_folders.documents, QStringLiteral("Documents"), docs.integer(0));
    m_cn.exec(QStringLiteral("DELETE") + worksDocs, id);
}

void CMIT::ClearInCollection()
{
    // A work leaves the collection when no other recording holds it. NOT EXISTS rather than NOT IN: one
    // join row without a work id must not keep every work in the collection.
    m_cn.exec(QStringLiteral("UPDATE Compositions SET InCollection = 0 WHERE CompID IN "
                             "(SELECT CompID FROM CompOnRec WHERE RecID = ?) AND NOT EXISTS "
                             "(SELECT 1 FROM CompOnRec o WHERE o.CompID = Compositions.CompID AND o.RecID <> ?)"),
              {m_id, m_id});
}

void CMIT::DeleteSharedListItem(qint16 kind, QStringList &files)
{
    const QVariantList id{m_id};
    switch (kind) {
    case ItemKind::Genre:
        m_cn.exec(QStringLiteral("DELETE FROM Genres WHERE GenreID = ?"), id);
        m_cn.exec(QStringLiteral("UPDATE Compositions SET GenreID = 0 WHERE GenreID = ?"), id);
        break;
    case ItemKind::Label:
        files << fileIn(m_folders.labels, QStringLiteral("Labels"), m_id);
        m_cn.exec(QStringLiteral("DELETE FROM Labels WHERE LabelID = ?"), id);
        m_cn.exec(QStringLiteral("UPDATE Rec SET LabelID = 0 WHERE LabelID = ?"), id);
        break;
    case ItemKind::Source:
        m_cn.exec(QStringLiteral("DELETE FROM Sources WHERE SourceID = ?"), id);
        m_cn.exec(QStringLiteral("UPDATE Rec SET SourceID = 0 WHERE SourceID = ?"), id);
        break;
    case ItemKind::Support:
        m_cn.exec(QStringLiteral("DELETE FROM Supports WHERE SupportID = ?"), id);
        m_cn.exec(QStringLiteral("UPDATE Rec SET SupportID = 0 WHERE SupportID = ?"), id);
        break;
    default:
        break;
    }
}

void CMIT::EliminaItem(qint16 kind, qint32 id)
{
    m_id = id;
    if (!ItemKind::isValid(kind))
        return;
    m_kindCode = ItemKind::cardKind(kind);
    const QVariantList idParam{id};
    QStringList files;
    m_unsetFolders.clear();
    {
        Transaction tx(m_cn);
        switch (kind) {
        case ItemKind::Composer:
            DeleteAttachmentFiles(files);
            DeleteAttachmentRows();
            for (const char *table : {"CpsGenres", "MainWorks", "CpsSubCatJoin", "Catalogs"})
                m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE CpsID = ?").arg(QLatin1String(table)), idParam);
            DeleteComposerWorks(files);
            for (const char *table : {"Compositions", "CompOnRec", "CpsOnRec", "Cps"})
                m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE CpsID = ?").arg(QLatin1String(table)), idParam);
            break;
        case ItemKind::Performer:
            DeleteAttachmentFiles(files);
            DeleteAttachmentRows();
            for (const char *table : {"PfrSubCatJoin", "PfrOnRec", "CompOnRecPfr", "Pfr"})
                m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE PfrID = ?").arg(QLatin1String(table)), idParam);
            break;
        case ItemKind::Recording:
            ClearInCollection();
            DeleteAttachmentFiles(files);
            DeleteAttachmentRows();
            m_cn.exec(QStringLiteral("DELETE FROM RecSubCatJoin WHERE RecID = ?"), idParam);
            m_cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID IN "
                                     "(SELECT CompOnRecID FROM CompOnRec WHERE RecID = ?)"),
                      idParam);
            for (const char *table : {"CompOnRec", "CpsOnRec", "PfrOnRec", "Rec", "Tracks", "DiscIds"})
                m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE RecID = ?").arg(QLatin1String(table)), idParam);
            break;
        case ItemKind::Custom:
            DeleteAttachmentFiles(files);
            DeleteAttachmentRows();
            m_cn.exec(QStringLiteral("DELETE FROM UserDefSubCatJoin WHERE UserDefID = ?"), idParam);
            m_cn.exec(QStringLiteral("DELETE FROM Relations WHERE UserDefID = ?"), idParam);
            m_cn.exec(QStringLiteral("DELETE FROM UserDef WHERE UserDefID = ?"), idParam);
            break;
        default:
            DeleteSharedListItem(kind, files);
            break;
        }
        tx.commit();
    }
    // Files go only once their rows are gone for good; a missing file is no failure.
    // A file in another catalogue's data folder is that catalogue's.
    for (const QString &f : std::as_const(files))
        if (!f.isEmpty() && !DataFolderOwner::ownedByAnother(m_cn, QFileInfo(f).path()))
            QFile::remove(f);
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
    if (ItemKind::hasCard(kind))
        CloseOpenCard(CardKey(id, m_kindCode));
}

} // namespace vl
