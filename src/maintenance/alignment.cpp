#include "maintenance/alignment.h"

#include "core/settingsrecords.h"
#include "maintenance/datafiles.h"
#include "platform/connection.h"
#include "platform/filefolders.h"
#include "platform/recordset.h"
#include "platform/regularfile.h"
#include "platform/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <array>

namespace vl::Align {

namespace {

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
    return ListFolderFiles(QDir::fromNativeSeparators(folder)).value_or(QStringList());
}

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
    Transaction tx(cn);
    for (qint64 id : ids) {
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

bool copyFile(const QString &folder, const QString &name, const QString &destFolder, const QString &extension,
              QString *error)
{
    if (!IsPlainFileName(name)) {
        if (error)
            *error = QStringLiteral("Not a file name of the folder");
        return false;
    }
    const QString src = QDir(QDir::fromNativeSeparators(folder)).filePath(name);
    const QString dst = QDir(QDir::fromNativeSeparators(destFolder)).filePath(name + extension);
    if (QFileInfo::exists(dst) || QFileInfo(dst).isSymLink()) {
        QFile old(dst);
        if (!old.remove()) {
            if (error)
                *error = old.errorString();
            return false;
        }
    }
    // A FIFO would block the copy for ever, a device fill the disk.
    if (!RegularFile::isRegular(src)) {
        if (error)
            *error = QStringLiteral("Not a regular file");
        return false;
    }
    QFile f(src);
    if (f.copy(dst))
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace vl::Align
