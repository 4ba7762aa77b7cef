#include "html/websitefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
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

bool RemoveTree(const QString &folder)
{
    std::error_code ec;
    // remove_all deletes links themselves, never what they point at.
    std::filesystem::remove_all(std::filesystem::path(folder.toStdString()), ec);
    return !ec && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink();
}

WebSiteStaging::WebSiteStaging(const QString &outputDir) : m_output(QDir::cleanPath(outputDir.trimmed())) {}

WebSiteStaging::~WebSiteStaging()
{
    if (!m_staging.isEmpty())
        RemoveTree(m_staging);
}

QString WebSiteStaging::create()
{
    const QFileInfo out(m_output);
    const QString base = out.absolutePath() + QStringLiteral("/.") + out.fileName() + QStringLiteral(".building-")
                       + QString::number(QCoreApplication::applicationPid());
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    if (!QDir().mkdir(candidate))
        return QStringLiteral("The folder ") + candidate + QStringLiteral(" cannot be created.");
    m_staging = candidate;
    QFile marker(m_staging + QLatin1Char('/') + QLatin1String(WebSiteMarker));
    if (!marker.open(QIODevice::WriteOnly) || marker.write("Velloran web site\n") < 0 || !marker.flush())
        return QStringLiteral("The folder ") + m_staging + QStringLiteral(" cannot be written.");
    return {};
}

QString WebSiteStaging::publish()
{
    const QByteArray from = QFile::encodeName(m_staging);
    const QByteArray to = QFile::encodeName(m_output);
    const QString failed = QStringLiteral("The web site cannot be put in ") + m_output + QStringLiteral(": ");
    if (!QFileInfo::exists(m_output) && !QFileInfo(m_output).isSymLink()) {
        if (::rename(from.constData(), to.constData()) != 0)
            return failed + QString::fromLocal8Bit(std::strerror(errno));
        m_staging.clear();
        return {};
    }
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        // The staging name now holds the old site.
        RemoveTree(m_staging);
        m_staging.clear();
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS)
        return failed + QString::fromLocal8Bit(std::strerror(errno));
    // A file system without exchange: two renames, the old site kept under a side name until the new is in.
    const QString aside = m_staging + QStringLiteral(".old");
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(to.constData(), asideName.constData()) != 0)
        return failed + QString::fromLocal8Bit(std::strerror(errno));
    if (::rename(from.constData(), to.constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::rename(asideName.constData(), to.constData());
        return failed + why;
    }
    m_staging.clear();
    RemoveTree(aside);
    return {};
}

} // namespace vl
