/*
 * Finds attachment records without a file and files without a record, deletes such records and
 * copies such files out of a data folder. The link between the two is the file name, which is the
 * record's id in decimal with no extension. The lists from loadRecords and from listFolder or
 * loadFiles feed orphanRecords and orphanFiles, whose results suit removeRecords and copyFile. The
 * table in kinds() supplies the table, field and folder names for each kind.
 */
#include "maintenance/alignment.h"

#include "core/datafolderowner.h"
#include "core/settingsrecords.h"
#include "maintenance/datafiles.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::Align {

namespace {

// info() indexes this table with the value of the kind, so the rows must keep the order of
// AttachmentKind.
const std::array<AttachmentKindInfo, 3> &kinds()
{
    static const std::array<AttachmentKindInfo, 3> k = {{
        {QStringLiteral("Images"), QStringLiteral("Images"), QStringLiteral("Images"), QStringLiteral("ImageID"),
         QStringLiteral("ImageTitle"), QStringLiteral("Images"), QStringLiteral("Images"), QStringLiteral(".bmp"),
         ImagesFolderName()},
        {QStringLiteral("Documents"), QStringLiteral("Doc"), QStringLiteral("Cards"), QStringLiteral("CardID"),
         QStringLiteral("CardTitle"), QStringLiteral("Documents"), QStringLiteral("Doc"), QStringLiteral(".txt"),
         DocsFolderName()},
        {QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral("Labels"), QStringLiteral("LabelID"),
         QStringLiteral("LabelName"), QStringLiteral("Labels"), QStringLiteral("Label"), QStringLiteral(".bmp"),
         LabelsFolderName()},
    }};
    return k;
}

} // namespace

const AttachmentKindInfo &info(AttachmentKind kind)
{
    return kinds().at(size_t(kind));
}

QString folderOf(AttachmentKind kind, const DataFoldersRec &folders)
{
    switch (kind) {
    case AttachmentKind::Images:
        return folders.Images;
    case AttachmentKind::Documents:
        return folders.Documents;
    case AttachmentKind::Labels:
        return folders.Labels;
    }
    return {};
}

QList<Record> loadRecords(Connection &cn, AttachmentKind kind)
{
    const AttachmentKindInfo &k = info(kind);
    // Names from the fixed table above, never from input.
    Recordset rs = cn.query(QStringLiteral("SELECT %1, %2 FROM %3").arg(k.idField, k.titleField, k.table));
    QList<Record> out;
    while (rs.next())
        out.append(Record{rs.integer(0), rs.text(1)});
    return out;
}

QStringList loadFiles(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return {};
    // The reason for an empty list is lost here; listFolder returns it as text.
    return ListFolderFiles(QDir::fromNativeSeparators(folder)).names;
}

// An empty list with a reason must not be taken for an empty folder: orphanRecords would then
// report the records of a folder that is merely missing or unreadable.
Listing listFolder(Connection &cn, const QString &folder)
{
    const QString path = QDir::fromNativeSeparators(folder.trimmed());
    FolderFiles listed = ListFolderFiles(path);
    if (listed.look.state == FolderLook::State::Missing)
        return {{}, QStringLiteral("is missing")};
    if (!listed.look.readable())
        return {{}, QStringLiteral("cannot be read: ") + listed.look.reason()};
    const DataFolderOwner::Look look = DataFolderOwner::look(cn, path);
    // Reading the folder is not enough: with these standings its names are withheld, and the
    // phrase says why.
    switch (look.standing) {
    case DataFolderOwner::Standing::Missing:
    case DataFolderOwner::Standing::NotReadable:
    case DataFolderOwner::Standing::SharedPlace:
    case DataFolderOwner::Standing::OtherName:
        return {{}, DataFolderOwner::phrase(look)};
    default:
        return {std::move(listed.names), {}};
    }
}

// A label that a recording still uses is kept even without a file. With label records 3, 5 and 8,
// a file "3" and a recording using label 5, only 8 is returned. For the other kinds the used set
// stays empty and the file alone decides.
QList<Record> orphanRecords(Connection &cn, AttachmentKind kind, const QList<Record> &records, const QStringList &files)
{
    const QSet<QString> names(files.cbegin(), files.cend());
    QSet<qint64> used;
    if (kind == AttachmentKind::Labels) {
        Recordset rs = cn.query(QStringLiteral("SELECT DISTINCT LabelID FROM Rec WHERE LabelID <> 0"));
        while (rs.next())
            used.insert(rs.integer(0));
    }
    QList<Record> out;
    for (const Record &r : records)
        if (!names.contains(QString::number(r.id)) && !used.contains(r.id))
            out.append(r);
    return out;
}

// Names are compared as exact text: with a record 12, the file "12" belongs to it, while "012" and
// "12.bmp" are orphans.
QStringList orphanFiles(const QStringList &files, const QList<Record> &records)
{
    QSet<QString> ids;
    ids.reserve(records.size());
    for (const Record &r : records)
        ids.insert(QString::number(r.id));
    QStringList out;
    for (const QString &f : files)
        if (!ids.contains(f))
            out << f;
    return out;
}

void removeRecords(Connection &cn, AttachmentKind kind, const QList<qint64> &ids)
{
    const AttachmentKindInfo &k = info(kind);
    const QString del = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(k.table, k.idField);
    // One transaction for the whole list: nothing is committed until the last id is done.
    Transaction tx(cn);
    for (qint64 id : ids) {
        // Compositions point at their card through Descr; it is set to 0 first, so none is left
        // with the id of a deleted card.
        if (kind == AttachmentKind::Documents)
            cn.exec(QStringLiteral("UPDATE Compositions SET Descr = 0 WHERE Descr = ?"), {id});
        cn.exec(del, {id});
    }
    tx.commit();
}

QString folderRefusal(AttachmentKind kind, const QString &folder)
{
    const AttachmentKindInfo &k = info(kind);
    if (!IsNamedDataFolder(folder, k.folderName))
        return QStringLiteral("The %1 folder must be an existing folder named \"%2\".").arg(k.kindName, k.folderName);
    return {};
}

// Returns true only when the copy is in place and on the disk. Otherwise error and errorNumber are
// filled where given, with number 0 for a name or file type refused here. A copy that is in place
// but not confirmed on the disk also returns false, with unflushed filled, so the source must not
// be deleted on it.
bool copyFile(const QString &folder, const QString &name, const QString &destFolder, const QString &extension,
              QString *error, int *errorNumber, QString *unflushed)
{
    const auto failed = [error, errorNumber](const QString &why, int number) {
        if (error)
            *error = why;
        if (errorNumber)
            *errorNumber = number;
        return false;
    };
    // The name is joined to both folders, so one with a path in it would lead out of them.
    if (!IsPlainFileName(name))
        return failed(QStringLiteral("Not a file name of the folder"), 0);
    const QString src = QDir(QDir::fromNativeSeparators(folder)).filePath(name);
    // A stored file "12" with the extension ".bmp" arrives as "12.bmp".
    const QString dst = QDir(QDir::fromNativeSeparators(destFolder)).filePath(name + extension);
    // A FIFO would block the copy for ever, a device fill the disk.
    if (!RegularFile::isRegular(src))
        return failed(QStringLiteral("Not a regular file"), 0);
    // The chosen folder is reached as a save reaches its folder.
    if (const int refused = MayWriteIn(QDir::fromNativeSeparators(destFolder)); refused != 0)
        return failed(qt_error_string(refused), refused);
    const int in = ::open(QFile::encodeName(src).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st
    {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        // Saved before close(), which may change errno.
        const int number = errno;
        if (in >= 0)
            ::close(in);
        return failed(qt_error_string(number), number);
    }
    // Written whole under a name of its own in the chosen folder and put in place of a file there (the person's
    // own, perhaps) only once it is on the disk: a failed copy keeps that file.
    const QString temp = DataFolderOwner::temporaryBeside(dst);
    const QByteArray tempName = QFile::encodeName(temp);
    // O_EXCL makes the open fail if the name is taken, so the temporary is this call's own; 0600
    // keeps it private to the user while it is being written.
    const int out = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int number = out < 0 ? errno : CopyDescriptor(in, out, 1 << 20);
    ::close(in);
    if (number != 0) {
        // Only a temporary that this call created is removed.
        if (out >= 0) {
            ::close(out);
            RemoveFile(temp);
        }
        return failed(qt_error_string(number), number);
    }
    // The copy takes the source's mode where it is new, as a copy does; a file it replaces keeps its own.
    const FileCommit copied = CommitWrittenFile(out, temp, dst, st.st_mode & 0777);
    // Its orphan is deleted next: the copy must be on the disk first.
    if (!copied.done()) {
        if (copied.inPlace() && unflushed)
            *unflushed = copied.unflushedWords(dst);
        return failed(copied.why, copied.systemError);
    }
    return true;
}

} // namespace vl::Align
