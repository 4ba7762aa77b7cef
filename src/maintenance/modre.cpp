#include "maintenance/modre.h"

#include "core/globals.h"
#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cstdio>
#include <unistd.h>

namespace vl {

namespace {

const QString CopyName = QStringLiteral("Velloran.vlb");
const QString BackupName = QStringLiteral("Velloran.bak");

void pumpEvents()
{
    QCoreApplication::processEvents();
}

void closeCn()
{
    if (Cn && Cn->isOpen())
        Cn->close();
}

bool removeIfPresent(const QString &path)
{
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool syncFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(f.handle()) == 0;
}

// Replaces target by source in one step; the folder entry is flushed so the rename survives a crash.
bool replaceFile(const QString &source, const QString &target)
{
    if (!syncFile(source))
        return false;
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    QFile dir(QFileInfo(target).absolutePath());
    if (dir.open(QIODevice::ReadOnly))
        ::fsync(dir.handle());
    return true;
}

// A plain copy in chunks, so that a long copy can report progress and be cancelled.
bool copyFile(const QString &source, const QString &target, const std::function<bool(qint64, qint64)> &progress)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray buf;
    while (!(buf = in.read(4 << 20)).isEmpty()) {
        if (out.write(buf) != buf.size())
            return false;
        done += buf.size();
        if (progress && !progress(done, total))
            return false;
    }
    if (in.error() != QFileDevice::NoError || done != total)
        return false;
    out.setPermissions(in.permissions());
    return out.flush();
}

// Copies source to target through a temporary file beside the target, replacing an older target only when
// the copy is complete.
bool copyReplacing(const QString &source, const QString &target)
{
    const QString temp = target + QStringLiteral(".part");
    removeIfPresent(temp);
    if (!copyFile(source, temp, {}) || !replaceFile(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

// Room for the file in the folder, counting the space of the copy it replaces as free.
bool enoughSpace(const QString &source, const QString &destFolder, const QString &replaced)
{
    const qint64 needed = QFileInfo(source).size() + 100000;
    const qint64 free = QStorageInfo(destFolder).bytesAvailable() + QFileInfo(replaced).size();
    if (free > needed)
        return true;
    msgBox(QStringLiteral("There is not enough space in ") + destFolder + QLatin1Char('.'), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString BackupPathOf(const QString &dbPath)
{
    QString p = dbPath;
    return p.replace(QStringLiteral(".vlb"), QStringLiteral(".bak"), Qt::CaseInsensitive);
}

bool IsDatabaseFolder(const QString &destFolder, const QString &dbPath)
{
    if ((withSeparator(destFolder) + CopyName).compare(dbPath, Qt::CaseInsensitive) == 0)
        return true;
    const QString dest = QFileInfo(destFolder).canonicalFilePath();
    const QString own = QFileInfo(QFileInfo(dbPath).absolutePath()).canonicalFilePath();
    return !dest.isEmpty() && dest == own;
}

bool CompactDb(const QString &dbPath)
{
    closeCn();
    const QString temp = QFileInfo(dbPath).absolutePath() + QStringLiteral("/Temp.vlb");
    try {
        if (!removeIfPresent(temp))
            throw DbError(0, QStringLiteral("Unable to delete ") + temp);
        pumpEvents();
        {
            Connection cn;
            cn.open(dbPath);
            cn.exec(QStringLiteral("VACUUM INTO ?"), {temp});
        }
        pumpEvents();
        {
            // The copy must open as a catalogue before it takes the database's place.
            Connection check;
            check.open(temp);
            if (check.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
                throw DbError(11, QStringLiteral("The compacted copy is damaged"));
        }
        QFile::setPermissions(temp, QFileInfo(dbPath).permissions());
        if (!replaceFile(temp, dbPath))
            throw DbError(0, QStringLiteral("Unable to replace ") + dbPath);
        pumpEvents();
        return true;
    } catch (const DbError &e) {
        QFile::remove(temp);
        msgBox(QStringLiteral("Error in line #0; Error#: %1\nDescription: %2").arg(e.code()).arg(e.message()));
        return false;
    }
}

bool RecopyDbFile(const QString &dbPath, const std::function<bool(qint64, qint64)> &progress)
{
    closeCn();
    const QString temp = dbPath + QStringLiteral(".tmp");
    removeIfPresent(temp);
    const bool copied = copyFile(dbPath, temp, progress);
    pumpEvents();
    if (!copied || !replaceFile(temp, dbPath)) {
        QFile::remove(temp);
        return false;
    }
    pumpEvents();
    return true;
}

void CopyDbToDestFolder(const QString &dbPath, const QString &backupPath)
{
    closeCn();
    const QString dest = MaintenanceSettings.DestFolder;
    if (dest.isEmpty() || IsDatabaseFolder(dest, dbPath))
        return;
    const QString destBackup = withSeparator(dest) + BackupName;
    const QString destCopy = withSeparator(dest) + CopyName;
    if (QFileInfo(backupPath).isFile()) {
        if (!enoughSpace(backupPath, dest, destBackup))
            return;
        if (!copyReplacing(backupPath, destBackup))
            return;
        pumpEvents();
    }
    if (enoughSpace(dbPath, dest, destCopy)) {
        copyReplacing(dbPath, destCopy);
        pumpEvents();
    }
}

bool RunExitMaintenance()
{
    const QString db = DataFolders.Database;
    if (db.isEmpty())
        return true; // nothing located to work on
    if (MaintenanceSettings.Compact == 1) {
        CompactDb(db);
        pumpEvents();
    }
    if (MaintenanceSettings.Backup == 1) {
        RecopyDbFile(db);
        pumpEvents();
    }
    const QString backup = BackupPathOf(db);
    if (MaintenanceSettings.CopyDb == 1 && !MaintenanceSettings.DestFolder.isEmpty()) {
        if (IsDatabaseFolder(MaintenanceSettings.DestFolder, db)) {
            msgBox(QStringLiteral("Location of the backup folder is the same as the current \n"
                                  "database folder and a backup copy cannot be created.\n"
                                  "Please change the location of the backup folder in your settings."),
                   MsgButtons::Ok, MsgIcon::Critical);
            return false;
        }
        CopyDbToDestFolder(db, backup);
        pumpEvents();
    }
    return true;
}

} // namespace vl
