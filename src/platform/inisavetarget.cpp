/*
 * Decides whether and where a settings file may be written, and swaps in its new content as a
 * whole. The entry at the path stays untouched until a complete temporary file is ready to take
 * its place.
 */
#include "platform/inisavetarget.h"

#include "platform/commitsavefile.h"
#include "platform/descriptorcopy.h"
#include "platform/filefolders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

bool MayWrite(const QString &path)
{
    struct stat st
    {};
    // stat follows links, so the mode is that of the file at the end; a missing file counts as not
    // writable.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        // No call failed here, so errno is set by hand for a caller that reads the reason from it.
        errno = EACCES;
        return false;
    }
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

SaveTarget SaveTargetOf(const QString &path)
{
    const QString at = QFileInfo(path).absoluteFilePath();
    struct stat st
    {};
    if (::lstat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {at, false};
    const uid_t linksOwner = st.st_uid;
    bool oneOwner = true;
    QString current = at;
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        QByteArray named(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), named.data(), size_t(named.size()));
        // A result that fills the buffer may have been cut, so it is not followed.
        if (length <= 0 || length >= named.size())
            break;
        named.truncate(length);
        // A relative target counts from the link's own folder: /home/u/a.ini naming conf/b.ini
        // gives /home/u/conf/b.ini.
        const QString next = named.startsWith('/')
                               ? QFile::decodeName(named)
                               : QFileInfo(current).absolutePath() + QLatin1Char('/') + QFile::decodeName(named);
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0) {
            if (errno == ENOENT && oneOwner && linksOwner == ::geteuid())
                return {next, false};
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (oneOwner && st.st_uid == linksOwner)
                return {next, false};
            break;
        }
        // One foreign link on the way spoils the chain for good; the walk may go on, but it can
        // then only end in replacing the first link.
        oneOwner = oneOwner && st.st_uid == linksOwner;
        current = next;
    }
    return {at, true};
}

QString ReplaceEntry(const QString &path, const QByteArray &bytes)
{
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkostemp writes the real name over the X's in this array, which the calls below then use.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    if (const int error = WriteWhole(fd, bytes.constData(), bytes.size()); error != 0) {
        ::close(fd);
        RemoveFile(QFile::decodeName(temporary));
        return qt_error_string(error);
    }
    // A file in place whose folder could not be flushed holds the new values.
    const FileCommit commit = CommitWrittenFile(fd, QFile::decodeName(temporary), path, 0644);
    return commit.inPlace() ? QString() : commit.why;
}

} // namespace vl
