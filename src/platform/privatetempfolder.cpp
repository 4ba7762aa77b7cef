#include "platform/privatetempfolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

QString PrivateTempFolder::defaultPath(const QString &base)
{
    return QDir::tempPath() + QLatin1Char('/') + base + QLatin1Char('-') + QString::number(::getuid());
}

bool PrivateTempFolder::ensure(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

} // namespace vl
