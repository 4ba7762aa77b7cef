#include "platform/privatetempfolder.h"

#include "platform/filefolders.h"
#include "platform/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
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

int openFolderAt(int at, const char *name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool hold(const QString &path)
{
    const int fd = openFolderAt(AT_FDCWD, QFile::encodeName(path).constData());
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (g_held >= 0)
        ::close(g_held);
    g_held = fd;
    return true;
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
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st
    {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

QString PrivateTempFolder::prepare(const QString &base)
{
    QString path = defaultPath(base);
    if (ensure(path) && hold(path))
        return path;
    QByteArray pattern = QFile::encodeName(path + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()) && hold(QFile::decodeName(pattern)))
        return QFile::decodeName(pattern);
    return {};
}

void PrivateTempFolder::removeEarlierRuns(const QString &kept, const QString &base)
{
    // This version's names, with the program folder's hash, and the older ones without; either with the random
    // end of a folder made when the name was taken.
    const QRegularExpression ours(QStringLiteral("^%1-%2(-[0-9a-f]{12})?(-[A-Za-z0-9]{6})?$")
                                      .arg(QRegularExpression::escape(base))
                                      .arg(::getuid()));
    const QString keptName = QFileInfo(kept).fileName();
    const int temp = ::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp < 0)
        return;
    const QStringList names = QDir(QDir::tempPath())
                                  .entryList({base + QStringLiteral("-*")},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == keptName || !ours.match(name).hasMatch())
            continue;
        const QByteArray n = QFile::encodeName(name);
        struct stat st
        {};
        if (::fstatat(temp, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::getuid())
            continue;
        if (S_ISLNK(st.st_mode)) {
            ::unlinkat(temp, n.constData(), 0);
            continue;
        }
        if (!S_ISDIR(st.st_mode))
            continue;
        const int folder = openFolderAt(temp, n.constData());
        if (folder < 0)
            continue;
        // Held: the folder of a copy that runs now.
        struct stat opened
        {};
        if (::fstat(folder, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev
            && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
            RemoveFolderContents(folder);
            ::unlinkat(temp, n.constData(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(temp);
}

} // namespace vl
