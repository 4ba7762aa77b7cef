#include "maintenance/datafiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vl {

QString ImagesFolderName()
{
    return QStringLiteral("Velloran_Images");
}

QString DocsFolderName()
{
    return QStringLiteral("Velloran_Docs");
}

QString LabelsFolderName()
{
    return QStringLiteral("Velloran_Labels");
}

bool IsNamedDataFolder(const QString &folder, const QString &folderName)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QFileInfo fi(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    return fi.isDir() && fi.fileName() == folderName;
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool RemoveDataFile(const QString &folder, const QString &name, QString *error)
{
    if (!IsPlainFileName(name)) {
        if (error)
            *error = QStringLiteral("Not a file name of the folder");
        return false;
    }
    const QString path = QDir(QDir::fromNativeSeparators(folder)).filePath(name);
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (fi.isDir() && !fi.isSymLink()) {
        if (error)
            *error = QStringLiteral("A folder is not removed");
        return false;
    }
    QFile f(path);
    if (f.remove())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}

} // namespace vl
