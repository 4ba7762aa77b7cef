/*
 * Turns a piece of text into something the desktop opens, and asks the user for files or a folder.
 * openTarget does the opening for both entry points: it sorts the target into web or mail address,
 * other scheme or local path, puts local files through isProgram, and hands what is left to
 * openOnDesktop. A refused scheme or program shows a message and returns AccessDenied. The two
 * pickers go through interactive() and write to their reference arguments only once something was
 * chosen.
 */
#include "platform/desktop/shell.h"

#include "platform/desktop/idesktop.h"
#include "platform/desktop/iinteractive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

namespace vl {

namespace {

// Three tests in turn: the suffix, the detected type, then the executable bit together with the
// content. The first two apply without the executable bit, since a desktop handler may run such a
// file all the same.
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
    // Only the last suffix counts, in either case: "setup.EXE" gives "exe", "notes.txt.sh" gives
    // "sh".
    if (programSuffixes.contains(fi.suffix().toLower()))
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchDefault);
    // inherits() holds for the type itself and for types derived from it, so a specialised type is
    // caught through its listed parent.
    for (const QString &t : programTypes)
        if (type.inherits(t))
            return true;
    if (!fi.isExecutable())
        return false;
    // An executable file of unknown content, or a text that starts like a script, is treated as a program;
    // an executable document (every file on some memory sticks is) opens as the document it is.
    if (type.name() == QLatin1String("application/octet-stream"))
        return true;
    // Two bytes are enough to tell a script with an interpreter line from plain text that merely
    // has the executable bit set.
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
        // toLocalFile() also decodes percent escapes: "%20" in the address becomes a blank in the
        // path.
        path = QUrl(t).toLocalFile();
    }
    path = QDir::fromNativeSeparators(path);
    const QFileInfo fi(path);
    if (!fi.exists())
        return ShellResult::FileNotFound;
    // Folders skip the program test, otherwise one named "tools.bin" would be refused for its
    // suffix.
    if (!fi.isDir() && isProgram(fi.absoluteFilePath())) {
        msgBox(QStringLiteral("The file %1 is a program. Programs are not started from the catalogue.")
                   .arg(QDir::toNativeSeparators(fi.absoluteFilePath())),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return ShellResult::AccessDenied;
    }
    // A relative target was looked up from this process's working directory; the absolute form
    // keeps its meaning for a handler running elsewhere.
    return openOnDesktop(QUrl::fromLocalFile(fi.absoluteFilePath())) ? ShellResult::Opened : ShellResult::AccessDenied;
}

} // namespace

qint32 ShellRun(const QString &target)
{
    return openTarget(target);
}

qint32 ShellOpen(const QString &target)
{
    return openTarget(target);
}

bool SelectFiles(QString &folder, QStringList &files)
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::OpenMultiple;
    r.title = QStringLiteral("Select the files");
    r.filter = QStringLiteral("All files|*");
    const FileDialogResult res = interactive().fileDialog(r);
    if (!res.accepted || res.files.isEmpty())
        return false;
    // The folder comes from the first file alone, and the others are reduced to names that are
    // read against it: "/a/b/x.txt" and "/a/b/y.txt" give "/a/b/" with "x.txt" and "y.txt".
    folder = QFileInfo(res.files.first()).absolutePath();
    // A file directly under the root already gives "/", which must not become "//".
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
    // An empty path counts as a cancel too; otherwise the slash added below would turn it into the
    // root folder.
    if (!chosen || chosen->isEmpty())
        return false;
    QString p = QDir::fromNativeSeparators(*chosen);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    path = p;
    return true;
}

} // namespace vl
