#include "html/websitefolder.h"

#include "platform/files/commitsavefile.h"
#include "platform/files/descriptorcopy.h"
#include "platform/files/filefolders.h"
#include "platform/files/renamenoreplace.h"
#include "platform/files/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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

namespace {

// A folder the builder left beside the site, open and locked by this sweep.
struct Leftover
{
    QString entry;
    QByteArray name;
    int fd = -1;
    struct timespec changed
    {};
};

// The whole site to put back at the site's empty name: a complete staging folder on its way in before the site set
// aside for it, the latest of either kind.
int wholeSite(const QList<Leftover> &found)
{
    int best = -1;
    const auto rank = [&](int i) {
        return found[i].entry.endsWith(QLatin1String(".new")) ? 2
             : found[i].entry.endsWith(QLatin1String(".old")) ? 1
                                                              : 0;
    };
    const auto later = [](const struct timespec &a, const struct timespec &b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    for (int i = 0; i < found.size(); ++i) {
        if (rank(i) == 0)
            continue;
        if (best < 0 || rank(i) > rank(best) || (rank(i) == rank(best) && later(found[i].changed, found[best].changed)))
            best = i;
    }
    return best;
}

// One sweep at a time in the program: a build's waits for the one the start runs apart, so that two never take
// one folder at once (a file system without locks cannot keep them apart) and the build measures the free space
// once what was left is gone.
class SweepTurn
{
public:
    explicit SweepTurn(const std::function<bool()> &stopped)
    {
        std::unique_lock lock(s_mutex);
        while (s_sweeping) {
            if (stopped && stopped())
                return;
            s_over.wait_for(lock, std::chrono::milliseconds(50));
        }
        s_sweeping = m_taken = true;
    }
    ~SweepTurn()
    {
        if (!m_taken)
            return;
        {
            const std::lock_guard lock(s_mutex);
            s_sweeping = false;
        }
        s_over.notify_all();
    }
    SweepTurn(const SweepTurn &) = delete;
    SweepTurn &operator=(const SweepTurn &) = delete;
    bool taken() const { return m_taken; }

private:
    static inline std::mutex s_mutex;
    static inline std::condition_variable s_over;
    static inline bool s_sweeping = false;
    bool m_taken = false;
};

} // namespace

QStringList RemoveWebSiteLeftovers(const QString &outputDir, const std::function<bool()> &stopped)
{
    const QString dir = QDir::cleanPath(outputDir.trimmed());
    if (outputDir.trimmed().isEmpty() || QDir::isRelativePath(dir) || dir == QStringLiteral("/"))
        return {};
    const QFileInfo out(dir);
    const QString parent = out.absolutePath();
    const QRegularExpression ours(QStringLiteral("^\\.%1\\.building-[0-9]+(-[0-9]+)?(\\.old|\\.new)?$")
                                      .arg(QRegularExpression::escape(out.fileName())));
    const SweepTurn turn(stopped);
    if (!turn.taken())
        return {};
    const int at = OpenSaveFolder(parent);
    if (at < 0)
        return {};
    const uid_t self = ::geteuid();
    QList<Leftover> found;
    const QStringList names =
        QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : names) {
        if (!ours.match(entry).hasMatch())
            continue;
        const QByteArray name = QFile::encodeName(entry);
        struct stat st
        {};
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != self)
            continue;
        const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A build that still runs holds its folders locked. A file system without locks cannot tell it.
        if (!isMarked(fd, st) || (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)) {
            ::close(fd);
            continue;
        }
        found << Leftover{entry, name, fd, st.st_mtim};
    }
    // A build killed between the two renames of a swap left the site's name empty and the site beside it. A start
    // killed while putting it back, where a rename cannot refuse a taken name, left the empty folder that claimed
    // the name: it counts as empty, and the site takes its place in one rename, which replaces a folder only while
    // it is empty.
    struct stat site
    {};
    const QByteArray siteName = QFile::encodeName(out.fileName());
    const bool missing = ::fstatat(at, siteName.constData(), &site, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    const bool folder = !missing && S_ISDIR(site.st_mode) && site.st_uid == self;
    if (const int whole = missing || folder ? wholeSite(found) : -1; whole >= 0) {
        const char *from = found[whole].name.constData();
        if (missing ? RenameNoReplace(at, from, at, siteName.constData()) == 0
                    : ::renameat(at, from, at, siteName.constData()) == 0) {
            ::close(found[whole].fd);
            found.removeAt(whole);
        }
    }
    QStringList failures;
    for (const Leftover &left : found) {
        int error = 0;
        if (!(stopped && stopped()))
            error = RemoveOpenFolder(at, left.name.constData(), left.fd, stopped, WebSiteMarker);
        ::close(left.fd);
        if (error > 0)
            failures << cannotDelete(parent + QLatin1Char('/') + left.entry, error);
    }
    ::close(at);
    return failures;
}

WebSiteWriter::~WebSiteWriter()
{
    for (const int fd : std::as_const(m_folders))
        ::close(fd);
}

QString WebSiteWriter::write(const QString &name, QByteArrayView bytes) const
{
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    const int folder = slash < 0 ? m_site : m_folders.value(name.left(slash), -1);
    if (folder < 0)
        return reason(ENOENT);
    // Each file is new: a name taken meanwhile, a link above all, fails rather than being written through.
    const int fd = ::openat(folder, QFile::encodeName(name.mid(slash + 1)).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return reason(errno);
    QString why;
    if (const int error = WriteWhole(fd, bytes.data(), bytes.size()); error != 0)
        why = reason(error);
    // After EINTR the descriptor is gone all the same, and nothing says the data did not go in.
    if (::close(fd) != 0 && errno != EINTR && why.isEmpty())
        why = reason(errno);
    return why;
}

bool WebSiteWriter::makeFolder(const QString &name)
{
    const QByteArray entry = QFile::encodeName(name);
    if (::mkdirat(m_site, entry.constData(), 0777) != 0)
        return false;
    // Opened once: whatever takes its name later, its files go into the folder made.
    const int fd = ::openat(m_site, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    m_folders.insert(name, fd);
    return true;
}

WebSiteStaging::WebSiteStaging(const QString &outputDir, std::function<bool()> stopped,
                               std::function<void(const QString &)> unremoved)
    : m_output(QDir::cleanPath(outputDir.trimmed())), m_stopped(std::move(stopped)), m_unremoved(std::move(unremoved))
{
    const QFileInfo out(m_output);
    m_parent = out.absolutePath();
    m_name = QFile::encodeName(out.fileName());
}

WebSiteStaging::~WebSiteStaging()
{
    if (m_fd >= 0 && !m_stagingName.isEmpty())
        remove(m_stagingName, m_fd);
    else if (const QString why = m_staging.isEmpty() ? QString() : RemoveTree(m_staging, m_stopped);
             !why.isEmpty() && m_unremoved)
        m_unremoved(why); // made but not opened: a link in its place goes as a link
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_at >= 0)
        ::close(m_at);
}

void WebSiteStaging::remove(const QByteArray &name, int fd) const
{
    const QString path = m_parent + QLatin1Char('/') + QFile::decodeName(name);
    const int error = RemoveOpenFolder(m_at, name.constData(), fd, m_stopped, WebSiteMarker);
    if (error == Stopped)
        RemoveTreeApart(path);
    else if (error > 0 && m_unremoved)
        m_unremoved(cannotDelete(path, error));
}

QString WebSiteStaging::create()
{
    m_at = OpenSaveFolder(m_parent);
    if (m_at < 0)
        return QStringLiteral("The folder ") + m_parent + QStringLiteral(" cannot be opened: ") + reason(errno);
    const QByteArray base = "." + m_name + ".building-" + QByteArray::number(QCoreApplication::applicationPid());
    // The names its swap may take too are free: a leftover of an earlier process of the same number keeps its own.
    const auto taken = [this](const QByteArray &name) {
        struct stat st
        {};
        return ::fstatat(m_at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    };
    QByteArray candidate = base;
    for (int n = 1; taken(candidate) || taken(candidate + ".old") || taken(candidate + ".new"); ++n)
        candidate = base + '-' + QByteArray::number(n);
    const QString path = m_parent + QLatin1Char('/') + QFile::decodeName(candidate);
    if (::mkdirat(m_at, candidate.constData(), 0777) != 0)
        return QStringLiteral("The folder ") + path + QStringLiteral(" cannot be created.");
    m_staging = path;
    const QString failed = QStringLiteral("The folder ") + m_staging + QStringLiteral(" cannot be written: ");
    // Opened before any file is written: its flush reports the write-back errors since then.
    m_fd = ::openat(m_at, candidate.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0)
        return failed + reason(errno);
    m_stagingName = candidate;
    // Locked before its marker is in: a sweep takes only marked folders, so it never sees this one unlocked.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_writer.m_site = m_fd;
    if (const QString why = m_writer.write(QLatin1String(WebSiteMarker), QByteArrayView("Velloran web site\n"));
        !why.isEmpty())
        return failed + why;
    return {};
}

QString WebSiteStaging::swap(int oldSite, QByteArray &old)
{
    const QString failed = QStringLiteral("The web site cannot be put in ") + m_output + QStringLiteral(": ");
    if (oldSite < 0) {
        if (::renameat(m_at, m_stagingName.constData(), m_at, m_name.constData()) != 0)
            return failed + reason(errno);
        return {};
    }
    if (::renameat2(m_at, m_stagingName.constData(), m_at, m_name.constData(), RENAME_EXCHANGE) == 0) {
        old = m_stagingName;
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS)
        return failed + reason(errno);
    // A file system without exchange: two renames, so a moment comes with the site beside its name. The new site
    // is named ".new" once it is whole, the old one ".old" when set aside: a start after a kill between them puts
    // one back.
    const QByteArray whole = m_stagingName + ".new";
    if (::renameat(m_at, m_stagingName.constData(), m_at, whole.constData()) != 0)
        return failed + reason(errno);
    m_stagingName = whole;
    m_staging += QStringLiteral(".new");
    const QByteArray aside = whole.chopped(4) + ".old";
    if (::renameat(m_at, m_name.constData(), m_at, aside.constData()) != 0)
        return failed + reason(errno);
    if (::renameat(m_at, whole.constData(), m_at, m_name.constData()) != 0) {
        const QString why = reason(errno);
        ::renameat(m_at, aside.constData(), m_at, m_name.constData());
        return failed + why;
    }
    old = aside;
    return {};
}

QString WebSiteStaging::publish()
{
    const QString failed = QStringLiteral("The web site cannot be put in ") + m_output + QStringLiteral(": ");
    // One flush for the whole site rather than one for each of its files.
    if (::syncfs(m_fd) != 0)
        return failed + reason(errno);
    // The flush of a large site takes seconds; a cancel meanwhile still keeps the old site.
    if (m_stopped && m_stopped())
        return {};
    // The old site is held locked from here until it is deleted, as the staging folder is.
    const int oldSite = ::openat(m_at, m_name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (oldSite < 0 && errno != ENOENT)
        return failed + reason(errno);
    if (oldSite >= 0)
        ::flock(oldSite, LOCK_EX | LOCK_NB);
    QByteArray old; // where the previous site is once the new one is in
    if (QString why = swap(oldSite, old); !why.isEmpty()) {
        if (oldSite >= 0)
            ::close(oldSite);
        return why;
    }
    m_stagingName.clear();
    m_staging.clear();
    m_swapped = true;
    const bool flushed = FlushFolder(m_parent);
    const int error = errno;
    if (oldSite >= 0) {
        remove(old, oldSite);
        ::close(oldSite);
    }
    if (!flushed)
        return QStringLiteral("The new web site is in ") + m_output
             + QStringLiteral(", but its folder could not be flushed to disk: ") + reason(error);
    return {};
}

} // namespace vl
