/*
 * Reads composers' works and personages into plain row lists and carries out the adding, editing
 * and deleting of works. The lists come straight from the database, and a failed read ends in a
 * shorter or empty list instead of an exception. Adding and editing are handed to the installed
 * work editor, whose result decides what is returned and whether an open window is refreshed. Both
 * delete commands ask first and then meet in DeleteWorks, which removes rows in a transaction,
 * then files, then windows.
 */
#include "works/cwks.h"

#include "core/cardkeys.h"
#include "core/datafolderowner.h"
#include "core/iwindowregistry.h"
#include "core/shareddata.h"
#include "core/windowrefresh.h"
#include "items/iitemeditors.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/filefolders.h"
#include "works/iworkeditors.h"

#include <QCoreApplication>
#include <QDir>

namespace vl {

namespace {

// The caption of a works list's number column: the composer's catalogue acronym; when it cannot be read,
// "Opus" and false, and the list stays empty.
bool readNumberHeader(Connection &cn, qint32 cpsId, QString &header)
{
    try {
        header = GetCatAcr(cn, cpsId);
        return true;
    } catch (const std::exception &) {
        header = QStringLiteral("Opus");
        return false;
    }
}

} // namespace

CWKS::CWKS(Connection &cn, QString documentsFolder) : m_cn(cn), m_documents(std::move(documentsFolder)) {}

QString CWKS::ElencoSql()
{
    // The text still holds %1 for the sort direction, twice; a single arg() call fills both, so
    // DESC turns number and title round together. The LEFT JOINs keep works that have no main work
    // or genre.
    return QStringLiteral(
        "SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompSubTitle, Compositions.CompNbr, "
        "Compositions.CompYear, Compositions.InCollection, Compositions.Descr, MainWorks.MainWorkName, "
        "CpsGenres.CpsGenreName FROM Compositions "
        "LEFT JOIN MainWorks ON MainWorks.MainWorkID = Compositions.MainWorkID "
        "LEFT JOIN CpsGenres ON CpsGenres.CpsGenreID = Compositions.CpsGenreID "
        "WHERE Compositions.CpsID = ? ORDER BY Compositions.CompNbr %1, Compositions.CompTitle %1");
}

WorkList CWKS::ElencoInLvC(qint32 cpsId, bool descending)
{
    WorkList list;
    if (!readNumberHeader(m_cn, cpsId, list.numberHeader))
        return list;
    try {
        Recordset rs =
            m_cn.query(ElencoSql().arg(descending ? QStringLiteral("DESC") : QStringLiteral("ASC")), {cpsId});
        while (rs.next()) {
            WorkRow r;
            // The column numbers follow the SELECT order in ElencoSql, 0 for CompID to 8 for
            // CpsGenreName; a column added in the middle there shifts those after it here.
            r.id = qint32(rs.integer(0));
            r.title = rs.text(1);
            r.subTitle = rs.text(2);
            r.number = rs.text(3);
            r.year = rs.text(4);
            r.inCollection = rs.boolean(5);
            // Only whether Descr is above 0 is kept: 0 gives false, 57 gives true.
            r.hasDescription = rs.integer(6) > 0;
            r.mainWork = rs.text(7);
            r.cpsGenre = rs.text(8);
            list.rows << r;
        }
    } catch (const std::exception &) {
        // The rows read so far stay, as the list shows what it got.
    }
    return list;
}

ShortWorkList CWKS::ElencoInLvS(qint32 cpsId, bool descending)
{
    ShortWorkList list;
    list.titleHeader = QStringLiteral("Title");
    if (!readNumberHeader(m_cn, cpsId, list.numberHeader))
        return list;
    try {
        const QString order = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
        Recordset rs = m_cn.query(QStringLiteral("SELECT CompID, CompTitle, CompNbr FROM Compositions WHERE CpsID = ? "
                                                 "ORDER BY CompNbr %1, CompTitle %1")
                                      .arg(order),
                                  {cpsId});
        while (rs.next())
            list.rows.append({qint32(rs.integer(0)), rs.text(1), rs.text(2)});
    } catch (const std::exception &) {
        // The rows read so far stay, as the list shows what it got.
    }
    // The count is of the rows actually read, so 12 rows give "Title (12)" even when the query
    // broke off after them.
    if (!list.rows.isEmpty())
        list.titleHeader = QStringLiteral("Title (%1)").arg(list.rows.size());
    return list;
}

WorkPersonageList CWKS::PersInLv(qint32 workId)
{
    WorkPersonageList list;
    list.header = QStringLiteral("Personage");
    try {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PersonageID, PersonageName FROM Personages WHERE CompID = ? "
                                                 "ORDER BY PersonageName"),
                                  {workId});
        while (rs.next())
            list.rows.append({qint32(rs.integer(0)), rs.text(1)});
    } catch (const std::exception &) {
        // The rows read so far stay.
    }
    return list;
}

qint32 CWKS::AggiungiWork(qint32 cpsId)
{
    // Work id 0 asks the editor for a new work; ModificaWork passes an existing id through the
    // same call.
    const WorkEditorResult r = workEditors().EditWork(cpsId, 0);
    return r.changed ? r.workId : 0;
}

bool CWKS::ModificaWork(qint32 cpsId, qint32 workId)
{
    const WorkEditorResult r = workEditors().EditWork(cpsId, workId);
    if (!r.changed)
        return false;
    RefreshOpenWorkWindow(workId);
    return true;
}

bool CWKS::EliminaWork(qint32 workId, const QString &title)
{
    MessageRequest q;
    q.title = QStringLiteral("Delete work");
    q.text = QStringLiteral("Do you want permanently delete: \r\n") + title + QStringLiteral(" ?");
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::OkCancel;
    // The second of the two buttons, Cancel, is the default, so a hasty Enter deletes nothing.
    q.defaultButton = 2;
    if (interactive().message(q) != MsgResult::Ok)
        return false;
    return DeleteWorks({workId});
}

bool CWKS::EliminaWorkBatch(const QList<qint32> &ids)
{
    if (ids.isEmpty())
        return false;
    MessageRequest q;
    q.title = QStringLiteral("Delete works");
    q.text = QString::number(ids.size()) + QStringLiteral(" works will be permanently deleted: \r\nConfirm?");
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::OkCancel;
    q.defaultButton = 2;
    if (interactive().message(q) != MsgResult::Ok)
        return false;
    return DeleteWorks(ids);
}

QStringList CWKS::DeleteWorkRows(Connection &cn, const QString &documentsFolder, const QList<qint32> &ids)
{
    QStringList files;
    // Files go only from a folder this catalogue owns.
    const bool ownFolder = DataFolderOwner::isOwn(cn, documentsFolder);
    for (qint32 id : ids) {
        const QVariantList w{id};
        // Performer links are found only through the work's CompOnRec rows, so they must go before
        // those; in the other order the subselect would find nothing and leave them behind.
        cn.exec(QStringLiteral("DELETE FROM CompOnRecPfr WHERE CompOnRecID IN "
                               "(SELECT CompOnRecID FROM CompOnRec WHERE CompID = ?)"),
                w);
        cn.exec(QStringLiteral("DELETE FROM CompOnRec WHERE CompID = ?"), w);
        cn.exec(QStringLiteral("DELETE FROM Compositions WHERE CompID = ?"), w);
        cn.exec(QStringLiteral("DELETE FROM Personages WHERE CompID = ?"), w);
        // Every description card of the work, not only the first: a stray second one would be left
        // owned by nothing.
        Recordset cards =
            cn.query(QStringLiteral("SELECT CardID FROM Cards WHERE RelatedID = ? AND RelatedCat = 'Comp'"), w);
        // The card ids must be read before the rows are deleted, as each id is also the file name:
        // card 57 gives the file 57 in the documents folder. In a folder that is not owned no file
        // is listed, yet the card rows still go.
        while (cards.next() && ownFolder)
            files << QDir(documentsFolder).filePath(QString::number(cards.integer(0)));
        cn.exec(QStringLiteral("DELETE FROM Cards WHERE RelatedID = ? AND RelatedCat = 'Comp'"), w);
    }
    return files;
}

bool CWKS::DeleteWorks(const QList<qint32> &ids)
{
    QStringList files;
    try {
        // An exception in here skips the commit, so no file or window has been touched when the
        // message appears and false is returned.
        Transaction tx(m_cn);
        files = DeleteWorkRows(m_cn, m_documents, ids);
        tx.commit();
    } catch (const std::exception &) {
        MessageRequest m;
        m.text = QStringLiteral("An unexpected error has occurred!");
        m.icon = MsgIcon::Critical;
        interactive().message(m);
        return false;
    }
    // A file that cannot be deleted is left in place; its rows are gone for good.
    for (const QString &f : std::as_const(files)) {
        // Runs after the commit because a rollback could not bring a deleted file back. Events are
        // let through after each file, so a long batch does not hold them up.
        KillFile(f);
        LetEventsRun();
    }
    CloseWorkWindows(ids);
    return true;
}

void CWKS::CloseWorkWindows(const QList<qint32> &ids)
{
    for (qint32 id : ids) {
        const QString tag = WorkKey(id);
        // Taken anew for each work, since the round before may have unloaded a window.
        const QList<IFormWindow *> windows = windowRegistry().loadedWindows();
        for (IFormWindow *w : windows) {
            if (w->formTag() == tag) {
                // The loop ends right after the unload, so the rest of this copy of the list,
                // which may be out of date by then, is not used.
                itemEditors().Unload(w);
                break;
            }
        }
    }
}

} // namespace vl
