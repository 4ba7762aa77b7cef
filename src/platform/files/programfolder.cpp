/*
 * Resolves names against one process-wide folder, the executable's own until setPath() replaces
 * it, and checks a file there against the size and SHA-256 its manifest line gives.
 */
#include "platform/files/programfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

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
    // cleanPath() leaves an empty path empty, which brings path() back to the executable's folder.
    g_path = QDir::cleanPath(path);
}

QString ProgramFolder::file(const QString &name)
{
    return path() + QLatin1Char('/') + name;
}

bool ProgramFolder::matchesManifest(const QString &name)
{
    QFile list(file(manifestName()));
    if (!list.open(QIODevice::ReadOnly))
        return true;
    while (!list.atEnd()) {
        // simplified() drops the line end and folds runs of blanks; a name with a blank in it
        // gives more than three fields, so its line is skipped.
        const QList<QByteArray> fields = list.readLine().simplified().split(' ');
        if (fields.size() != 3 || QString::fromUtf8(fields.at(2)) != name)
            continue;
        QFile f(file(name));
        bool sizeOk = false;
        const qint64 size = fields.at(1).toLongLong(&sizeOk);
        // The size first: a file cut short is told without reading it.
        if (!sizeOk || f.size() != size || !f.open(QIODevice::ReadOnly))
            return false;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return hash.addData(&f) && hash.result().toHex() == fields.at(0).toLower();
    }
    return true;
}

} // namespace vl
