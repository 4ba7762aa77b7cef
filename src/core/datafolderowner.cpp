#include "core/datafolderowner.h"

#include "core/globals.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/files/programfolder.h"
#include "platform/files/regularfile.h"
#include "platform/files/renamenoreplace.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

// The marker's id, the catalogue it was written for, the folder it was written in and the name it was written
// through (older markers lack the last two); Missing when there is no marker.
struct Marker
{
    enum class State { Missing, Unreadable, FolderUnreadable, Read } state = State::Missing;
    QString id;
    QString catalogue;
    QString folder;
    QString name;
    int error = 0; // why the folder could not be searched for it
};

// The last name of the folder as the catalogue names it (a link keeps its own name).
QString nameOf(const QString &folder)
{
    return QFileInfo(QDir::cleanPath(folder)).fileName();
}

Marker readMarker(const QString &folder)
{
    Marker m;
    const QString path = markerPath(folder);
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT) {
            m.state = Marker::State::FolderUnreadable;
            m.error = errno;
        }
        return m;
    }
    m.state = Marker::State::Unreadable;
    QFile file;
    // Only a regular file is read, and opening never waits: a FIFO put in its place would block the start.
    if (RegularFile::open(path, file) != RegularFile::Status::Ok)
        return m;
    const QStringList lines = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("id=")))
            m.id = line.mid(3).trimmed();
        else if (line.startsWith(QLatin1String("catalogue=")))
            m.catalogue = line.mid(10).trimmed();
        else if (line.startsWith(QLatin1String("folder=")))
            m.folder = line.mid(7).trimmed();
        else if (line.startsWith(QLatin1String("name=")))
            m.name = line.mid(5).trimmed();
    }
    if (!m.id.isEmpty() && !m.id.contains(QLatin1Char(' ')))
        m.state = Marker::State::Read;
    return m;
}

QString systemError(const QString &path, int error = errno)
{
    return QStringLiteral("The marker %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

// Written whole under a name of its own, flushed, then renamed into place: a crash leaves the old marker
// or the new one, never an empty one. Without replace, a marker that is there meanwhile stays.
bool writeMarker(const QString &folder, const QString &id, const QString &catalogue, bool replace, QString *error)
{
    const QString target = markerPath(folder);
    // The folder is reached as a save reaches its folder: a link there the rule does not follow is not.
    if (const int refused = MayWriteIn(folder); refused != 0) {
        setError(error, systemError(target, refused));
        return false;
    }
    const QString temp = DataFolderOwner::temporaryBeside(target);
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, systemError(target));
        return false;
    }
    const QByteArray text = "# The attachment files in this folder belong to one Velloran catalogue.\n"
                            "# Velloran writes into this folder only for that catalogue.\nid="
                          + id.toUtf8() + "\ncatalogue=" + RealPath(catalogue).toUtf8()
                          + "\nfolder=" + RealPath(folder).toUtf8() + "\nname=" + nameOf(folder).toUtf8() + "\n";
    int failure = WriteWhole(fd, text.constData(), text.size());
    if (failure == 0)
        failure = CloseWrittenFile(fd, target);
    else
        ::close(fd);
    bool ok = failure == 0;
    if (!ok)
        setError(error, systemError(target, failure));
    if (ok && replace) {
        struct stat st
        {};
        // A folder in the marker's place goes only when it is empty: what is in it is not ours to delete.
        if (::lstat(QFile::encodeName(target).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::rmdir(QFile::encodeName(target).constData()) != 0) {
            setError(error, QStringLiteral("The marker %1 is a folder with something in it: it was left as it is.")
                                .arg(QDir::toNativeSeparators(target)));
            ok = false;
        } else if (std::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0) {
            setError(error, systemError(target));
            ok = false;
        } else {
            FlushFolder(folder);
        }
    } else if (ok) {
        ok = DataFolderOwner::placeNewFile(temp, target, error);
    }
    if (!ok)
        RemoveFile(temp);
    ForgetNewFile(temp);
    return ok;
}

// Two names of one file (links resolved), whatever catalogue it holds.
bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && RealPath(a) == RealPath(b);
}

// Anything in the listing but markers (and their temporary names).
bool holdsFiles(const QStringList &names)
{
    return std::any_of(names.begin(), names.end(), [](const QString &n) {
        return !n.startsWith(DataFolderOwner::markerName())
            && !(n.startsWith(u'.' + DataFolderOwner::markerName()) && n.endsWith(u".vlsave"));
    });
}

// The standing of a folder that could not be seen.
DataFolderOwner::Look unseen(const FolderLook &seen)
{
    DataFolderOwner::Look l;
    l.standing = seen.state == FolderLook::State::Missing ? DataFolderOwner::Standing::Missing
                                                          : DataFolderOwner::Standing::NotReadable;
    l.reason = seen.reason();
    return l;
}

void ensureIdentityTable(Connection &cn)
{
    cn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CatalogueUuid VARCHAR(38) NOT NULL, "
                           "CataloguePath VARCHAR(4096))")
                .arg(IdTable));
    // Identities older than the path have the id alone.
    if (!cn.columnExists(IdTable, QStringLiteral("CataloguePath")))
        cn.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN CataloguePath VARCHAR(4096)").arg(IdTable));
}

// While a copy that parted ways has folders whose markers still name the identity it parted from: that identity
// and the original's path, kept with the new identity in the same row so that a kill before the markers are
// rewritten leaves the next start the work to finish.
const QString PartedId = QStringLiteral("PartedUuid");
const QString PartedPath = QStringLiteral("PartedPath");

void ensurePartingColumns(Connection &cn)
{
    for (const QString &column : {PartedId, PartedPath})
        if (!cn.columnExists(IdTable, column))
            cn.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(4096)").arg(IdTable, column));
}

QString recordedPath(Connection &cn)
{
    if (!cn.tableExists(IdTable) || !cn.columnExists(IdTable, QStringLiteral("CataloguePath")))
        return {};
    return cn.scalar(QStringLiteral("SELECT CataloguePath FROM %1 LIMIT 1").arg(IdTable)).toString();
}

// A new identity for the file (or the old one with the file's path), in one step.
QString recordIdentity(Connection &cn, const QString &id)
{
    Transaction tx(cn);
    ensureIdentityTable(cn);
    cn.exec(QStringLiteral("DELETE FROM %1").arg(IdTable));
    cn.exec(QStringLiteral("INSERT INTO %1 (CatalogueUuid, CataloguePath) VALUES (?, ?)").arg(IdTable),
            {id, RealPath(cn.path())});
    tx.commit();
    return id;
}

// The identity stored in an open catalogue; empty when it has none. Throws DbError.
QString storedId(Connection &cn)
{
    if (!cn.tableExists(IdTable))
        return {};
    return cn.scalar(QStringLiteral("SELECT CatalogueUuid FROM %1 LIMIT 1").arg(IdTable)).toString();
}

// The identity a parting cut short left to finish and the original's path; empty when there is none. Throws
// DbError.
std::pair<QString, QString> unfinishedParting(Connection &cn)
{
    if (!cn.tableExists(IdTable) || !cn.columnExists(IdTable, PartedId) || !cn.columnExists(IdTable, PartedPath))
        return {};
    Recordset rs = cn.query(QStringLiteral("SELECT %1, %2 FROM %3 LIMIT 1").arg(PartedId, PartedPath, IdTable));
    if (!rs.next())
        return {};
    return {rs.text(0), rs.text(1)};
}

// Whether the file still holds a catalogue of that identity. One that cannot be read now (open in another
// program) may: two catalogues must not go on as one.
bool holdsIdentity(const QString &path, const QString &id)
{
    const DataFolderOwner::FileIdentity there = DataFolderOwner::identityOfFile(path);
    return there.state == DataFolderOwner::FileIdentity::State::Unreadable
        || (there.state == DataFolderOwner::FileIdentity::State::Id && there.id == id);
}

// After a copy parted ways: the folder is the copy's when its marker names the copy's own file, or was
// written in another folder that is still there with its marker (the folder was copied along). Otherwise
// (a marker older than the folder line, or a folder moved since) those inside the copy's folder and not
// inside the original's came with it.
bool cameWithCopy(const QString &folder, const Marker &m, const QString &copy, const QString &original)
{
    if (sameFile(m.catalogue, copy))
        return true;
    const QString here = RealPath(folder);
    if (m.folder == here)
        return false;
    if (!m.folder.isEmpty()) {
        const Marker there = readMarker(m.folder);
        if (there.state == Marker::State::Read && there.id == m.id)
            return true;
    }
    return IsInsideFolder(here, QFileInfo(RealPath(copy)).path())
        && !IsInsideFolder(here, QFileInfo(RealPath(original)).path());
}

// Whether another connection holds the file's write lock: a write under way may change what was read, and a
// file put in its place would take that writer's work away.
bool writtenByAnother(Connection &cn)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(cn.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return false;
    int reserved = 0;
    return file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved != 0;
}

// The markers of a parting (this start's, or one a kill cut short) rewritten: the folders that came with the copy
// and still name the identity it parted from become its own. The parting is done, and forgotten, once each of them
// is; false when there was none to finish. Throws DbError.
bool finishParting(Connection &cn, const QStringList &folders, const QString &here)
{
    const auto [from, original] = unfinishedParting(cn);
    if (from.isEmpty())
        return false;
    const QString own = storedId(cn);
    // A copy of this copy, made before the parting was finished, parts from it first; a moved one finishes it.
    if (const QString recorded = recordedPath(cn); !sameFile(recorded, here) && holdsIdentity(recorded, own))
        return false;
    bool done = true;
    for (const QString &folder : folders) {
        const Marker m = readMarker(folder);
        if (m.state == Marker::State::Read && m.id == from && cameWithCopy(folder, m, here, original)
            && !writeMarker(folder, own, here, true, nullptr))
            done = false;
    }
    // A marker that could not be written is tried again at the next start.
    if (done)
        cn.exec(QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL").arg(IdTable, PartedId, PartedPath));
    return true;
}

} // namespace

DataFolderOwner::FileIdentity DataFolderOwner::identityOfFile(const QString &path)
{
    FileIdentity read;
    if (!QFileInfo(path).isFile())
        return read;
    try {
        Connection cn;
        OpenOptions options;
        options.readOnly = true;
        options.busyTimeoutMs = 500;
        cn.open(path, options);
        read.id = storedId(cn);
        if (writtenByAnother(cn))
            return {FileIdentity::State::Unreadable, FileIdentity::Cause::Held, QString()};
        if (!read.id.isEmpty())
            read.state = FileIdentity::State::Id;
    } catch (const DbError &e) {
        // Only a file that is no database at all says it holds no catalogue; a lock, a refused access or a
        // damage says nothing of what the file is.
        const int code = e.code() & 0xff;
        if (code != SQLITE_NOTADB)
            read.state = FileIdentity::State::Unreadable;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            read.cause = FileIdentity::Cause::Held;
        else if (code == SQLITE_CORRUPT)
            read.cause = FileIdentity::Cause::Damaged;
    }
    return read;
}

QString DataFolderOwner::phrase(const Look &look)
{
    switch (look.standing) {
    case Standing::Own:
    case Standing::Unclaimed:
        break;
    case Standing::Missing:
        return QStringLiteral("is missing (%1)").arg(look.reason);
    case Standing::NotReadable:
        return QStringLiteral("cannot be read: %1").arg(look.reason);
    case Standing::SharedPlace:
        return look.reason;
    case Standing::OtherName:
        return QStringLiteral("holds the marker of the data folder %1: it is that folder under another name")
            .arg(look.reason);
    case Standing::UnclaimedFiles:
        return QStringLiteral("holds files and no marker %1 naming its catalogue").arg(markerName());
    case Standing::Unreadable:
        return QStringLiteral("may belong to another catalogue: its marker %1 cannot be read").arg(markerName());
    case Standing::ThisFileBefore:
        return QStringLiteral("is marked for this catalogue file under an identity it no longer has (a catalogue "
                              "put back from an older copy)");
    case Standing::Another:
        return QStringLiteral("belongs to another catalogue (%1)").arg(QDir::toNativeSeparators(look.ownerPath));
    }
    return {};
}

QString DataFolderOwner::claimTerms()
{
    return QStringLiteral("Yes: this catalogue keeps its files there. Files named by its numbers may be replaced or "
                          "deleted, and Tools > Utility > Align files / records lists every other file there as an "
                          "orphan file, which its Remove deletes.");
}

QString DataFolderOwner::catalogueId(Connection &cn, bool make, QString *why)
{
    try {
        QString id = storedId(cn);
        if (!id.isEmpty() || !make)
            return id;
        if (cn.inTransaction() || cn.isReadOnly())
            return {};
        return recordIdentity(cn, QUuid::createUuid().toString(QUuid::WithoutBraces));
    } catch (const DbError &e) {
        if (why)
            *why = e.message();
        return {};
    }
}

bool DataFolderOwner::settleIdentity(Connection &cn, const QStringList &folders)
{
    if (cn.isReadOnly() || cn.inTransaction())
        return false;
    const QString id = catalogueId(cn, true);
    if (id.isEmpty())
        return false;
    const QString here = RealPath(cn.path());
    try {
        if (finishParting(cn, folders, here))
            return true;
        const QString recorded = recordedPath(cn);
        QStringList elsewhere;
        if (!recorded.isEmpty() && !sameFile(recorded, here)) {
            elsewhere << recorded;
        } else if (recorded.isEmpty()) {
            // An identity older than its path: the markers of its folders say where it was.
            for (const QString &folder : folders) {
                const Marker m = readMarker(folder);
                if (m.state == Marker::State::Read && m.id == id && !m.catalogue.isEmpty()
                    && !sameFile(m.catalogue, here) && !elsewhere.contains(RealPath(m.catalogue)))
                    elsewhere << RealPath(m.catalogue);
            }
        }
        const auto original = std::find_if(elsewhere.begin(), elsewhere.end(),
                                           [&id](const QString &path) { return holdsIdentity(path, id); });
        if (original == elsewhere.end()) {
            // A move (or the first start of an identity older than its path): the identity follows the file.
            if (recorded != here)
                recordIdentity(cn, id);
            return false;
        }
        // The new identity and the one it parts from in one commit, the markers after it: a kill at any point
        // leaves the catalogue as it was (the next start parts again) or the parting for the next start to finish.
        const QString own = QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            Transaction tx(cn);
            recordIdentity(cn, own);
            ensurePartingColumns(cn);
            cn.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?").arg(IdTable, PartedId, PartedPath), {id, *original});
            tx.commit();
        }
        finishParting(cn, folders, here);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

DataFolderOwner::Look DataFolderOwner::look(Connection &cn, const QString &folder)
{
    Look l;
    // Whether the folder can be read comes first: a folder that cannot be seen is no empty one.
    if (const FolderLook seen = LookAtFolder(folder); !seen.readable())
        return unseen(seen);
    l.reason = sharedPlace(cn, folder, otherDataFolders(folder));
    if (!l.reason.isEmpty()) {
        l.standing = Standing::SharedPlace;
        return l;
    }
    const Marker m = readMarker(folder);
    switch (m.state) {
    case Marker::State::Missing: {
        // A listing cut short (a failing disk or share) says nothing of what it did not reach.
        const FolderFiles listed = ListFolderFiles(folder, FolderEntries::Everything);
        if (!listed.look.readable())
            return unseen(listed.look);
        l.standing = holdsFiles(listed.names) ? Standing::UnclaimedFiles : Standing::Unclaimed;
        return l;
    }
    case Marker::State::FolderUnreadable:
        l.standing = Standing::NotReadable;
        l.reason = QString::fromLocal8Bit(std::strerror(m.error));
        return l;
    case Marker::State::Unreadable:
        l.standing = Standing::Unreadable;
        return l;
    case Marker::State::Read:
        break;
    }
    l.ownerId = m.id;
    l.ownerPath = m.catalogue;
    if (!m.name.isEmpty() && m.name != nameOf(folder)) {
        l.standing = Standing::OtherName;
        l.reason = m.name;
        return l;
    }
    const QString id = catalogueId(cn, false);
    if (!id.isEmpty() && m.id == id)
        l.standing = Standing::Own;
    else if (sameFile(m.catalogue, cn.path()))
        l.standing = Standing::ThisFileBefore;
    else
        l.standing = Standing::Another;
    return l;
}

QString DataFolderOwner::kindOf(int index)
{
    static const char *const kinds[] = {"images", "documents", "labels"};
    return index >= 0 && index < 3 ? QLatin1String(kinds[index]) : QString();
}

QList<DataFolderOwner::Kin> DataFolderOwner::otherDataFolders(const QString &folder)
{
    const QList<Kin> all = {
        {DataFolders.Images, kindOf(0)}, {DataFolders.Documents, kindOf(1)}, {DataFolders.Labels, kindOf(2)}};
    QList<Kin> others;
    bool self = false;
    // Which one this is goes by the name it is set by, so that another one by its real path is told apart.
    for (const Kin &k : all) {
        if (!self && !k.path.isEmpty() && QDir::cleanPath(k.path) == QDir::cleanPath(folder))
            self = true;
        else
            others << k;
    }
    return others;
}

QString DataFolderOwner::sharedPlace(Connection &cn, const QString &folder, const QList<Kin> &others)
{
    const QString real = RealPath(folder);
    // Of two names of one folder, the one it bears itself is the right one; the other is a link or a mistake.
    const bool ownName = nameOf(real) == nameOf(folder);
    for (const Kin &k : others) {
        if (!ownName && !k.path.isEmpty() && RealPath(k.path) == real)
            return QStringLiteral("is also the %1 folder (%2)")
                .arg(k.kind, QDir::toNativeSeparators(QDir::cleanPath(k.path)));
    }
    const std::pair<QString, const char *> places[] = {
        {ProgramFolder::path(), "the program folder"},
        {cn.path().isEmpty() ? QString() : QFileInfo(cn.path()).absolutePath(), "the catalogue's folder"},
        {ConfigFile.isEmpty() ? QString() : QFileInfo(ConfigFile).absolutePath(), "the settings' folder"}};
    for (const auto &[path, what] : places) {
        if (path.isEmpty())
            continue;
        const QString place = RealPath(path);
        if (IsInsideFolder(place, real))
            return (place == real ? QStringLiteral("is ") : QStringLiteral("holds ")) + QLatin1String(what)
                 + QStringLiteral(" (") + QDir::toNativeSeparators(place) + QLatin1Char(')');
    }
    return {};
}

bool DataFolderOwner::mayWrite(Connection &cn, const QString &folder, QString *error)
{
    Look l = look(cn, folder);
    // Reached as a save reaches its folder; one that is missing or cannot be read is told below.
    if (l.standing != Standing::Missing && l.standing != Standing::NotReadable) {
        if (const int refused = MayWriteIn(folder); refused != 0) {
            setError(error, QStringLiteral("The data folder %1 cannot be written: %2.\nNothing was written to it.")
                                .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(refused))));
            return false;
        }
    }
    if (l.standing == Standing::Unclaimed) {
        const QString id = catalogueId(cn, true);
        // Without an id nothing can be claimed; a new file still never replaces one that is there.
        if (id.isEmpty() || writeMarker(folder, id, cn.path(), false, nullptr))
            return true;
        // Claimed meanwhile, or the folder takes no file: look again.
        l = look(cn, folder);
        if (l.standing == Standing::Unclaimed)
            return true;
    }
    if (l.standing == Standing::Own)
        return true;
    const QString name = QDir::toNativeSeparators(folder);
    if (l.standing == Standing::Missing) {
        setError(error, QStringLiteral("The data folder %1 is missing.").arg(name));
        return false;
    }
    if (l.standing == Standing::NotReadable) {
        setError(
            error,
            QStringLiteral("The data folder %1 cannot be read: %2.\nNothing was written to it.").arg(name, l.reason));
        return false;
    }
    QString way;
    switch (l.standing) {
    case Standing::Another:
        way = QStringLiteral("choose data folders of this catalogue's own in Tools > Settings > Folders.");
        break;
    case Standing::SharedPlace:
    case Standing::OtherName:
        way = QStringLiteral("choose another folder in Tools > Settings > Folders.");
        break;
    default:
        way = QStringLiteral("choose it again in Tools > Settings > Folders to use it for this catalogue, or choose "
                             "another folder there.");
        break;
    }
    setError(error, QStringLiteral("The data folder ") + name + QLatin1Char(' ') + phrase(l)
                        + QStringLiteral(".\nNothing was written to it: ") + way);
    return false;
}

bool DataFolderOwner::isOwn(Connection &cn, const QString &folder)
{
    return !folder.isEmpty() && look(cn, folder).standing == Standing::Own;
}

bool DataFolderOwner::claim(Connection &cn, const QString &folder, QString *error)
{
    const Look l = look(cn, folder);
    if (l.standing == Standing::Missing || l.standing == Standing::NotReadable || l.standing == Standing::SharedPlace) {
        setError(error, QStringLiteral("The data folder %1 %2: it was not marked as this catalogue's.")
                            .arg(QDir::toNativeSeparators(folder), phrase(l)));
        return false;
    }
    const QString id = catalogueId(cn, true);
    if (id.isEmpty()) {
        setError(error, QStringLiteral("The catalogue cannot be written: the folder %1 was not marked as its own.")
                            .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    return writeMarker(folder, id, cn.path(), true, error);
}

} // namespace vl
