/*
 * Reads and stores a work, its lookup names, its personages and its description through the
 * connection each caller passes in, keeping no state of its own. A description lives in two
 * places: a Cards row, whose id the work holds in Descr, and a file in the documents folder named
 * by that id. Adding one writes the file under another name, commits the rows and then gives the
 * file its final name; removing one deletes the rows before the file. Rewriting touches only the
 * file. Changes that span several statements run in one transaction.
 */
#include "works/workdata.h"

#include "core/clsdb.h"
#include "core/datafolderowner.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"
#include "platform/richtext/richtext.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <stdexcept>

namespace vl {

namespace {

// The query must select the id first and the name second; the list keeps the query's order.
QList<NamedId> namedIds(Connection &cn, const QString &sql, const QVariantList &params)
{
    QList<NamedId> out;
    Recordset rs = cn.query(sql, params);
    while (rs.next())
        out << NamedId{qint32(rs.integer(0)), rs.text(1)};
    return out;
}

// Cuts blanks at the end only; Trimmed uses it for the work's number, whose leading blanks are
// kept.
QString trimEnd(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The order must match the placeholders of both InsertWork and UpdateWork: a field added here has
// to be added at the same place in both statements.
QVariantList fieldValues(qint32 cpsId, const WorkFields &f, bool hasPersonages)
{
    return {f.title, f.subTitle, f.number, f.year, cpsId, f.genreId, f.mainWorkId, f.cpsGenreId, hasPersonages ? 1 : 0,
            f.keyId};
}

// A description file that could not be written, by its name and the system's reason.
std::runtime_error notWritten(const QString &file, const QString &reason)
{
    return std::runtime_error(QStringLiteral("The file %1 could not be written: %2")
                                  .arg(QDir::toNativeSeparators(file), reason)
                                  .toStdString());
}

} // namespace

// Gives nullopt when no work has the id. The descr field receives the id of the description's
// card, or 0 without one.
std::optional<WorkFields> WorkData::LoadWork(Connection &cn, qint32 workId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CompTitle, CompSubTitle, CompNbr, CompYear, GenreID, MainWorkID, "
                                           "CpsGenreID, Descr, KeyID FROM Compositions WHERE CompID = ?"),
                            {workId});
    if (!rs.next())
        return std::nullopt;
    WorkFields f;
    f.title = rs.text(0);
    f.subTitle = rs.text(1);
    f.number = rs.text(2);
    f.year = rs.text(3);
    f.genreId = qint32(rs.integer(4));
    f.mainWorkId = qint32(rs.integer(5));
    f.cpsGenreId = qint32(rs.integer(6));
    f.descr = qint32(rs.integer(7));
    f.keyId = qint32(rs.integer(8));
    return f;
}

// Joins the three columns as "first last  (third)", and gives an empty string for an unknown
// composer. The trim removes the blank left in front when the first name is empty.
QString WorkData::ComposerHeader(Connection &cn, qint32 cpsId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CpsFname, CpsLname, CpsY FROM Cps WHERE CpsID = ?"), {cpsId});
    if (!rs.next())
        return {};
    return QString(rs.text(0) + QLatin1Char(' ') + rs.text(1) + QStringLiteral("  (") + rs.text(2) + QLatin1Char(')'))
        .trimmed();
}

QList<NamedId> WorkData::MainWorks(Connection &cn, qint32 cpsId)
{
    return namedIds(
        cn, QStringLiteral("SELECT MainWorkID, MainWorkName FROM MainWorks WHERE CpsID = ? ORDER BY MainWorkName"),
        {cpsId});
}

QList<NamedId> WorkData::CatalogGenres(Connection &cn, qint32 cpsId)
{
    return namedIds(
        cn, QStringLiteral("SELECT CpsGenreID, CpsGenreName FROM CpsGenres WHERE CpsID = ? ORDER BY CpsGenreName"),
        {cpsId});
}

WorkFields WorkData::Trimmed(const WorkFields &typed)
{
    WorkFields f = typed;
    f.title = typed.title.trimmed();
    f.subTitle = typed.subTitle.trimmed();
    f.number = trimEnd(typed.number);
    f.year = typed.year.trimmed();
    return f;
}

bool WorkData::HasTitle(const QString &title)
{
    return !title.trimmed().isEmpty();
}

// A new work starts without a description and outside the collection, so Descr and InCollection
// are written as 0 whatever fields.descr holds.
qint32 WorkData::InsertWork(Connection &cn, qint32 cpsId, const WorkFields &fields, bool hasPersonages)
{
    cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, GenreID, "
                           "MainWorkID, CpsGenreID, Pers, KeyID, Descr, InCollection) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            fieldValues(cpsId, fields, hasPersonages));
    return qint32(cn.lastInsertId());
}

// False means that no row has this id, for instance because the work was deleted meanwhile. Descr
// and InCollection are not among the columns written, so saving the fields leaves both as they
// were.
bool WorkData::UpdateWork(Connection &cn, qint32 workId, qint32 cpsId, const WorkFields &fields, bool hasPersonages)
{
    QVariantList p = fieldValues(cpsId, fields, hasPersonages);
    // The id goes last, for the placeholder in the WHERE clause.
    p << workId;
    return cn.exec(QStringLiteral("UPDATE Compositions SET CompTitle = ?, CompSubTitle = ?, CompNbr = ?, CompYear = ?, "
                                  "CpsID = ?, GenreID = ?, MainWorkID = ?, CpsGenreID = ?, Pers = ?, KeyID = ? "
                                  "WHERE CompID = ?"),
                   p)
         > 0;
}

qint32 WorkData::AddMainWork(Connection &cn, qint32 cpsId, const QString &name)
{
    cn.exec(QStringLiteral("INSERT INTO MainWorks (MainWorkName, CpsID) VALUES (?, ?)"), {name, cpsId});
    return qint32(cn.lastInsertId());
}

qint32 WorkData::AddCatalogGenre(Connection &cn, qint32 cpsId, const QString &name)
{
    cn.exec(QStringLiteral("INSERT INTO CpsGenres (CpsGenreName, CpsID) VALUES (?, ?)"), {name, cpsId});
    return qint32(cn.lastInsertId());
}

// The name is the bare card number without an extension: card 57 is the file "57" in the documents
// folder.
QString WorkData::DescriptionFile(const QString &documentsFolder, qint32 cardId)
{
    return QDir(documentsFolder).filePath(QString::number(cardId));
}

// Returns the new card's id, or throws with the rows and the file taken back. The caller gets the
// id only once the file stands under its final name.
qint32 WorkData::AddDescription(Connection &cn, const QString &documentsFolder, qint32 workId, const QString &workTitle,
                                const QTextDocument &text)
{
    // Stays empty until a held file exists, which tells the handler below whether there is one to
    // delete.
    QString file;
    qint32 cardId = 0;
    QString why;
    if (!DataFolderOwner::mayWrite(cn, documentsFolder, &why))
        throw std::runtime_error(why.toStdString());
    try {
        Transaction tx(cn);
        clsDb widths(cn);
        widths.TableName = QStringLiteral("Cards");
        widths.FieldName = QStringLiteral("CardTitle");
        cn.exec(
            QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) VALUES (?, ?, 'Comp', 1)"),
            {widths.LeftTrim(workTitle), workId});
        // The file is named by this id, so the row has to be inserted before the file can be given
        // its place.
        cardId = qint32(cn.lastInsertId());
        // No row updated means that the work is gone; throwing here leaves the transaction
        // uncommitted, so the card is not kept either.
        if (cn.exec(QStringLiteral("UPDATE Compositions SET Descr = ? WHERE CompID = ?"), {cardId, workId}) == 0)
            throw std::runtime_error("The work is no longer in the catalogue.");
        // A file of that name is another catalogue's: it stays, and nothing is added.
        const QString temp = DataFolderOwner::newFileIn(cn, documentsFolder);
        QString reason;
        if (!RichText::saveFile(temp, text, nullptr, &reason)) {
            RemoveFile(temp);
            throw notWritten(DescriptionFile(documentsFolder, cardId), reason);
        }
        // Until this succeeds the text is only in the temporary file, which each failing branch
        // removes itself.
        if (!DataFolderOwner::holdNewFile(cn, temp, DescriptionFile(documentsFolder, cardId), &why)) {
            RemoveFile(temp);
            throw std::runtime_error(why.toStdString());
        }
        // From here on a failure, that of the commit included, has to remove the held file.
        file = DataFolderOwner::heldName(cn, DescriptionFile(documentsFolder, cardId));
        tx.commit();
    } catch (...) {
        // The file must not outlive the row that would have named it.
        if (!file.isEmpty())
            KillFile(file);
        throw;
    }
    if (!DataFolderOwner::placeHeldFile(cn, DescriptionFile(documentsFolder, cardId), &why)) {
        // Its number was taken meanwhile: the row goes again, and the file with it once the row is gone.
        Transaction tx(cn);
        // The second condition clears Descr only while it still names this card, so a description
        // given to the work meanwhile keeps its link.
        cn.exec(QStringLiteral("UPDATE Compositions SET Descr = 0 WHERE CompID = ? AND Descr = ?"), {workId, cardId});
        cn.exec(QStringLiteral("DELETE FROM Cards WHERE CardID = ?"), {cardId});
        tx.commit();
        KillFile(file);
        throw std::runtime_error(why.toStdString());
    }
    return cardId;
}

// The card keeps its id and the file its name, so no row changes. The old text stays in place
// until the new one is completely written, and a failed save leaves it as it was.
void WorkData::RewriteDescription(Connection &cn, const QString &documentsFolder, qint32 cardId,
                                  const QTextDocument &text)
{
    QString why;
    if (!DataFolderOwner::mayWrite(cn, documentsFolder, &why))
        throw std::runtime_error(why.toStdString());
    // Written beside it, then put in place of the entry itself: a link there is replaced, never written through to
    // a file elsewhere.
    const QString file = DescriptionFile(documentsFolder, cardId);
    const QString temp = DataFolderOwner::temporaryBeside(file);
    QString reason;
    if (!RichText::saveFile(temp, text, nullptr, &reason)) {
        RemoveFile(temp);
        // The message names the description's own file, not the temporary one.
        throw notWritten(file, reason);
    }
    if (const FileCommit placed = PlaceOver(temp, file); !placed.inPlace()) {
        RemoveFile(temp);
        throw notWritten(file, placed.why);
    }
}

void WorkData::RemoveDescription(Connection &cn, const QString &documentsFolder, qint32 workId, qint32 cardId)
{
    {
        // The rows go first: if a statement throws, the file is still there for the row that names
        // it. A stop between the two steps leaves a file without a row, not a row without its
        // file.
        Transaction tx(cn);
        cn.exec(QStringLiteral("DELETE FROM Cards WHERE CardID = ?"), {cardId});
        cn.exec(QStringLiteral("UPDATE Compositions SET Descr = 0 WHERE CompID = ?"), {workId});
        tx.commit();
    }
    // In a folder that is not this catalogue's own, the same number may name another catalogue's
    // file, so only the rows are removed.
    if (DataFolderOwner::isOwn(cn, documentsFolder))
        KillFile(DescriptionFile(documentsFolder, cardId));
}

QList<NamedId> WorkData::LoadPersonages(Connection &cn, qint32 workId)
{
    // The id settles the order of equal names, so they come back in the same order each time.
    return namedIds(cn,
                    QStringLiteral("SELECT PersonageID, PersonageName FROM Personages WHERE CompID = ? "
                                   "ORDER BY PersonageName, PersonageID"),
                    {workId});
}

bool WorkData::PersonagesChanged(const QList<NamedId> &stored, const QList<NamedId> &listed)
{
    if (stored.size() != listed.size())
        return true;
    // Both lists are compared as sorted pairs of id and trimmed name, so neither order nor outer
    // blanks count as a change: (1, Anna), (2, Max) equals (2, "Max "), (1, Anna).
    auto pairs = [](const QList<NamedId> &l) {
        QList<std::pair<qint32, QString>> p;
        for (const NamedId &n : l)
            p.append({n.id, n.name.trimmed()});
        std::sort(p.begin(), p.end());
        return p;
    };
    return pairs(stored) != pairs(listed);
}

// Makes the stored personages match the list: rows missing from it are deleted, renamed ones
// updated and new ones inserted. With 1 and 2 stored, and 2 renamed plus an item of id 0 listed, 1
// is deleted, 2 updated and the last inserted.
void WorkData::SavePersonages(Connection &cn, qint32 workId, const QList<NamedId> &listed)
{
    clsDb widths(cn);
    widths.TableName = QStringLiteral("Personages");
    widths.FieldName = QStringLiteral("PersonageName");
    Transaction tx(cn);
    QHash<qint32, QString> kept;
    // Ids of 0 or less mark new items and are left for the insert pass. When an id is listed
    // twice, the first name counts.
    for (const NamedId &n : listed)
        if (n.id > 0 && !kept.contains(n.id))
            kept.insert(n.id, widths.LeftTrim(n.name));
    const QList<NamedId> stored = LoadPersonages(cn, workId);
    for (const NamedId &s : stored) {
        const auto it = kept.constFind(s.id);
        if (it == kept.constEnd())
            cn.exec(QStringLiteral("DELETE FROM Personages WHERE PersonageID = ?"), {s.id});
        else if (*it != s.name)
            cn.exec(QStringLiteral("UPDATE Personages SET PersonageName = ? WHERE PersonageID = ?"), {*it, s.id});
    }
    for (const NamedId &n : listed) {
        // An item whose positive id is no longer stored is inserted as a new row and gets a new
        // id, so a personage deleted meanwhile is not lost from the list.
        const bool storedRow =
            n.id > 0 && std::any_of(stored.begin(), stored.end(), [&](const NamedId &s) { return s.id == n.id; });
        if (!storedRow)
            cn.exec(QStringLiteral("INSERT INTO Personages (PersonageName, CompID) VALUES (?, ?)"),
                    {widths.LeftTrim(n.name), workId});
    }
    // The flag is worked out from the rows just written, inside the same transaction, so it
    // replaces the value that InsertWork or UpdateWork was given: 1 with at least one personage, 0
    // with none.
    cn.exec(QStringLiteral("UPDATE Compositions SET Pers = EXISTS (SELECT 1 FROM Personages WHERE CompID = ?) "
                           "WHERE CompID = ?"),
            {workId, workId});
    tx.commit();
}

} // namespace vl
