/*
 * Keeps the rows of an attachment table in step with the files named by their ids. New content
 * goes to a temporary file first, then the row changes in a transaction, and the content takes its
 * final name only after the commit. Removal runs the other way: the row's deletion is committed
 * before the file goes. Table and column names come from Columns and are put into the SQL text,
 * while values are bound as parameters.
 */
#include "attachments/attachmentfiles.h"

#include "core/datafolderowner.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace vl {

namespace {

// Lets callers pass a null error when they do not want the reason.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString cannotWrite(const QString &file, const QString &why)
{
    return QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(file), why);
}

} // namespace

// Only a reference to the connection is kept, so the connection must outlive this object.
OwnedFileTable::OwnedFileTable(Connection &cn, const QString &folder, Columns columns)
    : m_cn(cn), m_folder(folder), m_c(std::move(columns))
{}

// A DbError passes through to the caller here, unlike in the methods that change rows.
std::vector<ImageDocRow> OwnedFileTable::rows(qint32 ownerId, const QString &kind) const
{
    std::vector<ImageDocRow> out;
    Recordset rs = m_cn.query(QStringLiteral("SELECT %1, %2, OrderNbr FROM %3 WHERE RelatedID = ? AND RelatedCat = ? "
                                             "ORDER BY OrderNbr")
                                  .arg(m_c.idCol, m_c.titleCol, m_c.table),
                              {ownerId, kind});
    while (rs.next())
        out.push_back({rs.value(0).toLongLong(), rs.value(1).toString(), rs.value(2).toLongLong()});
    return out;
}

QString OwnedFileTable::fileOf(qint64 id) const
{
    return m_folder + QLatin1Char('/') + QString::number(id);
}

// Control characters turn into blanks before the trim, so a line break at the end goes as well:
// "\tFront\n" is stored as "Front". Trimming comes before the cut so that leading blanks do not
// use up the length. A titleLength of 0 means no cut.
QString OwnedFileTable::storedTitle(const QString &title) const
{
    QString t = title;
    for (QChar &c : t)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    t = t.trimmed();
    if (m_c.titleLength > 0)
        t.truncate(m_c.titleLength);
    return t;
}

bool OwnedFileTable::folderReady(QString *error) const
{
    return DataFolderOwner::mayWrite(m_cn, m_folder, error);
}

// An empty result is the failure signal that add and replace test for; whatever the writer left
// behind is removed first, and its reason stays in why.
QString OwnedFileTable::writeTemporary(const Writer &write, QString *why) const
{
    QString temp = DataFolderOwner::newFileIn(m_cn, m_folder);
    if (!write(temp, why)) {
        RemoveFile(temp);
        return {};
    }
    return temp;
}

// The file's name depends on the id, which exists only after the insert. So the content is written
// under a temporary name, held for that id inside the transaction, and given its final name once
// the row is committed. The steps before the commit can fail without leaving a committed row;
// after it, the row has to be deleted again.
std::optional<ImageDocRow> OwnedFileTable::add(qint32 ownerId, const QString &kind, const QString &title,
                                               const Writer &write, QString *error)
{
    if (!folderReady(error))
        return std::nullopt;
    QString why;
    const QString temp = writeTemporary(write, &why);
    if (temp.isEmpty()) {
        // The file has no name of its own yet; the temporary one is the program's.
        setError(error, QStringLiteral("The new file could not be written in the folder %1: %2")
                            .arg(QDir::toNativeSeparators(m_folder), why));
        return std::nullopt;
    }
    // Stays 0 until the insert has given an id, which tells the handler below whether there can be
    // a held file to remove.
    qint64 id = 0;
    ImageDocRow added;
    try {
        Transaction tx(m_cn);
        // COALESCE turns the missing maximum of an owner without rows into 0, so the first row
        // gets 1; after a highest number of 7 the next gets 8.
        const qint64 n = m_cn.scalar(QStringLiteral("SELECT COALESCE(MAX(OrderNbr), 0) FROM %1 "
                                                    "WHERE RelatedID = ? AND RelatedCat = ?")
                                         .arg(m_c.table),
                                     {ownerId, kind})
                             .toLongLong()
                       + 1;
        const QString stored = storedTitle(title);
        m_cn.exec(QStringLiteral("INSERT INTO %1 (%2, RelatedID, RelatedCat, OrderNbr) VALUES (?, ?, ?, ?)")
                      .arg(m_c.table, m_c.titleCol),
                  {stored, ownerId, kind, n});
        id = m_cn.lastInsertId();
        // A file of that name is another catalogue's: it stays, and nothing is added.
        if (!DataFolderOwner::holdNewFile(m_cn, temp, fileOf(id), error)) {
            RemoveFile(temp);
            return std::nullopt;
        }
        added = ImageDocRow{id, stored, n};
        tx.commit();
    } catch (const DbError &e) {
        setError(error, QStringLiteral("Database error #%1").arg(e.code()));
        // The exception may come before or after the file was held, so both names are cleared.
        RemoveFile(temp);
        if (id != 0)
            RemoveFile(DataFolderOwner::heldName(m_cn, fileOf(id)));
        return std::nullopt;
    }
    if (DataFolderOwner::placeHeldFile(m_cn, fileOf(id), error))
        return added;
    // Its number was taken meanwhile: the row goes again, and the file with it once the row is gone.
    try {
        // The row goes first: if its deletion fails, the held file must still be there for it.
        m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_c.table, m_c.idCol), {id});
        RemoveFile(DataFolderOwner::heldName(m_cn, fileOf(id)));
    } catch (const DbError &) {
        // The row stays with its file held: the next start gives the file its name.
    }
    return std::nullopt;
}

// The title is committed before the file is put in place, so a failed placement has to be made
// good by writing the old title back in a second update.
bool OwnedFileTable::replace(qint64 id, const std::optional<QString> &title, const Writer &write, QString *error)
{
    if (!folderReady(error))
        return false;
    QString why;
    const QString temp = writeTemporary(write, &why);
    if (temp.isEmpty()) {
        setError(error, cannotWrite(fileOf(id), why));
        return false;
    }
    QString oldTitle;
    try {
        Transaction tx(m_cn);
        // Read even when no new title is given, since it also shows that the row still exists;
        // without that, a file could be placed for a row already removed.
        Recordset rs =
            m_cn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_c.titleCol, m_c.table, m_c.idCol), {id});
        if (!rs.next()) {
            setError(error, QStringLiteral("The row was removed meanwhile."));
            RemoveFile(temp);
            return false;
        }
        oldTitle = rs.value(0).toString();
        // Lets go of the result set before the update and the commit.
        rs = Recordset();
        if (title)
            m_cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_c.table, m_c.titleCol, m_c.idCol),
                      {storedTitle(*title), id});
        tx.commit();
    } catch (const DbError &e) {
        setError(error, QStringLiteral("Database error #%1").arg(e.code()));
        RemoveFile(temp);
        return false;
    }
    // In place with its folder unflushed is in place: the row names it.
    const FileCommit placed = PlaceOver(temp, fileOf(id));
    if (placed.inPlace())
        return true;
    setError(error, cannotWrite(fileOf(id), placed.why));
    RemoveFile(temp);
    // Without a new title the row was not changed, so there is nothing to take back.
    if (title) {
        try {
            m_cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_c.table, m_c.titleCol, m_c.idCol),
                      {oldTitle, id});
        } catch (const DbError &) {
            // The picture stays; only its new title could not be taken back.
        }
    }
    return false;
}

bool OwnedFileTable::rename(qint64 id, const QString &title, QString *error)
{
    try {
        m_cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_c.table, m_c.titleCol, m_c.idCol),
                  {storedTitle(title), id});
        return true;
    } catch (const DbError &e) {
        setError(error, QStringLiteral("Database error #%1").arg(e.code()));
        return false;
    }
}

// The file is deleted only after the commit, so a failed deletion of the row leaves its file in
// place. Once the row is gone the result is true, whatever becomes of the file.
bool OwnedFileTable::remove(qint64 id, QString *error)
{
    try {
        Transaction tx(m_cn);
        m_cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_c.table, m_c.idCol), {id});
        tx.commit();
    } catch (const DbError &e) {
        setError(error, QStringLiteral("Database error #%1").arg(e.code()));
        return false;
    }
    // A file that is already gone is no failure; one in a folder this catalogue does not own is not its own.
    if (DataFolderOwner::isOwn(m_cn, m_folder))
        RemoveFile(fileOf(id));
    return true;
}

// Numbers follow the position in ids: 9, 4, 6 get 1, 2, 3. An id of another owner still uses up
// its position, which leaves a gap, and rows not listed keep their old number.
bool OwnedFileTable::sort(qint32 ownerId, const QString &kind, const QList<qint64> &ids, QString *error)
{
    try {
        Transaction tx(m_cn);
        for (int i = 0; i < ids.size(); ++i)
            m_cn.exec(QStringLiteral("UPDATE %1 SET OrderNbr = ? WHERE %2 = ? AND RelatedID = ? AND RelatedCat = ?")
                          .arg(m_c.table, m_c.idCol),
                      {i + 1, ids[i], ownerId, kind});
        tx.commit();
        return true;
    } catch (const DbError &e) {
        setError(error, QStringLiteral("Database error #%1").arg(e.code()));
        return false;
    }
}

} // namespace vl
