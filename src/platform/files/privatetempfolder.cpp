#include "platform/files/privatetempfolder.h"

#include "platform/files/filefolders.h"
#include "platform/files/programfolder.h"
#include "platform/files/renamenoreplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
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

// The mark every folder the program makes carries from its making on: only a folder holding it is ever taken or
// removed. It goes last when the folder is removed, so a removal cut short leaves it for the next start.
constexpr char MarkName[] = ".velloran-work";
constexpr char MarkText[] = "Velloran work folder\n";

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

void keep(int fd)
{
    if (g_held >= 0 && g_held != fd)
        ::close(g_held);
    g_held = fd;
}

// The mode the program makes its folders with, which the clean-up looks for; only ever given to a folder of its own.
bool tighten(int fd)
{
    struct stat st
    {};
    return ::fstat(fd, &st) == 0 && ((st.st_mode & 0777) == 0700 || ::fchmod(fd, 0700) == 0);
}

bool writeMark(int folder)
{
    const int fd = ::openat(folder, MarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const auto size = ssize_t(sizeof MarkText - 1);
    const bool written = ::write(fd, MarkText, size_t(size)) == size;
    return ::close(fd) == 0 && written;
}

bool hasMark(int folder)
{
    const int fd = ::openat(folder, MarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st
    {};
    char text[sizeof MarkText] = {};
    const bool marked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()
                     && ::read(fd, text, sizeof text) == ssize_t(sizeof MarkText - 1)
                     && std::memcmp(text, MarkText, sizeof MarkText - 1) == 0;
    ::close(fd);
    return marked;
}

// A folder as the program makes it: this user's, of mode 0700, holding the mark.
bool isOurs(int fd, const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700 && hasMark(fd);
}

// An empty folder of this user's of mode 0700 but no mark: what a start killed before its folder's mark (a folder
// being made) or before the rename onto its claim of the name (where no rename refuses a taken name) left, never
// used. Removing it loses nothing: only an empty folder can be removed so.
bool isUnusedClaim(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 07777) == 0700;
}

// A folder of this user's of mode 0700 holding nothing but an empty mark: a start killed between the mark's making
// and its writing left it, never used.
bool holdsOnlyEmptyMark(int fd, const struct stat &st)
{
    struct stat mark
    {};
    if (!isUnusedClaim(st) || ::fstatat(fd, MarkName, &mark, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(mark.st_mode)
        || mark.st_uid != ::getuid() || mark.st_size != 0 || mark.st_nlink != 1)
        return false;
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    bool alone = true;
    while (const dirent *entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0
            && std::strcmp(entry->d_name, MarkName) != 0)
            alone = false;
    ::closedir(dir);
    return alone;
}

// What a start finds at a work folder's name.
enum class Found { None, Held, Busy, Other };

// This user's folder at path, locked (Held, into fd); Busy while a clean-up holds it or took it before the lock;
// Other for anything not made by the program, which is never changed.
Found holdExisting(const char *path, int &fd)
{
    fd = openFolderAt(AT_FDCWD, path);
    if (fd < 0) {
        struct stat st
        {};
        return ::lstat(path, &st) == 0 ? Found::Other : errno == ENOENT ? Found::None : Found::Other;
    }
    struct stat st
    {};
    Found found = Found::Held;
    if (::fstat(fd, &st) != 0)
        found = Found::Other;
    else if (!isOurs(fd, st)) {
        found = isUnusedClaim(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsAt(fd, path) && ::rmdir(path) == 0
                  ? Found::None
                  : Found::Other;
    } else if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || !IsAt(fd, path))
        found = Found::Busy;
    if (found != Found::Held) {
        ::close(fd);
        fd = -1;
    }
    return found;
}

// A new folder at path, locked before it has that name: -1 when this try failed (the name was taken meanwhile, a
// clean-up took the folder while it was made, nothing can be made there).
int makeHeld(const QByteArray &path)
{
    QByteArray making = path + MakingEnd;
    if (!::mkdtemp(making.data()))
        return -1;
    const int fd = openFolderAt(AT_FDCWD, making.constData());
    if (fd < 0)
        return -1;
    if (!tighten(fd) || !writeMark(fd)) {
        RemoveOpenFolder(AT_FDCWD, making.constData(), fd, {}, MarkName);
        ::close(fd);
        return -1;
    }
    if (madeHook())
        madeHook()(QFile::decodeName(making));
    // A start that cleared it first holds it, or it is gone: another try.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 || !IsAt(fd, making.constData())) {
        ::close(fd);
        return -1;
    }
    if (RenameNoReplace(AT_FDCWD, making.constData(), AT_FDCWD, path.constData()) == 0)
        return fd;
    RemoveOpenFolder(AT_FDCWD, making.constData(), fd, {}, MarkName);
    ::close(fd);
    return -1;
}

// The folder at path for this run, locked: -1 when the name is taken by something else or nothing can be made.
int claim(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // A few tries: another copy's start may be clearing this user's old folder of the name, or the new one.
    for (int attempt = 0; attempt < 4; ++attempt) {
        int fd = -1;
        switch (holdExisting(name.constData(), fd)) {
        case Found::Held:
            return fd;
        case Found::Other:
            return -1;
        case Found::Busy:
            continue;
        case Found::None:
            if (const int made = makeHeld(name); made >= 0)
                return made;
            continue;
        }
    }
    return -1;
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
    if (g_held >= 0 && IsAt(g_held, QFile::encodeName(path).constData()))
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
        QString other = path + QLatin1Char('-') + QString::fromLatin1(RandomNameEnd());
        if (const int fd = makeHeld(QFile::encodeName(other)); fd >= 0) {
            keep(fd);
            return other;
        }
    }
    return {};
}

void PrivateTempFolder::removeEarlierRuns(const QString &kept, const QString &base)
{
    // The names this version gives: the program folder's hash, with the random end of a folder made when the name
    // was taken, and either with the end of one being made.
    const QString user = QRegularExpression::escape(base) + QLatin1Char('-') + QString::number(::getuid());
    const QRegularExpression ours(
        QStringLiteral("^%1-[0-9a-f]{12}(-[A-Za-z0-9]{6})?(\\.new-[A-Za-z0-9]{6})?$").arg(user));
    const QString keptName = QFileInfo(kept).fileName();
    const int temp = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp < 0)
        return;
    struct stat tempStat
    {};
    const QStringList names = ::fstat(temp, &tempStat) != 0
                                ? QStringList()
                                : QDir(QDir::tempPath())
                                      .entryList({base + QStringLiteral("-*")},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == keptName || !ours.match(name).hasMatch())
            continue;
        const QByteArray n = QFile::encodeName(name);
        struct stat st
        {};
        // A mount at the name is another file system's.
        if (::fstatat(temp, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_dev != tempStat.st_dev)
            continue;
        const int folder = openFolderAt(temp, n.constData());
        if (folder < 0)
            continue;
        // Held: the folder of a copy that runs now, or one a start is making.
        struct stat opened
        {};
        if (::fstat(folder, &opened) == 0 && sameFile(opened, st) && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            if (isOurs(folder, opened))
                RemoveOpenFolder(temp, n.constData(), folder, {}, MarkName);
            else if (holdsOnlyEmptyMark(folder, opened) && ::unlinkat(folder, MarkName, 0) == 0)
                ::unlinkat(temp, n.constData(), AT_REMOVEDIR);
            else if (isUnusedClaim(opened))
                ::unlinkat(temp, n.constData(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(temp);
}

void PrivateTempFolder::setMadeHook(std::function<void(const QString &made)> hook)
{
    madeHook() = std::move(hook);
}

} // namespace vl
