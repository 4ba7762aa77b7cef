#include "core/exitworkfiles.h"

#include "platform/filefolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

QString stepName(ExitWorkStep step)
{
    switch (step) {
    case ExitWorkStep::Compact:
        return QStringLiteral("compact");
    case ExitWorkStep::Recopy:
        return QStringLiteral("recopy");
    case ExitWorkStep::Copy:
        return QStringLiteral("copy");
    }
    return {};
}

const QString UniqueEnd = QStringLiteral("-[A-Za-z0-9]{6}\\.vlwork");

// A leftover that may go: this user's plain file, not held by the run that writes it. Held open and locked while
// it goes, so that a run that takes it now finds it gone.
bool mayGo(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened
    {};
    const bool free = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid()
                   && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsAt(fd, path.constData());
    const bool gone = free && RemoveFile(QFile::decodeName(path)) == 0;
    ::close(fd);
    return gone;
}

} // namespace

QString ExitWorkFileTemplate(const QString &fileName, ExitWorkStep step)
{
    return fileName + QLatin1Char('.') + stepName(step) + QStringLiteral("-XXXXXX.vlwork");
}

bool IsExitWorkFile(const QString &fileName, const QString &catalogueName)
{
    QStringList steps;
    for (const ExitWorkStep step : {ExitWorkStep::Compact, ExitWorkStep::Recopy})
        steps << stepName(step);
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(catalogueName) + QStringLiteral("\\.(") + steps.join(u'|') + QLatin1Char(')')
        + UniqueEnd + QStringLiteral("(-journal)?")));
    return name.match(fileName).hasMatch();
}

bool IsBackupHalfCopy(const QString &fileName)
{
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
        QStringLiteral("Velloran(-[0-9a-f]{8})?\\.(vlb|bak)\\.") + stepName(ExitWorkStep::Copy) + UniqueEnd));
    return name.match(fileName).hasMatch();
}

void RemoveExitWorkFiles(const QString &folder, const std::function<bool(const QString &)> &isWorkFile)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.vlwork*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (isWorkFile(name))
            mayGo(QFile::encodeName(dir.filePath(name)));
}

} // namespace vl
