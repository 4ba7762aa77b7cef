/*
 * Guards and performs the removal of single attachment files. The folder name functions give the
 * fixed names that callers pass to IsNamedDataFolder before they touch a folder; RemoveDataFile
 * does not check that name itself, only that the file name is plain and the folder may be written
 * in.
 */
#include "maintenance/datafiles.h"

#include "platform/files/filefolders.h"
#include "platform/files/savefile.h"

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
    // cleanPath drops a trailing separator, without which fileName() would be empty for
    // "Velloran_Docs/".
    const QFileInfo fi(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    return fi.isDir() && fi.fileName() == folderName;
}

// Both separators are refused on every platform: "17" passes, "../17" does not.
bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool RemoveDataFile(const QString &folder, const QString &name, QString *error, int *errorNumber)
{
    const auto failed = [error, errorNumber](const QString &why, int number) {
        if (error)
            *error = why;
        if (errorNumber)
            *errorNumber = number;
        return false;
    };
    if (!IsPlainFileName(name))
        return failed(QStringLiteral("Not a file name of the folder"), 0);
    // The folder is reached as a save reaches its folder: nothing is removed through a link the rule does not follow.
    if (const int refused = MayWriteIn(QDir::fromNativeSeparators(folder)); refused != 0)
        return failed(qt_error_string(refused), refused);
    const QString path = QDir(QDir::fromNativeSeparators(folder)).filePath(name);
    const QFileInfo fi(path);
    // exists() follows links, so a link whose target is gone needs the second test to be found and
    // removed.
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (fi.isDir() && !fi.isSymLink())
        return failed(QStringLiteral("A folder is not removed"), 0);
    // The system's own error number reaches the person.
    const int number = RemoveFile(path);
    return number == 0 || failed(qt_error_string(number), number);
}

} // namespace vl
