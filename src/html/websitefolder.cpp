#include "html/websitefolder.h"

#include "platform/commitsavefile.h"
#include "platform/descriptorcopy.h"
#include "platform/filefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace vl {

namespace {

// The path with its existing part's links resolved, so that two names of one folder compare equal.
QString resolved(const QString &path)
{
    QString p = QDir::cleanPath(path);
    QString tail;
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const int slash = p.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        tail = p.mid(slash) + tail;
        p = slash == 0 ? QStringLiteral("/") : p.left(slash);
    }
    const QString real = QFileInfo(p).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? p : real) + tail);
}

bool sameOrInside(const QString &inner, const QString &outer)
{
    return inner == outer || outer == QStringLiteral("/") || inner.startsWith(outer + QLatin1Char('/'));
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString WebSiteFolderRefusal(const QString &outputDir, const QStringList &keptFolders)
{
    const QString dir = outputDir.trimmed();
    if (dir.isEmpty())
        return QStringLiteral("No output folder is set for the web site (Settings, Html tab).");
    if (QDir::isRelativePath(dir))
        return QStringLiteral("The output folder ") + dir + QStringLiteral(" is not a full path.");
    const QString clean = QDir::cleanPath(dir);
    if (clean == QStringLiteral("/"))
        return QStringLiteral("The web site cannot replace ") + clean + QStringLiteral(".");
    const QFileInfo info(clean);
    if (info.isSymLink())
        return QStringLiteral("The output folder ") + clean + QStringLiteral(" is a link; choose the folder itself.");
    if (info.exists() && !info.isDir())
        return clean + QStringLiteral(" is a file, not a folder.");
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("The folder ") + info.absolutePath() + QStringLiteral(" does not exist.");
    const QString out = resolved(clean);
    for (const QString &kept : keptFolders) {
        if (kept.trimmed().isEmpty())
            continue;
        if (sameOrInside(resolved(kept), out))
            return QStringLiteral("The web site cannot replace ") + clean + QStringLiteral(": it holds ")
                 + QDir::cleanPath(kept) + QStringLiteral(".");
    }
    if (info.exists()) {
        const QDir d(clean);
        const bool empty = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
        if (!empty && !QFileInfo(d.filePath(QLatin1String(WebSiteMarker))).isFile())
            return QStringLiteral("The folder ") + clean
                 + QStringLiteral(" holds files that the web pages builder did not write; choose an empty folder.");
    }
    return {};
}

namespace {

constexpr int Stopped = -1;

QString cannotDelete(const QString &folder, int error)
{
    return QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be deleted: ") + reason(error);
}

// The open folder is the one looked at (nothing took its place meanwhile) and holds the marker as a file.
bool isMarked(int fd, const struct stat &looked)
{
    struct stat opened
    {};
    struct stat marker
    {};
    return ::fstat(fd, &opened) == 0 && opened.st_ino == looked.st_ino && opened.st_dev == looked.st_dev
        && ::fstatat(fd, WebSiteMarker, &marker, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(marker.st_mode);
}

} // namespace

QString RemoveTree(const QString &folder, const std::function<bool()> &stopped)
{
    // Its marker last: a deletion cut short leaves a folder still known as the builder's.
    const int error = RemoveFolderAt(folder, stopped, WebSiteMarker);
    if (error == Stopped)
        RemoveTreeApart(folder);
    return error > 0 ? cannotDelete(folder, error) : QString();
}

void RemoveTreeApart(const QString &folder)
{
    try {
        std::thread([folder] { RemoveFolderAt(folder, {}, WebSiteMarker); }).detach();
    } catch (const std::system_error &) {
        RemoveFolderAt(folder, {}, WebSiteMarker);
    }
}

QStringList RemoveWebSiteLeftovers(const QString &outputDir, const std::function<bool()> &stopped)
{
    const QString dir = QDir::cleanPath(outputDir.trimmed());
    if (outputDir.trimmed().isEmpty() || QDir::isRelativePath(dir) || dir == QStringLiteral("/"))
        return {};
    const QFileInfo out(dir);
    const QString parent = out.absolutePath();
    const QRegularExpression ours(
        QStringLiteral("^\\.%1\\.building-[0-9]+(-[0-9]+)?(\\.old)?$").arg(QRegularExpression::escape(out.fileName())));
    const int at = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat above
    {};
    if (at < 0 || ::fstat(at, &above) != 0) {
        if (at >= 0)
            ::close(at);
        return {};
    }
    // Under root the builder's folders are the owner's of the folder they are in.
    const uid_t self = ::geteuid();
    const auto builders = [&](uid_t owner) { return owner == self || (self == 0 && owner == above.st_uid); };
    QStringList failures;
    const QStringList names =
        QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : names) {
        if (!ours.match(entry).hasMatch())
            continue;
        if (stopped && stopped())
            break;
        const QByteArray name = QFile::encodeName(entry);
        struct stat st
        {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || !builders(st.st_uid))
            continue;
        const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        const int error = isMarked(fd, st) ? RemoveOpenFolder(at, name.constData(), fd, stopped, WebSiteMarker) : 0;
        ::close(fd);
        if (error == Stopped)
            break;
        if (error != 0)
            failures << cannotDelete(parent + QLatin1Char('/') + entry, error);
    }
    ::close(at);
    return failures;
}

QString WebSiteWriter::write(const QString &path, QByteArrayView bytes) const
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return reason(errno);
    // A share that maps root to nobody refuses it, and then nothing is left to root there.
    if (m_uid != uid_t(-1))
        ::fchown(fd, m_uid, m_gid);
    QString why;
    if (const int error = WriteWhole(fd, bytes.data(), bytes.size()); error != 0)
        why = reason(error);
    // After EINTR the descriptor is gone all the same, and nothing says the data did not go in.
    if (::close(fd) != 0 && errno != EINTR && why.isEmpty())
        why = reason(errno);
    return why;
}

bool WebSiteWriter::makeFolder(const QString &path) const
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) != 0)
        return false;
    if (m_uid != uid_t(-1))
        ::lchown(name.constData(), m_uid, m_gid);
    return true;
}

WebSiteStaging::WebSiteStaging(const QString &outputDir, std::function<bool()> stopped,
                               std::function<void(const QString &)> unremoved)
    : m_output(QDir::cleanPath(outputDir.trimmed())), m_stopped(std::move(stopped)), m_unremoved(std::move(unremoved))
{}

WebSiteStaging::~WebSiteStaging()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_staging.isEmpty())
        remove(m_staging);
}

void WebSiteStaging::remove(const QString &folder) const
{
    if (const QString why = RemoveTree(folder, m_stopped); !why.isEmpty() && m_unremoved)
        m_unremoved(why);
}

QString WebSiteStaging::create()
{
    const QFileInfo out(m_output);
    struct stat parent
    {};
    if (::geteuid() == 0 && ::stat(QFile::encodeName(out.absolutePath()).constData(), &parent) == 0) {
        m_writer.m_uid = parent.st_uid;
        m_writer.m_gid = parent.st_gid;
    }
    const QString base = out.absolutePath() + QStringLiteral("/.") + out.fileName() + QStringLiteral(".building-")
                       + QString::number(QCoreApplication::applicationPid());
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    if (!m_writer.makeFolder(candidate))
        return QStringLiteral("The folder ") + candidate + QStringLiteral(" cannot be created.");
    m_staging = candidate;
    const QString failed = QStringLiteral("The folder ") + m_staging + QStringLiteral(" cannot be written: ");
    // Opened before any file is written: its flush reports the write-back errors since then.
    m_fd = ::open(QFile::encodeName(m_staging).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return failed + reason(errno);
    if (const QString why = m_writer.write(m_staging + QLatin1Char('/') + QLatin1String(WebSiteMarker),
                                           QByteArrayView("Velloran web site\n"));
        !why.isEmpty())
        return failed + why;
    return {};
}

QString WebSiteStaging::publish()
{
    const QByteArray from = QFile::encodeName(m_staging);
    const QByteArray to = QFile::encodeName(m_output);
    const QString failed = QStringLiteral("The web site cannot be put in ") + m_output + QStringLiteral(": ");
    // One flush for the whole site rather than one for each of its files.
    if (::syncfs(m_fd) != 0)
        return failed + reason(errno);
    // The flush of a large site takes seconds; a cancel meanwhile still keeps the old site.
    if (m_stopped && m_stopped())
        return {};
    QString old; // where the previous site is once the new one is in
    if (!QFileInfo::exists(m_output) && !QFileInfo(m_output).isSymLink()) {
        if (::rename(from.constData(), to.constData()) != 0)
            return failed + reason(errno);
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        old = m_staging;
    } else if (errno != EINVAL && errno != ENOSYS) {
        return failed + reason(errno);
    } else {
        // A file system without exchange: two renames, the old site kept under a side name until the new is in.
        old = m_staging + QStringLiteral(".old");
        const QByteArray asideName = QFile::encodeName(old);
        if (::rename(to.constData(), asideName.constData()) != 0)
            return failed + reason(errno);
        if (::rename(from.constData(), to.constData()) != 0) {
            const QString why = reason(errno);
            ::rename(asideName.constData(), to.constData());
            return failed + why;
        }
    }
    m_staging.clear();
    m_swapped = true;
    const bool flushed = FlushFolder(QFileInfo(m_output).absolutePath());
    const int error = errno;
    if (!old.isEmpty())
        remove(old);
    if (!flushed)
        return QStringLiteral("The new web site is in ") + m_output
             + QStringLiteral(", but its folder could not be flushed to disk: ") + reason(error);
    return {};
}

} // namespace vl
