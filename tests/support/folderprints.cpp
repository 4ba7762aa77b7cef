/*
 * Turns the state of each path into a short text that starts with its kind, and gathers the texts
 * in a map, so that two runs can be compared as plain values.
 */
#include "support/folderprints.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vl::test {

namespace {

QString printOf(const QString &path)
{
    struct stat st
    {};
    // lstat describes a link itself, so one with a missing target still gets a print.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    const QString mode = QString::number(st.st_mode & 07777, 8);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link -> ") + QFileInfo(path).symLinkTarget();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder ") + mode;
    // Told by mode alone, since opening a FIFO here would block until a writer came.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("special ") + mode;
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return QStringLiteral("unreadable file ") + mode;
    return QStringLiteral("file ") + mode + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex());
}

} // namespace

QMap<QString, QString> FolderPrints(const QStringList &folders)
{
    QMap<QString, QString> prints;
    for (const QString &folder : folders) {
        prints.insert(folder, printOf(folder));
        // The iterator lists what lies below the folder but not the folder itself, hence the
        // insert above. System brings in broken links and special files.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            prints.insert(path, printOf(path));
        }
    }
    return prints;
}

} // namespace vl::test
