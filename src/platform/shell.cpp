/*
 * Copies, deletes and opens files with shell-like result codes, and asks the user for files or a
 * folder. A copy expands its source path, lists the whole work as jobs and then carries them out
 * while reporting progress in bytes; deleting shares the expansion but works on each match
 * directly. Running and opening are one path, which hands web, mail and file targets to the
 * desktop and turns away what it takes for a program. Once a progress display has begun it must
 * also end, so the loops leave by break and not by return.
 */
#include "platform/shell.h"

#include "platform/idesktop.h"
#include "platform/ifileprogress.h"
#include "platform/iinteractive.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

namespace vl {

namespace {

// One step of a copy: make a folder (isDir) or copy one file. The size only feeds the progress
// total, and a link to a folder is listed as a file job.
struct CopyJob
{
    QString from;
    QString to;
    bool isDir = false;
    qint64 size = 0;
};

bool hasWildcard(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// Dropping a trailing slash matters to the callers, which build on the last part of the path: the
// file name of "/a/b/" is empty, that of "/a/b" is "b".
QString cleanPath(const QString &p)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(p));
}

// The sources a path stands for: itself, or the entries its wildcard matches.
QList<QFileInfo> expandSource(const QString &source, bool filesOnly)
{
    const QString src = cleanPath(source);
    QFileInfo fi(src);
    if (!hasWildcard(fi.fileName()))
        return fi.exists() ? QList<QFileInfo>{fi} : QList<QFileInfo>{};
    // filesOnly narrows wildcard matches alone; a path without a wildcard was returned above even
    // if it is a folder. Wildcards count in the last part of the path, not in the folders before
    // it.
    QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System;
    if (!filesOnly)
        filter |= QDir::Dirs | QDir::NoDotAndDotDot;
    QString pattern = fi.fileName();
    // On Windows "*.*" matches every name, while QDir would want a dot and miss "README".
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    return QDir(fi.path()).entryInfoList({pattern}, filter, QDir::Name);
}

// The listing is finished before the first job runs, so a copy into a folder inside the source
// does not pick up its own output. Links to folders are not followed.
void addTree(const QFileInfo &from, const QString &to, QList<CopyJob> &jobs)
{
    if (!from.isDir() || from.isSymLink()) {
        jobs.append({from.filePath(), to, false, from.size()});
        return;
    }
    jobs.append({from.filePath(), to, true, 0});
    QDirIterator it(from.filePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(from.filePath());
    while (it.hasNext()) {
        it.next();
        const QFileInfo e = it.fileInfo();
        // With "/a/src" copied to "/b/src", the entry "/a/src/x/y.txt" gets the target
        // "/b/src/x/y.txt".
        const QString target = to + QLatin1Char('/') + base.relativeFilePath(e.filePath());
        jobs.append({e.filePath(), target, e.isDir() && !e.isSymLink(), e.isDir() ? 0 : e.size()});
    }
}

// Copies one file beside its destination and renames it into place.
qint32 copyOne(const QString &from, const QString &to, qint64 &done, bool showProgress)
{
    QFile in;
    if (RegularFile::open(from, in) != RegularFile::Status::Ok)
        return ShellResult::AccessDenied;
    // A rename cannot cross file systems, so the temporary file sits in the destination's folder.
    // The destination stays untouched until then, and on an early return the destructor removes
    // the partial copy.
    QTemporaryFile out(QFileInfo(to).absolutePath() + QStringLiteral("/.vlcopy-XXXXXX"));
    if (!out.open())
        return ShellResult::AccessDenied;
    while (!in.atEnd()) {
        const QByteArray buf = in.read(1 << 20);
        if (buf.isEmpty() && in.error() != QFile::NoError)
            return ShellResult::AccessDenied;
        if (out.write(buf) != buf.size())
            return ShellResult::AccessDenied;
        // The count runs on across all files of one copy, hence the reference parameter. With
        // progress shown, a cancel is noticed after each block of up to 1 MiB.
        done += buf.size();
        if (showProgress && !fileProgress().step(done))
            return ShellResult::Cancelled;
    }
    if (!out.flush())
        return ShellResult::AccessDenied;
    // QTemporaryFile creates its file for the owner alone, so the source's permissions have to be
    // put on it.
    out.setPermissions(in.permissions());
    out.close();
    // The system rename replaces an existing destination in one step.
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        return ShellResult::AccessDenied;
    out.setAutoRemove(false);
    return ShellResult::Ok;
}

bool isProgram(const QString &path)
{
    static const QStringList programTypes = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-executable-script"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-appimage"),
        QStringLiteral("application/x-bat"),
        QStringLiteral("application/x-ms-shortcut"),
    };
    static const QStringList programSuffixes = {
        QStringLiteral("desktop"),  QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("exe"),
        QStringLiteral("com"),      QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("jar"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"),  QStringLiteral("msi"),
        QStringLiteral("lnk"),      QStringLiteral("pif"), QStringLiteral("scr"),  QStringLiteral("vbs"),
        QStringLiteral("py"),       QStringLiteral("pl"),
    };
    const QFileInfo fi(path);
    // The last suffix decides first, whatever the content or the execute bit: "Setup.EXE" counts
    // as a program.
    if (programSuffixes.contains(fi.suffix().toLower()))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchDefault);
    for (const QString &t : programTypes)
        if (type.inherits(t))
            return true;
    // From here on only files with the execute bit remain. Unknown content is tested by exact type
    // name, because inherits would count nearly every binary type, PDF included, as an octet
    // stream.
    if (!fi.isExecutable())
        return false;
    // An executable file of unknown content, or a text that starts like a script, is treated as a program;
    // an executable document (every file on some memory sticks is) opens as the document it is.
    if (type.name() == QLatin1String("application/octet-stream"))
        return true;
    if (type.inherits(QStringLiteral("text/plain"))) {
        QFile f(fi.absoluteFilePath());
        return f.open(QIODevice::ReadOnly) && f.read(2) == "#!";
    }
    return false;
}

qint32 openTarget(const QString &target)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return ShellResult::FileNotFound;
    // "C:\..." is a path, not an address with scheme "c".
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    // A relative name with a colon is read as an address too: "notes:today" has the scheme "notes"
    // and is refused, while "/home/notes:today" starts with a slash and stays a path.
    const auto m = scheme.match(t);
    QString path = t;
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s == QLatin1String("http") || s == QLatin1String("https") || s == QLatin1String("mailto")) {
            const QUrl url(t, QUrl::TolerantMode);
            if (!url.isValid())
                return ShellResult::FileNotFound;
            return openOnDesktop(url) ? ShellResult::Opened : ShellResult::AccessDenied;
        }
        if (s != QLatin1String("file")) {
            msgBox(QStringLiteral("The address %1 cannot be opened: only web (http, https) and mail (mailto) "
                                  "addresses are opened from the catalogue.")
                       .arg(t),
                   MsgButtons::Ok, MsgIcon::Exclamation);
            return ShellResult::AccessDenied;
        }
        path = QUrl(t).toLocalFile();
    }
    path = QDir::fromNativeSeparators(path);
    const QFileInfo fi(path);
    if (!fi.exists())
        return ShellResult::FileNotFound;
    // Folders skip the program test, so one named "tools.bin" still opens.
    if (!fi.isDir() && isProgram(fi.absoluteFilePath())) {
        msgBox(QStringLiteral("The file %1 is a program. Programs are not started from the catalogue.")
                   .arg(QDir::toNativeSeparators(fi.absoluteFilePath())),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return ShellResult::AccessDenied;
    }
    return openOnDesktop(QUrl::fromLocalFile(fi.absoluteFilePath())) ? ShellResult::Opened : ShellResult::AccessDenied;
}

} // namespace

qint32 ShellCopy(const QString &source, const QString &destination, qint32 flags)
{
    const bool filesOnly = flags & ShellFlags::FilesOnly;
    const bool showProgress = !(flags & ShellFlags::Silent);
    const QList<QFileInfo> sources = expandSource(source, filesOnly);
    if (sources.isEmpty())
        return ShellResult::FileNotFound;

    const QString dest = cleanPath(destination);
    // A wildcard means a folder even with a single match: "*.txt" matching just "a.txt", copied to
    // a missing "/out", gives "/out/a.txt". A single plain file sent to a missing "/out" becomes a
    // file of that name.
    const bool intoFolder = QFileInfo(dest).isDir() || sources.size() > 1 || hasWildcard(QFileInfo(source).fileName());
    QList<CopyJob> jobs;
    for (const QFileInfo &s : sources)
        addTree(s, intoFolder ? dest + QLatin1Char('/') + s.fileName() : dest, jobs);

    qint64 total = 0;
    for (const CopyJob &j : jobs)
        total += j.size;
    if (showProgress)
        fileProgress().begin(QStringLiteral("Copying..."), total);
    qint64 done = 0;
    qint32 rc = ShellResult::Ok;
    // A failure or a cancel ends the copy and leaves the files already copied in place.
    for (const CopyJob &j : jobs) {
        if (j.isDir) {
            if (!QDir().mkpath(j.to)) {
                rc = ShellResult::AccessDenied;
                break;
            }
            continue;
        }
        // A file job can come without a folder job before it, as when two files go to a folder
        // that does not exist yet.
        QDir().mkpath(QFileInfo(j.to).absolutePath());
        rc = copyOne(j.from, j.to, done, showProgress);
        if (rc != ShellResult::Ok)
            break;
    }
    if (showProgress)
        fileProgress().end();
    return rc;
}

// True means trouble: something failed, the user cancelled or nothing matched. False means every
// match was deleted.
bool ShellDelete(const QString &path, qint32 flags)
{
    const QList<QFileInfo> targets = expandSource(path, flags & ShellFlags::FilesOnly);
    if (targets.isEmpty())
        return true;
    const bool showProgress = !(flags & ShellFlags::Silent);
    if (showProgress)
        fileProgress().begin(QStringLiteral("Deleting..."), targets.size());
    bool failed = false;
    qint64 n = 0;
    for (const QFileInfo &t : targets) {
        bool ok;
        // A link to a folder is removed as a file, so only the link goes; removeRecursively would
        // empty the folder it points to.
        if (t.isDir() && !t.isSymLink())
            ok = QDir(t.filePath()).removeRecursively();
        else
            ok = QFile::remove(t.filePath());
        failed = failed || !ok;
        // Progress counts matches, so a whole folder is one step and a cancel takes effect between
        // matches. A match that fails does not stop the rest.
        if (showProgress && !fileProgress().step(++n)) {
            failed = true;
            break;
        }
    }
    if (showProgress)
        fileProgress().end();
    return failed;
}

// Refuses programs just as ShellOpen does, since both forward to openTarget.
qint32 ShellRun(const QString &target)
{
    return openTarget(target);
}

qint32 ShellOpen(const QString &target)
{
    return openTarget(target);
}

// Splits the choice so that folder + name is a full path: "/home/u/a.txt" gives "/home/u/" and
// "a.txt". The folder is taken from the first file alone. On a cancel both arguments keep their
// old contents.
bool SelectFiles(QString &folder, QStringList &files)
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::OpenMultiple;
    r.title = QStringLiteral("Select the files");
    r.filter = QStringLiteral("All files|*");
    const FileDialogResult res = interactive().fileDialog(r);
    if (!res.accepted || res.files.isEmpty())
        return false;
    folder = QFileInfo(res.files.first()).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList names;
    for (const QString &f : res.files)
        names << QFileInfo(f).fileName();
    files = names;
    return true;
}

bool BrowseForFolder(const QString &title, QString &path)
{
    FolderRequest r;
    r.title = title;
    const auto chosen = interactive().folder(r);
    if (!chosen || chosen->isEmpty())
        return false;
    // The path is returned with a slash at its end, as SelectFiles does, so a file name can be
    // appended directly; the root "/" does not get a second one.
    QString p = QDir::fromNativeSeparators(*chosen);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    path = p;
    return true;
}

} // namespace vl
