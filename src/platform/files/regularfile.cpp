/*
 * Opens and reads files only once the system reports them as regular, and words each refusal for
 * the user. The path is judged by stat before the open and the descriptor by fstat after it;
 * read() and openOrTell() both go through that open(). Failures come back as a Status, and only
 * openOrTell() shows a message.
 */
#include "platform/files/regularfile.h"

#include "platform/desktop/iinteractive.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

RegularFile::Status statusOfStat(const QByteArray &native)
{
    struct stat st
    {};
    // stat follows links, so a link whose target is gone comes out as Missing.
    if (::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? RegularFile::Status::Missing : RegularFile::Status::Unreadable;
    return S_ISREG(st.st_mode) ? RegularFile::Status::Ok : RegularFile::Status::NotRegular;
}

} // namespace

bool RegularFile::isRegular(const QString &path)
{
    return !path.isEmpty() && statusOfStat(QFile::encodeName(path)) == Status::Ok;
}

RegularFile::Status RegularFile::open(const QString &path, QFile &file)
{
    if (path.isEmpty())
        return Status::Missing;
    const QByteArray native = QFile::encodeName(path);
    // Checked before opening too: opening some devices has effects of its own.
    if (const Status s = statusOfStat(native); s != Status::Ok)
        return s;
    // Should a FIFO take the name after the stat, O_NONBLOCK keeps this open from waiting for a
    // writer; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
    struct stat st
    {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::NotRegular;
    }
    // Non-blocking mode was needed for the open alone and is cleared before file takes the
    // descriptor over.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Unreadable;
    }
    return Status::Ok;
}

bool RegularFile::openOrTell(const QString &path, QFile &file)
{
    const Status s = open(path, file);
    if (s != Status::Ok && s != Status::Missing)
        msgBox(message(s, path), MsgButtons::Ok, MsgIcon::Exclamation);
    return s == Status::Ok;
}

RegularFile::Status RegularFile::read(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    QFile file;
    if (const Status s = open(path, file); s != Status::Ok)
        return s;
    if (limit >= 0 && file.size() > limit)
        return Status::TooLarge;
    // One byte more than allowed is asked for: with a limit of 100, getting 101 bytes means
    // TooLarge, while exactly 100 pass.
    QByteArray read = limit >= 0 ? file.read(limit + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Status::Unreadable;
    // The file may have grown since its size was taken.
    if (limit >= 0 && read.size() > limit)
        return Status::TooLarge;
    // Filled only here, so bytes stays empty on every failure.
    bytes = std::move(read);
    return Status::Ok;
}

QString RegularFile::message(Status status, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return QStringLiteral("The file %1 does not exist.").arg(shown);
    case Status::NotRegular:
        return QStringLiteral("%1 is not a regular file and is not read.").arg(shown);
    case Status::TooLarge:
        return QStringLiteral("The file %1 is too large to be read.").arg(shown);
    case Status::Unreadable:
        break;
    }
    return QStringLiteral("The file %1 cannot be read.").arg(shown);
}

} // namespace vl
