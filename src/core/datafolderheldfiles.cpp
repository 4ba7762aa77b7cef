// The new files of a data folder: placed under their names without replacing, held for their rows until those are
// committed, and what a kill left of them settled at the start.
#include "core/datafolderowner.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"
#include "platform/files/renamenoreplace.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace vl {

namespace {

QString notPlaced(const QString &target, int error)
{
    if (error == EEXIST)
        return QStringLiteral("The file %1 is there already and was not replaced: another catalogue may use this data "
                              "folder.")
            .arg(QDir::toNativeSeparators(target));
    return QStringLiteral("The file %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QString DataFolderOwner::temporaryBeside(const QString &target)
{
    return NewFileBeside(target);
}

bool DataFolderOwner::placeNewFile(const QString &temporary, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    const int result = RenameNoReplace(AT_FDCWD, from.constData(), AT_FDCWD, to.constData());
    if (result == 0) {
        // The row naming the file is committed next: the name must survive a crash. A folder whose flush failed
        // still holds the file, which its row then names.
        FlushFolder(QFileInfo(target).absolutePath());
        ForgetNewFile(temporary);
        return true;
    }
    if (error)
        *error = notPlaced(target, result);
    return false;
}

namespace {

// What ends every name a catalogue holds its new files under: its own id, so that no other catalogue's is taken for
// it.
QString heldEnd(Connection &cn)
{
    return QLatin1Char('.') + QUuid::fromString(DataFolderOwner::catalogueId(cn, false)).toString(QUuid::Id128)
         + QStringLiteral(".adding");
}

} // namespace

QString DataFolderOwner::newFileIn(Connection &cn, const QString &folder)
{
    return folder + QStringLiteral("/new-") + QUuid::createUuid().toString(QUuid::Id128) + heldEnd(cn);
}

QString DataFolderOwner::heldName(Connection &cn, const QString &target)
{
    return target + heldEnd(cn);
}

bool DataFolderOwner::holdNewFile(Connection &cn, const QString &temporary, const QString &target, QString *error)
{
    struct stat st
    {};
    if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
        if (error)
            *error = notPlaced(target, EEXIST);
        return false;
    }
    // A held file of this number is one a kill left: the number is the new row's, so its row never came.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(heldName(cn, target)).constData())
        != 0) {
        if (error)
            *error = notPlaced(target, errno);
        return false;
    }
    // The row is committed next: the start after a crash must find the file held for it.
    FlushFolder(QFileInfo(target).absolutePath());
    ForgetNewFile(temporary);
    return true;
}

bool DataFolderOwner::placeHeldFile(Connection &cn, const QString &target, QString *error)
{
    return placeNewFile(heldName(cn, target), target, error);
}

void DataFolderOwner::settleHeldFiles(Connection &cn, const QString &folder, const QString &table,
                                      const QString &idColumn)
{
    if (folder.isEmpty() || cn.isReadOnly() || !isOwn(cn, folder))
        return;
    const QString end = heldEnd(cn);
    const QDir dir(folder);
    bool placed = false;
    for (const QString &name : dir.entryList({u'*' + end}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        struct stat st
        {};
        // Only a plain file the program made: a link a person put there is not followed or taken.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString stem = name.chopped(end.size());
        bool numbered = false;
        const qint64 id = stem.toLongLong(&numbered);
        numbered = numbered && QString::number(id) == stem;
        bool committed = false;
        try {
            committed = numbered
                     && cn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, idColumn), {id}).isValid();
        } catch (const DbError &) {
            // Not known whether its row came: the file stays.
            continue;
        }
        const QByteArray number = QFile::encodeName(dir.filePath(stem));
        if (!committed) {
            // The row was taken back after the file's rename onto its number began (an add inside a caller's
            // transaction, as the web import's cover): the claim left there would refuse the next add of the number.
            if (numbered && ClaimLeftFor(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, number.constData()))
                RemoveFile(QFile::decodeName(number));
            RemoveFile(path);
        } else if (FinishCutRename(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD, number.constData()) == 0) {
            placed = true;
        }
    }
    if (placed)
        FlushFolder(folder);
}

} // namespace vl
