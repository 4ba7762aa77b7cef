#pragma once

// A test run as root starts the program as root over a folder of root's: the program then sets its own environment
// and takes root's home from the account database, whatever HOME and the XDG folders of the test say, and uses the
// system's temporary folder. The test gives such a run places of its own through a mount namespace whose account
// database names the test's home as root's, so runs stay apart from each other and from root's own files. Not run as root, or where the machine gives no mount namespace, the process
// starts as it is.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vl::test {

class RootsOwnPlaces
{
public:
    // Whether runs of the test go as root's, and so need this.
    static bool needed()
    {
        static const bool given =
            ::geteuid() == 0
            && QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) == 0;
        return given;
    }
    // What the child runs before the program (between fork and exec): a mount namespace whose account database gives
    // root this home. Nothing where it is not needed.
    std::function<void()> childSetUp(const QString &home)
    {
        if (!needed() || !m_dir.isValid())
            return [] {};
        QFile system(QStringLiteral("/etc/passwd"));
        if (!system.open(QIODevice::ReadOnly))
            return [] { ::_exit(127); };
        QByteArray accounts;
        for (const QByteArray &line : system.readAll().split('\n')) {
            QList<QByteArray> fields = line.split(':');
            if (fields.size() == 7 && fields.first() == "root")
                fields[5] = QFile::encodeName(home);
            if (!line.isEmpty())
                accounts += fields.join(':') + '\n';
        }
        QFile passwd(m_dir.filePath(QStringLiteral("passwd-%1").arg(++m_made)));
        if (!passwd.open(QIODevice::WriteOnly) || passwd.write(accounts) != accounts.size())
            return [] { ::_exit(127); };
        // Only system calls in the child: its signal mask and process stay as the test set them.
        return [path = QFile::encodeName(passwd.fileName())] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(path.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
                ::_exit(127);
        };
    }
    // The same as the process's only modifier.
    void apply(QProcess &process, const QString &home) { process.setChildProcessModifier(childSetUp(home)); }

private:
    QTemporaryDir m_dir;
    int m_made = 0;
};

} // namespace vl::test
