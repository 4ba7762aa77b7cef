#include "core/datafolderowner.h"

#include "platform/connection.h"
#include "platform/dberror.h"
#include "platform/recordset.h"
#include "platform/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vl {

namespace {

const QString IdTable = QStringLiteral("CatalogueIdentity");

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString markerPath(const QString &folder)
{
    return folder + QLatin1Char('/') + DataFolderOwner::markerName();
}

// The marker's id and the catalogue path it was written for; Missing when there is no marker.
struct Marker
{
    enum class State { Missing, Unreadable, Read } state = State::Missing;
    QString id;
    QString catalogue;
};

Marker readMarker(const QString &folder)
{
    Marker m;
    QFile file(markerPath(folder));
    if (!file.exists() && !QFileInfo(file.fileName()).isSymLink())
        return m;
    m.state = Marker::State::Unreadable;
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return m;
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("id=")))
            m.id = line.mid(3).trimmed();
        else if (line.startsWith(QLatin1String("catalogue=")))
            m.catalogue = line.mid(10).trimmed();
    }
    if (!m.id.isEmpty())
        m.state = Marker::State::Read;
    return m;
}

// Writes the marker only where there is none; false when it could not (another start claimed it meanwhile,
// or the folder takes no file).
bool writeMarker(const QString &folder, const QString &id, const QString &catalogue)
{
    const QByteArray path = QFile::encodeName(markerPath(folder));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray text = "# The attachment files in this folder belong to one Velloran catalogue.\n"
                            "# Velloran writes into this folder only for that catalogue.\nid="
                          + id.toUtf8() + "\ncatalogue=" + catalogue.toUtf8() + "\n";
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    if (!ok)
        ::unlink(path.constData());
    return ok;
}

QString ownedElsewhere(const QString &folder, const Marker &m)
{
    const bool read = m.state == Marker::State::Read;
    return QStringLiteral("The data folder ") + QDir::toNativeSeparators(folder) + QLatin1Char(' ')
         + DataFolderOwner::ownerPhrase(read ? m.catalogue : QString())
         + (read
                ? QStringLiteral(".\nNothing was written to it: choose data folders of this catalogue's own in Tools > "
                                 "Settings > Folders.")
                : QStringLiteral(".\nNothing was written to it."));
}

enum class Ownership { Ours, Free, Another };

Ownership ownership(Connection &cn, const QString &folder, Marker *marker)
{
    *marker = readMarker(folder);
    if (marker->state == Marker::State::Missing)
        return Ownership::Free;
    if (marker->state == Marker::State::Read && marker->id == DataFolderOwner::catalogueId(cn, false))
        return Ownership::Ours;
    return Ownership::Another;
}

} // namespace

QString DataFolderOwner::ownerPhrase(const QString &owner)
{
    if (owner.isEmpty())
        return QStringLiteral("may belong to another catalogue: its marker %1 cannot be read").arg(markerName());
    return QStringLiteral("belongs to another catalogue (%1)").arg(QDir::toNativeSeparators(owner));
}

QString DataFolderOwner::catalogueId(Connection &cn, bool make)
{
    try {
        if (cn.tableExists(IdTable)) {
            QString id = cn.scalar(QStringLiteral("SELECT CatalogueUuid FROM %1 LIMIT 1").arg(IdTable)).toString();
            if (!id.isEmpty() || !make)
                return id;
        } else if (!make) {
            return {};
        }
        if (cn.inTransaction() || cn.isReadOnly())
            return {};
        QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        Transaction tx(cn);
        cn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CatalogueUuid VARCHAR(38) NOT NULL)").arg(IdTable));
        cn.exec(QStringLiteral("DELETE FROM %1").arg(IdTable));
        cn.exec(QStringLiteral("INSERT INTO %1 (CatalogueUuid) VALUES (?)").arg(IdTable), {id});
        tx.commit();
        return id;
    } catch (const DbError &) {
        return {};
    }
}

bool DataFolderOwner::mayWrite(Connection &cn, const QString &folder, QString *error)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return true;
    Marker m;
    switch (ownership(cn, folder, &m)) {
    case Ownership::Ours:
        return true;
    case Ownership::Another:
        setError(error, ownedElsewhere(folder, m));
        return false;
    case Ownership::Free:
        break;
    }
    const QString id = catalogueId(cn, true);
    // Without an id nothing can be claimed; a new file still never replaces one that is there.
    if (id.isEmpty() || writeMarker(folder, id, cn.path()))
        return true;
    // Claimed meanwhile, or the folder takes no file: ask again.
    if (ownership(cn, folder, &m) == Ownership::Another) {
        setError(error, ownedElsewhere(folder, m));
        return false;
    }
    return true;
}

bool DataFolderOwner::ownedByAnother(Connection &cn, const QString &folder, QString *owner)
{
    Marker m;
    if (folder.isEmpty() || ownership(cn, folder, &m) != Ownership::Another)
        return false;
    if (owner)
        *owner = m.state == Marker::State::Read ? m.catalogue : QString();
    return true;
}

QList<std::pair<QString, QString>> DataFolderOwner::claimAtStart(Connection &cn, const QStringList &folders)
{
    QList<std::pair<QString, QString>> others;
    if (cn.isReadOnly())
        return others;
    QStringList seen;
    for (const QString &folder : folders) {
        const QString clean = QDir::cleanPath(folder);
        if (folder.isEmpty() || seen.contains(clean))
            continue;
        seen << clean;
        QString why, owner;
        if (!mayWrite(cn, folder, &why)) {
            ownedByAnother(cn, folder, &owner);
            others.append({folder, owner});
        }
    }
    return others;
}

QString DataFolderOwner::temporaryBeside(const QString &target)
{
    return target + QStringLiteral(".new-") + QUuid::createUuid().toString(QUuid::Id128);
}

bool DataFolderOwner::placeNewFile(const QString &temporary, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
    int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link fails the same way on a name that is taken.
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
        else if (errno == EPERM || errno == EOPNOTSUPP)
            result = QFileInfo::exists(target) ? -1 : std::rename(from.constData(), to.constData());
        if (result != 0 && QFileInfo::exists(target))
            errno = EEXIST;
    }
    if (result == 0)
        return true;
    if (errno == EEXIST)
        setError(error, QStringLiteral("The file %1 is there already and was not replaced: another catalogue may "
                                       "use this data folder.")
                            .arg(QDir::toNativeSeparators(target)));
    else
        setError(error, QStringLiteral("The file %1 could not be written: %2")
                            .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}

} // namespace vl
