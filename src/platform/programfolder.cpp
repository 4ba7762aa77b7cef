/*
 * Keeps one program-wide folder path; while none is set, or an empty one was, path() falls back to
 * the running executable's folder.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace vl {

namespace {
QString g_path;
}

QString ProgramFolder::path()
{
    if (g_path.isEmpty())
        return QCoreApplication::applicationDirPath();
    return g_path;
}

void ProgramFolder::setPath(const QString &path)
{
    g_path = QDir::cleanPath(path);
}

QString ProgramFolder::file(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

} // namespace vl
