#include "platform/privatetempfolder.h"

#include "platform/filefolders.h"
#include "platform/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

// The folder this run works in, open with a shared lock until the process ends: another start that clears the
// folders of earlier runs cannot lock it, and leaves it.
int g_held = -1;

// The end a new folder's name gets while it is made (<name>.new-XXXXXX); the clean-up knows it.
constexpr char MakingEnd[] = ".new-XXXXXX";

std::function<void(const QString &)> &madeHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

int openFolderAt(int at, const char *name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The open folder is still the one at path.
bool isAt(int fd, const char *path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path, &named) == 0 && sameFile(opened, named);
}

void keep(int fd)
{
    if (g_held >= 0 && g_held != fd)
        ::close(g_held);
    g_held = fd;
}

// The mode the program makes its folders with, which the clean-up looks for.
bool tighten(int fd)
{
    struct stat st
    {};
    return ::fstat(fd, &st) == 0 && ((st.st_mode & 0777) == 0700 || ::fchmod(fd, 0700) == 0);
}

// This user's folder at path, locked: -1 when there is none, or a clean-up holds it or took it before the lock.
int holdExisting(const char *path)
{
    const int fd = openFolderAt(AT_FDCWD, path);
    if (fd < 0)
        return -1;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || ::flock(fd, LOCK_SH | LOCK_NB) != 0 || !isAt(fd, path)
        || !tighten(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the folder its name unless that name is taken.
bool placeFolder(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    struct stat st
    {};
    // A file system without that rename: a plain one, which would replace an empty folder of the name.
    return errno == EINVAL && ::lstat(to, &st) != 0 && errno == ENOENT && std::rename(from, to) == 0;
}

// A new folder at path, locked before it has that name: -1 when this try failed (the name was taken meanwhile, a
// clean-up took the folder while it was made, nothing can be made there).
int makeHeld(const QByteArray &path)
{
    QByteArray making = path + MakingEnd;
    if (!::mkdtemp(making.data()))
        return -1;
    if (madeHook())
        madeHook()(QFile::decodeName(making));
    const int fd = openFolderAt(AT_FDCWD, making.constData());
    if (fd < 0)
        return -1;
    // A start that cleared it first holds it, or it is gone: another try.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || !isAt(fd, making.constData())) {
        ::close(fd);
        return -1;
    }
    if (tighten(fd) && placeFolder(making.constData(), path.constData()))
        return fd;
    ::rmdir(making.constData());
    ::close(fd);
    return -1;
}

// The folder at path for this run, locked: -1 when the name is taken by something else or nothing can be made.
int claim(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A few tries: another copy's start may be clearing this user's old folder of the name, or the new one.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (const int fd = holdExisting(name.constData()); fd >= 0)
            return fd;
        struct stat st
        {};
        if (::lstat(name.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
                return -1;
            continue;
        }
        if (errno != ENOENT)
            return -1;
        if (const int fd = makeHeld(name); fd >= 0)
            return fd;
    }
    return -1;
}

QString randomEnd()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString end;
    for (int i = 0; i < 6; ++i)
        end += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return end;
}

} // namespace

QString PrivateTempFolder::defaultPath(const QString &base)
{
    // Two program folders run by one user must not share the import's Schema.ini and working copy.
    const QFileInfo program(ProgramFolder::path());
    const QString canonical = program.canonicalFilePath();
    const QByteArray key = QFile::encodeName(canonical.isEmpty() ? program.absoluteFilePath() : canonical);
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(12);
    return QDir::tempPath() + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(::getuid())
         + QLatin1Char('-') + QString::fromLatin1(hash);
}

bool PrivateTempFolder::ensure(const QString &path)
{
    if (g_held >= 0 && isAt(g_held, QFile::encodeName(path).constData()))
        return tighten(g_held);
    const int fd = claim(path);
    if (fd < 0)
        return false;
    keep(fd);
    return true;
}

QString PrivateTempFolder::prepare(const QString &base)
{
    QString path = defaultPath(base);
    if (ensure(path))
        return path;
    for (int attempt = 0; attempt < 8; ++attempt) {
        QString other = path + QLatin1Char('-') + randomEnd();
        if (const int fd = makeHeld(QFile::encodeName(other)); fd >= 0) {
            keep(fd);
            return other;
        }
    }
    return {};
}

void PrivateTempFolder::removeEarlierRuns(const QString &kept, const QString &base)
{
    // This version's names, with the program folder's hash, and the older ones without; either with the random
    // end of a folder made when the name was taken. This version's, also with the end of one being made.
    const QString user = QRegularExpression::escape(base) + QLatin1Char('-') + QString::number(::getuid());
    const QRegularExpression ours(
        QStringLiteral(
            "^%1(?:(-[0-9a-f]{12})?(-[A-Za-z0-9]{6})?|-[0-9a-f]{12}(-[A-Za-z0-9]{6})?\\.new-[A-Za-z0-9]{6})$")
            .arg(user));
    const QString keptName = QFileInfo(kept).fileName();
    const int temp = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp < 0)
        return;
    const QStringList names = QDir(QDir::tempPath())
                                  .entryList({base + QStringLiteral("-*")},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Only a folder as the program makes it: a person's folder of such a name has the usual mode.
    const auto isOurs = [](const struct stat &st) {
        return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
    };
    for (const QString &name : names) {
        if (name == keptName || !ours.match(name).hasMatch())
            continue;
        const QByteArray n = QFile::encodeName(name);
        struct stat st
        {};
        if (::fstatat(temp, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !isOurs(st))
            continue;
        const int folder = openFolderAt(temp, n.constData());
        if (folder < 0)
            continue;
        // Held: the folder of a copy that runs now, or one a start is making.
        struct stat opened
        {};
        if (::fstat(folder, &opened) == 0 && sameFile(opened, st) && isOurs(opened)
            && ::flock(folder, LOCK_EX | LOCK_NB) == 0)
            RemoveOpenFolder(temp, n.constData(), folder);
        ::close(folder);
    }
    ::close(temp);
}

void PrivateTempFolder::setMadeHook(std::function<void(const QString &made)> hook)
{
    madeHook() = std::move(hook);
}

} // namespace vl
