#pragma once

// Velloran never runs as root: started by root over a folder of root's it is refused. A test run as root that is
// not about root starts the program as a plain account of its own instead ("nobody", with no other group), and
// first hands that account the places the run writes: the program folder, its home, the folders its settings name.
// Not run as root, nothing changes.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl::test {

class PlainAccount
{
public:
    static constexpr uid_t Uid = 65534;
    static constexpr gid_t Gid = 65534;

    // Whether runs of the test are started as the account, and so need this.
    static bool needed() { return ::geteuid() == 0; }

    // Each tree, with all it holds, becomes the account's, and the account passes through the folders above it
    // that the test made (those of the test's own temporary folders). False where one could not be handed over.
    static bool handOver(const QStringList &trees)
    {
        if (!needed())
            return true;
        bool all = true;
        for (const QString &tree : trees) {
            all = give(tree) && all;
            QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                all = give(it.next()) && all;
            for (QString above = QFileInfo(tree).absolutePath(); isTestsOwn(above); above = QFileInfo(above).path())
                all = passable(above) && all;
        }
        return all;
    }

    // What the child runs before the program (between fork and exec): the account's rights, with no way back.
    static std::function<void()> childSetUp()
    {
        if (!needed())
            return [] {};
        return [] {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(Gid, Gid, Gid) != 0 || ::setresuid(Uid, Uid, Uid) != 0)
                ::_exit(127);
        };
    }
    static void apply(QProcess &process) { process.setChildProcessModifier(childSetUp()); }

private:
    static bool give(const QString &path) { return ::lchown(QFile::encodeName(path).constData(), Uid, Gid) == 0; }
    // The test's temporary folders lie in the system's one (the tests' TMPDIR, itself open to all, inside it).
    static bool isTestsOwn(const QString &folder)
    {
        const QString temp = QFileInfo(QDir::tempPath()).absoluteFilePath();
        return folder.startsWith(temp + u'/') || folder == temp;
    }
    static bool passable(const QString &folder)
    {
        struct stat st
        {};
        const QByteArray path = QFile::encodeName(folder);
        if (::stat(path.constData(), &st) != 0)
            return false;
        return (st.st_mode & S_IXOTH) != 0 || ::chmod(path.constData(), (st.st_mode & 07777) | S_IXOTH) == 0;
    }
};

} // namespace vl::test
