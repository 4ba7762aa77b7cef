#include "platform/privatetempfolder.h"

#include "platform/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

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
    if (ensure(path))
        return path;
    QByteArray pattern = QFile::encodeName(path + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return {};
}

} // namespace vl
