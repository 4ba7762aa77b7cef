#include "platform/files/savefile.h"

#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/files/ownedfd.h"
#include "platform/files/renamenoreplace.h"
#include "platform/files/wholewritedevice.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vl {

namespace {

// Links a walk follows at most, as the system's own limit.
constexpr int MostLinks = 40;

// The names a save writes its new file under, where the file system has no unnamed files: ".<name>.<random><check>
// .vlsave", the check made of this user and the rest of the name, so that the start tells the program's own from a
// person's file that only looks like one.
constexpr char SavedEnd[] = ".vlsave";
constexpr qsizetype RandomSize = 6;
constexpr qsizetype CheckSize = 8;
// What of the file's own name a new file's name keeps, so that it fits the system's longest name.
constexpr qsizetype MostNameKept = 200;

QByteArray checkOf(const QByteArray &name, const QByteArray &random)
{
    const QByteArray said = "velloran save " + QByteArray::number(::geteuid()) + ' ' + random + ' ' + name;
    return QCryptographicHash::hash(said, QCryptographicHash::Sha256).toHex().left(CheckSize);
}

QByteArray ownNameFor(const QByteArray &name)
{
    const QByteArray kept = name.left(MostNameKept);
    const QByteArray random = RandomNameEnd().left(RandomSize);
    return '.' + kept + '.' + random + checkOf(kept, random) + SavedEnd;
}

bool isOwnName(const QByteArray &name)
{
    const qsizetype tail = RandomSize + CheckSize + qsizetype(sizeof SavedEnd - 1);
    if (!name.startsWith('.') || !name.endsWith(SavedEnd) || name.size() < tail + 3
        || name.at(name.size() - tail - 1) != '.')
        return false;
    const QByteArray kept = name.mid(1, name.size() - tail - 2);
    const QByteArray random = name.mid(name.size() - tail, RandomSize);
    return name.mid(name.size() - tail + RandomSize, CheckSize) == checkOf(kept, random);
}

// The name of the file a new file of an own name was made for; empty where the name kept only part of it.
QByteArray targetOfOwnName(const QByteArray &name)
{
    const qsizetype tail = RandomSize + CheckSize + qsizetype(sizeof SavedEnd - 1);
    const QByteArray kept = name.mid(1, name.size() - tail - 2);
    return kept.size() < MostNameKept ? kept : QByteArray();
}

// The notes of the named new files of this run, which a kill would leave where no start looks (NoteSavesIn).
struct SaveNotes
{
    QMutex mutex;
    QString file;
    QSet<QByteArray> noted;
};

SaveNotes &saveNotes()
{
    static SaveNotes notes;
    return notes;
}

// The notes' own appends and save are not noted.
thread_local bool t_noting = false;

void changeNote(char sign, const QByteArray &path)
{
    if (t_noting || path.isEmpty())
        return;
    SaveNotes &notes = saveNotes();
    const QMutexLocker locked(&notes.mutex);
    if (notes.file.isEmpty() || (sign == '-' && !notes.noted.remove(path)))
        return;
    if (sign == '+')
        notes.noted.insert(path);
    t_noting = true;
    // A note that cannot be written costs only the clean-up after a kill, never the save.
    (void)AppendToFile(notes.file, sign + path.toPercentEncoding("/") + '\n');
    t_noting = false;
}

// The path of an open folder as the system names it, or the fallback's folder.
QByteArray folderPathOf(int folder, const QString &fallback)
{
    QByteArray text(PATH_MAX, '\0');
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t length = ::readlink(proc.constData(), text.data(), PATH_MAX);
    if (length > 0 && length < PATH_MAX && text.startsWith('/')) {
        text.truncate(length);
        return text;
    }
    return QFile::encodeName(QFileInfo(fallback).absolutePath());
}

// Whether an unnamed file made in a folder can later be given a name there: through its descriptor's entry in /proc.
bool canNameUnnamed()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

// A name in an open folder.
struct Place
{
    OwnedFd folder;
    QByteArray name;
};

// Where a link ends: the first entry on its way that is no link (exists false when nothing is there), and
// whether every link on the way has the first one's owner.
struct LinkEnd
{
    Place place;
    struct stat st
    {};
    bool exists = false;
    bool oneOwner = true;
};

// Walks paths from open folders, one name at a time, judging every link met by the one rule. ".." is the folder's
// own parent, as the system takes it.
class Walk
{
public:
    // The open folder holding the last name of path (relative paths start at `at`), and that name.
    int placeOf(int at, const QByteArray &path, Place &place)
    {
        const int start = path.startsWith('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                               : ::openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (start < 0)
            return errno;
        OwnedFd folder(start);
        QList<QByteArray> names = path.split('/');
        names.removeIf([](const QByteArray &n) { return n.isEmpty() || n == "."; });
        if (names.isEmpty())
            names.append(".");
        for (qsizetype i = 0; i + 1 < names.size(); ++i) {
            OwnedFd next;
            if (const int error = enter(folder.get(), names.at(i), next); error != 0)
                return error;
            folder = std::move(next);
        }
        place = {std::move(folder), names.last()};
        return 0;
    }

    // Follows the link `name` in `at` to its end: 0 also when nothing is there (end.exists false).
    int follow(int at, const QByteArray &name, uid_t owner, LinkEnd &end)
    {
        const int copy = ::fcntl(at, F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            return errno;
        Place link{OwnedFd(copy), name};
        end.oneOwner = true;
        for (;;) {
            if (++m_links > MostLinks)
                return ELOOP;
            QByteArray text(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(link.folder.get(), link.name.constData(), text.data(), PATH_MAX);
            if (length < 0)
                return errno;
            if (length >= PATH_MAX)
                return ENAMETOOLONG;
            text.truncate(length);
            Place next;
            if (const int error = placeOf(link.folder.get(), text, next); error != 0)
                return error;
            if (::fstatat(next.folder.get(), next.name.constData(), &end.st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    return errno;
                end.place = std::move(next);
                end.exists = false;
                return 0;
            }
            if (!S_ISLNK(end.st.st_mode)) {
                end.place = std::move(next);
                end.exists = true;
                return 0;
            }
            end.oneOwner = end.oneOwner && end.st.st_uid == owner;
            link = std::move(next);
        }
    }

    // Opens the folder `name` in `at`; a link there only when it and the folder it names have one owner.
    int enter(int at, const QByteArray &name, OwnedFd &folder)
    {
        struct stat st
        {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISLNK(st.st_mode)) {
            folder.reset(::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            return folder.get() < 0 ? errno : 0;
        }
        LinkEnd end;
        if (const int error = follow(at, name, st.st_uid, end); error != 0)
            return error;
        if (!end.exists)
            return ENOENT;
        if (!end.oneOwner || end.st.st_uid != st.st_uid)
            return EACCES;
        folder.reset(::openat(end.place.folder.get(), end.place.name.constData(),
                              O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            return errno;
        // What was judged may have been swapped meanwhile for a folder of someone else's.
        struct stat opened
        {};
        if (::fstat(folder.get(), &opened) != 0)
            return errno;
        return opened.st_uid == st.st_uid ? 0 : EACCES;
    }

    int m_links = 0;
};

// Where a save of path goes: the folder and name the new file takes. `asItself` tells a link there that the rule
// does not follow.
int saveTargetOf(const QString &path, Place &target, bool *asItself = nullptr)
{
    Walk walk;
    // The path as the system takes it: ".." is the parent of the folder reached, not a name taken off the text.
    if (const int error = walk.placeOf(AT_FDCWD, QFile::encodeName(path), target); error != 0)
        return error;
    struct stat st
    {};
    if (::fstatat(target.folder.get(), target.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    LinkEnd end;
    // A link that leads nowhere the rule allows is replaced as itself.
    if (walk.follow(target.folder.get(), target.name, st.st_uid, end) == 0 && end.oneOwner
        && (end.exists ? end.st.st_uid == st.st_uid : st.st_uid == ::geteuid())) {
        target = std::move(end.place);
        return 0;
    }
    if (asItself)
        *asItself = true;
    return 0;
}

} // namespace

SaveFile::SaveFile(const QString &path) : QFile(path), m_path(path) {}

SaveFile::~SaveFile()
{
    dropTemporary();
    if (m_folder >= 0)
        ::close(m_folder);
}

void SaveFile::dropTemporary()
{
    QFile::close();
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    forgetTemporary();
    m_unnamed = false;
}

QByteArray SaveFile::notedPath(const QByteArray &name) const
{
    QByteArray folder = folderPathOf(m_folder, m_path);
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + name;
}

void SaveFile::forgetTemporary()
{
    if (!m_temporary.isEmpty())
        changeNote('-', notedPath(m_temporary));
    m_temporary.clear();
}

int SaveFile::nameTemporary()
{
    if (!m_unnamed)
        return 0;
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(handle());
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = ownNameFor(m_name);
        changeNote('+', notedPath(name));
        if (::linkat(AT_FDCWD, proc.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            m_unnamed = false;
            return 0;
        }
        const int error = errno;
        changeNote('-', notedPath(name));
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

bool SaveFile::open(OpenMode mode)
{
    const auto failed = [this](int error) {
        m_openError = OpenError;
        setErrorString(qt_error_string(error));
        errno = error;
        return false;
    };
    if (isOpen() || m_folder >= 0)
        return failed(EBUSY);
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return failed(EINVAL);
    Place target;
    if (const int error = saveTargetOf(fileName(), target); error != 0)
        return failed(error);
    struct stat st
    {};
    if (::fstatat(target.folder.get(), target.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode))
            return failed(EISDIR);
        m_replacesFile = S_ISREG(st.st_mode);
        // A file its owner may not write was made read-only on purpose: it is kept, also by root, whom the system
        // lets write anything.
        if (m_replacesFile && (st.st_mode & S_IWUSR) == 0)
            return failed(EACCES);
    } else if (errno != ENOENT) {
        return failed(errno);
    }
    // Until it takes the old file's mode, a file replacing one is no one else's to read.
    const mode_t made = m_replacesFile ? 0600 : 0666;
    // Unnamed until its commit where the file system has such files: a kill on the way leaves nothing.
    int fd = canNameUnnamed() ? ::openat(target.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, made) : -1;
    m_unnamed = fd >= 0;
    QByteArray temporary;
    const auto noted = [&target, this](const QByteArray &name) -> QByteArray {
        QByteArray folder = folderPathOf(target.folder.get(), m_path);
        if (!folder.endsWith('/'))
            folder += '/';
        return folder + name;
    };
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        temporary = ownNameFor(target.name);
        changeNote('+', noted(temporary));
        fd = ::openat(target.folder.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      made);
        if (fd < 0) {
            const int error = errno;
            changeNote('-', noted(temporary));
            errno = error;
            if (error != EEXIST)
                break;
        }
    }
    if (fd < 0)
        return failed(errno);
    m_folder = target.folder.release();
    m_name = target.name;
    m_temporary = temporary;
    if (!QFile::open(fd, mode, AutoCloseHandle)) {
        const int error = errno != 0 ? errno : EIO;
        ::close(fd);
        dropTemporary();
        return failed(error);
    }
    m_openError = NoError;
    return true;
}

void SaveFile::cancelWriting()
{
    m_cancelled = true;
}

QFileDevice::FileError SaveFile::error() const
{
    return m_openError != NoError ? m_openError : QFile::error();
}

bool SaveFile::mayWriteOld() const
{
    struct stat st
    {};
    if (m_folder < 0 || ::fstatat(m_folder, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return true;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        return false;
    }
    return ::faccessat(m_folder, m_name.constData(), W_OK, AT_EACCESS) == 0;
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    // Once a write failed the file has a hole; nothing after it may make it look whole.
    if (m_writeError != 0)
        return -1;
    errno = 0;
    const qint64 written = QFile::writeData(data, size);
    if (written != size)
        m_writeError = WriteFailure(errno);
    return written;
}

int SaveFileWhole(const QString &path, const QByteArray &bytes, QString *why)
{
    SaveFile file(path);
    QString reason;
    int error = OpenSaveFile(file, QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (error != 0) {
        reason = file.errorString();
    } else if ((error = WholeWriteDevice::writeAll(file, bytes.constData(), bytes.size())) != 0) {
        reason = qt_error_string(error);
        file.cancelWriting();
    } else if (const FileCommit commit = CommitSaveFile(file); !commit.inPlace()) {
        error = commit.systemError;
        reason = commit.why;
    }
    if (why)
        *why = reason;
    return error;
}

int OpenSaveFolder(const QString &path)
{
    Walk walk;
    Place place;
    OwnedFd folder;
    int error = walk.placeOf(AT_FDCWD, QFile::encodeName(path), place);
    if (error == 0)
        error = walk.enter(place.folder.get(), place.name, folder);
    const int fd = error == 0 ? ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (error != 0)
        errno = error;
    return fd;
}

int MayWriteIn(const QString &folder)
{
    const int fd = OpenSaveFolder(folder);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int AppendToFile(const QString &path, const QByteArray &bytes)
{
    Place target;
    bool asItself = false;
    if (const int error = saveTargetOf(path, target, &asItself); error != 0)
        return error;
    // What a link the rule does not follow names is never opened: the file in its place starts anew.
    if (asItself)
        return SaveFileWhole(path, bytes);
    // No link is followed here any more: one put there meanwhile fails the open.
    const int fd = ::openat(target.folder.get(), target.name.constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // A file its owner may not write is kept, as by a save, also when root appends.
    struct stat st
    {};
    int error = ::fstat(fd, &st) != 0 ? errno : (st.st_mode & S_IWUSR) == 0 ? EACCES : 0;
    if (error == 0)
        error = WriteWhole(fd, bytes.constData(), bytes.size());
    ::close(fd);
    return error;
}

void ClearSaveLeftovers(const QString &folder)
{
    const OwnedFd fd(OpenSaveFolder(folder));
    if (!fd.isOpen())
        return;
    OwnedFd listed(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    DIR *dir = listed.isOpen() ? ::fdopendir(listed.get()) : nullptr;
    if (!dir)
        return;
    listed.release(); // the listing's now
    bool removed = false;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat st
        {};
        if (isOwnName(name) && ::fstatat(fd.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_uid == ::geteuid() && ::unlinkat(fd.get(), entry->d_name, 0) == 0)
            removed = true;
    }
    ::closedir(dir);
    if (removed)
        FlushFolder(folder);
}

void NoteSavesIn(const QString &notesFile)
{
    SaveNotes &notes = saveNotes();
    const QMutexLocker locked(&notes.mutex);
    notes.file = notesFile;
    notes.noted.clear();
}

QString NewFileBeside(const QString &target)
{
    const QFileInfo info(target);
    QString path =
        info.absolutePath() + QLatin1Char('/') + QFile::decodeName(ownNameFor(QFile::encodeName(info.fileName())));
    changeNote('+', QFile::encodeName(path));
    return path;
}

void ForgetNewFile(const QString &path)
{
    changeNote('-', QFile::encodeName(path));
}

namespace {

// The notes' text, read only from a plain file of this user's.
QByteArray notesText(const QString &file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QFile read;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || !read.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return read.readAll();
}

// Removes the noted new files of one folder that are still there (names in the order noted), the folder opened and
// flushed once for them all; false when the folder cannot be reached now.
bool clearNotedIn(const QByteArray &folderPath, const QList<QByteArray> &names)
{
    const QString folder = QFile::decodeName(folderPath);
    const OwnedFd fd(OpenSaveFolder(folder));
    if (!fd.isOpen())
        return errno == ENOENT || errno == ENOTDIR;
    bool changed = false;
    for (const QByteArray &name : names) {
        struct stat st
        {};
        // Most of a long note names files long gone.
        if (::fstatat(fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        // A rename onto a claim of its name was cut short, where no rename refuses a taken name: the file was whole
        // before its rename, and takes the claim's place.
        if (const QByteArray target = targetOfOwnName(name);
            !target.isEmpty() && ClaimedFor(fd.get(), name.constData(), fd.get(), target.constData())
            && RenameNoReplace(fd.get(), name.constData(), fd.get(), target.constData()) == 0) {
            changed = true;
            continue;
        }
        if (::unlinkat(fd.get(), name.constData(), 0) == 0)
            changed = true;
    }
    if (changed)
        FlushFolder(folder);
    return true;
}

} // namespace

void ClearNotedSaves()
{
    SaveNotes &notes = saveNotes();
    const QMutexLocker locked(&notes.mutex);
    if (notes.file.isEmpty())
        return;
    // A kill in the notes' own save leaves its new file beside them.
    ClearSaveLeftovers(QFileInfo(notes.file).absolutePath());
    const QByteArray text = notesText(notes.file);
    if (text.isEmpty())
        return;
    // Each line looked up, not searched for: the time goes with the lines, however many a killed run left. The
    // paths are cleared in the order they were noted.
    QList<QByteArray> order;
    QSet<QByteArray> pending;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray path = QByteArray::fromPercentEncoding(line.mid(1));
        if (line.startsWith('+')) {
            if (!pending.contains(path)) {
                pending.insert(path);
                order.append(path);
            }
        } else if (line.startsWith('-')) {
            pending.remove(path);
        }
    }
    // By folder, each in the order it was first noted: a folder is opened and flushed once, not once a file.
    QList<QByteArray> folders;
    QHash<QByteArray, QList<QByteArray>> namesIn;
    for (const QByteArray &path : std::as_const(order)) {
        const qsizetype cut = path.lastIndexOf('/');
        // A path noted again after it was forgotten is in the order twice: it is cleared once.
        if (!pending.remove(path) || cut < 0 || !isOwnName(path.mid(cut + 1)))
            continue;
        const QByteArray folder = path.left(qMax<qsizetype>(cut, 1));
        auto names = namesIn.find(folder);
        if (names == namesIn.end()) {
            folders.append(folder);
            names = namesIn.insert(folder, {});
        }
        names->append(path.mid(cut + 1));
    }
    QByteArray kept;
    for (const QByteArray &folder : std::as_const(folders))
        if (const QList<QByteArray> &names = namesIn.value(folder); !clearNotedIn(folder, names))
            for (const QByteArray &name : names)
                kept += '+' + (folder.endsWith('/') ? folder : folder + '/').toPercentEncoding("/")
                      + name.toPercentEncoding("/") + '\n';
    t_noting = true;
    (void)SaveFileWhole(notes.file, kept);
    t_noting = false;
}

} // namespace vl
