#include "core/exitworkfiles.h"

#include "platform/files/filefolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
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

// The run that makes a work file signs its name: its process, its computer and that computer's boot. Where the
// file system takes no lock, that is how a later run tells a leftover from a file another run writes now.
const QString RunSign = QStringLiteral("-([0-9]+)-([0-9a-f]{16})-([0-9a-f]{16})");
// A name without a sign is an older version's, known by its lock alone.
const QString UniqueEnd = QStringLiteral("(?:") + RunSign + QStringLiteral(")?-[A-Za-z0-9]{6}\\.vlwork");

QString signOf(const QByteArray &what)
{
    return QString::fromLatin1(QCryptographicHash::hash(what, QCryptographicHash::Sha256).toHex().left(16));
}

// This computer: its machine id, or its name where it has none.
QString hostSign()
{
    static const QString sign = [] {
        const QByteArray id = QSysInfo::machineUniqueId();
        return signOf(id.isEmpty() ? QSysInfo::machineHostName().toUtf8() : id);
    }();
    return sign;
}

QString bootSign()
{
    static const QString sign = signOf(QSysInfo::bootUniqueId());
    return sign;
}

// Whether the run that signed the work file's name has ended: one of this computer that is gone, or that ran
// before this boot. One of another computer may be running now.
bool signedByEndedRun(const QString &fileName)
{
    static const QRegularExpression signedName(QStringLiteral("\\.[a-z]+") + RunSign
                                               + QStringLiteral("-[A-Za-z0-9]{6}\\.vlwork(-journal)?$"));
    const QRegularExpressionMatch sign = signedName.match(fileName);
    if (!sign.hasMatch() || sign.captured(2) != hostSign())
        return false;
    if (sign.captured(3) != bootSign())
        return true;
    bool number = false;
    const qint64 pid = sign.captured(1).toLongLong(&number);
    if (!number || pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// A leftover that may go: this user's plain file, not held by the run that writes it. Held open and locked while
// it goes, so that a run that takes it now finds it gone. Where the file system takes no lock, its name's sign
// must say that the run that wrote it has ended.
bool mayGo(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened
    {};
    const auto unheld = [fd, &path] {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        return errno != EWOULDBLOCK && errno != EINTR
            && signedByEndedRun(QFileInfo(QFile::decodeName(path)).fileName());
    };
    const bool free = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::getuid() && unheld()
                   && IsAt(fd, path.constData());
    const bool gone = free && RemoveFile(QFile::decodeName(path)) == 0;
    ::close(fd);
    return gone;
}

} // namespace

QString ExitWorkFileTemplate(const QString &fileName, ExitWorkStep step)
{
    return fileName + QLatin1Char('.') + stepName(step) + QLatin1Char('-') + QString::number(::getpid())
         + QLatin1Char('-') + hostSign() + QLatin1Char('-') + bootSign() + QStringLiteral("-XXXXXX.vlwork");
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
