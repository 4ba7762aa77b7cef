#include "platform/files/filefolders.h"

#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/programfolder.h"
#include "platform/files/textfile.h"
#include "platform/values/vbhelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vl {

namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

// The root of a mount (also a bind mount of a folder of the same file system): name in folder, or folder itself
// when name is empty.
bool isMountRoot(int folder, const char *name)
{
    struct statx x
    {};
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    return ::statx(folder, name, flags, STATX_TYPE, &x) == 0 && (x.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        && (x.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// The folder name in folder, opened without following a link and without entering another mount: EXDEV for a
// mount, whether the system tells it at the open or only the device and the mount flag do.
int openInnerFolder(int folder, const char *name, dev_t device)
{
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    int fd = int(::syscall(SYS_openat2, folder, name, &how, sizeof how));
    if (fd < 0 && (errno == ENOSYS || errno == EPERM))
        fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || st.st_dev != device || isMountRoot(fd, "")) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

} // namespace

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool MakeFolderPath(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(path));
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath() || !MakeFolderPath(parent))
        return false;
    if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0777) != 0)
        return errno == EEXIST && QFileInfo(info.absoluteFilePath()).isDir();
    return true;
}

bool RemoveFolderContents(int folder, const std::function<bool()> &stopped, int &error, const char *last)
{
    int first = 0; // of this folder and those inside it
    const auto failed = [&first](int why) {
        if (first == 0 && why != ENOENT)
            first = why;
    };
    struct stat own
    {};
    const int listed = ::fstat(folder, &own) == 0 ? ::dup(folder) : -1;
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (error == 0 && errno != ENOENT)
            error = errno;
        if (listed >= 0)
            ::close(listed);
        return true;
    }
    bool whole = true;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 || (last && std::strcmp(name, last) == 0))
            continue;
        if (stopped && stopped()) {
            whole = false;
            break;
        }
        struct stat st
        {};
        if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            failed(errno);
            continue;
        }
        // What another file system has mounted here is not part of the folder: it stays whole, and so does its
        // mount point.
        if (st.st_dev != own.st_dev || isMountRoot(folder, name)) {
            failed(EXDEV);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (::unlinkat(folder, name, 0) != 0)
                failed(errno);
            continue;
        }
        if (const int inner = openInnerFolder(folder, name, own.st_dev); inner >= 0) {
            whole = RemoveFolderContents(inner, stopped, first);
            ::close(inner);
        } else {
            failed(errno);
            if (errno == EXDEV)
                continue;
        }
        if (!whole)
            break;
        if (::unlinkat(folder, name, AT_REMOVEDIR) != 0)
            failed(errno);
    }
    ::closedir(dir);
    if (whole && last && first == 0 && ::unlinkat(folder, last, 0) != 0)
        failed(errno);
    if (error == 0)
        error = first;
    return whole;
}

int RemoveFile(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // The entry itself goes: a link as a link. A removal needs no write right on the file.
    return ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
}

bool KillFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st
    {};
    const bool there = !path.isEmpty() && ::lstat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
    const int error = RemoveFile(path);
    if (there)
        LetEventsRun();
    return error == 0 || error == EISDIR;
}

int RemoveOpenFolder(int at, const char *name, int fd, const std::function<bool()> &stopped, const char *last)
{
    // A mount in the folder's place is another file system's: nothing of it goes.
    if (isMountRoot(fd, ""))
        return EXDEV;
    int error = 0;
    if (!RemoveFolderContents(fd, stopped, error, last))
        return -1;
    if (error == 0 && ::unlinkat(at, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
        error = errno;
    return error;
}

int RemoveFolderAt(const QString &path, const std::function<bool()> &stopped, const char *last)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return 0;
        // A link or a file in the folder's place goes as itself.
        if (errno != ENOTDIR && errno != ELOOP)
            return errno;
        return ::unlink(name.constData()) == 0 || errno == ENOENT ? 0 : errno;
    }
    const int error = RemoveOpenFolder(AT_FDCWD, name.constData(), fd, stopped, last);
    ::close(fd);
    return error;
}

bool RemoveFolder(const QString &path)
{
    return path.isEmpty() || RemoveFolderAt(path) == 0;
}

QString ReadTextFile(const QString &path)
{
    return TextFile::read(path).value_or(QString());
}

bool WriteTextFile(const QString &text, const QString &path)
{
    if (TextFile::write(path, text))
        return true;
    msgBox(QStringLiteral("The file %1 cannot be written.").arg(QDir::toNativeSeparators(path)), MsgButtons::Ok,
           MsgIcon::Critical);
    return false;
}

QString RealPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool IsInsideFolder(const QString &path, const QString &folder)
{
    const QString p = QDir::cleanPath(path);
    const QString f = QDir::cleanPath(folder);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QString AppPath()
{
    QString p = ProgramFolder::path();
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString StripExtension(const QString &name)
{
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString GetFileName(const QString &path)
{
    if (path.isEmpty())
        return {};
    return vb::Trim(path.mid(lastSeparator(path) + 1));
}

QString GetFolderPart(const QString &path, bool withoutSeparator)
{
    const auto sep = lastSeparator(path);
    if (path.isEmpty() || sep < 0)
        return {};
    return vb::Trim(path.left(withoutSeparator ? sep : sep + 1));
}

QString CleanFileName(const QString &name)
{
    static const QString removed = QStringLiteral("/\\?*&$@`!'.:,()\"");
    QString r = vb::Trim(name);
    for (QChar c : removed)
        r.remove(c);
    return vb::Trim(r);
}

QByteArray RandomNameEnd()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray end;
    for (int i = 0; i < 6; ++i)
        end += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return end;
}

QString FormatSize12(qint64 n)
{
    const QString text = n == 0 ? QStringLiteral("0") : QLocale().toString(n);
    return text.rightJustified(12, QLatin1Char(' '));
}

QString FolderLook::reason() const
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

// Opens the folder for listing; sets look and returns null when it cannot be read.
DIR *openFolder(const QString &folder, FolderLook &look)
{
    look = {};
    const QByteArray name = QFile::encodeName(folder);
    struct stat st
    {};
    if (folder.isEmpty()) {
        look.error = ENOENT;
        return nullptr;
    }
    if (::stat(name.constData(), &st) != 0) {
        look.error = errno;
        // A folder above that cannot be searched hides whether it is there: it is not known to be missing.
        if (look.error != ENOENT && look.error != ENOTDIR)
            look.state = FolderLook::State::Unreadable;
        return nullptr;
    }
    if (!S_ISDIR(st.st_mode)) {
        look.error = ENOTDIR;
        return nullptr;
    }
    look.state = FolderLook::State::Unreadable;
    DIR *dir = ::opendir(name.constData());
    if (!dir) {
        look.error = errno;
        return nullptr;
    }
    // Names that can be listed but not reached (read right without search right) are no readable folder either.
    if (::faccessat(::dirfd(dir), ".", X_OK, AT_EACCESS) != 0) {
        look.error = errno;
        ::closedir(dir);
        return nullptr;
    }
    look.state = FolderLook::State::Readable;
    return dir;
}

} // namespace

FolderLook LookAtFolder(const QString &folder)
{
    FolderLook look;
    if (DIR *dir = openFolder(folder, look))
        ::closedir(dir);
    return look;
}

FolderFiles ListFolderFiles(const QString &folder, FolderEntries which)
{
    FolderFiles files;
    DIR *dir = openFolder(folder, files.look);
    if (!dir)
        return files;
    const int fd = ::dirfd(dir);
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat st
        {};
        if (which == FolderEntries::Everything) {
            if (name != QLatin1String(".") && name != QLatin1String(".."))
                files.names << name;
        } else if (!name.startsWith(QLatin1Char('.')) && ::fstatat(fd, entry->d_name, &st, 0) == 0
                   && S_ISREG(st.st_mode)) {
            // A link to a file counts as the file; a broken link, a FIFO or a device is no file of the folder.
            files.names << name;
        }
        errno = 0;
    }
    if (errno != 0) {
        // A listing cut short by the disk says nothing of what it did not reach.
        files.look = {FolderLook::State::Unreadable, errno};
        files.names.clear();
    }
    ::closedir(dir);
    return files;
}

bool IsAt(int fd, const char *path)
{
    struct stat opened
    {};
    struct stat named
    {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path, &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

} // namespace vl
